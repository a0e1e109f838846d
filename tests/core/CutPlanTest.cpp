// The cutting plan: bars bought per section, proven bounds, glass and panel orders, costs, settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cutplan/Decoupe.h"
#include "cutplan/DessinPlan.h"
#include "cutplan/Etiquettes.h"
#include "cutplan/PlanDebit.h"
#include "drawing/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"

namespace {

LigneDebit bois(const std::string& designation, int nb, int debit, int larg, const std::string& repere = {}) {
  LigneDebit l;
  l.designation = designation;
  l.nb = static_cast<int16_t>(nb);
  l.debit = static_cast<int16_t>(debit);
  l.larg = static_cast<int16_t>(larg);
  l.repere = repere;
  l.ep = 58;
  return l;
}

// A door's leaf: two stiles and three rails of one section.
FichePlan porte(const std::string& nom, const std::string& essence = "Chêne") {
  return {nom, essence, {bois("BATTANTS", 2, 2240, 110, "A"), bois("TRAVERSES", 3, 900, 110, "B")}};
}

ReglagesCoupe coupeParDefaut() { return {{2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000}, 4, 20}; }

double longueurTotale(const PlanCoupe& p) {
  double t = 0;
  for (const BarreCoupee& b : p.barres) t += b.longueur;
  return t;
}

// Every way of splitting the pieces into bars, each group on the bar that costs it the least for
// the objective: the least cost, then its tie-break (as the planner counts them: bars, tenths of a
// millimetre, cents). Only for a handful of pieces.
std::pair<long long, long long> meilleurPour(const std::vector<double>& pieces, const ReglagesCoupe& r) {
  std::pair<long long, long long> best{1LL << 60, 0};
  std::vector<int> groupe(pieces.size(), 0);
  std::function<void(size_t, int)> suite = [&](size_t i, int n) {
    if (i == pieces.size()) {
      std::pair<long long, long long> total{0, 0};
      for (int g = 0; g < n; ++g) {
        double charge = 2 * r.delignage + r.trait;
        for (size_t k = 0; k < pieces.size(); ++k)
          if (groupe[k] == g) charge += pieces[k] + r.trait;
        std::optional<std::pair<long long, long long>> bar;
        for (size_t k = 0; k < r.longueurs.size(); ++k) {
          if (r.longueurs[k] < charge - 1e-9) continue;
          const long long l = std::llround(r.longueurs[k] * 10);
          const std::pair<long long, long long> c = r.objectif == Objectif::Barres     ? std::pair{1LL, l}
                                                    : r.objectif == Objectif::Longueur ? std::pair{l, 1LL}
                                                                                       : std::pair{std::llround(r.prix[k] * 100), l};
          if (!bar || c < *bar) bar = c;
        }
        if (!bar) return;
        total.first += bar->first;
        total.second += bar->second;
      }
      best = std::min(best, total);
      return;
    }
    for (int g = 0; g <= n; ++g) {
      groupe[i] = g;
      suite(i + 1, std::max(n, g + 1));
    }
  };
  suite(0, 0);
  return best;
}

// The least count of bars, then the least total length (mm).
std::pair<int, double> exhaustif(const std::vector<double>& pieces, ReglagesCoupe r) {
  r.objectif = Objectif::Barres;
  const auto [n, longueur] = meilleurPour(pieces, r);
  return {static_cast<int>(n), longueur / 10.0};
}

}  // namespace

// Worked by hand: kerf 4, trims 20 at each end, so a bar holds its length less 44 and each piece
// takes its length plus 4. Stiles 2244 and rails 904 sum to 7200: two bars at least. On sale at
// 2500, 3000, 5000 and 6000, the least length is 7500: the 5000 bar holds a stile and the three
// rails exactly (4956 + 44), the other stile goes on a 2500 bar; any other split needs 8500.
TEST(PlanDebit, OneDoorWorkedByHand) {
  ReglagesPlan r;
  r.longueurs = {2500, 3000, 5000, 6000};
  r.prixBois["Chêne"] = 1500;
  const PlanDebit plan = calculePlan({porte("P1.des")}, r);
  ASSERT_TRUE(plan.erreurs.empty());
  ASSERT_EQ(plan.sections.size(), 1u);
  const SectionPlan& s = plan.sections[0];
  EXPECT_EQ(s.essence, "Chêne");
  EXPECT_EQ(s.ep, 58);
  EXPECT_EQ(s.larg, 110);
  EXPECT_EQ(s.epBrut, 63);
  EXPECT_EQ(s.largBrut, 115);
  ASSERT_EQ(s.barres.size(), 2u);
  EXPECT_TRUE(s.optimal);
  EXPECT_EQ(s.borne, 2);
  EXPECT_EQ(s.barres[0].longueur, 5000);
  ASSERT_EQ(s.barres[0].pieces.size(), 4u);
  EXPECT_EQ(s.barres[0].pieces[0].designation, "BATTANTS");
  EXPECT_EQ(s.barres[0].pieces[0].repere, "A");
  EXPECT_EQ(s.barres[0].pieces[0].fiche, "P1.des");
  EXPECT_EQ(s.barres[0].chute, 20);
  EXPECT_EQ(s.barres[1].longueur, 2500);
  EXPECT_EQ(s.barres[1].chute, 2500 - 24 - 2244);
  EXPECT_DOUBLE_EQ(s.lineaire, 7.5);
  EXPECT_NEAR(s.volume, 7500 * 63 * 115 / 1e9, 1e-12);
  // Bought 7500, pieces 7180, no offcut of 300 or more: 320 wasted.
  EXPECT_NEAR(s.chutePourcent, 100.0 * 320 / 7500, 1e-9);
  ASSERT_TRUE(plan.coutBois.has_value());
  EXPECT_NEAR(*plan.coutBois, 0.0543375 * 1500, 1e-9);
  EXPECT_FALSE(plan.coutVitrage.has_value());
}

