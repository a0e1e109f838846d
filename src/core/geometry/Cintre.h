// The arcs of the arched top and of the frieze cut-out.
#pragma once

class Program;

// Arcs 3 to 10 of an arched door, the rise shown in Flechew and the springing heights.
void PorteCintre(Program& p);
// Refuses a radius too small for the width and the frame head: message and EtatDessin = 2.
void AlerteRayon(Program& p);
// Arcs 1 and 2 of the round cut-out in the middle of the frieze.
void DefinitionFrise(Program& p);
