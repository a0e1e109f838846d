// The arcs of the arched top and of the frieze cut-out.
#include "geometry/Cintre.h"

#include "main_window/Program.h"

void PorteCintre(Program&) {}
