// The drawing scale, the dimension check and the coordinates.
#include "geometry/Dessin.h"

#include "main_window/Program.h"

void DefinitionDessin(Program&) {}