// Two doors of one section share the bars; a third of another species has its own. Doubled, the
// pieces need 14400 + 3 × 44 of bar: three bars, 15000 mm at the least.
TEST(PlanDebit, DoorsSharingASection) {
  ReglagesPlan r;
  const PlanDebit plan = calculePlan({porte("P1.des"), porte("P2.des"), porte("P3.des", "Sapin")}, r);
  ASSERT_EQ(plan.sections.size(), 2u);
  const SectionPlan& chene = plan.sections[0];
  EXPECT_EQ(chene.barres.size(), 3u);
  double total = 0;
  int deLaDeuxieme = 0;
  for (const BarrePlan& b : chene.barres) {
    total += b.longueur;
    for (const PiecePlan& p : b.pieces) deLaDeuxieme += p.fiche == "P2.des";
  }
  EXPECT_EQ(total, 15000);
  EXPECT_EQ(deLaDeuxieme, 5);
  EXPECT_EQ(plan.sections[1].essence, "Sapin");
  EXPECT_EQ(plan.sections[1].barres.size(), 2u);
  EXPECT_EQ(plan.barres, 5);
  // No price for the fir: no total cost of the timber is made up.
  r.prixBois["Chêne"] = 1500;
  EXPECT_FALSE(calculePlan({porte("P1.des"), porte("P3.des", "Sapin")}, r).coutBois.has_value());
}

// The 2900 piece fits only the 3000 bar (2900 + 4 + 44 = 2948); the two short ones do not join it
// and go on the shortest bar.
TEST(PlanDebit, PieceOnlyTheLongestBarHolds) {
  const ReglagesCoupe r{{2000, 2500, 3000}, 4, 20};
  const PlanCoupe p = planifieCoupe({500, 2900, 500}, r);
  ASSERT_TRUE(p.erreur.empty());
  ASSERT_EQ(p.barres.size(), 2u);
  EXPECT_EQ(p.barres[0].longueur, 3000);
  EXPECT_EQ(p.barres[0].pieces, std::vector<int>{1});
  EXPECT_EQ(p.barres[0].chute, 72);
  EXPECT_EQ(p.barres[1].longueur, 2000);
  EXPECT_TRUE(planValide({500, 2900, 500}, r, p));
}

TEST(PlanDebit, BadInputsAreRefusedInFrench) {
  struct Cas {
    std::vector<double> pieces;
    ReglagesCoupe reglages;
    std::string erreur;
  };
  const std::vector<Cas> cas = {
      {{1000}, {{2400}, 0, 20}, "Le trait de scie doit être positif (0 mm)."},
      {{1000}, {{2400}, -2.5, 20}, "Le trait de scie doit être positif (-2,5 mm)."},
      {{1000}, {{2400, 0}, 4, 20}, "Une longueur de barre doit être positive (0 mm)."},
      {{1000}, {{2400}, 4, -1}, "L'éboutage ne peut pas être négatif (-1 mm)."},
      // A length or a kerf beyond any timber on sale would only grow the search's tables.
      {{1000}, {{2400, 1e9}, 4, 20}, "Une barre de 1000000000 mm est plus longue que 20000 mm : elle n'est pas prise."},
      {{1000}, {{2400}, 1e300, 20}, "Le trait de scie et l'éboutage doivent rester sous la longueur d'une barre."},
  };
  for (const Cas& c : cas) {
    const PlanCoupe p = planifieCoupe(c.pieces, c.reglages);
    EXPECT_EQ(p.erreur, c.erreur);
    EXPECT_TRUE(p.barres.empty());
  }
}

// A piece no bar holds is left out and named; the pieces beside it, of its own section too, are
// planned. 2390 + kerf 4 + 2 trims of 20 + the first kerf is 2438: over a 2400 bar.
TEST(PlanDebit, APieceNoBarHoldsIsNamedAndTheRestPlanned) {
  const struct {
    double piece;
    const char* raison;
  } cas[] = {
      {2450, "est plus longue que la plus longue barre (2400 mm)"},
      {2390, "ne tient pas dans la plus longue barre (2400 mm) avec l'éboutage des deux bouts et les traits de scie"},
      {0, "n'a pas de longueur"},
  };
  const ReglagesCoupe r{{2000, 2400}, 4, 20};
  for (const auto& c : cas) {
    const std::vector<double> pieces{900, c.piece, 1200, 700};
    const PlanCoupe p = planifieCoupe(pieces, r);
    EXPECT_TRUE(p.erreur.empty());
    ASSERT_EQ(p.refusees.size(), 1u) << c.piece;
    EXPECT_EQ(p.refusees[0].piece, 1);
    EXPECT_EQ(p.refusees[0].raison, c.raison);
    EXPECT_TRUE(planValide(pieces, r, p));
    // 900 + 1200 + 700 and their kerfs fit one 2400 bar (2836 do not fit less than two).
    EXPECT_EQ(p.barres.size(), 2u);
  }

  // In a plan: the sheet, the door's mark, the designation and the length are named; the rest of
  // the section is on its bars.
  FichePlan f = porte("P1.des");
  f.lignes.push_back(bois("TRAVERSE HAUTE", 1, 6500, 110, "C"));
  const PlanDebit plan = calculePlan({f}, ReglagesPlan{});
  ASSERT_EQ(plan.erreurs.size(), 1u);
  EXPECT_EQ(plan.erreurs[0], "P1.des : la pièce 1-C « TRAVERSE HAUTE » (6500 mm) est plus longue que la plus "
                             "longue barre (6000 mm) : elle n'est pas dans le plan.");
  ASSERT_EQ(plan.sections.size(), 1u);
  EXPECT_EQ(plan.sections[0].horsPlan, plan.erreurs);
  EXPECT_EQ(plan.barres, 2);
  EXPECT_NE(planTexte(plan).find("Hors plan : P1.des : la pièce 1-C"), std::string::npos);
}

