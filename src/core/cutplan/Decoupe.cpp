// The one-dimensional cutting-stock problem of one section: exhaustive search for a door's few
// pieces, Gilmore–Gomory column generation (GLPK's simplex for the master problem) for an order.
#include "cutplan/Decoupe.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include "util/Numbers.h"

namespace {

// Lengths are counted in tenths of a millimetre, so that a kerf of 3.5 mm stays exact.
long unites(double mm) { return std::lround(mm * 10); }
double mm(long u) { return u / 10.0; }

// Beyond this many pieces in a section the exhaustive search is not tried (a door has a dozen or
// two, a pair of double doors a few dozen): an order's sections go to column generation, whose bound
// then proves the count when the plan reaches it. The search's node budget keeps it within a second;
// above kRecherchePetite pieces the searches of one plan share the caller's budget too, so that an
// order of many middling sections stays quick.
constexpr size_t kRechercheMax = 60, kRecherchePetite = 16;
// The search for the least length or price tries twice as many: it stops as soon as it reaches the
// relaxation's bound, which it usually does at once.
constexpr size_t kRechercheCoutMax = 120;
// Nodes the exhaustive search may visit before it gives up its proof.
constexpr long kNoeudsMax = 100000;

// What a bar, or a plan, costs for the objective: what the objective makes least, then its
// tie-break. A bar costs (1, length) for the fewest bars, (length, 1) for the least length, (price,
// length) for the least price; a plan the sum over its bars.
struct Cout {
  long long p = 0, s = 0;
  Cout& operator+=(const Cout& o) {
    p += o.p;
    s += o.s;
    return *this;
  }
  friend Cout operator+(Cout a, const Cout& b) { return a += b; }
  friend Cout operator-(Cout a, const Cout& b) { return {a.p - b.p, a.s - b.s}; }
  friend bool operator<(const Cout& a, const Cout& b) { return a.p != b.p ? a.p < b.p : a.s < b.s; }
  friend bool operator==(const Cout& a, const Cout& b) = default;
};

struct Barres {
  // Ascending, in units; for the least price, a bar that a longer one costs no more than is left out.
  std::vector<long> longueurs;
  std::vector<Cout> couts;      // each length's cost for the objective
  long surcout = 0;             // 2 trims and a kerf: what a bar holds is its length less this
  long capacite(size_t k) const { return longueurs[k] - surcout; }
  long capaciteMax() const { return capacite(longueurs.size() - 1); }
  // The bar that holds `charge` at the least cost (the shortest that holds it: the longer ones cost
  // more); -1 when none does.
  int indice(long charge) const {
    for (size_t k = 0; k < longueurs.size(); ++k)
      if (capacite(k) >= charge) return static_cast<int>(k);
    return -1;
  }
  // Its length; 0 for nothing to hold.
  long ajuste(long charge) const {
    if (charge <= 0) return 0;
    const int k = indice(charge);
    return k < 0 ? -1 : longueurs[k];
  }
  Cout cout(long charge) const {
    if (charge <= 0) return {};
    const int k = indice(charge);
    return k < 0 ? Cout{std::numeric_limits<long long>::max() / 4, 0} : couts[k];
  }
};

// A packing: for each bin, the indices (into the sizes) of its items.
using Rangement = std::vector<std::vector<int>>;

long chargeDe(const std::vector<int>& bac, const std::vector<long>& tailles) {
  long c = 0;
  for (int i : bac) c += tailles[i];
  return c;
}

long coutRangement(const Rangement& r, const std::vector<long>& tailles, const Barres& b) {
  long total = 0;
  for (const auto& bac : r) total += b.ajuste(chargeDe(bac, tailles));
  return total;
}

Cout coutObjectif(const Rangement& r, const std::vector<long>& tailles, const Barres& b) {
  Cout total;
  for (const auto& bac : r) total += b.cout(chargeDe(bac, tailles));
  return total;
}

bool meilleur(const Rangement& a, const Rangement& b, const std::vector<long>& tailles, const Barres& barres) {
  return coutObjectif(a, tailles, barres) < coutObjectif(b, tailles, barres);
}

// The packing of `items` whose bins are `bacs` (item by item), its empty bins left out.
Rangement rangementDe(const std::vector<int>& items, const std::vector<int>& bacs, size_t n) {
  Rangement r(n);
  for (size_t i = 0; i < items.size(); ++i) r[bacs[i]].push_back(items[i]);
  r.erase(std::remove_if(r.begin(), r.end(), [](const auto& b) { return b.empty(); }), r.end());
  return r;
}

// First fit decreasing in bars of the longest length.
Rangement premierAjustement(const std::vector<int>& items, const std::vector<long>& tailles, long capacite) {
  std::vector<int> ordre = items;
  std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return tailles[a] > tailles[b]; });
  Rangement r;
  std::vector<long> charges;
  for (int i : ordre) {
    size_t j = 0;
    while (j < r.size() && charges[j] + tailles[i] > capacite) ++j;
    if (j == r.size()) {
      r.emplace_back();
      charges.push_back(0);
    }
    r[j].push_back(i);
    charges[j] += tailles[i];
  }
  return r;
}

