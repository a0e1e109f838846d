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
// Nodes the exhaustive search may visit before it gives up its proof.
constexpr long kNoeudsMax = 100000;

struct Barres {
  std::vector<long> longueurs;  // ascending, in units
  long surcout = 0;             // 2 trims and a kerf: what a bar holds is its length less this
  long capacite(size_t k) const { return longueurs[k] - surcout; }
  long capaciteMax() const { return capacite(longueurs.size() - 1); }
  // The shortest bar that holds `charge`; 0 for nothing to hold.
  long ajuste(long charge) const {
    if (charge <= 0) return 0;
    for (size_t k = 0; k < longueurs.size(); ++k)
      if (capacite(k) >= charge) return longueurs[k];
    return -1;
  }
};

// A packing: for each bin, the indices (into the sizes) of its items.
using Rangement = std::vector<std::vector<int>>;

long coutRangement(const Rangement& r, const std::vector<long>& tailles, const Barres& b) {
  long total = 0;
  for (const auto& bac : r) {
    long charge = 0;
    for (int i : bac) charge += tailles[i];
    total += b.ajuste(charge);
  }
  return total;
}

bool meilleur(const Rangement& a, const Rangement& b, const std::vector<long>& tailles, const Barres& barres) {
  if (a.size() != b.size()) return a.size() < b.size();
  return coutRangement(a, tailles, barres) < coutRangement(b, tailles, barres);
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
  Rangement solution() const {
    Rangement r(charges_.size());
    for (size_t i = 0; i < items_.size(); ++i) r[meilleure_[i]].push_back(items_[i]);
    r.erase(std::remove_if(r.begin(), r.end(), [](const auto& b) { return b.empty(); }), r.end());
    return r;
  }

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

// The most valuable pattern: a bounded knapsack over the item kinds, by dynamic programming on the
// capacity divided by the greatest common divisor of the sizes.
std::vector<int> sacADos(const std::vector<long>& tailles, const std::vector<int>& bornes,
                         const std::vector<double>& valeurs, long capacite, double& valeur) {
  long g = 0;
  for (size_t i = 0; i < tailles.size(); ++i)
    if (valeurs[i] > 0) g = std::gcd(g, tailles[i]);
  std::vector<int> motif(tailles.size(), 0);
  valeur = 0;
  if (g == 0) return motif;
  const long cap = capacite / g;
  // Each kind split into 1, 2, 4… copies: a 0/1 knapsack.
  struct Lot {
    int kind, copies;
  };
  std::vector<Lot> lots;
  for (size_t i = 0; i < tailles.size(); ++i) {
    if (valeurs[i] <= 0) continue;
    int n = static_cast<int>(std::min<long>(bornes[i], capacite / tailles[i]));
    for (int k = 1; n > 0; k *= 2) {
      int c = std::min(k, n);
      lots.push_back({static_cast<int>(i), c});
      n -= c;
    }
  }
  std::vector<double> best(cap + 1, 0);
  std::vector<std::vector<bool>> pris(lots.size(), std::vector<bool>(cap + 1, false));
  for (size_t l = 0; l < lots.size(); ++l) {
    const long w = tailles[lots[l].kind] / g * lots[l].copies;
    const double v = valeurs[lots[l].kind] * lots[l].copies;
    for (long c = cap; c >= w; --c)
      if (best[c - w] + v > best[c] + 1e-12) {
        best[c] = best[c - w] + v;
        pris[l][c] = true;
      }
  }
  valeur = best[cap];
  long c = cap;
  for (size_t l = lots.size(); l-- > 0;)
    if (pris[l][c]) {
      motif[lots[l].kind] += lots[l].copies;
      c -= tailles[lots[l].kind] / g * lots[l].copies;
    }
  return motif;
}

// The linear relaxation of the cutting-stock problem over item kinds (`tailles` distinct, `demandes`
// their counts): columns added while the knapsack finds a pattern of reduced cost below zero.
// Returns the relaxation's optimum; `motifs` and `x` receive the columns and their values.
double generationColonnes(const std::vector<long>& tailles, const std::vector<int>& demandes, long capacite,
                          std::vector<std::vector<int>>& motifs, std::vector<double>& x) {
  const int m = static_cast<int>(tailles.size());
  glp_prob* lp = glp_create_prob();
  glp_set_obj_dir(lp, GLP_MIN);
  glp_add_rows(lp, m);
  for (int i = 0; i < m; ++i) glp_set_row_bnds(lp, i + 1, GLP_LO, demandes[i], 0);
  const auto ajoute = [&](const std::vector<int>& motif) {
    const int j = glp_add_cols(lp, 1);
    glp_set_obj_coef(lp, j, 1);
    glp_set_col_bnds(lp, j, GLP_LO, 0, 0);
    std::vector<int> ind{0};
    std::vector<double> val{0};
    for (int i = 0; i < m; ++i)
      if (motif[i] > 0) {
        ind.push_back(i + 1);
        val.push_back(motif[i]);
      }
    glp_set_mat_col(lp, j, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
    motifs.push_back(motif);
  };
  // A first basis: each kind alone, as many as a bar holds.
  motifs.clear();
  for (int i = 0; i < m; ++i) {
    std::vector<int> motif(m, 0);
    motif[i] = static_cast<int>(std::min<long>(demandes[i], capacite / tailles[i]));
    ajoute(motif);
  }
  glp_smcp parm;
  glp_init_smcp(&parm);
  parm.msg_lev = GLP_MSG_OFF;
  double z = 0;
  for (int tour = 0; tour < 1000; ++tour) {
    if (glp_simplex(lp, &parm) != 0 || glp_get_status(lp) != GLP_OPT) break;
    z = glp_get_obj_val(lp);
    std::vector<double> duales(m);
    for (int i = 0; i < m; ++i) duales[i] = glp_get_row_dual(lp, i + 1);
    double valeur = 0;
    std::vector<int> motif = sacADos(tailles, demandes, duales, capacite, valeur);
    if (valeur <= 1 + 1e-9) break;
    ajoute(motif);
  }
  x.assign(motifs.size(), 0);
  for (size_t j = 0; j < motifs.size(); ++j) x[j] = glp_get_col_prim(lp, static_cast<int>(j) + 1);
  glp_delete_prob(lp);
  return z;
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

// An order's packing: the relaxation's patterns taken as many whole times as it uses them, the
// demand left planned again the same way, the last few items by search. `pl` receives the bound
// of the first relaxation.
Rangement arrondiResiduel(const std::vector<int>& items, const std::vector<long>& tailles, const Barres& barres,
                          int& pl) {
  const long cap = barres.capaciteMax();
  Sortes s = sortes(items, tailles);
  std::vector<int> demandes;
  for (const auto& v : s.items) demandes.push_back(static_cast<int>(v.size()));
  Rangement r;
  pl = 0;
  for (int tour = 0; tour < 20; ++tour) {
    const int restant = std::accumulate(demandes.begin(), demandes.end(), 0);
    if (restant == 0 || (tour > 0 && restant <= 12)) break;
    std::vector<std::vector<int>> motifs;
    std::vector<double> x;
    const double z = generationColonnes(s.tailles, demandes, cap, motifs, x);
    if (tour == 0) pl = static_cast<int>(std::ceil(z - 1e-6));
    bool progres = false;
    const auto prend = [&](const std::vector<int>& motif) {
      std::vector<int> bac;
      for (size_t k = 0; k < motif.size(); ++k)
        for (int c = 0; c < motif[k] && demandes[k] > 0; ++c) {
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
    Rangement fin = premierAjustement(reste, tailles, cap);
    if (reste.size() <= 12) {
      std::vector<long> t;
      for (int i : reste) t.push_back(tailles[i]);
      fin = rechercheExacte(reste, tailles, barres, borneL2(t, cap), fin).rangement;
    }
    r.insert(r.end(), fin.begin(), fin.end());
  }
  return r;
}

// Two bars' pieces shared again between them so that the two bars bought are as short as can be:
// a subset sum over their pieces (in units of the sizes' common divisor) tries every split. Pairs
// already at the least length their load allows are passed over; the work is bounded, so that an
// order of hundreds of bars stays quick.
void repartitParPaires(Rangement& r, const std::vector<long>& tailles, const Barres& barres) {
  const auto charge = [&](const std::vector<int>& bac) {
    long c = 0;
    for (int i : bac) c += tailles[i];
    return c;
  };
  // The least length two bars can have for a load `total`.
  const auto plancher = [&](long total) {
    long best = std::numeric_limits<long>::max();
    for (size_t a = 0; a < barres.longueurs.size(); ++a)
      for (size_t b = a; b < barres.longueurs.size(); ++b)
        if (barres.capacite(a) + barres.capacite(b) >= total)
          best = std::min(best, barres.longueurs[a] + barres.longueurs[b]);
    return best;
  };
  long budget = 40'000'000;
  for (bool change = true; change && budget > 0;) {
    change = false;
    for (size_t a = 0; a < r.size() && budget > 0; ++a)
      for (size_t b = a + 1; b < r.size() && budget > 0; ++b) {
        const long ca = charge(r[a]), cb = charge(r[b]);
        const long actuel = barres.ajuste(ca) + barres.ajuste(cb);
        if (actuel <= plancher(ca + cb)) continue;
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
        long meilleurCout = actuel, meilleureSomme = -1;
        for (long s = 0; s <= cap; ++s) {
          if (par[s] < 0 || total - s > cap || total - s < 0) continue;
          const long cout = barres.ajuste(s * g) + barres.ajuste((total - s) * g);
          if (barres.ajuste(s * g) < 0 || barres.ajuste((total - s) * g) < 0) continue;
          if (s > 0 && s < total && cout < meilleurCout) {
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
  std::vector<std::vector<int>> motifs;
  std::vector<double> x;
  return static_cast<int>(std::ceil(generationColonnes(s.tailles, demandes, capacite, motifs, x) - 1e-6));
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
  Barres barres;
  barres.surcout = 2 * unites(reglages.delignage) + unites(reglages.trait);
  for (double l : reglages.longueurs) {
    if (!(l > 0)) {
      plan.erreur = "Une longueur de barre doit être positive (" + nombre(l) + " mm).";
      return plan;
    }
    if (!(l <= kBarreMax)) {
      plan.erreur = "Une barre de " + nombre(l) + " mm est plus longue que " + nombre(kBarreMax) + " mm : elle n'est pas prise.";
      return plan;
    }
    barres.longueurs.push_back(unites(l));
  }
  std::sort(barres.longueurs.begin(), barres.longueurs.end());
  barres.longueurs.erase(std::unique(barres.longueurs.begin(), barres.longueurs.end()), barres.longueurs.end());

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
    plan.optimal = true;
    return plan;
  }

  const long cap = barres.capaciteMax();
  std::vector<long> placees;
  for (int i : items) placees.push_back(tailles[i]);
  plan.borne = borneL2(placees, cap);
  Rangement r = premierAjustement(items, tailles, cap);
  bool optimal = false;
  const bool petite = items.size() <= kRecherchePetite;
  if (items.size() <= kRechercheMax && (petite || !noeuds || *noeuds > 0)) {
    Resultat e = rechercheExacte(items, tailles, barres, plan.borne, r);
    r = std::move(e.rangement);
    optimal = e.optimal;
    if (!petite && noeuds) *noeuds -= e.noeuds;
  }
  if (!optimal) {
    int pl = 0;
    Rangement g = arrondiResiduel(items, tailles, barres, pl);
    plan.borne = std::max(plan.borne, pl);
    if (meilleur(g, r, tailles, barres)) r = std::move(g);
    // The count is kept; the bars are shortened where two of them share their pieces better.
    repartitParPaires(r, tailles, barres);
  } else {
    // The search went through every packing with fewer bars: the count found is the bound.
    plan.borne = static_cast<int>(r.size());
  }
  plan.optimal = optimal;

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
