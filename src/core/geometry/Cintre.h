// The arcs of the arched top and of the frieze cut-out.
#pragma once

#include <string>

class Program;
struct Arcs;

// Arcs 3 to 10 of an arched door, its rise in millimetres and the springing heights.
void PorteCintre(Program& p);
// Refuses a radius too small for the width and the frame head: message and EtatDessin = 2.
void AlerteRayon(Program& p);
// Arcs 1 and 2 of the round cut-out in the middle of the frieze.
void DefinitionFrise(Program& p);
// The rise of the last pass's arch in millimetres, as the window shows it ("143.60"); empty when
// that pass computed none (no arch, or a radius refused).
std::string texteFleche(const Arcs& a, char decimal);