// Depth-first search over the bins of each item, largest items first, for a fixed number of bins:
// a packing of least total length. Two bins with the same load are interchangeable, so only the
// first is tried; a node is cut when the length already committed, plus what the remaining items
// need beyond the room left in the bars chosen so far, cannot beat the best packing found.
class Recherche {
 public:
  Recherche(const std::vector<int>& items, const std::vector<long>& tailles, const Barres& barres, int bacs)
      : tailles_(tailles), barres_(barres), charges_(bacs, 0), affectation_(items.size(), -1) {
    items_ = items;
    std::stable_sort(items_.begin(), items_.end(), [&](int a, int b) { return tailles[a] > tailles[b]; });
    reste_.assign(items_.size() + 1, 0);
    for (size_t i = items_.size(); i-- > 0;) reste_[i] = reste_[i + 1] + tailles[items_[i]];
  }

  // Looks for a packing strictly shorter than `plafond` (a total length); true when one was found.
  bool cherche(long plafond) {
    meilleurCout_ = plafond;
    descend(0);
    return trouve_;
  }
  bool interrompue() const { return noeuds_ > kNoeudsMax; }
  long noeuds() const { return noeuds_; }
  Rangement solution() const { return rangementDe(items_, meilleure_, charges_.size()); }

 private:
  void descend(size_t i) {
    if (++noeuds_ > kNoeudsMax) return;
    long engage = 0, marge = 0, libre = 0;
    for (long c : charges_) {
      long l = barres_.ajuste(c);
      engage += l;
      if (c > 0) marge += l - barres_.surcout - c;
      libre += barres_.capaciteMax() - c;
    }
    if (reste_[i] > libre) return;
    if (engage + std::max(0L, reste_[i] - marge) >= meilleurCout_) return;
    if (i == items_.size()) {
      meilleurCout_ = engage;
      meilleure_ = affectation_;
      trouve_ = true;
      return;
    }
    const long t = tailles_[items_[i]];
    for (size_t j = 0; j < charges_.size(); ++j) {
      if (charges_[j] + t > barres_.capaciteMax()) continue;
      bool vu = false;
      for (size_t k = 0; k < j && !vu; ++k) vu = charges_[k] == charges_[j];
      if (vu) continue;
      charges_[j] += t;
      affectation_[i] = static_cast<int>(j);
      descend(i + 1);
      charges_[j] -= t;
      if (noeuds_ > kNoeudsMax) return;
    }
  }

  const std::vector<long>& tailles_;
  const Barres& barres_;
  std::vector<int> items_;
  std::vector<long> reste_, charges_;
  std::vector<int> affectation_, meilleure_;
  long meilleurCout_ = 0, noeuds_ = 0;
  bool trouve_ = false;
};

struct Resultat {
  Rangement rangement;
  bool optimal = false;
  long noeuds = 0;  // visited, all counts tried
};

// The least bars, then the least length, by exhaustive search from the lower bound `borne` up to the
// count of `depart` (a packing already known). Not optimal when the search ran out of nodes.
Resultat rechercheExacte(const std::vector<int>& items, const std::vector<long>& tailles, const Barres& barres,
                         int borne, Rangement depart) {
  Resultat r{std::move(depart), false};
  for (int n = std::max(borne, 1); n <= static_cast<int>(r.rangement.size()); ++n) {
    Recherche s(items, tailles, barres, n);
    const bool dernier = n == static_cast<int>(r.rangement.size());
    const long plafond = dernier ? coutRangement(r.rangement, tailles, barres) : std::numeric_limits<long>::max();
    const bool trouve = s.cherche(plafond);
    r.noeuds += s.noeuds();
    if (trouve) r.rangement = s.solution();
    if (s.interrompue()) return r;
    if (trouve || dernier) {
      r.optimal = true;
      return r;
    }
  }
  r.optimal = true;  // no items at all
  return r;
}

