// The quote: a door priced by hand line by line, the VAT rules, prices missing, the settings file,
// the SIRET key, French money and the numbers' sequence, shared by two programs at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/TempDir.h"
#include "drawing/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "design/SheetLoad.h"
#include "program/Program.h"
#include "quote/DessinDevis.h"
#include "quote/Devis.h"
#include "quote/Numerotation.h"
#include "quote/Tarifs.h"

namespace {

// Builds one cutting-list piece; count, length and width are narrowed to int16_t, so they must
// stay within ±32 767, which every piece here does.
LigneDebit ligne(const std::string& designation, LigneDebit::Nature nature, int nb, int debit, int larg, double volume,
                 bool cintre = false) {
  LigneDebit l;
  l.designation = designation;
  l.nature = nature;
  l.nb = static_cast<int16_t>(nb);
  l.debit = static_cast<int16_t>(debit);
  l.larg = static_cast<int16_t>(larg);
  l.volume = volume;
  // The arch flag sits in a nested member; only the VITRAGE piece is built with it set, and it
  // alone brings the Cintre line priced at 40 € × 1,5.
  l.cintre.cintre = cintre;
  return l;
}

// An arched door of the family "1 panel and 1 glass" in oak, with a weather bar, and its pieces:
// 20,8 dm³ of timber, a glazing bead still without a volume, one arched glass and one panel.
DoorModel porteConnue() {
  DoorModel m;
  m.Haut = 2150;
  m.Larg = 900;
  m.Essence = "Chêne";
  m.MOD_1P1V = 1;
  m.MOD_CINTRE = 1;
  m.CheckJetEau = 1;
  return m;
}
std::vector<LigneDebit> piecesConnues() {
  using N = LigneDebit::Nature;
  return {ligne("BATTANTS", N::Bois, 2, 2190, 110, 12.5), ligne("TRAVERSES", N::Bois, 3, 900, 110, 8.3),
          ligne("PARCLOSES", N::Bois, 4, 600, 15, 0), ligne("VITRAGE", N::Vitrage, 1, 800, 600, 0, true),
          ligne("PANNEAU", N::Panneau, 1, 700, 650, 0)};
}

// Prices are in euros before the coefficient: oak 1 400 € × 1,5 gives the 2 100,00 € unit price
// and a 10 € hinge gives 15 €. The 99 base hours never appear in the first test, whose labour is
// 17 h: the 1P1V family's 12 h are used instead. Sapin and the tierce hours are never reached by
// this door.
Tarifs grille() {
  Tarifs t;
  t.bois = {{"Sapin", 500}, {"Chêne", 1400}};
  t.chuteBois = 10;
  t.vitrages = {{"4/16/4", 100}};
  t.supplementCintre = 40;
  t.panneaux = {{"Massif", 120}};
  t.serrures = {{"3 points", 200}};
  t.paumelle = 10;
  t.poignee = 80;
  t.seuil = 50;
  t.jetDEau = 30;
  t.finition = 20;
  t.tauxHoraire = 45;
  t.heuresBase = 99;
  t.heuresFamille = {{"GC", 20}, {"1P1V", 12}};
  t.heuresCintre = 5;
  t.heuresTierce = 7;
  t.livraison = 60;
  t.pose = 300;
  t.coefficient = 1.5;
  return t;
}

}  // namespace

