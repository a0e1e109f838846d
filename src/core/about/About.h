// The about box, the help file and the maker's web and mail links.
#pragma once

class Program;

void AfficheAPropos(Program& p);
void AideGlobale(Program& p);
void VisiteWeb(Program& p);
void ContactEmail(Program& p);