// Depth-first search for the least cost when the number of bars is free (the least length, the
// least price): each item, largest first, goes into a bar already begun or into a new one, a bar's
// cost being that of the cheapest length holding its load. A node is cut when its cost so far, plus
// the least the items left can cost, cannot beat the best packing found. What does not fit the room
// of the bars begun goes either into a bar begun made longer, at the least rate its length can step
// up at and no further than the longest, or into new bars, at the least rate a bar's room is bought
// at and a whole bar at a time. Stops as soon as a packing reaches `arret`, a bound no packing goes
// below.
class RechercheCout {
 public:
  RechercheCout(const std::vector<int>& items, const std::vector<long>& tailles, const Barres& barres, long budget)
      : tailles_(tailles), barres_(barres), charges_(items.size(), 0), affectation_(items.size(), -1), budget_(budget) {
    items_ = items;
    std::stable_sort(items_.begin(), items_.end(), [&](int a, int b) { return tailles[a] > tailles[b]; });
    reste_.assign(items_.size() + 1, 0);
    for (size_t i = items_.size(); i-- > 0;) reste_[i] = reste_[i + 1] + tailles[items_[i]];
    const size_t n = barres.longueurs.size();
    tauxNeuve_ = std::numeric_limits<double>::max();
    coutMin_ = std::numeric_limits<long long>::max();
    tauxAllonge_.assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
      tauxNeuve_ = std::min(tauxNeuve_, double(barres.couts[k].p) / barres.capacite(k));
      coutMin_ = std::min(coutMin_, barres.couts[k].p);
      double t = std::numeric_limits<double>::max();
      for (size_t j = k + 1; j < n; ++j)
        t = std::min(t, double(barres.couts[j].p - barres.couts[k].p) / (barres.capacite(j) - barres.capacite(k)));
      tauxAllonge_[k] = std::max(0.0, t);
    }
  }

  // Looks for a packing cheaper than `plafond`; true when one was found.
  bool cherche(Cout plafond, long long arret) {
    meilleur_ = plafond;
    arret_ = arret;
    descend(0);
    return trouve_;
  }
  bool interrompue() const { return noeuds_ > budget_; }
  // Stopped at a packing that reaches the bound: optimal, its tie-break unproven.
  bool arretee() const { return arretee_; }
  long noeuds() const { return noeuds_; }
  Rangement solution() const { return rangementDe(items_, meilleure_, charges_.size()); }

 private:
  void descend(size_t i) {
    if (++noeuds_ > budget_ || arretee_) return;
    Cout engage;
    long marge = 0;
    allonges_.clear();
    for (long c : charges_)
      if (c > 0) {
        const int k = barres_.indice(c);
        engage += barres_.couts[k];
        marge += barres_.capacite(k) - c;
        if (k + 1 < static_cast<int>(barres_.longueurs.size()))
          allonges_.push_back({tauxAllonge_[k], barres_.capaciteMax() - barres_.capacite(k)});
      }
    Cout minimum = engage;
    if (reste_[i] > marge) minimum.p += coutDuReste(reste_[i] - marge);
    if (!(minimum < meilleur_)) return;
    if (i == items_.size()) {
      meilleur_ = engage;
      meilleure_ = affectation_;
      trouve_ = true;
      arretee_ = engage.p <= arret_;
      return;
    }
    const long t = tailles_[items_[i]];
    // Items of one size are interchangeable: each goes into the bar of the one before it or a later one.
    const size_t premier = i > 0 && tailles_[items_[i - 1]] == t ? static_cast<size_t>(affectation_[i - 1]) : 0;
    for (size_t j = premier; j < charges_.size(); ++j) {
      if (charges_[j] + t > barres_.capaciteMax()) continue;
      bool vu = false;
      for (size_t k = premier; k < j && !vu; ++k) vu = charges_[k] == charges_[j];
      if (vu) continue;
      charges_[j] += t;
      affectation_[i] = static_cast<int>(j);
      descend(i + 1);
      charges_[j] -= t;
      if (noeuds_ > budget_ || arretee_) return;
    }
  }

  // The least that `exces` more load can cost beyond the room of the bars begun (`allonges_`: how
  // each can step up, at what rate and by how much).
  long long coutDuReste(long exces) {
    std::sort(allonges_.begin(), allonges_.end());
    double fractionnaire = 0, reste = double(exces);
    long allongeable = 0;
    for (const auto& [taux, etendue] : allonges_) {
      allongeable += etendue;
      if (taux >= tauxNeuve_ || reste <= 0) continue;
      const double pris = std::min(reste, double(etendue));
      fractionnaire += taux * pris;
      reste -= pris;
    }
    fractionnaire += tauxNeuve_ * std::max(0.0, reste);
    const long neuves = std::max(0L, exces - allongeable);
    const long long entieres = (neuves + barres_.capaciteMax() - 1) / barres_.capaciteMax() * coutMin_;
    return std::max(static_cast<long long>(std::ceil(fractionnaire - 1e-6)), entieres);
  }

  const std::vector<long>& tailles_;
  const Barres& barres_;
  std::vector<int> items_;
  std::vector<long> reste_, charges_;
  std::vector<int> affectation_, meilleure_;
  Cout meilleur_;
  long long arret_ = 0, coutMin_ = 0;
  double tauxNeuve_ = 0;
  std::vector<double> tauxAllonge_;
  std::vector<std::pair<double, long>> allonges_;
  long noeuds_ = 0, budget_ = 0;
  bool trouve_ = false, arretee_ = false;
};

