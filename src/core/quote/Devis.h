// A quote for one door: its lines priced from the joiner's grid, its totals and VAT, worked out
// from the door's pieces with nothing drawn and nothing written.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/DoorModel.h"
#include "program/LigneDebit.h"
#include "quote/Montants.h"
#include "quote/Tarifs.h"

// The VAT rates of building work on a home: 20 % by default, 10 % for improving a home finished
// more than two years ago, 5.5 % when that improvement saves energy.
enum class TauxTva { Normal, Intermediaire, Reduit };
double valeurTaux(TauxTva t);               // 20, 10, 5.5
std::string texteTaux(double taux);          // "20 %", "5,5 %"
std::optional<TauxTva> tauxNomme(const std::string& texte);  // "20", "10", "5.5", "5,5"

struct LigneDevis {
  enum class Sorte { Bois, Vitrage, Cintre, Panneau, Quincaillerie, Finition, MainOeuvre, Livraison, Pose, Libre, Remise };
  Sorte sorte = Sorte::Libre;
  std::string designation;
  double quantite = 0;
  std::string unite;         // "m³", "m²", "u", "h", "forfait"
  Centimes prixUnitaire = 0;  // before tax, the coefficient applied
  Centimes total = 0;         // before tax: quantite × prixUnitaire, rounded to the cent once
  double tauxTva = 20;
};

// What the quote is asked for beyond the door and the grid.
struct DemandeDevis {
  TauxTva taux = TauxTva::Normal;
  // The door's thermal transmittance, W/m²·K, when its estimate could be made.
  std::optional<double> ud;
  // The optional lines the grid prices: asked for unless told otherwise.
  bool livraison = true, pose = true;
};

struct Devis {
  std::vector<LigneDevis> lignes;
  // Sums of the lines: before tax per rate, VAT per rate (on that rate's total before tax), and
  // the totals.
  std::map<double, Centimes> baseParTaux, tvaParTaux;
  Centimes totalHt = 0, totalTva = 0, totalTtc = 0, acompte = 0;
  double taux = 20;
  // Which rule gave the rate, and the customer's attestation that rate requires (none at 20 %).
  std::string regleTva, attestation;
  // Why the rate asked for was refused, or why the door has no pieces (a design the geometry
  // refuses); the quote is then not made.
  std::string refusTva, refus;
  // The prices the door needs and the grid lacks: the quote stays unpriced while there is one.
  std::vector<std::string> manquants;
  // What the quote leaves out or takes from examples, said beside it.
  std::vector<std::string> avertissements;
  // The door in words: family, options, dimensions, species, hand, glazing, Ud.
  std::vector<std::string> porte;
  bool chiffre() const { return manquants.empty() && refusTva.empty() && refus.empty(); }
};

// The quote of the door `m` whose pieces are `pieces` (piecesDeLaPorte), priced from `t`:
// timber by the rows' rough volume plus the waste, per species; glass and panels by the rows'
// area (width × height, the enclosing rectangle of a shaped one) and a supplement per arched unit;
// hardware by unit (hinges: 3, or 4 on a door over 2250 mm high); finishing by the door's face
// (height × width); labour by the family's hours and the options'; delivery and fitting when priced
// and asked for. Each unit price is the grid's times the coefficient (delivery and fitting as they
// are), rounded to the cent; a quantity is rounded to what the quote shows (m³ to 4 places, m² and
// hours to 3 and 2), and the line's total is their product rounded to the cent. Rows of timber
// without a volume are named in `avertissements`, not priced.
Devis calculeDevis(const DoorModel& m, const std::vector<LigneDebit>& pieces, const Tarifs& t, const DemandeDevis& d,
                   double acomptePourcent);

class Program;
// The quote of the program's door: its pieces worked out from the model alone (piecesDeLaPorte),
// priced as calculeDevis does. A design the geometry refuses has no lines, and `refus` says why.
Devis devisDeLaPorte(Program& p, const ReglagesDevis& r, const DemandeDevis& d);

// The totals of `devis` again from its lines (after they were adjusted): each line's total from
// its quantity and unit price, the sums per rate, the VAT, the deposit.
void totaliseDevis(Devis& devis, double acomptePourcent);

// The rate's rule checked against the door: the text of the rule and the attestation, or the
// refusal of 5.5 % (no Ud estimate, an Ud above the threshold, no fitting by the company).
void appliqueRegleTva(Devis& devis, TauxTva taux, std::optional<double> ud, double seuilUd, bool pose);