TEST(Quote, AKnownDoorIsPricedLineByLine) {
  // An empty request takes the default rate and fitting; 30 is the deposit percentage.
  const Devis d = calculeDevis(porteConnue(), piecesConnues(), grille(), {}, 30);
  // When no price is missing, the failure message shows the VAT refusal instead.
  ASSERT_TRUE(d.chiffre()) << (d.manquants.empty() ? d.refusTva : d.manquants[0]);
  struct Attendu {
    LigneDevis::Sorte sorte;
    double quantite;
    const char* unite;
    Centimes pu, total;
  };
  using S = LigneDevis::Sorte;
  // Each unit price is the grid's × 1,5; each total the shown quantity × the unit price.
  const std::vector<Attendu> attendus = {
      {S::Bois, 0.0229, "m³", 210000, 4809},        // 20,8 dm³ + 10 % = 0,02288 m³
      {S::Vitrage, 0.48, "m²", 15000, 7200},        // 800 × 600
      {S::Cintre, 1, "u", 6000, 6000},
      {S::Panneau, 0.455, "m²", 18000, 8190},       // 700 × 650
      {S::Quincaillerie, 1, "u", 30000, 30000},     // lock
      {S::Quincaillerie, 3, "u", 1500, 4500},       // hinges of a door up to 2250 mm
      {S::Quincaillerie, 1, "u", 12000, 12000},     // handle; no knob priced, no knob
      {S::Quincaillerie, 1, "u", 7500, 7500},       // threshold
      {S::Quincaillerie, 1, "u", 4500, 4500},       // weather bar
      {S::Finition, 1.935, "m²", 3000, 5805},       // 2,15 × 0,9
      {S::MainOeuvre, 17, "h", 6750, 114750},       // 12 h for the family + 5 h for the arch
      {S::Livraison, 1, "forfait", 6000, 6000},     // at its selling price
      {S::Pose, 1, "forfait", 30000, 30000},
  };
  // Lines are compared by position, so the order in which calculeDevis emits them is part of what
  // is checked.
  ASSERT_EQ(d.lignes.size(), attendus.size());
  for (size_t i = 0; i < attendus.size(); ++i) {
    SCOPED_TRACE(d.lignes[i].designation);
    EXPECT_EQ(d.lignes[i].sorte, attendus[i].sorte);
    EXPECT_DOUBLE_EQ(d.lignes[i].quantite, attendus[i].quantite);
    EXPECT_EQ(d.lignes[i].unite, attendus[i].unite);
    EXPECT_EQ(d.lignes[i].prixUnitaire, attendus[i].pu);
    EXPECT_EQ(d.lignes[i].total, attendus[i].total);
  }
  // The sum of the thirteen totals: 4 809 + 7 200 + … + 30 000 = 241 254 centimes; VAT at 20 %
  // rounds 48 250,8 up, and TTC is their sum.
  EXPECT_EQ(d.totalHt, 241254);
  EXPECT_EQ(d.tvaParTaux.at(20), 48251);  // 482,508
  EXPECT_EQ(d.totalTtc, 289505);
  EXPECT_EQ(d.acompte, 86852);  // 30 % of 2 895,05 is 868,515: a half goes up
  // The bead without a volume is named, not priced at nothing.
  ASSERT_EQ(d.avertissements.size(), 1u);
  EXPECT_NE(d.avertissements[0].find("PARCLOSES"), std::string::npos);
}

