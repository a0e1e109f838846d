// The cutting plan of one or more sheets: bars to buy per section, panels and glass to order, costs.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cutplan/Decoupe.h"
#include "fabrication/ListeDebit.h"

class Platform;
class Program;

struct ReglagesPlan {
  std::vector<double> longueurs{2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000};
  double trait = 4, delignage = 20;
  double chuteMin = 300;     // offcuts from this length on are kept, not wasted
  double surepaisseur = 5;   // planing allowance added to a member's thickness and width
  // Prices, when the joiner gave them: per m³ of each species, per m² of glass and of panel.
  std::map<std::string, double> prixBois;
  std::optional<double> prixVitrage, prixPanneau;
  // Offcuts the workshop keeps, used before any bar is bought: their section (finished thickness
  // and width, as the plan's sections), length and count.
  struct Chute {
    std::string essence;
    double ep = 0, larg = 0, longueur = 0;
    int nb = 1;
    bool operator==(const Chute&) const = default;
  };
  std::vector<Chute> chutes;
  // The price of the bars: per bar or per metre of bar, for a species, a section and a length, or
  // for all of them where a field is left out. The most precise line that fits a bar is its price.
  struct PrixBarre {
    std::string essence;                       // empty: every species
    std::optional<double> ep, larg, longueur;  // none: every one
    double prix = 0;
    bool parMetre = false;  // per metre of bar, else per bar
    bool operator==(const PrixBarre&) const = default;
  };
  std::vector<PrixBarre> prixBarres;
  // What the plan makes least; none: the price where every length of a section has one, else the
  // length bought.
  std::optional<Objectif> objectif;
};

// Offcuts in stock written one a line, "essence;ep;larg;longueur;nb" (commas also separate, a
// first line of titles is passed over); false with the French reason, naming the line, when one
// does not read.
bool lireChutes(const std::string& texte, std::vector<ReglagesPlan::Chute>& chutes, std::string& erreur);
// The same, as the settings keep them.
std::string ecritChutes(const std::vector<ReglagesPlan::Chute>& chutes);

// A list of prices, one a line "essence;ep;larg;longueur;prix;unité" (';' or a tab between the
// fields, a decimal comma or point): the unit "barre" or "m" prices the bars of a length, a section
// or a species, an empty field or "*" standing for any; "m3" prices a species' timber by volume;
// "m2" with VITRAGE or PANNEAU for the species prices the glass or the panels. A first line of
// titles and lines beginning with '#' are passed over. False with the French reason, naming the
// line, when one does not read; the prices read are added to those of `r`.
bool lirePrix(const std::string& texte, ReglagesPlan& r, std::string& erreur);
// The bar prices as lirePrix reads them back.
std::string ecritPrixBarres(const std::vector<ReglagesPlan::PrixBarre>& prix);
// The objective as the command line and the plan name it: "prix", "longueur", "barres".
const char* nomObjectif(Objectif o);
std::optional<Objectif> lireObjectif(const std::string& nom);
// The price of one bar of `longueur` of the section, and the price per metre it was given by;
// none when no line fits.
struct PrixLongueur {
  double barre = 0;
  std::optional<double> metre;
};
std::optional<PrixLongueur> prixDeBarre(const ReglagesPlan& r, const std::string& essence, double ep, double larg,
                                        double longueur);

// The settings the user keeps; the defaults where a value was never written or does not read.
ReglagesPlan lireReglagesPlan(Platform& platform);
void ecrireReglagesPlan(Platform& platform, const ReglagesPlan& r);
// Why the settings cannot make a plan (a kerf of zero, a length below zero…); empty when they can.
std::string verifieReglagesPlan(const ReglagesPlan& r);
// "2000,2500,3000" read as lengths; nothing when a value is not a number.
std::optional<std::vector<double>> lireLongueurs(const std::string& texte);

// One sheet's cut list with what the rows do not say: the species and the profile thickness.
struct FichePlan {
  std::string nom;       // the sheet, as the plan names it (its file name)
  std::string essence;   // the model's species
  std::vector<LigneDebit> lignes;
  std::string chemin{};  // the file as it was given, which tells apart two sheets of one name
  std::string client{}, entreprise{};
  int quantite = 1;      // doors made to this sheet
};

// The current design's cut list as the plan reads it, named `nom`; no rows when the geometry refuses
// the design (`refus` then says why).
FichePlan fichePlan(Program& p, const std::string& nom, std::string* refus = nullptr);

struct PiecePlan {
  std::string fiche, designation, repere;
  double longueur = 0;
  bool cintre = false;  // a curved piece's blank
  int porte = 0;        // the door's number in the plan (1, 2, …)
  double fini = 0;      // its finished length, when the cut list gives one
};

// A piece's mark as the plan writes it, with its door's number: "2-A" (the number alone for a row
// with no mark).
std::string repereEcrit(int porte, const std::string& repere);
inline std::string repereEcrit(const PiecePlan& p) { return repereEcrit(p.porte, p.repere); }

// A door of the plan: its number, its sheet (with the folder when another sheet has the same name),
// the customer, how many are made.
struct PortePlan {
  int numero = 0;
  std::string fiche, client, dossier;
  int quantite = 1;
};

