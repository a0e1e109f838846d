// The fabrication sheet window (its sketches and cut list come with the fabrication work).
#include "fabrication/Cotations.h"

#include "main_window/Program.h"

void AfficheCotations(Program&) {}