// Each door has its number, on every mark; a sheet of a name another folder also has is named with
// its folder; a sheet made several times counts its pieces as many times.
TEST(PlanDebit, EveryPieceTracedToItsDoor) {
  FichePlan a = porte("porte.des"), b = porte("porte.des"), c = porte("Porte.DES", "Sapin");
  a.chemin = "dupont/porte.des";
  a.client = "DUPONT";
  b.chemin = "martin/porte.des";
  c.chemin = "dupont/Porte.DES";
  c.quantite = 3;
  const PlanDebit plan = calculePlan({a, b, c}, ReglagesPlan{});
  ASSERT_EQ(plan.portes.size(), 3u);
  EXPECT_EQ(plan.portes[0].numero, 1);
  EXPECT_EQ(plan.portes[0].fiche, "porte.des (dupont)");
  EXPECT_EQ(plan.portes[0].client, "DUPONT");
  EXPECT_EQ(plan.portes[1].fiche, "porte.des (martin)");
  EXPECT_EQ(plan.portes[2].numero, 3);
  EXPECT_EQ(plan.portes[2].quantite, 3);
  EXPECT_EQ(porteTexte(plan.portes[2]), "Porte 3 : Porte.DES (dupont), 3 portes");
  std::map<std::string, int> reperes;
  for (const SectionPlan& s : plan.sections)
    for (const BarrePlan& barre : s.barres)
      for (const PiecePlan& p : barre.pieces) {
        ++reperes[repereEcrit(p)];
        EXPECT_EQ(p.fiche, plan.portes.at(p.porte - 1).fiche);
      }
  const std::map<std::string, int> attendus = {{"1-A", 2}, {"1-B", 3}, {"2-A", 2}, {"2-B", 3}, {"3-A", 6}, {"3-B", 9}};
  EXPECT_EQ(reperes, attendus);
  EXPECT_NE(planCsv(plan).find(",\"porte.des (martin)\",\"BATTANTS\",\"2-A\",2240,"), std::string::npos);
  // One sheet alone keeps its bare name.
  EXPECT_EQ(calculePlan({a}, ReglagesPlan{}).portes[0].fiche, "porte.des");
}

// On random small instances the plan equals the best of every possible split, and says so.
TEST(PlanDebit, SingleDoorPlansMatchExhaustiveSearch) {
  std::mt19937 gen(23);
  std::uniform_int_distribution<int> longueur(250, 2600), nombre(1, 7), kerf(2, 5);
  const std::vector<std::vector<double>> stocks = {{2000, 2500, 3000, 3500, 4000}, {2400, 3000}, {2700}};
  for (int essai = 0; essai < 150; ++essai) {
    std::vector<double> pieces(nombre(gen));
    for (double& p : pieces) p = longueur(gen);
    const ReglagesCoupe r{stocks[essai % stocks.size()], double(kerf(gen)), double(essai % 3 * 10)};
    const PlanCoupe p = planifieCoupe(pieces, r);
    ASSERT_TRUE(p.erreur.empty()) << p.erreur;
    const auto [n, total] = exhaustif(pieces, r);
    EXPECT_TRUE(p.optimal);
    EXPECT_EQ(static_cast<int>(p.barres.size()), n) << "essai " << essai;
    EXPECT_EQ(longueurTotale(p), total) << "essai " << essai;
    EXPECT_EQ(p.borne, n);
    EXPECT_TRUE(planValide(pieces, r, p));
  }
}

// Orders too large for the search: the column-generation bound is a true bound (never above the
// plan, never below the quick bounds), the plan is within one bar of it, and every piece is
// placed exactly once with no bar over its length.
TEST(PlanDebit, OrdersWithinOneBarOfTheLinearBound) {
  std::mt19937 gen(7);
  const ReglagesCoupe r = coupeParDefaut();
  for (int essai = 0; essai < 6; ++essai) {
    std::vector<double> pieces;
    // Doors of a few kinds, as an order's week: stiles, rails and a head per door.
    std::uniform_int_distribution<int> haut(1900, 2350), large(700, 1100), portes(20, 50);
    const int n = portes(gen);
    for (int d = 0; d < n; ++d) {
      const double h = haut(gen) / 50 * 50, l = large(gen) / 50 * 50;
      pieces.insert(pieces.end(), {h + 40, h + 40, l + 180, l + 180, l + 180});
    }
    const PlanCoupe p = planifieCoupe(pieces, r);
    ASSERT_TRUE(p.erreur.empty());
    EXPECT_TRUE(planValide(pieces, r, p));
    std::vector<long> tailles;
    for (double x : pieces) tailles.push_back(std::lround((x + r.trait) * 10));
    const long cap = std::lround((6000 - 2 * r.delignage - r.trait) * 10);
    EXPECT_GE(p.borne, borneL2(tailles, cap));
    EXPECT_LE(p.borne, static_cast<int>(p.barres.size()));
    EXPECT_LE(static_cast<int>(p.barres.size()), p.borne + 1) << "essai " << essai;
  }
}

