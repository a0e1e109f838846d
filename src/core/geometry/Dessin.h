// The drawing scale, the dimension check, the in-place scaling and every drawing coordinate.
#pragma once

class Program;

void DefinitionDessin(Program& p);
// Multiplies the model's lengths in place by Echelle: they hold twips until the next transfer.
void MISE_ECHELLE(Program& p);

// The scale of the printed elevation and the denominator of its title, 1/10 reduced for tall doors.
struct EchellesImpression {
  double Echelle = 5.67;
  double EchelleTitre = 10;
};
// From the height of door and transom together, in millimetres.
EchellesImpression echellesImpression(double hauteurTotale);
// What printing the design shown in the main window would use, read from its fields as a print
// reads them; nothing of the model or the pass is touched.
EchellesImpression echellesImpression(const Program& p);
