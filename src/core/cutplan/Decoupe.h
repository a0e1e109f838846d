// Cutting pieces of one section from bars of stock lengths: the fewest bars, then the least length.
#pragma once

#include <string>
#include <vector>

// The longest bar the planner takes, in mm: no timber is sold longer, and the search's tables grow
// with the length.
constexpr double kBarreMax = 20000;

struct ReglagesCoupe {
  std::vector<double> longueurs;  // stock lengths on sale, mm
  double trait = 4;               // saw kerf, mm
  double delignage = 20;          // end trim taken off each end of a bar, mm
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
  // The number of bars no plan can go below: the exhaustive search's optimum when it finished,
  // otherwise the best of the quick bounds and of the linear-programming bound.
  int borne = 0;
  // The exhaustive search finished: the count, and the total length for that count, are the least.
  bool optimal = false;
  std::string erreur;  // why there is no plan at all (a setting out of range)
};

// How a bar is cut: the end trim, a kerf, then each piece followed by a kerf; the far end keeps at
// least the trim. Hence the pieces of a bar of length L fit when Σ(p + kerf) ≤ L − 2·trim − kerf.
// A piece no bar holds is left out (`refusees`) and the others are planned. `noeuds`, when given, is
// what the exhaustive searches of sections above a door's size may still visit, shared by the
// sections of one plan: spent, such sections go to column generation at once.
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