// Each case builds its own request on the same door and grid. At 5,5 %, 241 254 × 0,055 = 13
// 268,97 rounds to 13 269. An Ud of 1,7 is accepted and 1,71 refused.
TEST(Quote, VatFollowsItsRulesAndRefusesWhatTheDoorDoesNotQualifyFor) {
  struct Cas {
    TauxTva taux;
    std::optional<double> ud;
    bool pose;
    Centimes tva;      // on the 2 412,54 € (2 112,54 € without fitting) before tax
    const char* refus;  // a word of the refusal, or none
    bool attestation;
  };
  const Cas cas[] = {
      {TauxTva::Normal, std::nullopt, true, 48251, nullptr, false},
      {TauxTva::Intermediaire, std::nullopt, true, 24125, nullptr, true},  // 241,254
      {TauxTva::Reduit, 1.7, true, 13269, nullptr, true},                   // 132,6897; at the threshold
      {TauxTva::Reduit, 1.71, true, 0, "1,71", false},
      {TauxTva::Reduit, std::nullopt, true, 0, "estimation thermique", false},
      {TauxTva::Reduit, 1.2, false, 0, "posée", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(valeurTaux(c.taux));
    DemandeDevis demande;
    demande.taux = c.taux;
    demande.ud = c.ud;
    demande.pose = c.pose;
    const Devis d = calculeDevis(porteConnue(), piecesConnues(), grille(), demande, 30);
    // A refused rate leaves the quote unpriced, so only the refusal text is checked, not its
    // totals.
    if (c.refus) {
      EXPECT_FALSE(d.chiffre());
      EXPECT_NE(d.refusTva.find(c.refus), std::string::npos) << d.refusTva;
      continue;
    }
    ASSERT_TRUE(d.chiffre()) << d.refusTva;
    ASSERT_EQ(d.tvaParTaux.size(), 1u);
    EXPECT_EQ(d.tvaParTaux.at(valeurTaux(c.taux)), c.tva);
    EXPECT_EQ(d.totalTtc, d.totalHt + c.tva);
    // An attestation is expected with the 10 % and 5,5 % rates and never with the normal rate.
    EXPECT_EQ(!d.attestation.empty(), c.attestation);
    EXPECT_NE(d.regleTva.find(texteTaux(valeurTaux(c.taux))), std::string::npos) << d.regleTva;
  }
}

// The added lines carry a zero total; totaliseDevis has to compute 2 × 3 333 = 6 666 itself and
// group bases by each line's own rate.
TEST(Quote, AdjustedLinesAreTotalledPerRate) {
  Devis d = calculeDevis(porteConnue(), piecesConnues(), grille(), {}, 30);
  // A discount and a line at another rate, as the window may add them.
  d.lignes.push_back({LigneDevis::Sorte::Remise, "Remise", 1, "forfait", -4254, 0, 20});
  d.lignes.push_back({LigneDevis::Sorte::Libre, "Dépose de l'ancienne porte", 2, "h", 3333, 0, 10});
  // The discount of −42,54 € at 20 % brings that base from 241 254 to 237 000, whose VAT is
  // exactly 47 400.
  totaliseDevis(d, 40);
  EXPECT_EQ(d.baseParTaux.at(20), 237000);
  EXPECT_EQ(d.baseParTaux.at(10), 6666);
  EXPECT_EQ(d.tvaParTaux.at(20), 47400);
  EXPECT_EQ(d.tvaParTaux.at(10), 667);  // 6,666
  EXPECT_EQ(d.totalHt, 237000 + 6666);
  EXPECT_EQ(d.totalTtc, 237000 + 6666 + 47400 + 667);
  EXPECT_EQ(d.acompte, 116693);  // 40 % of 2 917,33 = 1 166,932
}

// Removing oak while keeping Sapin shows that a price is looked up by the door's own species, not
// just any wood.
TEST(Quote, APriceMissingLeavesTheQuoteUnpricedAndNamesIt) {
  Tarifs t = grille();
  t.bois = {{"Sapin", 500}};
  t.tauxHoraire.reset();
  t.seuil.reset();
  t.finition.reset();  // an optional line: no finishing, no complaint
  const Devis d = calculeDevis(porteConnue(), piecesConnues(), t, {}, 30);
  EXPECT_FALSE(d.chiffre());
  std::string tout;
  for (const std::string& m : d.manquants) tout += m + "\n";
  EXPECT_NE(tout.find("Chêne"), std::string::npos) << tout;
  EXPECT_NE(tout.find("taux horaire"), std::string::npos) << tout;
  EXPECT_NE(tout.find("Seuil"), std::string::npos) << tout;
  // Exactly three: the absent finishing price adds no entry, unlike wood, hourly rate and
  // threshold.
  EXPECT_EQ(d.manquants.size(), 3u) << tout;
}

TEST(Quote, SiretKey) {
  const std::pair<const char*, bool> cas[] = {
      {"73282932000074", true},     {"732 829 320 00074", true}, {"73282932000075", false},
      {"7328293200007", false},     {"7328293200007A", false},   {"", false},
      {"35600000000048", true},     // La Poste's head office
      {"35600000000015", true},     // one of its establishments: digits summing to a multiple of 5
      {"35600000012340", false},    // a Luhn key, but not La Poste's rule
  };
  // Spaces between digit groups are accepted; a wrong length, a letter or an empty string is
  // refused.
  for (const auto& [siret, valide] : cas) EXPECT_EQ(siretValide(siret), valide) << siret;
}

TEST(Quote, SettingsFileReadsBackAndRefusesBadValuesInFrench) {
  ReglagesDevis r = reglagesExemple();
  // Choosing the second glass and dropping the knob price checks that a non-default choice and an
  // absent price both survive the round trip.
  r.tarifs.vitrageRetenu = r.tarifs.vitrages[1].first;
  r.tarifs.bouton.reset();
  std::vector<std::string> erreurs;
  const ReglagesDevis relu = lireReglagesDevis(ecritReglagesDevis(r), erreurs);
  EXPECT_TRUE(erreurs.empty()) << erreurs[0];
  // Writing what was read back gives the same text, so the format loses nothing.
  EXPECT_EQ(ecritReglagesDevis(relu), ecritReglagesDevis(r));
  EXPECT_EQ(relu.tarifs.bois, r.tarifs.bois);
  EXPECT_EQ(relu.tarifs.pose, r.tarifs.pose);
  EXPECT_FALSE(relu.tarifs.bouton);
  EXPECT_EQ(relu.entreprise.siret, r.entreprise.siret);
  EXPECT_TRUE(verifieReglagesDevis(relu).empty());

  struct Cas {
    const char* texte;
    const char* mot;  // a word of the French reason
  };
  const Cas cas[] = {
      {"[bois]\nChêne = -3\n", "négatif"},
      {"[entreprise]\nacompte = 120\n", "entre 0 et 100"},
      {"[tarifs]\nchute_bois = -1\n", "entre 0 et 100"},
      {"[entreprise]\nsiret = 73282932000075\n", "SIRET"},
      {"[tarifs]\npose = beaucoup\n", "ligne 2"},
      {"[tarifs]\ncoefficient = 0\n", "coefficient"},
  };
  for (const Cas& c : cas) {
    std::vector<std::string> e;
    ReglagesDevis lu = lireReglagesDevis(c.texte, e);
    // Reading and checking report faults separately, so both lists are merged before searching for
    // the expected word.
    for (const std::string& v : verifieReglagesDevis(lu)) e.push_back(v);
    std::string tout;
    for (const std::string& x : e) tout += x + "\n";
    EXPECT_NE(tout.find(c.mot), std::string::npos) << c.texte << " -> " << tout;
  }
}

TEST(Quote, FrenchMoney) {
  const std::pair<Centimes, const char*> textes[] = {
      {0, "0,00 €"}, {5, "0,05 €"}, {123456, "1 234,56 €"}, {100000000, "1 000 000,00 €"}, {-550, "-5,50 €"}};
  for (const auto& [c, t] : textes) EXPECT_EQ(texteEuros(c), t);
  // 1.005 and 2.675 are stored slightly below their decimal value, yet they must round up; halves
  // go away from zero, so −0,125 € gives −13.
  const std::pair<double, Centimes> arrondis[] = {{1.005, 101}, {2.675, 268}, {0.125, 13}, {-0.125, -13}, {19.99, 1999}};
  for (const auto& [e, c] : arrondis) EXPECT_EQ(enCentimes(e), c) << e;
}

// The end date is the same day N months later, minus one. A missing day rolls to the next month's
// first, so 30/11 + 3 months is 1/03/2028 and its day before, in a leap year, is 29/02.
TEST(Quote, ValidityEndsTheDayBeforeTheSameDateMonthsLater) {
  struct Cas {
    DateDevis debut;
    int mois;
    const char* fin;
  };
  const Cas cas[] = {{{14, 12, 2027}, 3, "13/03/2028"},
                     {{1, 3, 2027}, 3, "31/05/2027"},
                     {{30, 11, 2027}, 3, "29/02/2028"},
                     {{31, 10, 2027}, 4, "29/02/2028"}};
  for (const Cas& c : cas) EXPECT_EQ(texteDate(finDeValidite(c.debut, c.mois)), c.fin);
}

TEST(QuoteNumbers, FollowOnAcrossRunsAndYears) {
  TempDir dir;
  const std::string f = dir / "devis-numeros.txt";
  std::string e;
  // value_or(e) puts the error text into the comparison when no number is given.
  EXPECT_EQ(prochainNumeroDevis(f, 2027, e).value_or(e), "DEV-2027-0001");
  EXPECT_EQ(prochainNumeroDevis(f, 2027, e).value_or(e), "DEV-2027-0002");
  EXPECT_EQ(prochainNumeroDevis(f, 2028, e).value_or(e), "DEV-2028-0001");
  // The clock set back a year goes on from that year's last number.
  EXPECT_EQ(prochainNumeroDevis(f, 2027, e).value_or(e), "DEV-2027-0003");
  // A damaged sequence is not started again from 1.
  std::ofstream(f) << "2027 = trois\n";
  EXPECT_FALSE(prochainNumeroDevis(f, 2027, e));
  EXPECT_NE(e.find("illisible"), std::string::npos) << e;
}

TEST(QuoteNumbers, TwoProgramsAtOnceNeverShareANumber) {
  TempDir dir;
  const std::string f = dir / "devis-numeros.txt";
  constexpr int kChacun = 40;
  std::vector<pid_t> enfants;
  for (int k = 0; k < 2; ++k) {
    // Two child processes take numbers from the same file at the same time.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::ofstream out(dir / ("pris-" + std::to_string(k)));
      std::string e;
      for (int i = 0; i < kChacun; ++i) {
        auto n = prochainNumeroDevis(f, 2027, e);
        // Each line is flushed at once, because _exit skips the stream's destructor and anything
        // left buffered would be lost.
        out << (n ? *n : "ERREUR " + e) << "\n" << std::flush;
      }
      // _exit leaves the child without running the test framework's exit handlers, which belong to
      // the parent.
      _exit(0);
    }
    enfants.push_back(pid);
  }
  for (pid_t pid : enfants) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> vus;
  for (int k = 0; k < 2; ++k) {
    std::ifstream in(dir / ("pris-" + std::to_string(k)));
    for (std::string l; std::getline(in, l);) {
      // rfind at position 0 is a prefix test; an ERREUR line fails it.
      EXPECT_EQ(l.rfind("DEV-2027-", 0), 0u) << l;
      // insert returns false for a number already seen.
      EXPECT_TRUE(vus.insert(l).second) << l << " donné deux fois";
    }
  }
  EXPECT_EQ(vus.size(), 2u * kChacun);
  std::string e;
  // After 80 numbers taken, the next is the 81st, so the counter advanced once per take.
  EXPECT_EQ(prochainNumeroDevis(f, 2027, e).value_or(e), numeroDevis(2027, 2 * kChacun + 1));
}