// Sections of many equal pieces (100 mm with their kerf), whose least length is worked by hand: a
// 6000 bar holds 59 of them, a 4500 bar 44, a 3500 bar 34, a 2500 bar 24. The fewest bars come
// first, then the least length for that count; a count that reaches its bound says it is optimal.
TEST(PlanDebit, LeastLengthAmongTheFewestBars) {
  const struct {
    int pieces, barres;
    double longueur;
  } cas[] = {
      {35, 1, 4500},   // 34 fit a 3500 bar
      {70, 2, 8000},   // 4500 + 3500, not 6000 + 2500
      {100, 2, 10500}, // 6000 + 4500
  };
  const ReglagesCoupe r{{2500, 3500, 4500, 6000}, 4, 20};
  for (const auto& c : cas) {
    const std::vector<double> pieces(c.pieces, 96);
    const PlanCoupe p = planifieCoupe(pieces, r);
    EXPECT_TRUE(planValide(pieces, r, p));
    EXPECT_EQ(static_cast<int>(p.barres.size()), c.barres) << c.pieces;
    EXPECT_EQ(p.borne, c.barres) << c.pieces;
    EXPECT_EQ(longueurTotale(p), c.longueur) << c.pieces;
  }
  // An order too large for the search whose count reaches its bound is marked optimal.
  FichePlan f{"P.des", "Chêne", {bois("TRAVERSES", 70, 96, 110, "T")}};
  ReglagesPlan reglages;
  reglages.longueurs = r.longueurs;
  reglages.objectif = Objectif::Barres;
  const SectionPlan s = calculePlan({f}, reglages).sections.at(0);
  EXPECT_EQ(s.barres.size(), 2u);
  EXPECT_TRUE(s.optimal);
}

namespace {

double valeurPour(const PlanCoupe& p, const ReglagesCoupe& r) {
  double v = 0;
  for (const BarreCoupee& b : p.barres) {
    const size_t k = std::find(r.longueurs.begin(), r.longueurs.end(), b.longueur) - r.longueurs.begin();
    v += r.objectif == Objectif::Barres ? 1 : r.objectif == Objectif::Longueur ? b.longueur : r.prix.at(k);
  }
  return v;
}

}  // namespace

// The least length and the least price, on random small sections against every possible split:
// the plan is the best one, its value is what it buys, and it says it is proven.
TEST(PlanDebit, LeastLengthAndLeastPriceMatchExhaustiveSearch) {
  std::mt19937 gen(41);
  std::uniform_int_distribution<int> longueur(250, 2600), nombre(1, 7), kerf(2, 5);
  const std::vector<std::vector<double>> stocks = {{2000, 2500, 3000, 3500, 4000}, {2400, 3000}, {2700, 5400}};
  // Prices by the bar, by the metre, and a long bar cheaper than a short one (a supplier's offer).
  const std::vector<std::vector<double>> prix = {{22, 26, 30, 36.5, 40}, {31.2, 39}, {40, 38}};
  for (int essai = 0; essai < 120; ++essai) {
    // Pieces of a few lengths repeated, as a door's, and some of their own.
    const double repetees[] = {double(longueur(gen)), double(longueur(gen))};
    std::vector<double> pieces(nombre(gen));
    for (double& p : pieces) p = gen() % 3 ? repetees[gen() % 2] : longueur(gen);
    ReglagesCoupe r{stocks[essai % stocks.size()], double(kerf(gen)), double(essai % 3 * 10)};
    r.objectif = essai % 2 ? Objectif::Prix : Objectif::Longueur;
    if (r.objectif == Objectif::Prix) r.prix = prix[essai % prix.size()];
    const PlanCoupe p = planifieCoupe(pieces, r);
    ASSERT_TRUE(p.erreur.empty()) << p.erreur;
    EXPECT_TRUE(planValide(pieces, r, p));
    const auto [principal, departage] = meilleurPour(pieces, r);
    const double unite = r.objectif == Objectif::Prix ? 100 : 10;
    EXPECT_NEAR(p.valeur, principal / unite, 1e-9) << "essai " << essai;
    EXPECT_NEAR(valeurPour(p, r), p.valeur, 1e-9) << "essai " << essai;
    EXPECT_TRUE(p.optimal) << "essai " << essai;
    EXPECT_LE(p.borneObjectif, p.valeur + 1e-9);
    if (p.exhaustif) {
      long long second = 0;
      for (const BarreCoupee& b : p.barres)
        second += r.objectif == Objectif::Longueur ? 1 : std::llround(b.longueur * 10);
      EXPECT_EQ(second, departage) << "essai " << essai;
    }
  }
}

// Sections whose optimum is known, each for the three objectives, up to a door's 60 pieces, all
// proven. 96 mm pieces take 100 with the kerf: a 2500 bar holds 24, a 3500 34, a 4500 44, a 6000
// 59. Twenty triples of 1000, 900 and 1044 fill a 3000 bar exactly (2956 with the kerfs), two of
// them a 6000 bar; seven of them never fit one.
TEST(PlanDebit, KnownOptimaForEachObjective) {
  std::vector<double> triples;
  for (int i = 0; i < 20; ++i) triples.insert(triples.end(), {1000, 900, 1044});
  const struct {
    std::vector<double> pieces;
    std::vector<double> stock, prix;
    Objectif objectif;
    double valeur;
    size_t barres;
  } cas[] = {
      {std::vector<double>(70, 96), {2500, 3500, 4500, 6000}, {}, Objectif::Barres, 2, 2},
      {std::vector<double>(70, 96), {2500, 3500, 4500, 6000}, {}, Objectif::Longueur, 7500, 3},
      // 24 € a 2500 bar, 29 a 3500, 37 a 4500, 45 a 6000: 4500 + 3500 cost 66, 3 × 2500 72.
      {std::vector<double>(70, 96), {2500, 3500, 4500, 6000}, {24, 29, 37, 45}, Objectif::Prix, 66, 2},
      {std::vector<double>(35, 96), {2500, 3500, 4500, 6000}, {}, Objectif::Longueur, 4500, 1},
      {triples, {3000, 6000}, {}, Objectif::Barres, 10, 10},
      // 60 m either way: ten 6000 bars rather than twenty 3000, the fewer bars breaking the tie.
      {triples, {3000, 6000}, {}, Objectif::Longueur, 60000, 10},
      {triples, {3000, 6000}, {14, 29}, Objectif::Prix, 280, 20},
  };
  for (const auto& c : cas) {
    ReglagesCoupe r{c.stock, 4, 20, c.objectif, c.prix};
    const PlanCoupe p = planifieCoupe(c.pieces, r);
    EXPECT_TRUE(planValide(c.pieces, r, p));
    EXPECT_EQ(p.valeur, c.valeur) << c.pieces.size() << " " << int(c.objectif);
    EXPECT_EQ(p.barres.size(), c.barres) << c.pieces.size() << " " << int(c.objectif);
    EXPECT_TRUE(p.optimal) << c.pieces.size() << " " << int(c.objectif);
    EXPECT_EQ(p.borneObjectif, c.valeur) << c.pieces.size() << " " << int(c.objectif);
  }
}

