// The drawing scale, the dimension check, the in-place scaling and every drawing coordinate.
#pragma once

class Program;

// The overall dimensions the drawing accepts, in millimetres, limits included: the height and width
// fields as typed (the transom and the tierce part come on top). The help quotes them.
inline constexpr double kHautMini = 1400, kHautMaxi = 3000, kLargMini = 500, kLargMaxi = 2060;
// Above these heights of door and transom together the print goes from 1/10 to 1/11, then to 1/13.75.
inline constexpr double kHautUnOnzieme = 2300, kHautUnTreizieme = 2500;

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