TEST(Quote, AShippedDoorIsQuotedFromItsOwnPieces) {
  ScriptedPlatform platform(VANTORA_DATA_DIR);
  platform.dirs.userData.clear();
  Program p(platform);
  loadStartingDesign(p);
  ReglagesDevis r = reglagesExemple();
  // Priced with the example settings and an empty request, as the first test does with its own
  // grid.
  const Devis d = devisDeLaPorte(p, r, {});
  ASSERT_TRUE(d.chiffre()) << (d.manquants.empty() ? d.refus : d.manquants[0]);
  Centimes somme = 0;
  for (const LigneDevis& l : d.lignes) somme += l.total;
  // Checks that the quote's total is the sum of its lines for a real door, whatever its pieces
  // are.
  EXPECT_EQ(d.totalHt, somme);
  EXPECT_GT(d.totalHt, 0);
  // The drawn page holds the mentions a customer signs.
  DocumentDevis doc{d, r.entreprise, "DEV-2027-0042", "14/12/2027", "13/03/2028", "DUPONT", "", "", "ParamQMB01.des"};
  RecordingSurface page(11906, 16838);
  std::string textes;
  // The page count comes first; each page is then drawn on a cleared recording, so its texts are
  // collected once.
  const int pages = pagesDevis(doc, page);
  for (int i = 0; i < pages; ++i) {
    page.ops.clear();
    dessinePageDevis(doc, page, i);
    for (const DrawOp& op : page.ops)
      if (op.kind == DrawOp::Text) textes += op.text + "\n";
  }
  // Each mention must appear on one of the pages, not necessarily on the first.
  for (const char* mention : {"DEVIS", "DEV-2027-0042", "Devis reçu avant l'exécution des travaux", "Total TTC", "SIRET"})
    EXPECT_NE(textes.find(mention), std::string::npos) << mention;
}