// The plan's default objective: the least price where every length of a section has its price
// (by the bar or by the metre), the least length elsewhere; the purchase names the prices.
TEST(PlanDebit, PricesChooseTheObjectiveAndShowInThePurchase) {
  ReglagesPlan r;
  r.longueurs = {2500, 3000, 5000, 6000};
  std::string erreur;
  ASSERT_TRUE(lirePrix("essence;ep;larg;longueur;prix;unite\n"
                       "# le chêne au mètre, la barre de 6 m en promotion\n"
                       "Chêne;;;;12,50;m\n"
                       "Chêne;58;110;6000;60 €;barre\n"
                       "Chêne;*;*;*;1450;m3\n"
                       "VITRAGE;;;;95;m2\n",
                       r, erreur))
      << erreur;
  EXPECT_EQ(r.prixBarres.size(), 2u);
  EXPECT_EQ(r.prixBois.at("Chêne"), 1450);
  EXPECT_EQ(r.prixVitrage, 95);
  const std::optional<PrixLongueur> metre = prixDeBarre(r, "chêne", 58, 110, 3000);
  ASSERT_TRUE(metre.has_value());
  EXPECT_DOUBLE_EQ(metre->barre, 37.5);
  EXPECT_EQ(metre->metre, 12.5);
  EXPECT_EQ(prixDeBarre(r, "Chêne", 58, 110, 6000)->barre, 60);
  EXPECT_FALSE(prixDeBarre(r, "Sapin", 58, 110, 6000).has_value());

  // Stiles 2240 and rails 900: the least length is 5000 + 2500 (7500 mm, 93,75 €); at 60 € the
  // 6000 bar takes both stiles and a rail, and with a 2500 bar for the other rails 8500 mm cost less.
  const PlanDebit plan = calculePlan({porte("P1.des"), porte("P2.des", "Sapin")}, r);
  ASSERT_EQ(plan.sections.size(), 2u);
  const SectionPlan& chene = plan.sections[0];
  EXPECT_EQ(chene.objectif, Objectif::Prix);
  EXPECT_TRUE(chene.optimal);
  EXPECT_EQ(chene.valeur, 91.25);
  EXPECT_EQ(chene.achats, (std::vector<std::pair<double, int>>{{6000, 1}, {2500, 1}}));
  EXPECT_EQ(chene.cout, 91.25);
  EXPECT_EQ(achatsTexte(chene), "1 × 6000 à 60 €, 1 × 2500 à 31,25 € (12,5 €/m) : 91,25 €");
  const SectionPlan& sapin = plan.sections[1];
  EXPECT_EQ(sapin.objectif, Objectif::Longueur);
  EXPECT_EQ(sapin.valeur, 7500);
  EXPECT_EQ(achatsTexte(sapin), "1 × 5000, 1 × 2500");
  EXPECT_NE(planTexte(plan).find("Moindre prix : 91,25 €, optimum prouvé (borne 91,25 €)"), std::string::npos);

  // Asked for the least length, the oak buys 7500 mm at its metre price.
  r.objectif = Objectif::Longueur;
  const SectionPlan longueur = calculePlan({porte("P1.des")}, r).sections.at(0);
  EXPECT_EQ(longueur.valeur, 7500);
  EXPECT_EQ(achatsTexte(longueur), "1 × 5000 à 62,5 € (12,5 €/m), 1 × 2500 à 31,25 € (12,5 €/m) : 93,75 €");

  const struct {
    const char* texte;
    const char* erreur;
  } mauvais[] = {
      {"Chêne;58;110;6000;soixante;barre\n", "ligne 1 des prix : « Chêne;58;110;6000;soixante;barre » ne se lit pas"},
      {"Chêne;58;110;6000;60;planche\n", "ligne 1 des prix : « Chêne;58;110;6000;60;planche » : l'unité doit être"},
      {"Chêne;58;110;6000;-3;barre\n", "ligne 1 des prix : « Chêne;58;110;6000;-3;barre » a un prix hors limites."},
      {"Chêne;58;;;1450;m3\n", "ligne 1 des prix : « Chêne;58;;;1450;m3 » : un prix au m³ est celui d'une essence"},
      {"Chêne;58;110\n", "ligne 1 des prix : « Chêne;58;110 » ne se lit pas"},
  };
  for (const auto& m : mauvais) {
    ReglagesPlan lu;
    EXPECT_FALSE(lirePrix(m.texte, lu, erreur)) << m.texte;
    EXPECT_EQ(erreur.rfind(m.erreur, 0), 0u) << erreur;
    EXPECT_TRUE(lu.prixBarres.empty());
  }
  // Kept in the settings and read back.
  ScriptedPlatform platform("");
  ecrireReglagesPlan(platform, r);
  const ReglagesPlan relu = lireReglagesPlan(platform);
  EXPECT_EQ(relu.prixBarres, r.prixBarres);
  EXPECT_EQ(relu.objectif, Objectif::Longueur);
}

