// The arcs of the arched top and of the frieze cut-out.
#pragma once

class Program;

void PorteCintre(Program& p);