// The most valuable patterns: a bounded knapsack over the item kinds, by dynamic programming on the
// capacity divided by the greatest common divisor of the sizes. One table serves every capacity up
// to the largest: the best load of each bar length is read from it.
class SacADos {
 public:
  SacADos(const std::vector<long>& tailles, const std::vector<int>& bornes, const std::vector<double>& valeurs,
          long capacite)
      : tailles_(tailles) {
    for (size_t i = 0; i < tailles.size(); ++i)
      if (valeurs[i] > 0) g_ = std::gcd(g_, tailles[i]);
    if (g_ == 0) return;
    const long cap = capacite / g_;
    // Each kind split into 1, 2, 4… copies: a 0/1 knapsack.
    for (size_t i = 0; i < tailles.size(); ++i) {
      if (valeurs[i] <= 0) continue;
      int n = static_cast<int>(std::min<long>(bornes[i], capacite / tailles[i]));
      for (int k = 1; n > 0; k *= 2) {
        int c = std::min(k, n);
        lots_.push_back({static_cast<int>(i), c});
        n -= c;
      }
    }
    best_.assign(cap + 1, 0);
    pris_.assign(lots_.size(), std::vector<bool>(cap + 1, false));
    for (size_t l = 0; l < lots_.size(); ++l) {
      const long w = tailles[lots_[l].kind] / g_ * lots_[l].copies;
      const double v = valeurs[lots_[l].kind] * lots_[l].copies;
      for (long c = cap; c >= w; --c)
        if (best_[c - w] + v > best_[c] + 1e-12) {
          best_[c] = best_[c - w] + v;
          pris_[l][c] = true;
        }
    }
  }
  double valeur(long capacite) const { return g_ == 0 ? 0 : best_[capacite / g_]; }
  std::vector<int> motif(long capacite) const {
    std::vector<int> m(tailles_.size(), 0);
    if (g_ == 0) return m;
    long c = capacite / g_;
    for (size_t l = lots_.size(); l-- > 0;)
      if (pris_[l][c]) {
        m[lots_[l].kind] += lots_[l].copies;
        c -= tailles_[lots_[l].kind] / g_ * lots_[l].copies;
      }
    return m;
  }

 private:
  struct Lot {
    int kind, copies;
  };
  const std::vector<long>& tailles_;
  long g_ = 0;
  std::vector<Lot> lots_;
  std::vector<double> best_;
  std::vector<std::vector<bool>> pris_;
};

// The bars a pattern may be cut from: their capacities (ascending) and what each costs.
struct BarresEnVente {
  std::vector<long> capacites;
  std::vector<double> couts;
};

// A pattern: the bar it is cut from and how many items of each kind it holds.
struct Motif {
  int barre = 0;
  std::vector<int> nb;
};