// The bounds on instances whose optimum is known: three items of 60 in bars of 100 need three
// bars, which the L2 bound sees and the continuous bound (2) does not; six items of 34 go two to a
// bar (three make 102), so the LP bound is 3; the last instance packs perfectly into two bars.
TEST(PlanDebit, LowerBounds) {
  EXPECT_EQ(borneL2({60, 60, 60}, 100), 3);
  EXPECT_EQ(borneL2({50, 50, 50, 50}, 100), 2);
  EXPECT_EQ(bornePL({34, 34, 34, 34, 34, 34}, 100), 3);
  EXPECT_EQ(bornePL({45, 35, 35, 20, 20, 20, 25}, 100), 2);
  EXPECT_EQ(borneL2({}, 100), 0);
}

// The glass order and the panels come from their own rows, never from the timber's bars.
TEST(PlanDebit, GlassOrderAndPanelsFollowTheCutList) {
  FichePlan f = porte("P1.des");
  LigneDebit vitrage = bois("VITRAGE", 2, 600, 400, "V");
  vitrage.nature = LigneDebit::Nature::Vitrage;
  LigneDebit cintre = bois("VITRAGE CINTRE", 1, 500, 800, "W");
  cintre.nature = LigneDebit::Nature::Vitrage;
  cintre.cintre = {true, 700, 700, 800, 120, 380};
  // The glazier orders each unit by its make-up too.
  cintre.ep = 24;
  cintre.composition = "4 / 16 argon / 4, intercalaire warm edge";
  LigneDebit panneau = bois("PANNEAUX", 2, 700, 300, "P");
  panneau.nature = LigneDebit::Nature::Panneau;
  panneau.ep = 22;
  f.lignes.insert(f.lignes.end(), {vitrage, cintre, panneau});
  ReglagesPlan r;
  r.prixVitrage = 80;
  r.prixPanneau = 40;
  const PlanDebit plan = calculePlan({f}, r);
  ASSERT_EQ(plan.vitrages.size(), 2u);
  EXPECT_EQ(plan.vitrages[0].nb, 2);
  EXPECT_EQ(plan.vitrages[0].largeur, 400);
  EXPECT_EQ(plan.vitrages[0].hauteur, 600);
  EXPECT_EQ(plan.vitrages[0].repere, "1-V");
  EXPECT_DOUBLE_EQ(plan.vitrages[0].surface, 0.24);
  EXPECT_TRUE(plan.vitrages[1].cintre.cintre);
  EXPECT_EQ(plan.vitrages[1].cintre.naissance, 380);
  EXPECT_DOUBLE_EQ(plan.surfaceVitrage, 0.48 + 0.4);
  ASSERT_TRUE(plan.coutVitrage.has_value());
  EXPECT_NEAR(*plan.coutVitrage, 0.88 * 80, 1e-9);
  ASSERT_EQ(plan.panneaux.size(), 1u);
  EXPECT_EQ(plan.panneaux[0].ep, 22);
  EXPECT_NEAR(plan.panneaux[0].surface, 0.42, 1e-12);
  EXPECT_NEAR(*plan.coutPanneaux, 0.42 * 40, 1e-9);
  // Only the five wooden pieces are on bars.
  int pieces = 0;
  for (const BarrePlan& b : plan.sections.at(0).barres) pieces += static_cast<int>(b.pieces.size());
  EXPECT_EQ(pieces, 5);
  EXPECT_EQ(plan.sections.size(), 1u);
  const std::string csv = vitragesCsv(plan);
  EXPECT_NE(csv.find("\"P1.des\",\"VITRAGE CINTRE\",\"1-W\",1,800,500,oui,380,120,700,0.4,0.4,24,"
                     "\"4 / 16 argon / 4, intercalaire warm edge\",,\n"),
            std::string::npos)
      << csv;
}

// The pages of a plan of ten doors: every page that shows bars of a section names that section
// above them (again, "(suite)", on a page it continues on), every text stays inside the frame, on
// an A4 page as on a narrow window's page.
TEST(PlanDebit, PagesRepeatTheirHeadingAndKeepTheirTextsInsideTheFrame) {
  std::vector<FichePlan> fiches;
  for (int i = 0; i < 10; ++i) fiches.push_back(porte("P" + std::to_string(i) + ".des"));
  const PlanDebit plan = calculePlan(fiches, ReglagesPlan{});
  for (double largeur : {11906.0, 7000.0}) {
    const int n = pagesPlan(plan, 8000, largeur);
    ASSERT_GT(n, 1);
    bool suite = false;
    for (int page = 0; page < n; ++page) {
      RecordingSurface s(largeur, 8000);
      dessinePagePlan(plan, s, page, {"P0.des, P1.des", "Menuiserie", "13/12/2026"}, largeur);
      bool entete = false;
      for (const DrawOp& op : s.ops) {
        if (op.kind == DrawOp::Text) {
          entete = entete || op.text.rfind("Chêne", 0) == 0;
          suite = suite || op.text.find("(suite)") != std::string::npos;
          EXPECT_LE(op.a.x + s.textWidthTw(op.font, op.text), largeur) << op.text;
        }
        // A piece's box: its section was named above it on this page.
        if (op.kind == DrawOp::FilledRectangle && op.pen.colour == Rgb{238, 214, 170}) {
          EXPECT_TRUE(entete) << "page " << page + 1;
        }
      }
    }
    EXPECT_TRUE(suite) << largeur;
  }
}

