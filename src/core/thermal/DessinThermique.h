// The thermal estimate drawn: the door coloured by part, the table of terms and the thresholds (the
// window PERFORMANCE THERMIQUE), and the draft declaration of performance on an A4 page.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "fabrication/Quincaillerie.h"
#include "thermal/Thermique.h"

class DrawingSurface;
class Program;

// The door's outline, members, glass and panels in their colours, fitted and centred in the box
// x, y, largeur x hauteur (twips), with nothing of the model changed.
void dessinePorteThermique(const GeometrieThermique& g, DrawingSurface& s, double x, double y, double largeur,
                           double hauteur);

// The window's page: title, figure, table of terms, picture and legend, thresholds, inputs; for a
// design with no estimate, why there is none: `pourquoi` when given (settings out of range), else a
// design the drawing refuses. `largeur` x `hauteur` twips from the canvas's corner.
// `poids`, when given, is what the door's parts weigh ("Poids : vantail 82,3 kg, …"), under the estimate.
void dessineFenetreThermique(const std::optional<EstimationThermique>& e, DrawingSurface& s, double largeur,
                             double hauteur, char decimal, const std::string& pourquoi = {},
                             const std::string& poids = {});
// "Poids : vantail 82,3 kg, dormant 19,2 kg" (and the side part and transom when the door has them).
std::string lignePoids(const PoidsPorte& poids, char decimal);

// The block a dossier's fabrication sheet carries: the figure, the terms and the thresholds in a
// frame at x, y, `largeur` wide; nothing when it needs more than `hauteur`.
void dessineBlocThermique(const EstimationThermique& e, DrawingSurface& s, double x, double y, double largeur,
                          double hauteur);
// That block for the design of `p` as it stands (in millimetres), with the settings the user keeps;
// empty when it has no estimate.
std::function<void(DrawingSurface&, double, double, double, double)> blocDossierThermique(Program& p);

// What the draft declaration names besides the estimate.
struct DeclarationPerformance {
  std::string produit;      // the model's code and words
  std::string dimensions;   // "2150 x 900 mm"
  std::string hauteur;      // "2150 mm"
  std::string fabricant, adresse;
  std::string permeabiliteAir, etancheiteEau, resistanceVent;  // empty: "NPD"
  std::string date;
};
// What the program knows of them: the model code and species, the door's size, the manufacturer and
// classes of the settings (the company of the sheet when none is set), the date given.
DeclarationPerformance declarationDe(const Program& p, const ReglagesThermiques& r, const std::string& date);
// One A4 page in French, headed as a draft for the manufacturer to complete.
void dessineDeclaration(const EstimationThermique& e, const DeclarationPerformance& d, DrawingSurface& page);