// The linear relaxation of the cutting-stock problem over item kinds (`tailles` distinct, `demandes`
// their counts) and bar lengths: columns added while a knapsack finds, for some length, a pattern
// of reduced cost below zero. Returns a lower bound on the cost of any plan: the relaxation's
// optimum, or short of it, when the columns stop coming before it is reached, the last duals scaled
// down until no pattern breaks them (Farley's bound); `motifs` and `x` receive the columns and their
// values.
double generationColonnes(const std::vector<long>& tailles, const std::vector<int>& demandes, const BarresEnVente& barres,
                          std::vector<Motif>& motifs, std::vector<double>& x) {
  const int m = static_cast<int>(tailles.size());
  const int plusLongue = static_cast<int>(barres.capacites.size()) - 1;
  glp_prob* lp = glp_create_prob();
  glp_set_obj_dir(lp, GLP_MIN);
  glp_add_rows(lp, m);
  for (int i = 0; i < m; ++i) glp_set_row_bnds(lp, i + 1, GLP_LO, demandes[i], 0);
  const auto ajoute = [&](const Motif& motif) {
    const int j = glp_add_cols(lp, 1);
    glp_set_obj_coef(lp, j, barres.couts[motif.barre]);
    glp_set_col_bnds(lp, j, GLP_LO, 0, 0);
    std::vector<int> ind{0};
    std::vector<double> val{0};
    for (int i = 0; i < m; ++i)
      if (motif.nb[i] > 0) {
        ind.push_back(i + 1);
        val.push_back(motif.nb[i]);
      }
    glp_set_mat_col(lp, j, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
    motifs.push_back(motif);
  };
  // A first basis: each kind alone on the longest bar, as many as it holds.
  motifs.clear();
  for (int i = 0; i < m; ++i) {
    Motif motif{plusLongue, std::vector<int>(m, 0)};
    motif.nb[i] = static_cast<int>(std::min<long>(demandes[i], barres.capacites[plusLongue] / tailles[i]));
    ajoute(motif);
  }
  glp_smcp parm;
  glp_init_smcp(&parm);
  parm.msg_lev = GLP_MSG_OFF;
  double borne = 0;
  for (int tour = 0; tour < 1000; ++tour) {
    if (glp_simplex(lp, &parm) != 0 || glp_get_status(lp) != GLP_OPT) break;
    const double z = glp_get_obj_val(lp);
    std::vector<double> duales(m);
    for (int i = 0; i < m; ++i) duales[i] = glp_get_row_dual(lp, i + 1);
    const SacADos sac(tailles, demandes, duales, barres.capacites[plusLongue]);
    bool ajoute1 = false;
    double rapport = 1;  // how far the best pattern of any length breaks the duals
    for (int k = 0; k <= plusLongue; ++k) {
      const double cout = barres.couts[k], valeur = sac.valeur(barres.capacites[k]);
      if (cout > 0) rapport = std::max(rapport, valeur / cout);
      if (valeur - cout <= 1e-9 * std::max(1.0, cout)) continue;
      ajoute({k, sac.motif(barres.capacites[k])});
      ajoute1 = true;
    }
    borne = z / rapport;
    if (!ajoute1) break;
  }
  x.assign(motifs.size(), 0);
  for (size_t j = 0; j < motifs.size(); ++j) x[j] = glp_get_col_prim(lp, static_cast<int>(j) + 1);
  glp_delete_prob(lp);
  return borne;
}

// Kinds (distinct sizes, largest first) and the items of each kind.
struct Sortes {
  std::vector<long> tailles;
  std::vector<std::vector<int>> items;
};

Sortes sortes(const std::vector<int>& items, const std::vector<long>& tailles) {
  std::map<long, std::vector<int>, std::greater<>> parTaille;
  for (int i : items) parTaille[tailles[i]].push_back(i);
  Sortes s;
  for (auto& [t, v] : parTaille) {
    s.tailles.push_back(t);
    s.items.push_back(std::move(v));
  }
  return s;
}

// The bars the relaxation prices: for the fewest bars, the longest alone at 1 a bar (a shorter one
// is only a way of wasting less of it); otherwise every length at its cost.
BarresEnVente sortesDeBarres(const Barres& barres, Objectif objectif) {
  BarresEnVente b;
  if (objectif == Objectif::Barres) return {{barres.capaciteMax()}, {1}};
  for (size_t k = 0; k < barres.longueurs.size(); ++k) {
    b.capacites.push_back(barres.capacite(k));
    b.couts.push_back(double(barres.couts[k].p));
  }
  return b;
}

// The relaxation's bound as the objective counts it: rounded up to what the plan's values step by
// (a whole bar; the lengths' or the prices' common divisor).
long long borneArrondie(double z, const Barres& barres) {
  long long g = 0;
  for (const Cout& c : barres.couts) g = std::gcd(g, c.p);
  if (g <= 0) return 0;
  return static_cast<long long>(std::ceil(z / double(g) - 1e-6)) * g;
}

Rangement resoutPetit(const std::vector<int>& items, const std::vector<long>& tailles, const Barres& barres,
                      Objectif objectif);

// An order's packing: the relaxation's patterns taken as many whole times as it uses them, the
// demand left planned again the same way, the last few items by search. `pl` receives the bound
// of the first relaxation.
Rangement arrondiResiduel(const std::vector<int>& items, const std::vector<long>& tailles, const Barres& barres,
                          Objectif objectif, double& pl) {
  const BarresEnVente types = sortesDeBarres(barres, objectif);
  Sortes s = sortes(items, tailles);
  std::vector<int> demandes;
  for (const auto& v : s.items) demandes.push_back(static_cast<int>(v.size()));
  Rangement r;
  pl = 0;
  for (int tour = 0; tour < 20; ++tour) {
    const int restant = std::accumulate(demandes.begin(), demandes.end(), 0);
    if (restant == 0 || (tour > 0 && restant <= 12)) break;
    std::vector<Motif> motifs;
    std::vector<double> x;
    const double z = generationColonnes(s.tailles, demandes, types, motifs, x);
    if (tour == 0) pl = z;
    bool progres = false;
    const auto prend = [&](const Motif& motif) {
      std::vector<int> bac;
      for (size_t k = 0; k < motif.nb.size(); ++k)
        for (int c = 0; c < motif.nb[k] && demandes[k] > 0; ++c) {
          bac.push_back(s.items[k][--demandes[k]]);
          progres = true;
        }
      if (!bac.empty()) r.push_back(std::move(bac));
    };
    for (size_t j = 0; j < motifs.size(); ++j)
      for (long c = 0; c < static_cast<long>(std::floor(x[j] + 1e-9)); ++c) prend(motifs[j]);
    if (!progres) {
      // Nothing used a whole time: the most used pattern once, so that the demand goes down.
      size_t j = std::max_element(x.begin(), x.end()) - x.begin();
      if (j < motifs.size()) prend(motifs[j]);
      if (!progres) break;
    }
  }
  std::vector<int> reste;
  for (size_t k = 0; k < s.items.size(); ++k)
    for (int c = 0; c < demandes[k]; ++c) reste.push_back(s.items[k][c]);
  if (!reste.empty()) {
    Rangement fin = reste.size() <= 12 ? resoutPetit(reste, tailles, barres, objectif)
                                       : premierAjustement(reste, tailles, barres.capaciteMax());
    r.insert(r.end(), fin.begin(), fin.end());
  }
  return r;
}

// Two bars' pieces shared again between them so that the two bars bought cost as little as can be
// (one of them may go): a subset sum over their pieces (in units of the sizes' common divisor) tries
// every split. Pairs already at the least cost their load allows are passed over; the work is
// bounded, so that an order of hundreds of bars stays quick.
void repartitParPaires(Rangement& r, const std::vector<long>& tailles, const Barres& barres) {
  // The least cost of one or two bars holding a load `total`.
  const auto plancher = [&](long total) {
    Cout best = barres.cout(total);
    for (size_t a = 0; a < barres.longueurs.size(); ++a)
      for (size_t b = a; b < barres.longueurs.size(); ++b)
        if (barres.capacite(a) + barres.capacite(b) >= total && barres.couts[a] + barres.couts[b] < best)
          best = barres.couts[a] + barres.couts[b];
    return best;
  };
  long budget = 40'000'000;
  for (bool change = true; change && budget > 0;) {
    change = false;
    for (size_t a = 0; a < r.size() && budget > 0; ++a)
      for (size_t b = a + 1; b < r.size() && budget > 0; ++b) {
        const long ca = chargeDe(r[a], tailles), cb = chargeDe(r[b], tailles);
        if (ca + cb == 0) continue;
        const Cout actuel = barres.cout(ca) + barres.cout(cb);
        if (!(plancher(ca + cb) < actuel)) continue;
        std::vector<int> ensemble = r[a];
        ensemble.insert(ensemble.end(), r[b].begin(), r[b].end());
        long g = 0;
        for (int i : ensemble) g = std::gcd(g, tailles[i]);
        const long cap = barres.capaciteMax() / g, total = (ca + cb) / g;
        budget -= static_cast<long>(ensemble.size()) * (cap + 1);
        // par[s]: the piece that first reached the sum s (-1: not reached), and from which sum.
        std::vector<int> par(cap + 1, -1);
        std::vector<long> depuis(cap + 1, -1);
        par[0] = static_cast<int>(ensemble.size());
        for (size_t k = 0; k < ensemble.size(); ++k) {
          const long t = tailles[ensemble[k]] / g;
          for (long s = cap; s >= t; --s)
            if (par[s] < 0 && par[s - t] >= 0 && par[s - t] != static_cast<int>(k)) {
              par[s] = static_cast<int>(k);
              depuis[s] = s - t;
            }
        }
        Cout meilleurCout = actuel;
        long meilleureSomme = -1;
        for (long s = 0; s <= cap && s <= total; ++s) {
          if (par[s] < 0 || total - s > cap) continue;
          if (barres.indice(s * g) < 0 || barres.indice((total - s) * g) < 0) continue;
          const Cout cout = barres.cout(s * g) + barres.cout((total - s) * g);
          if (cout < meilleurCout) {
            meilleurCout = cout;
            meilleureSomme = s;
          }
        }
        if (meilleureSomme < 0) continue;
        std::vector<bool> dansA(ensemble.size(), false);
        for (long s = meilleureSomme; s > 0; s = depuis[s]) dansA[par[s]] = true;
        r[a].clear();
        r[b].clear();
        for (size_t k = 0; k < ensemble.size(); ++k) (dansA[k] ? r[a] : r[b]).push_back(ensemble[k]);
        change = true;
      }
  }
  r.erase(std::remove_if(r.begin(), r.end(), [](const auto& bac) { return bac.empty(); }), r.end());
}

// A few items (what rounding leaves): by search, within a small budget.
Rangement resoutPetit(const std::vector<int>& items, const std::vector<long>& tailles, const Barres& barres,
                      Objectif objectif) {
  const long cap = barres.capaciteMax();
  Rangement fin = premierAjustement(items, tailles, cap);
  if (objectif == Objectif::Barres) {
    std::vector<long> t;
    for (int i : items) t.push_back(tailles[i]);
    return rechercheExacte(items, tailles, barres, borneL2(t, cap), fin).rangement;
  }
  RechercheCout recherche(items, tailles, barres, kNoeudsMax);
  if (recherche.cherche(coutObjectif(fin, tailles, barres), 0)) fin = recherche.solution();
  return fin;
}

}  // namespace

