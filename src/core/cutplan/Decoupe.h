// Cutting pieces of one section from bars of stock lengths, for the least cost, length or bar count.
#pragma once

#include <string>
#include <vector>

// The longest bar the planner takes, in mm: no timber is sold longer, and the search's tables grow
// with the length.
constexpr double kBarreMax = 20000;

// What a plan makes least, first: the money paid for the bars, the length of bar bought, or the
// number of bars. The length breaks a tie of price or of bar count, the bar count a tie of length.
enum class Objectif { Prix, Longueur, Barres };

struct ReglagesCoupe {
  std::vector<double> longueurs;  // stock lengths on sale, mm
  double trait = 4;               // saw kerf, mm
  double delignage = 20;          // end trim taken off each end of a bar, mm
  Objectif objectif = Objectif::Barres;
  // With Objectif::Prix: the price of one bar of each length, in the order of `longueurs`.
  std::vector<double> prix{};
};

// One bar bought: its length, the indices of its pieces in cutting order (longest first), and what
// is left after the last cut (the far end included).
struct BarreCoupee {
  double longueur = 0;
  std::vector<int> pieces;
  double chute = 0;
};

// A piece no bar on sale can hold: left out of the plan, with the reason ("est plus longue que la plus
// longue barre (2400 mm)"), a phrase that follows the piece's name and length.
struct PieceRefusee {
  int piece = 0;
  std::string raison;
};

struct PlanCoupe {
  std::vector<BarreCoupee> barres;
  std::vector<PieceRefusee> refusees;  // the pieces left out; the others are planned
  // The number of bars no plan can go below. Planning for the fewest bars: the exhaustive search's
  // optimum when it finished, otherwise the best of the quick bounds and of the linear-programming
  // bound; for another objective, the quick bound alone.
  int borne = 0;
  // The plan's value for its objective (bars, mm bought, or the price of the bars) and what no plan
  // can go below: the exhaustive search's optimum, or the linear-programming bound.
  double valeur = 0, borneObjectif = 0;
  // Proven the least for the objective: the search finished, or the value reaches the bound.
  bool optimal = false;
  // The search finished: the tie-break (the length for a count or a price, the count for a length)
  // is the least too.
  bool exhaustif = false;
  std::string erreur;  // why there is no plan at all (a setting out of range)
};

// How a bar is cut: the end trim, a kerf, then each piece followed by a kerf; the far end keeps at
// least the trim. Hence the pieces of a bar of length L fit when Σ(p + kerf) ≤ L − 2·trim − kerf.
// A piece no bar holds is left out (`refusees`) and the others are planned. `noeuds`, when given, is
// what the exhaustive searches of sections above a door's size may still visit, shared by the
// sections of one plan: spent, such sections go to column generation at once. Planned for the
// objective of `reglages`; Objectif::Prix needs a price for every length.
PlanCoupe planifieCoupe(const std::vector<double>& pieces, const ReglagesCoupe& reglages, long* noeuds = nullptr);

// The pieces among `candidats` (indices into `pieces`) that fill an offcut of `longueur` the most,
// cut as a bar is (trims, kerfs); none when not one fits.
std::vector<int> remplitChute(const std::vector<double>& pieces, const std::vector<int>& candidats, double longueur,
                              const ReglagesCoupe& reglages);

// The same check as the planner's, for the tests: every piece placed once or left out once (and
// then truly too long for every bar), and no bar overfilled.
bool planValide(const std::vector<double>& pieces, const ReglagesCoupe& reglages, const PlanCoupe& plan);

// Lower bounds on the number of bars of capacity `capacite` holding items of sizes `tailles`
// (sizes and capacity in the same integer units): the Martello–Toth L2 bound (never below ⌈Σ/C⌉),
// and the column-generation linear-programming bound (rounded up). Exposed for the tests.
int borneL2(const std::vector<long>& tailles, long capacite);
int bornePL(const std::vector<long>& tailles, long capacite);
