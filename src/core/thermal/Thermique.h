// The door's thermal transmittance Ud by the simplified method for doors: areas and lengths from the
// elevation at scale 1, the members' Uf from the frame tables, the panels' Up from their build-up.
#pragma once

#include <optional>
#include <string>
#include <vector>

class Platform;
class Program;

// One layer of a panel, outside to inside: its thickness in mm and its conductivity in W/(m·K);
// none is the door's species (solid wood).
struct CoucheThermique {
  double epaisseur = 27;
  std::optional<double> lambda;
  bool operator==(const CoucheThermique&) const = default;
};

// A threshold the door is compared with: the highest Ud it allows and what reaching it grants.
struct SeuilThermique {
  double udMax = 1.7;
  std::string texte;
  bool operator==(const SeuilThermique&) const = default;
};

// What the estimate takes besides the door drawn, as the settings keep them.
struct ReglagesThermiques {
  // The glazing unit's centre transmittance, W/(m²·K): a low-emissivity double unit with argon.
  double ug = 1.1;
  // The spacer at the glass's edge, and the linear transmittance its edge adds, W/(m·K).
  bool bordChaud = true;
  double psiG = 0.06;
  // The panels' build-up; a forced Up (W/(m²·K)) replaces it.
  std::vector<CoucheThermique> panneau{CoucheThermique{}};
  std::optional<double> up;
  double psiP = 0;
  // A forced Uf replaces the frame tables' value.
  std::optional<double> uf;
  std::vector<SeuilThermique> seuils;
  // The manufacturer and the classes tested, for the draft declaration of performance; an empty
  // class is declared "NPD" (no performance determined).
  std::string fabricant, adresse;
  std::string permeabiliteAir, etancheiteEau, resistanceVent;

  ReglagesThermiques();
  bool operator==(const ReglagesThermiques&) const = default;
};

// Ψg of the frame tables for wooden frames and coated double glazing, by spacer.
inline constexpr double kPsiBordChaud = 0.06, kPsiAluminium = 0.08;
// Surface resistances, m²·K/W, inside and outside.
inline constexpr double kRsi = 0.13, kRse = 0.04;

// Why these settings cannot make an estimate, naming the value (a negative U, a λ of 0, a Ψ above
// 1…); empty when they can.
std::string verifieReglagesThermiques(const ReglagesThermiques& r);
// The settings the user keeps; the defaults where a value was never written or does not read.
ReglagesThermiques lireReglagesThermiques(Platform& platform);
void ecrireReglagesThermiques(Platform& platform, const ReglagesThermiques& r);
// A panel's layers written "27" or "6;24/0,035;6" (thickness in mm, then its λ after a slash when
// it is not the species'), and read back; nothing when a layer does not read.
std::string texteCouches(const std::vector<CoucheThermique>& couches, char decimal = ',');
std::optional<std::vector<CoucheThermique>> lireCouches(const std::string& texte);

// Uf of a wooden frame `epaisseur` mm thick, hardwood or softwood, interpolated in the frame tables
// (and along their end segments from 40 to 120 mm; beyond, the value at those ends).
double ufBois(double epaisseur, bool dur);
// U of a panel of these layers, 1 / (Rsi + Σ d/λ + Rse); `lambdaBois` for the layers of the species.
double upPanneau(const std::vector<CoucheThermique>& couches, double lambdaBois);

// A part of the door seen from outside, in millimetres from the frame's outer top-left corner
// (y downwards): the rectangle x0..x1, y0..y1, its top cut by a circle when `arc` (the part under
// an arch: the circle of centre cx, cy and radius r, below which the part lies).
struct ZoneThermique {
  enum class Nature { Vitrage, Panneau, Contour } nature = Nature::Vitrage;
  std::string nom;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool arc = false;
  double cx = 0, cy = 0, r = 0;
  // mm² and mm.
  double aire() const;
  double perimetre() const;
  // The top edge's height at x.
  double haut(double x) const;
};

// The door's parts as the elevation draws them: its outline (frame and transom) and its visible
// fillings (glass and panels, sight sizes); the members are the rest.
struct GeometrieThermique {
  std::vector<ZoneThermique> contour, remplissages;
  // m² and m.
  double A = 0, Af = 0, Ag = 0, Ap = 0, lg = 0, lp = 0;
};
// From a pass at scale 1 on a copy of the program's model (nothing drawn, the program left as it
// was); nothing for a design the drawing refuses or whose fillings do not fit in it.
std::optional<GeometrieThermique> geometrieThermique(Program& p);

// One term of the sum: an area (m²) by its U, or a length (m) by its Ψ, and its share of the loss.
struct TermeThermique {
  std::string nom;
  double quantite = 0, coefficient = 0, flux = 0, part = 0;
  bool lineique = false;
};

struct EstimationThermique {
  double Ud = 0;
  GeometrieThermique geometrie;
  double Uf = 0, Ug = 0, Up = 0, psiG = 0, psiP = 0;
  // Where Uf comes from: the species' name and class, the frame's thickness, or a value forced.
  std::string essence;
  bool boisDur = true, ufImpose = false, upImpose = false;
  double epaisseurDormant = 0, lambdaBois = 0;
  std::vector<TermeThermique> termes;
  struct Constat {
    SeuilThermique seuil;
    bool respecte = false;
  };
  std::vector<Constat> seuils;
};

// The estimate of the door designed in `p` with these settings; nothing for a refused design or
// settings that cannot make one.
std::optional<EstimationThermique> estimationThermique(Program& p, const ReglagesThermiques& r);

// "1,62" (two decimals), and the main window's line: "Ud ≈ 1,62 W/m²·K", empty with no estimate.
std::string texteUd(double ud, char decimal = ',');
std::string ligneUd(const std::optional<EstimationThermique>& e, char decimal = ',');
// "Ud ≤ 1,7 W/m²·K : TVA à taux réduit … — atteint." for each threshold.
std::string texteConstat(const EstimationThermique::Constat& c, char decimal = ',');
// The words that always go with the figure: the method and the inputs it used, one line each.
std::vector<std::string> lignesMethode(const EstimationThermique& e, char decimal = ',');
