// The model rules of each family: check boxes, flags and model-code pieces.
#pragma once

class Program;

void DefinitionParametres(Program& p);
