// The model rules of each family: option flags, grand-cadre flags and model-code pieces.
#pragma once

class Program;

// Brings the model in line with its family's rules (and a frieze higher than its cut-out down
// under it, telling the user). The model comes back changed; the windows show it afterwards.
void DefinitionParametres(Program& p);