struct BarrePlan {
  int numero = 0;                 // in the whole plan, from 1: what the labels and the pages call it
  double longueur = 0;
  std::vector<PiecePlan> pieces;  // in cutting order
  double chute = 0;               // what is left after the last cut, far end included
  bool deStock = false;           // an offcut the workshop had, not a bar bought
};

struct SectionPlan {
  std::string essence;
  double ep = 0, larg = 0;            // finished section
  double epBrut = 0, largBrut = 0;    // what is bought: with the planing allowance
  std::vector<BarrePlan> barres;
  std::vector<std::pair<double, int>> achats;  // the bars to buy: each length and how many, longest first
  std::map<double, PrixLongueur> prix;         // the price of a bar of each length on sale, where known
  std::vector<BarrePlan> chutesStock;  // offcuts from the stock cut first, numbered after the bars
  std::vector<double> aGarder;         // what is left long enough to keep, to put in stock, longest first
  int borne = 0;                      // no plan of the section buys fewer bars
  Objectif objectif = Objectif::Longueur;  // what the section's plan makes least
  // Its value for the objective (bars, mm bought, €) and what no plan can go below.
  double valeur = 0, borneObjectif = 0;
  bool optimal = false;               // proven the least for the objective
  bool exhaustif = false;             // the exhaustive search finished: the tie-break is the least too
  bool longueurOptimale = false;      // the length bought is proven the least (among the fewest bars or
                                      // the cheapest plans, for those objectives)
  double lineaire = 0;                // m of bars bought
  double volume = 0;                  // m³ bought (rough section)
  double longueurPieces = 0, chutesGardees = 0;  // mm
  double chutePourcent = 0;           // waste: bought less pieces and kept offcuts, % of bought
  std::optional<double> cout;         // with the bars' prices, or a price for the species by volume
  std::string erreur;                 // why this section has no plan
  std::vector<std::string> horsPlan;  // the pieces no bar holds, each named in French
};

struct VitragePlan {
  std::string fiche, designation, repere;  // repere as written, with the door's number
  int nb = 0;
  double largeur = 0, hauteur = 0;      // hauteur: at the crown for an arched unit
  LigneDebit::Cintre cintre;
  double surface = 0;                   // m² of one unit: its enclosing rectangle, as glass is billed
  double ep = 0;                        // the unit's thickness (mm)
  std::string composition;              // its make-up and spacer, as the glazier orders it
};

struct PanneauPlan {
  double ep = 0;
  double surface = 0;  // m²
  int nb = 0;
  std::optional<double> cout;
};

struct PlanDebit {
  ReglagesPlan reglages;  // what the plan was made with
  std::vector<PortePlan> portes;
  std::string entreprise;  // the company, as the first sheet that names one gives it
  std::vector<SectionPlan> sections;
  std::vector<VitragePlan> vitrages;
  std::vector<PanneauPlan> panneaux;
  int barres = 0;
  double lineaire = 0, volume = 0, chutePourcent = 0;
  double surfaceVitrage = 0;
  std::optional<double> coutBois, coutVitrage, coutPanneaux;
  std::vector<std::string> erreurs;  // sections that could not be planned, pieces left out, in French
};

PlanDebit calculePlan(const std::vector<FichePlan>& fiches, const ReglagesPlan& reglages);

// The plan as CSV (one line per piece on its bar) and the glass order as CSV.
std::string planCsv(const PlanDebit& plan);
std::string vitragesCsv(const PlanDebit& plan);
// The same tables for a spreadsheet of the user's locale (`decimal`), opened by a double-click: a
// UTF-8 byte-order mark, a first line naming the table, the sheets and the date, semicolons between
// cells where the decimal mark is a comma (and the numbers that hold one quoted), CR LF.
struct EnTeteCsv {
  std::string fiches, date;
};
std::string planTableur(const PlanDebit& plan, const EnTeteCsv& entete, char decimal);
std::string vitragesTableur(const PlanDebit& plan, const EnTeteCsv& entete, char decimal);
// Lengths as the plan lists them: "952, 1188".
// ", côté gauche 990,8, côté droit 1041,6" for a light beside an arch's axis (", et son symétrique"
// when its row holds the mirrored pair); nothing for any other glass.
std::string cotesDuVitrage(const LigneDebit::Cintre& c);
std::string longueursTexte(const std::vector<double>& longueurs);
// What a section buys: "2 × 6000, 1 × 2500", each length with its price where known and the total
// of several when every one has its price ("1 × 3000 à 13,50 € (4,50 €/m), 1 × 2500 à 11,25 € (4,50
// €/m) : 24,75 €").
std::string achatsTexte(const SectionPlan& s);
// What the section's plan makes least, its value and whether it is proven: "Moindre longueur achetée
// : 8,5 m, optimum prouvé (borne 8,5 m)".
std::string objectifTexte(const SectionPlan& s);
// A door as the plan's legend names it: "Porte 2 : porte.des, DUPONT, 3 portes".
std::string porteTexte(const PortePlan& d);
// The plan as a text table for the terminal.
std::string planTexte(const PlanDebit& plan);
// A section's sizes as the plan prints them: "68 x 130 (brut 73 x 135)". A member whose thickness the
// cut list does not know (glazing bars, beads) says so rather than borrow the door's.
std::string dimensionsSection(const SectionPlan& s);