int borneL2(const std::vector<long>& tailles, long capacite) {
  if (tailles.empty() || capacite <= 0) return 0;
  const long total = std::accumulate(tailles.begin(), tailles.end(), 0L);
  long meilleure = (total + capacite - 1) / capacite;
  std::vector<long> candidats{0};
  for (long t : tailles)
    if (t <= capacite / 2) candidats.push_back(t);
  for (long a : candidats) {
    long n1 = 0, n2 = 0, s2 = 0, s3 = 0;
    for (long t : tailles) {
      if (t > capacite - a)
        ++n1;
      else if (2 * t > capacite) {
        ++n2;
        s2 += t;
      } else if (t >= a)
        s3 += t;
    }
    const long place = n2 * capacite - s2;
    const long surplus = std::max(0L, s3 - place);
    meilleure = std::max(meilleure, n1 + n2 + (surplus + capacite - 1) / capacite);
  }
  return static_cast<int>(meilleure);
}

int bornePL(const std::vector<long>& tailles, long capacite) {
  if (tailles.empty()) return 0;
  std::vector<int> items(tailles.size());
  std::iota(items.begin(), items.end(), 0);
  Sortes s = sortes(items, tailles);
  std::vector<int> demandes;
  for (const auto& v : s.items) demandes.push_back(static_cast<int>(v.size()));
  std::vector<Motif> motifs;
  std::vector<double> x;
  return static_cast<int>(std::ceil(generationColonnes(s.tailles, demandes, {{capacite}, {1}}, motifs, x) - 1e-6));
}