// A row that does not know its thickness takes the model's; one that does keeps its own section.
// The sections come by species, thickness and width.
TEST(PlanDebit, SectionsBySpeciesThicknessAndWidth) {
  FichePlan f = porte("P1.des");
  LigneDebit seuil = bois("SEUIL", 1, 1000, 110);
  seuil.ep = 45;
  f.lignes.push_back(seuil);
  f.lignes.push_back(bois("JET D'EAU", 1, 900, 70));
  const PlanDebit plan = calculePlan({f}, ReglagesPlan{});
  ASSERT_EQ(plan.sections.size(), 3u);
  EXPECT_EQ(plan.sections[0].ep, 45);
  EXPECT_EQ(plan.sections[0].larg, 110);
  EXPECT_EQ(plan.sections[1].ep, 58);
  EXPECT_EQ(plan.sections[1].larg, 70);
  EXPECT_EQ(plan.sections[2].ep, 58);
  EXPECT_EQ(plan.sections[2].larg, 110);
}

TEST(PlanDebit, SettingsKeptAndReadBack) {
  ScriptedPlatform platform("");
  const ReglagesPlan defaut = lireReglagesPlan(platform);
  EXPECT_EQ(defaut.longueurs.size(), 9u);
  EXPECT_EQ(defaut.trait, 4);
  EXPECT_EQ(defaut.delignage, 20);
  EXPECT_EQ(defaut.chuteMin, 300);
  EXPECT_EQ(defaut.surepaisseur, 5);
  EXPECT_TRUE(defaut.prixBois.empty());
  ReglagesPlan r;
  r.longueurs = {2400, 3000, 4000};
  r.trait = 3.5;
  r.prixBois = {{"Chêne", 1450}, {"Moabi", 2300.5}};
  r.prixVitrage = 95;
  ecrireReglagesPlan(platform, r);
  const ReglagesPlan lu = lireReglagesPlan(platform);
  EXPECT_EQ(lu.longueurs, r.longueurs);
  EXPECT_EQ(lu.trait, 3.5);
  EXPECT_EQ(lu.prixBois, r.prixBois);
  EXPECT_EQ(lu.prixVitrage, 95);
  EXPECT_FALSE(lu.prixPanneau.has_value());
  // A value that does not read leaves the default.
  platform.setSetting("planDebit/longueurs", "2400,trois mille");
  platform.setSetting("planDebit/trait", "");
  EXPECT_EQ(lireReglagesPlan(platform).longueurs, defaut.longueurs);
  EXPECT_EQ(lireReglagesPlan(platform).trait, 4);
}

// The plan for a spreadsheet: in a French locale semicolons, decimal commas, and every number that
// holds a comma quoted so that an import splitting at commas keeps it whole; elsewhere commas and
// points. The plain CSV stays as it was.
TEST(PlanDebit, SpreadsheetCsvInTheLocale) {
  ReglagesPlan r;
  r.trait = 3.5;
  FichePlan f = porte("P1.des");
  f.lignes[0].debit = 2240;
  LigneDebit vitrage = bois("VITRAGE", 1, 601, 401, "V");
  vitrage.nature = LigneDebit::Nature::Vitrage;
  vitrage.ep = 28.8;
  vitrage.composition = "44.2 / 16 argon / 4 FE";
  f.lignes.push_back(vitrage);
  const PlanDebit plan = calculePlan({f}, r);
  const std::string fr = planTableur(plan, {"P1.des", "13/12/2026"}, ',');
  EXPECT_EQ(fr.rfind("\xEF\xBB\xBF\"Plan de débit\";\"Fiches : P1.des\";\"Date : 13/12/2026\"\r\n"
                     "ESSENCE;EP;LARG;EP_BRUT;LARG_BRUT;BARRE;LONGUEUR_BARRE;FICHE;DESIGNATION;REPERE;LONGUEUR;CHUTE\r\n",
                     0),
            0u);
  const std::string premiere = fr.substr(fr.find("\r\n", fr.find("ESSENCE")) + 2);
  // Offcuts of a 3.5 mm kerf end in half millimetres.
  EXPECT_EQ(premiere.rfind("\"Chêne\";58;110;63;115;1;", 0), 0u) << premiere;
  EXPECT_NE(fr.find(",5\""), std::string::npos);
  EXPECT_EQ(fr.find(".5"), std::string::npos);
  const std::string verres = vitragesTableur(plan, {"P1.des", "13/12/2026"}, ',');
  EXPECT_NE(verres.find("\"P1.des\";\"VITRAGE\";\"1-V\";1;401;601;non;;;;\"0,241\";\"0,241\";\"28,8\";"
                        "\"44.2 / 16 argon / 4 FE\";;\r\n"),
            std::string::npos)
      << verres;
  const std::string en = vitragesTableur(plan, {"P1.des", "13/12/2026"}, '.');
  EXPECT_NE(en.find("\"P1.des\",\"VITRAGE\",\"1-V\",1,401,601,non,,,,0.241,0.241,28.8,\"44.2 / 16 argon / 4 FE\",,\r\n"),
            std::string::npos)
      << en;
  EXPECT_EQ(vitragesCsv(plan).substr(vitragesCsv(plan).find('\n') + 1),
            "\"P1.des\",\"VITRAGE\",\"1-V\",1,401,601,non,,,,0.241,0.241,28.8,\"44.2 / 16 argon / 4 FE\",,\n");
}

