// The fabrication sheet window (its sketches and cut list come with the fabrication work).
#include "fabrication_window/Cotations.h"

#include "program/Program.h"

void AfficheCotations(Program&) {}
