// The about box, help and links (filled with the about box work).
#include "about/About.h"

#include "program/Program.h"

void AfficheAPropos(Program&) {}
void AideGlobale(Program&) {}
void VisiteWeb(Program&) {}
void ContactEmail(Program&) {}