// One label per piece on the bars, 24 to a sheet, each inside its 70 x 37 mm box on A4, naming the
// piece's door and mark, its finished size and its bar.
TEST(PlanDebit, OneLabelPerPieceOnSheetsOfTwentyFour) {
  std::vector<FichePlan> fiches;
  for (int i = 0; i < 6; ++i) fiches.push_back(porte("P" + std::to_string(i) + ".des"));
  fiches[0].client = "DUPONT";
  fiches[0].lignes[0].fini = 2200;
  const PlanDebit plan = calculePlan(fiches, ReglagesPlan{});
  const std::vector<Etiquette> etiquettes = etiquettesDuPlan(plan);
  int pieces = 0;
  for (const SectionPlan& s : plan.sections)
    for (const BarrePlan& b : s.barres) pieces += static_cast<int>(b.pieces.size());
  ASSERT_EQ(static_cast<int>(etiquettes.size()), pieces);
  ASSERT_EQ(pieces, 30);
  EXPECT_EQ(pagesEtiquettes(plan), 2);
  const auto a = std::find_if(etiquettes.begin(), etiquettes.end(), [](const Etiquette& e) { return e.repere == "1-A"; });
  ASSERT_NE(a, etiquettes.end());
  EXPECT_EQ(a->porte, "DUPONT (P0.des)");
  EXPECT_EQ(a->designation, "BATTANTS");
  EXPECT_EQ(a->dimensions, "2200 x 110 x 58 mm");
  EXPECT_EQ(a->bois.rfind("Chêne, barre ", 0), 0u);
  const auto b = std::find_if(etiquettes.begin(), etiquettes.end(), [](const Etiquette& e) { return e.repere == "2-B"; });
  ASSERT_NE(b, etiquettes.end());
  EXPECT_EQ(b->dimensions, "900 x 110 x 58 mm (débit)");

  RecordingSurface page(11906, 16838);
  page.pages = false;
  imprimeEtiquettes(plan, page);
  EXPECT_EQ(page.endDocs, 2);
  const double mm = 1440 / 25.4;
  int marques = 0;
  for (const DrawOp& op : page.ops) {
    if (op.kind != DrawOp::Text) continue;
    marques += op.font.size == 16;
    // Inside its own label, whose left edge is the nearest multiple of 70 mm below the text.
    const double gauche = std::floor(op.a.x / (70 * mm)) * 70 * mm;
    EXPECT_LE(op.a.x + page.textWidthTw(op.font, op.text), gauche + 70 * mm) << op.text;
    EXPECT_LE(op.a.y, 297 * mm);
  }
  EXPECT_EQ(marques, pieces);
}

// Offcuts in stock are cut before any bar is bought, the fullest first; what is left long enough
// goes back to the stock; every piece is still placed once.
TEST(PlanDebit, OffcutsInStockAreUsedFirst) {
  ReglagesPlan r;
  r.longueurs = {2500, 3000, 5000, 6000};
  std::string erreur;
  ASSERT_TRUE(lireChutes("essence;ep;larg;longueur;nb\r\nchêne;58;110;2400;1\nChêne, 58, 110, 1000, 2\nSapin;58;110;6000;1\n",
                         r.chutes, erreur))
      << erreur;
  ASSERT_EQ(r.chutes.size(), 3u);
  EXPECT_EQ(r.chutes[1], (ReglagesPlan::Chute{"Chêne", 58, 110, 1000, 2}));
  const PlanDebit plan = calculePlan({porte("P1.des")}, r);
  ASSERT_EQ(plan.sections.size(), 1u);
  const SectionPlan& s = plan.sections[0];
  // The 2400 takes a stile (2244 + 44), each 1000 one rail (904 + 44); the other stile and rail need
  // 3192 mm of bar: a 5000 is bought.
  ASSERT_EQ(s.chutesStock.size(), 3u);
  EXPECT_EQ(s.chutesStock[0].longueur, 2400);
  EXPECT_EQ(s.chutesStock[0].pieces.at(0).designation, "BATTANTS");
  EXPECT_TRUE(s.chutesStock[0].deStock);
  int pieces = 0;
  for (const auto* barres : {&s.barres, &s.chutesStock})
    for (const BarrePlan& b : *barres) pieces += static_cast<int>(b.pieces.size());
  EXPECT_EQ(pieces, 5);
  ASSERT_EQ(s.barres.size(), 1u);
  EXPECT_EQ(s.barres[0].longueur, 5000);
  EXPECT_EQ(s.achats, (std::vector<std::pair<double, int>>{{s.barres[0].longueur, 1}}));
  // Numbered after the bars bought; what is left of them from 300 mm kept.
  EXPECT_EQ(s.chutesStock[0].numero, 2);
  for (double g : s.aGarder) EXPECT_GE(g, r.chuteMin);
  EXPECT_NE(planTexte(plan).find("chute du stock 2400 : [BATTANTS 1-A 2240]"), std::string::npos);

  const struct {
    const char* texte;
    const char* erreur;
  } mauvais[] = {
      {"Chêne;58;110;2400;1\nChêne;58;110;douze;1\n", "ligne 2 des chutes : « Chêne;58;110;douze;1 » ne se lit pas"},
      {"Chêne;58;110;-5;1\n", "ligne 1 des chutes : « Chêne;58;110;-5;1 » a une valeur hors limites."},
      {"Chêne;58;110\n", "ligne 1 des chutes : « Chêne;58;110 » ne se lit pas"},
  };
  for (const auto& m : mauvais) {
    std::vector<ReglagesPlan::Chute> c;
    EXPECT_FALSE(lireChutes(m.texte, c, erreur)) << m.texte;
    EXPECT_EQ(erreur.rfind(m.erreur, 0), 0u) << erreur;
  }
  // Kept in the settings and read back.
  ScriptedPlatform platform("");
  ecrireReglagesPlan(platform, r);
  EXPECT_EQ(lireReglagesPlan(platform).chutes, r.chutes);
}