PlanCoupe planifieCoupe(const std::vector<double>& pieces, const ReglagesCoupe& reglages, long* noeuds) {
  PlanCoupe plan;
  const auto nombre = [](double v) { return formatNumber(v, ','); };
  if (!(reglages.trait > 0)) {
    plan.erreur = "Le trait de scie doit être positif (" + nombre(reglages.trait) + " mm).";
    return plan;
  }
  if (!(reglages.trait < kBarreMax) || !(reglages.delignage < kBarreMax)) {
    plan.erreur = "Le trait de scie et l'éboutage doivent rester sous la longueur d'une barre.";
    return plan;
  }
  if (!(reglages.delignage >= 0)) {
    plan.erreur = "L'éboutage ne peut pas être négatif (" + nombre(reglages.delignage) + " mm).";
    return plan;
  }
  if (reglages.longueurs.empty()) {
    plan.erreur = "Aucune longueur de barre n'est donnée.";
    return plan;
  }
  if (reglages.objectif == Objectif::Prix && reglages.prix.size() != reglages.longueurs.size()) {
    plan.erreur = "Il manque le prix d'une longueur de barre.";
    return plan;
  }
  // Each length with its cost for the objective; a length given twice keeps its lower price.
  std::vector<std::pair<long, Cout>> offre;
  for (size_t k = 0; k < reglages.longueurs.size(); ++k) {
    const double l = reglages.longueurs[k];
    if (!(l > 0)) {
      plan.erreur = "Une longueur de barre doit être positive (" + nombre(l) + " mm).";
      return plan;
    }
    if (!(l <= kBarreMax)) {
      plan.erreur = "Une barre de " + nombre(l) + " mm est plus longue que " + nombre(kBarreMax) + " mm : elle n'est pas prise.";
      return plan;
    }
    const long u = unites(l);
    Cout c{1, u};
    if (reglages.objectif == Objectif::Longueur) c = {u, 1};
    if (reglages.objectif == Objectif::Prix) {
      const double prix = reglages.prix[k];
      if (!(prix >= 0) || !(prix < 1e9)) {
        plan.erreur = "Le prix d'une barre de " + nombre(l) + " mm n'est pas un prix (" + nombre(prix) + ").";
        return plan;
      }
      c = {std::llround(prix * 100), u};  // in cents
    }
    offre.push_back({u, c});
  }
  std::sort(offre.begin(), offre.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  Barres barres;
  barres.surcout = 2 * unites(reglages.delignage) + unites(reglages.trait);
  for (size_t k = 0; k < offre.size(); ++k) {
    if (k > 0 && offre[k].first == offre[k - 1].first) continue;
    // A bar that a longer one costs less than is never worth buying.
    bool domine = false;
    for (size_t j = k + 1; j < offre.size() && !domine; ++j) domine = offre[j].second.p < offre[k].second.p;
    if (domine) continue;
    barres.longueurs.push_back(offre[k].first);
    barres.couts.push_back(offre[k].second);
  }

  // A piece no bar holds is left out, named by the caller; the others are planned all the same.
  std::vector<long> tailles(pieces.size(), 0);
  std::vector<int> items;
  const double plusLongue = mm(barres.longueurs.back());
  for (size_t i = 0; i < pieces.size(); ++i) {
    const int piece = static_cast<int>(i);
    if (!(pieces[i] > 0)) {
      plan.refusees.push_back({piece, "n'a pas de longueur"});
      continue;
    }
    if (pieces[i] > plusLongue) {
      plan.refusees.push_back({piece, "est plus longue que la plus longue barre (" + nombre(plusLongue) + " mm)"});
      continue;
    }
    const long t = unites(pieces[i]) + unites(reglages.trait);
    if (t > barres.capaciteMax()) {
      plan.refusees.push_back({piece, "ne tient pas dans la plus longue barre (" + nombre(plusLongue) +
                                          " mm) avec l'éboutage des deux bouts et les traits de scie"});
      continue;
    }
    tailles[i] = t;
    items.push_back(piece);
  }
  if (items.empty()) {
    plan.optimal = plan.exhaustif = true;
    return plan;
  }

  const long cap = barres.capaciteMax();
  std::vector<long> placees;
  for (int i : items) placees.push_back(tailles[i]);
  plan.borne = borneL2(placees, cap);
  Rangement r = premierAjustement(items, tailles, cap);
  const bool petite = items.size() <= kRecherchePetite;
  const size_t plafondRecherche = reglages.objectif == Objectif::Barres ? kRechercheMax : kRechercheCoutMax;
  const bool cherche = items.size() <= plafondRecherche && (petite || !noeuds || *noeuds > 0);
  if (reglages.objectif == Objectif::Barres) {
    bool optimal = false;
    if (cherche) {
      Resultat e = rechercheExacte(items, tailles, barres, plan.borne, r);
      r = std::move(e.rangement);
      optimal = e.optimal;
      if (!petite && noeuds) *noeuds -= e.noeuds;
    }
    if (!optimal) {
      double pl = 0;
      Rangement g = arrondiResiduel(items, tailles, barres, Objectif::Barres, pl);
      plan.borne = std::max(plan.borne, static_cast<int>(std::ceil(pl - 1e-6)));
      if (meilleur(g, r, tailles, barres)) r = std::move(g);
      // The bars are shortened where two of them share their pieces better.
      repartitParPaires(r, tailles, barres);
    } else {
      // The search went through every packing with fewer bars: the count found is the bound.
      plan.borne = static_cast<int>(r.size());
    }
    plan.exhaustif = optimal;
    plan.valeur = static_cast<double>(r.size());
    plan.borneObjectif = plan.borne;
    plan.optimal = optimal || static_cast<int>(r.size()) == plan.borne;
  } else {
    // The least length or price. The relaxation's bound first, over every length at its cost; the
    // first plan from the bars shared two by two, then the search (a door's section), or the
    // rounded relaxation (an order's), or both when the search gives up.
    double z = 0;
    Rangement g = arrondiResiduel(items, tailles, barres, reglages.objectif, z);
    const long long borne = borneArrondie(z, barres);
    repartitParPaires(r, tailles, barres);
    repartitParPaires(g, tailles, barres);
    if (meilleur(g, r, tailles, barres)) r = std::move(g);
    Cout c = coutObjectif(r, tailles, barres);
    bool exhaustif = false;
    if (cherche && c.p > borne) {
      RechercheCout recherche(items, tailles, barres, kNoeudsMax);
      if (recherche.cherche(c, borne)) r = recherche.solution();
      exhaustif = !recherche.interrompue() && !recherche.arretee();
      if (!petite && noeuds) *noeuds -= recherche.noeuds();
      c = coutObjectif(r, tailles, barres);
    }
    const double unite = reglages.objectif == Objectif::Prix ? 100 : 10;  // cents, tenths of a mm
    plan.valeur = double(c.p) / unite;
    plan.borneObjectif = double(exhaustif ? c.p : std::min(borne, c.p)) / unite;
    plan.optimal = exhaustif || c.p <= borne;
    plan.exhaustif = exhaustif;
  }

  for (auto& bac : r) {
    // Longest first: the long pieces are cut while the bar is easiest to handle.
    std::stable_sort(bac.begin(), bac.end(), [&](int a, int b) { return pieces[a] > pieces[b]; });
    long charge = 0;
    for (int i : bac) charge += tailles[i];
    BarreCoupee b;
    b.longueur = mm(barres.ajuste(charge));
    b.pieces = bac;
    b.chute = mm(barres.ajuste(charge) - unites(reglages.delignage) - unites(reglages.trait) - charge);
    plan.barres.push_back(std::move(b));
  }
  // The longest bars first, then the fullest.
  std::stable_sort(plan.barres.begin(), plan.barres.end(), [](const BarreCoupee& a, const BarreCoupee& b) {
    return a.longueur != b.longueur ? a.longueur > b.longueur : a.chute < b.chute;
  });
  return plan;
}

std::vector<int> remplitChute(const std::vector<double>& pieces, const std::vector<int>& candidats, double longueur,
                              const ReglagesCoupe& reglages) {
  const long cap = unites(longueur) - 2 * unites(reglages.delignage) - unites(reglages.trait);
  std::vector<int> items;
  std::vector<long> tailles;
  long g = 0;
  for (int i : candidats) {
    const long t = unites(pieces[i]) + unites(reglages.trait);
    if (pieces[i] <= 0 || t > cap) continue;
    items.push_back(i);
    tailles.push_back(t);
    g = std::gcd(g, t);
  }
  if (items.empty()) return {};
  // A subset sum, in units of the sizes' common divisor: the fullest load the offcut takes. Many
  // pieces of one size need not all be tried: no more than the offcut holds.
  const long c = cap / g;
  std::vector<int> par(c + 1, -1);
  std::vector<long> depuis(c + 1, -1);
  par[0] = static_cast<int>(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    const long t = tailles[k] / g;
    for (long s = c; s >= t; --s)
      if (par[s] < 0 && par[s - t] >= 0) {
        par[s] = static_cast<int>(k);
        depuis[s] = s - t;
      }
  }
  long meilleure = c;
  while (meilleure > 0 && par[meilleure] < 0) --meilleure;
  std::vector<int> choisis;
  for (long s = meilleure; s > 0; s = depuis[s]) choisis.push_back(items[par[s]]);
  std::stable_sort(choisis.begin(), choisis.end(), [&](int a, int b) { return pieces[a] > pieces[b]; });
  return choisis;
}

bool planValide(const std::vector<double>& pieces, const ReglagesCoupe& reglages, const PlanCoupe& plan) {
  std::vector<int> vues(pieces.size(), 0);
  const double plusLongue = *std::max_element(reglages.longueurs.begin(), reglages.longueurs.end());
  for (const PieceRefusee& r : plan.refusees) {
    if (r.piece < 0 || r.piece >= static_cast<int>(pieces.size())) return false;
    ++vues[r.piece];
    // Left out only when the longest bar cannot hold it alone.
    if (pieces[r.piece] > 0 &&
        unites(pieces[r.piece]) + 2 * unites(reglages.trait) + 2 * unites(reglages.delignage) <= unites(plusLongue))
      return false;
  }
  for (const BarreCoupee& b : plan.barres) {
    if (std::find(reglages.longueurs.begin(), reglages.longueurs.end(), b.longueur) == reglages.longueurs.end())
      return false;
    long charge = 2 * unites(reglages.delignage) + unites(reglages.trait);
    for (int i : b.pieces) {
      if (i < 0 || i >= static_cast<int>(pieces.size())) return false;
      ++vues[i];
      charge += unites(pieces[i]) + unites(reglages.trait);
    }
    if (b.pieces.empty() || charge > unites(b.longueur)) return false;
  }
  return std::all_of(vues.begin(), vues.end(), [](int v) { return v == 1; });
}
