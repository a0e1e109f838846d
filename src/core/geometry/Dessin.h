// The drawing scale, the dimension check, the in-place scaling and every drawing coordinate.
#pragma once

class Program;

void DefinitionDessin(Program& p);
