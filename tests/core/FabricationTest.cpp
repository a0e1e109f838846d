// The fabrication sheet: its cut list, its section sketches and its table on the window and on paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "DoorBench.h"
#include "Golden.h"
#include "TempDir.h"
#include "fabrication/Coupes.h"
#include "fabrication/Debits.h"
#include "fabrication/Fiche.h"
#include "fabrication/PiecesCao.h"
#include "cutplan/PlanDebit.h"
#include "profile_window/ProfileWindow.h"
#include "commands/CustomerSheet.h"
#include "program/Transfer.h"

namespace {

using Ops = std::vector<DrawOp>;
// DESIGNATION, NB, DEBIT, LARG, FINI, AR, AR_FP.
using Ligne = std::tuple<std::string, int, int, int, int, int, int>;

bool at(double a, double b) { return std::fabs(a - b) <= 0.5; }

// A started program with the fabrication sheet's window loaded on a canvas of its own.
struct Fiche : DoorBench {
  RecordingSurface feuille;

  Fiche() {
    feuille.locale = p.canvas->locale;
    p.cotationsCanvas = &feuille;
  }

  // A field as the user types it; the glass-rebate depth and the thickness live in the profile
  // window, whose boxes the transfer reads last.
  void valeur(const char* champ, const std::string& texte) {
    f.setText(champ, texte);
    if (std::string(champ) == "FVw" || std::string(champ) == "EPw") profileWindow(p).CONFIG.setText(champ, texte);
  }
  void valeurs(const std::map<std::string, std::string>& v) {
    for (const auto& [champ, texte] : v) valeur(champ.c_str(), texte);
  }
  void coche(std::initializer_list<const char*> boites) {
    for (const char* b : boites) f.setCheck(b, 1);
  }

  // The door of the worked example, with no option (one bottom rail, not a stack).
  void exemple() {
    valeurs({{"NB_TRbasw", "1"},
             {"Hautw", "2150"},
             {"Largw", "900"},
             {"JeuSousPortew", "10"},
             {"MDw", "58"},
             {"TDw", "58"},
             {"Batw", "110"},
             {"RecBatDormw", "12"},
             {"RecTOTDw", "12"},
             {"TOHw", "110"},
             {"TOBw", "200"},
             {"FVw", "20"},
             {"TOMw", "150"},
             {"PilBw", "90"},
             {"AxeTRmilw", "1000"}});
  }

  // As the window does: what was typed is read into the model, then the sheet is drawn from it.
  void ouvre() {
    feuille.ops.clear();
    const bool lisible = INI_Variable(p, false);
    FicheEcran(p, {}, lisible);
  }
  void imprime() {
    fp.printAnswers = {true};
    fp.printerPage.ops.clear();
    if (INI_Variable(p)) FicheImpression(p);
  }

  std::vector<Ligne> lignes() const {
    std::vector<Ligne> out;
    for (size_t r = 1; r <= p.debits.lignes.size(); ++r) out.push_back(ligne(int(r)));
    return out;
  }
  // Row r, counted from 1 as on the sheet.
  Ligne ligne(int r) const {
    const LigneDebit& l = p.debits.lignes.at(size_t(r - 1));
    return {l.designation, l.nb, l.debit, l.larg, l.fini, l.ar, l.arfp};
  }
  int nbLignes() const { return int(p.debits.lignes.size()); }
  std::vector<std::string> designations() const {
    std::vector<std::string> out;
    for (const Ligne& l : lignes()) out.push_back(std::get<0>(l));
    return out;
  }
};

// The sketches' part of a drawing: everything before the table's header box.
// The table's header box: 340 twips high across the table's 7800, its top 5500 (window) or 8500
// (paper) below the page origin, higher on paper for a long list.
bool entete(const DrawOp& op) {
  return op.kind == DrawOp::Rectangle && at(op.b.y - op.a.y, 340) && at(op.b.x - op.a.x, 7800);
}

// The left edge of the table: px + 2700, or further right on the window when the sketch's figures
// would reach it.
double bordTableau(const Ops& ops) {
  for (const DrawOp& op : ops)
    if (entete(op)) return op.a.x;
  return 0;
}

// The marks of the pieces on the sketches: single letters, bold, 7 points.
bool marque(const DrawOp& op) { return op.kind == DrawOp::Text && op.font.bold && op.font.size == 7; }

// The sketches' lines and figures, the marks aside.
Ops croquis(const Ops& ops) {
  Ops out;
  for (const DrawOp& op : ops) {
    if (entete(op)) break;
    if (!marque(op)) out.push_back(op);
  }
  return out;
}

std::vector<std::string> textes(const Ops& ops) {
  std::vector<std::string> out;
  for (const DrawOp& op : ops)
    if (op.kind == DrawOp::Text) out.push_back(op.text);
  return out;
}

// The two strokes of an arrowhead start at its tip and are as long as the arrowhead each way.
bool trait(const DrawOp& op, const Coupes& c) {
  if (op.kind != DrawOp::Segment) return false;
  const double dx = std::fabs(op.b.x - op.a.x), dy = std::fabs(op.b.y - op.a.y);
  return (at(dx, c.LargPointe) && at(dy, c.LongPointe)) || (at(dx, c.LongPointe) && at(dy, c.LargPointe));
}

const char* const kMD = "MONTANTS DORMANTS";
const char* const kPD = "PILETTE DORMANTE";
const char* const kTD = "TRAVERSE DORMANTE";
const char* const kBat = "BATTANTS";
const char* const kTOH = "TRAVERSE OUVRANTE HAUTE";
const char* const kTOB = "TRAVERSE OUVRANTE BASSE";
const char* const kTOM = "TRAVERSE OUVRANTE MILIEU";
const char* const kFXB = "TRAVERSE FIXE BASSE";
const char* const kFXM = "TRAVERSE FIXE MILIEU";
const char* const kPilB = "PILETTE BASSE";
const char* const kPilH = "PILETTE HAUTE";
const char* const kPanB = "PANNEAUX BAS FINIS A PLEIN";
const char* const kPanH = "PANNEAUX HAUTS FINIS A PLEIN";
const char* const kVitre = "VITRAGE ISOLANT A PLEIN";
const char* const kCentral = "PANNEAU CENTRAL FINI A PLEIN";
const char* const kParV = "PARCLOSES VERTICALES";
const char* const kParH = "PARCLOSES HORIZONTALES";
const char* const kSeuil = "SEUIL";

// ---------------------------------------------------------------------------------------------
// The cut list.

TEST(CutList, WorkedExampleWithoutOption) {
  Fiche b;
  b.exemple();
  b.ouvre();
  EXPECT_EQ(b.lignes(), (std::vector<Ligne>{{kMD, 2, 2197, 58, 2163, 2105, 2125},
                                            {kTD, 1, 940, 58, 900, 0, 0},
                                            {kBat, 2, 2134, 110, 2094, 0, 0},
                                            {kTOH, 1, 768, 110, 738, 588, 628},
                                            {kTOB, 1, 768, 200, 738, 588, 628},
                                            {kSeuil, 1, 824, 39, 784, 0, 0}}));
  // The same list on paper, at another scale.
  b.imprime();
  EXPECT_EQ(b.nbLignes(), 6);
  EXPECT_EQ(b.ligne(1), (Ligne{kMD, 2, 2197, 58, 2163, 2105, 2125}));
  EXPECT_EQ(b.ligne(4), (Ligne{kTOH, 1, 768, 110, 738, 588, 628}));
}

TEST(CutList, EachFamilyHasItsRows) {
  struct Case {
    const char* famille;  // nullptr: no family
    std::vector<std::string> lignes;
  } cases[] = {
      {nullptr, {kMD, kTD, kBat, kTOH, kTOB, kSeuil}},
      {"MOD_GJx", {kMD, kTD, kBat, kTOH, kTOB, kVitre, kParV, kParH, kSeuil}},
      {"MOD_4Px", {kMD, kTD, kBat, kTOH, kTOB, kTOM, kPilB, kPilH, kPanB, kPanH, kSeuil}},
      {"MOD_CENTRALx", {kMD, kTD, kBat, kTOH, kTOB, kTOM, kPilB, kPilH, kPanB, kPanH, kCentral, kSeuil}},
      {"MOD_1P1Vx", {kMD, kTD, kBat, kTOH, kTOB, kTOM, kPanB, kVitre, kParV, kParH, kSeuil}},
      {"MOD_2P1Vx", {kMD, kTD, kBat, kTOH, kTOB, kTOM, kPilB, kPanB, kVitre, kParV, kParH, kSeuil}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.famille ? c.famille : "none");
    Fiche b;
    b.exemple();
    if (c.famille) b.f.select(c.famille);
    b.ouvre();
    EXPECT_EQ(b.designations(), c.lignes);
  }
  // The glass of a grand-jour door spans the whole opening, that of a glazed model the upper one.
  Fiche gj;
  gj.exemple();
  gj.f.select("MOD_GJx");
  gj.ouvre();
  EXPECT_EQ(gj.ligne(6), (Ligne{kVitre, 1, 1784 + 40, 628, 0, 0, 0}));
  Fiche v;
  v.exemple();
  v.f.select("MOD_1P1Vx");
  v.ouvre();
  EXPECT_EQ(v.ligne(8), (Ligne{kVitre, 1, 909 + 40, 628, 0, 0, 0}));
}

TEST(CutList, FrameMouldingIsListedWhereItIsDrawn) {
  // Mitred round the grand-jour opening (1784 x 588), Mb (10) wider on every side; an arched door
  // and the other families draw no moulding frame.
  struct Case {
    const char* famille;
    bool cintre;
    bool listee;
  } cases[] = {{"MOD_GJx", false, true}, {"MOD_GJx", true, false}, {"MOD_1P1Vx", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.famille << (c.cintre ? " cintrée" : ""));
    Fiche b;
    b.exemple();
    b.f.select(c.famille);
    b.valeur("Mbw", "10");
    b.coche({"Check_Mbw"});
    if (c.cintre) b.coche({"MOD_CINTREw"});
    b.ouvre();
    const std::vector<std::string> d = b.designations();
    const auto at = std::find(d.begin(), d.end(), "MOULURES BATI VERTICALES");
    if (!c.listee) {
      EXPECT_EQ(at, d.end());
      continue;
    }
    ASSERT_NE(at, d.end());
    const int i = int(at - d.begin()) + 1;
    EXPECT_EQ(d[i - 2], kTOB) << "after the leaf's members";
    EXPECT_EQ(b.ligne(i), (Ligne{"MOULURES BATI VERTICALES", 2, 1804 + 40, 10, 1804, 0, 0}));
    EXPECT_EQ(b.ligne(i + 1), (Ligne{"MOULURES BATI HORIZONTALES", 2, 608 + 40, 10, 608, 0, 0}));
  }
}

TEST(CutList, HalfMillimetresRoundToTheEvenNeighbour) {
  // A width of 899.5 or 900.5 makes the clear width 587.5 or 588.5: both round to 588, the rail's
  // finished length 737.5 and 738.5 both to 738, the frame head 899.5 and 900.5 both to 900.
  for (const char* largeur : {"899.5", "900.5"}) {
    SCOPED_TRACE(largeur);
    Fiche b;
    b.exemple();
    b.valeur("Largw", largeur);
    b.ouvre();
    EXPECT_EQ(b.ligne(2), (Ligne{kTD, 1, 940, 58, 900, 0, 0}));
    EXPECT_EQ(b.ligne(4), (Ligne{kTOH, 1, 768, 110, 738, 588, 628}));
    b.imprime();
    EXPECT_EQ(b.ligne(4), (Ligne{kTOH, 1, 768, 110, 738, 588, 628})) << "on paper";
  }
}

TEST(CutList, SidePartWithAndWithoutMiddleRail) {
  struct Case {
    int traverse;
    std::vector<std::string> lignes;
  } cases[] = {
      // The side part's rails and glass are drawn with or without the leaf's middle rail.
      {0,
       {kMD, kPD, kTD, kBat, kTOH, kTOB, kFXB, kFXM, "VITRAGE TIERCE HAUT", "VITRAGE TIERCE BAS",
        "PARCLOSES VERT. TIERCE HAUT", "PARCLOSES VERT. TIERCE BAS", "PARCLOSES HORIZ. TIERCE", kSeuil}},
      {1,
       {kMD, kPD, kTD, kBat, kTOH, kTOB, kTOM, kFXB, kFXM, kPilB, kPanH, kPanB, "VITRAGE TIERCE HAUT",
        "VITRAGE TIERCE BAS", "PARCLOSES VERT. TIERCE HAUT", "PARCLOSES VERT. TIERCE BAS",
        "PARCLOSES HORIZ. TIERCE", kSeuil}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.traverse);
    Fiche b;
    b.exemple();
    b.coche({"MOD_TIERCEw", "Check_FXtow"});
    // The middle rail first: without it the rules clear the pilette.
    b.f.setCheck("CheckTOMw", c.traverse);
    b.coche({"CheckPilBw"});
    b.ouvre();
    EXPECT_EQ(b.designations(), c.lignes);
    // The frame head spans the leaf and the side part.
    EXPECT_EQ(b.ligne(3), (Ligne{kTD, 1, 900 + 400 + 40, 58, 1300, 0, 0}));
  }
}

TEST(CutList, WithoutFrameNoFramePieceIsListed) {
  Fiche b;
  b.exemple();
  b.f.select("DesDormNonw");
  b.ouvre();
  EXPECT_EQ(b.lignes(), (std::vector<Ligne>{{kBat, 2, 2190, 110, 2150, 0, 0},
                                            {kTOH, 1, 860, 110, 830, 680, 720},
                                            {kTOB, 1, 860, 200, 830, 680, 720}}));
}

TEST(CutList, AShorterListKeepsNothingOfALongerOne) {
  Fiche b;
  b.exemple();
  b.f.select("MOD_4Px");
  b.ouvre();
  ASSERT_EQ(b.nbLignes(), 11);
  b.f.select("MOD_GJx");
  b.ouvre();
  ASSERT_EQ(b.nbLignes(), 9);
  // The glass takes the middle rail's row and none of its FINI, AR and AR_FP.
  EXPECT_EQ(b.ligne(6), (Ligne{kVitre, 1, 1824, 628, 0, 0, 0}));
  EXPECT_EQ(b.ligne(9), (Ligne{kSeuil, 1, 824, 39, 784, 0, 0}));
}

// Hand-checked lists of three more doors (all with the worked example's frame and leaf).
TEST(CutList, HandCheckedDoors) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> valeurs;
    std::vector<const char*> coches;
    const char* famille;
    bool grandCadre;
    std::vector<Ligne> lignes;
  } cases[] = {
      {"four panels",
       {{"Hautw", "2280"}, {"Largw", "1060"}, {"MDw", "70"}, {"TDw", "70"}, {"Batw", "130"}, {"TOHw", "130"},
        {"TOBw", "300"}, {"TOMw", "200"}, {"JeuSousPortew", "15"}, {"RecBatDormw", "15"}, {"RecTOTDw", "15"},
        {"FVw", "15"}, {"PilBw", "100"}, {"AxeTRmilw", "1000"}},
       {},
       "MOD_4Px",
       false,
       {{kMD, 2, 2322, 70, 2288, 2218, 2233},
        {kTD, 1, 1100, 70, 1060, 0, 0},
        {kBat, 2, 2250, 130, 2210, 0, 0},
        {kTOH, 1, 870, 130, 840, 690, 720},
        {kTOB, 1, 870, 300, 840, 690, 720},
        {kTOM, 1, 870, 200, 840, 690, 720},
        {kPilB, 1, 780, 100, 750, 600, 630},
        {kPilH, 1, 1160, 100, 1130, 980, 1010},
        {kPanB, 2, 630, 325, 0, 0, 0},
        {kPanH, 2, 1010, 325, 0, 0, 0},
        {kSeuil, 1, 960, 39, 920, 0, 0}}},
      {"side part, middle rail, lower pilette",
       {{"FXlaw", "400"}, {"FXpilw", "90"}},
       {"MOD_TIERCEw", "Check_FXtow", "CheckTOMw", "CheckPilBw"},
       nullptr,
       false,
       {{kMD, 2, 2197, 58, 2163, 2105, 2125},
        {kPD, 1, 2197, 90, 2163, 2105, 2125},
        {kTD, 1, 1340, 58, 1300, 0, 0},
        {kBat, 2, 2134, 110, 2094, 0, 0},
        {kTOH, 1, 768, 110, 738, 588, 628},
        {kTOB, 1, 768, 200, 738, 588, 628},
        {kTOM, 1, 768, 150, 738, 588, 628},
        {kFXB, 1, 480, 210, 440, 310, 350},
        {kFXM, 1, 480, 150, 440, 310, 350},
        {kPilB, 1, 905, 90, 875, 725, 765},
        {kPanH, 1, 949, 628, 0, 0, 0},
        {kPanB, 2, 765, 289, 0, 0, 0},
        // The side part's glass: frame head to the fixed middle rail, and below it to the bottom
        // rail, each with its rebates; 400 - 90 wide between the jambs.
        {"VITRAGE TIERCE HAUT", 1, 1047, 350, 0, 0, 0},
        {"VITRAGE TIERCE BAS", 1, 765, 350, 0, 0, 0},
        {"PARCLOSES VERT. TIERCE HAUT", 2, 1047, 20, 1007, 0, 0},
        {"PARCLOSES VERT. TIERCE BAS", 2, 765, 20, 725, 0, 0},
        {"PARCLOSES HORIZ. TIERCE", 4, 350, 20, 310, 0, 0},
        {kSeuil, 1, 824, 39, 784, 0, 0}}},
      {"every row a door can have",
       {{"FXlaw", "400"}, {"FXpilw", "90"}, {"rGCw", "15"}, {"GCpleinw", "60"}, {"GCgrillew", "50"},
        {"PilGCpleinw", "80"}, {"PilGCgrillew", "70"}},
       {"MOD_TIERCEw", "Check_FXtow", "CheckTOMw", "CheckPilBw", "CheckPilHw"},
       nullptr,
       true,
       {{kMD, 2, 2197, 58, 2163, 2105, 2125},
        {kPD, 1, 2197, 90, 2163, 2105, 2125},
        {kTD, 1, 1340, 58, 1300, 0, 0},
        {kBat, 2, 2134, 110, 2094, 0, 0},
        {kTOH, 1, 768, 110, 738, 588, 628},
        {kTOB, 1, 768, 200, 738, 588, 628},
        {kTOM, 1, 768, 150, 738, 588, 628},
        {kFXB, 1, 480, 210, 440, 310, 350},
        {kFXM, 1, 480, 150, 440, 310, 350},
        {kPilB, 1, 905, 90, 875, 725, 765},
        {kPilH, 1, 1089, 90, 1059, 909, 949},
        {"MONTANTS GRAND CADRE BAS", 2, 795, 60, 755, 0, 0},
        // The upper grand cadre and its pilette are drawn as wide as the lower ones.
        {"MONTANTS GRAND CADRE HAUT", 2, 979, 60, 939, 0, 0},
        {"TRAVERSES GRAND CADRE BAS", 2, 658, 60, 618, 0, 0},
        {"TRAVERSES GRAND CADRE HAUT", 2, 658, 60, 618, 0, 0},
        {"PILETTE GRAND CADRE BAS", 1, 705, 80, 0, 635, 0},
        {"PILETTE GRAND CADRE HAUT", 1, 889, 80, 0, 819, 0},
        // The 10 mm moulding round each grand cadre's opening, 10 outside it.
        {"MOULURES VERT. GC BAS", 2, 695, 10, 655, 0, 0},
        {"MOULURES HORIZ. GC BAS", 2, 558, 10, 518, 0, 0},
        {"MOULURES VERT. GC HAUT", 2, 879, 10, 839, 0, 0},
        {"MOULURES HORIZ. GC HAUT", 2, 558, 10, 518, 0, 0},
        // One along each edge of each pilette, 635 and 819 between the members, reaching 10 into
        // the frame's moulding at either end.
        {"MOULURES PILETTE GC BAS", 2, 695, 10, 655, 0, 0},
        {"MOULURES PILETTE GC HAUT", 2, 879, 10, 839, 0, 0},
        // Each grand cadre's two panels: its inner height, and half its inner width less the
        // pilette, with the grooves (2 x 20).
        {"PANNEAUX GRAND CADRE BAS", 2, 675, 249, 0, 0, 0},
        {"PANNEAUX GRAND CADRE HAUT", 2, 859, 249, 0, 0, 0},
        {"VITRAGE TIERCE HAUT", 1, 1047, 350, 0, 0, 0},
        {"VITRAGE TIERCE BAS", 1, 765, 350, 0, 0, 0},
        {"PARCLOSES VERT. TIERCE HAUT", 2, 1047, 20, 1007, 0, 0},
        {"PARCLOSES VERT. TIERCE BAS", 2, 765, 20, 725, 0, 0},
        {"PARCLOSES HORIZ. TIERCE", 4, 350, 20, 310, 0, 0},
        {kSeuil, 1, 824, 39, 784, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fiche b;
    b.exemple();
    b.valeurs(c.valeurs);
    for (const char* boite : c.coches) b.f.setCheck(boite, 1);
    if (c.famille) b.f.select(c.famille);
    // The grand-cadre flags are the model choices' to set; no family rule clears them here.
    if (c.grandCadre) b.p.m.GCBP = b.p.m.GCHP = 1;
    b.ouvre();
    EXPECT_EQ(b.lignes(), c.lignes);
  }
}

TEST(CutList, APieceOfNoLengthRefusesTheListAndNamesIt) {
  struct Case {
    const char* champ;
    const char* valeur;
    const char* piece;
  } cases[] = {
      // A middle rail 100 m below the door: the lower panel's height is -100 m.
      {"AxeTRmilw", "-100000", "« PANNEAUX BAS FINIS A PLEIN » aurait une longueur négative"},
      // Above the top rail: the upper opening has no height left.
      {"AxeTRmilw", "1949", "« PANNEAUX HAUTS FINIS A PLEIN » aurait une longueur nulle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.valeur);
    Fiche b;
    b.exemple();
    b.coche({"CheckTOMw"});
    b.valeur(c.champ, c.valeur);
    b.ouvre();
    EXPECT_TRUE(b.lignes().empty());
    EXPECT_NE(refusFiche(b.p).find(c.piece), std::string::npos) << refusFiche(b.p);
    // The window says it where the table would stand, and prints no row.
    const std::vector<std::string> t = textes(b.feuille.ops);
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const std::string& x) { return x.find("La pièce") == 0; }));
    EXPECT_EQ(std::count(t.begin(), t.end(), "DESIGNATION"), 0);
    // On paper too, with a message.
    b.imprime();
    EXPECT_TRUE(b.lignes().empty());
  }
}

// The shipped designs, opened as the user opens them: each list holds what the elevation draws.
struct Livree {
  ScriptedPlatform fp{VANTORA_DATA_DIR};
  Vantora p{fp};
  RecordingSurface feuille;
  // A shipped sheet by its name, or a variant written elsewhere by its full path.
  explicit Livree(const std::string& sheet) {
    fp.dirs.userData.clear();
    p.start();
    p.cotationsCanvas = &feuille;
    EXPECT_TRUE(OuvrirFichier(p, sheet.starts_with('/') ? sheet : std::string(VANTORA_DATA_DIR) + "/" + sheet));
    FicheEcran(p, {});
  }
  const LigneDebit* ligne(const std::string& designation) const {
    for (const LigneDebit& l : p.debits.lignes)
      if (l.designation == designation) return &l;
    return nullptr;
  }
};

TEST(CutList, ShippedDesignsListWhatTheirElevationDraws) {
  // (sheet, designation, NB, DEBIT, LARG, FINI), checked by hand against the elevation.
  using Attendu = std::tuple<const char*, const char*, int, int, int, int>;
  const Attendu attendus[] = {
      // Four stacked bottom rails of 460 / 4.
      {"demo06.des", kTOB, 4, 804, 115, 774},
      // Two 110 rails round a 420 central panel, which has its rebates.
      {"demo09.des", kTOM, 2, 804, 110, 774},
      {"demo09.des", kCentral, 1, 460, 664, 0},
      // An arched head and top rail from blanks that hold their curves; the stiles stop at the
      // springing line.
      {"demo10.des", kTD, 1, 1100, 226, 1060},
      {"demo10.des", kTOH, 1, 864, 201, 834},
      {"demo10.des", kBat, 2, 2298, 130, 2258},
      // A semicircular head in two segments; stiles 192 mm shorter than a straight door's.
      {"demo11.des", kTD, 2, 747, 196, 707},
      {"demo11.des", kBat, 2, 2030, 130, 1990},
      // The upper grand cadre with a grille holds its own glass, either side of its pilette: 792
      // high, 187 wide, into its grooves; its members are drawn 70 wide.
      {"demo02.des", kVitre, 2, 832, 227, 0},
      {"demo02.des", "MONTANTS GRAND CADRE HAUT", 2, 972, 70, 932},
      {"demo02.des", "PILETTE GRAND CADRE HAUT", 1, 862, 90, 0},
      // The transom's members and glass.
      {"demo13.des", "MONTANTS IMPOSTE", 2, 440, 70, 410},
      {"demo13.des", "TRAVERSE BASSE IMPOSTE", 1, 940, 70, 900},
      {"demo13.des", "VITRAGE IMPOSTE", 1, 300, 800, 0},
      {"demo04.des", "VITRAGE IMPOSTE", 2, 390, 485, 0},
      // Grille bars and glazing bars.
      {"demo07.des", "BARREAUX", 3, 1822, 40, 1782},
      {"demo06.des", "PETITS BOIS HORIZONTAUX", 3, 664, 25, 624},
      {"demo06.des", "PETITS BOIS VERTICAUX", 8, 419, 25, 379},
      // The moulding round the grand cadres' openings, 10 wide, drawn 10 outside them: 620 + 2 x 10.
      {"demo01.des", "MOULURES VERT. GC BAS", 2, 680, 10, 640},
      {"demo01.des", "MOULURES HORIZ. GC HAUT", 2, 554, 10, 514},
      {"demo05.des", "MOULURES VERT. GC HAUT", 2, 832, 10, 792},
      // And on both edges of each pilette, from the foot's moulding to the head's: 620 + 2 x 10.
      {"demo01.des", "MOULURES PILETTE GC BAS", 2, 680, 10, 640},
      {"demo01.des", "MOULURES PILETTE GC HAUT", 2, 852, 10, 812},
      // Beads round each glass of the side part (its two units either side of the middle rail)
      // and of the transom (either side of its pilette), FV wide, the opening plus 40.
      {"demo12.des", "PARCLOSES VERT. TIERCE HAUT", 2, 1110, 20, 1070},
      {"demo12.des", "PARCLOSES VERT. TIERCE BAS", 2, 720, 20, 680},
      {"demo12.des", "PARCLOSES HORIZ. TIERCE", 4, 370, 20, 330},
      {"demo13.des", "PARCLOSES VERT. IMPOSTE", 2, 300, 20, 260},
      {"demo13.des", "PARCLOSES HORIZ. IMPOSTE", 2, 800, 20, 760},
      {"demo04.des", "PARCLOSES VERT. IMPOSTE", 4, 390, 20, 350},
      {"demo04.des", "PARCLOSES HORIZ. IMPOSTE", 4, 485, 20, 445},
      // Arched glass: straight beads up to its springing line and across its foot, and one bead
      // bent to the arc from a blank that holds it.
      {"demo10.des", kParV, 2, 1071, 20, 1031},
      {"demo10.des", kParH, 1, 724, 20, 684},
      {"demo10.des", "PARCLOSE CINTREE", 1, 764, 96, 724},
      {"demo11.des", "PARCLOSE CINTREE", 1, 704, 332, 664},
  };
  for (const auto& [sheet, designation, nb, debit, larg, fini] : attendus) {
    SCOPED_TRACE(testing::Message() << sheet << " " << designation);
    Livree d(sheet);
    const LigneDebit* l = d.ligne(designation);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ((std::tuple<int, int, int, int>{l->nb, l->debit, l->larg, l->fini}),
              (std::tuple<int, int, int, int>{nb, debit, larg, fini}));
  }
  // Without a frame there is no frame piece at all.
  Livree sansDormant("demo08.des");
  for (const char* piece : {kMD, kTD, kSeuil}) EXPECT_EQ(sansDormant.ligne(piece), nullptr) << piece;
  // An arched glass carries its shape.
  Livree cintre("demo10.des");
  const LigneDebit* verre = cintre.ligne(kVitre);
  ASSERT_NE(verre, nullptr);
  EXPECT_TRUE(verre->cintre.cintre);
  EXPECT_NEAR(verre->debit - verre->cintre.naissance, verre->cintre.fleche, 1);
  // Its rise is that of its own arc over its own width: 882 - sqrt(882² - 362²) = 77.7, springing
  // at 1142 - 77.7.
  EXPECT_NEAR(verre->cintre.fleche, 77.7, 0.05);
  EXPECT_NEAR(verre->cintre.naissance, 1064.3, 0.05);
  // Its curved bead lies in the rebate as the straight ones do, from the sight line (862) out to
  // the rebate's bottom, where the glass's arc runs, over the same width.
  const LigneDebit* parclose = cintre.ligne("PARCLOSE CINTREE");
  ASSERT_NE(parclose, nullptr);
  EXPECT_TRUE(parclose->cintre.cintre);
  EXPECT_NEAR(parclose->cintre.rayonExt, verre->cintre.rayonExt, 0.1);
  EXPECT_NEAR(parclose->cintre.rayonInt, parclose->cintre.rayonExt - 20, 0.1);
  EXPECT_NEAR(parclose->cintre.corde, verre->cintre.corde, 0.1);
  EXPECT_NEAR(parclose->cintre.fleche, verre->cintre.fleche, 0.1);
  // A semicircular door's glass is a half circle over its width.
  Livree plein("demo11.des");
  const LigneDebit* demi = plein.ligne(kVitre);
  ASSERT_NE(demi, nullptr);
  EXPECT_NEAR(demi->cintre.fleche, demi->cintre.corde / 2, 0.05);
}

// A shipped sheet with some of its lines replaced (numbered from 1), written as `sheet`.
std::string variante(const char* base, const std::string& sheet, const std::map<int, std::string>& lignes) {
  std::ifstream in(std::string(VANTORA_DATA_DIR) + "/" + base, std::ios::binary);
  std::string texte((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const auto& [n, valeur] : lignes) {
    size_t debut = 0;
    for (int i = 1; i < n; ++i) debut = texte.find('\n', debut) + 1;
    texte.replace(debut, texte.find('\r', debut) - debut, valeur);
  }
  std::ofstream(sheet, std::ios::binary) << texte;
  return sheet;
}

TEST(CutList, ArchedGrilleGrandCadreHasItsCurvedHead) {
  // demo02's door with some of its lines replaced (numbered from 1), written beside the others.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vantora-gc-cintre";
  std::filesystem::create_directories(dir);
  const auto variante = [&dir](const char* nom, std::map<int, std::string> lignes) {
    return ::variante("demo02.des", (dir / nom).string(), lignes);
  };
  // Line 11: the arch and its radius; line 17: the grand cadres without pilette.
  Livree d(variante("gc-cintre.des", {{11, "1,1050"}}));
  ASSERT_EQ(d.p.m.MOD_CINTRE, 1);
  using Attendu = std::tuple<const char*, int, int, int, int>;
  // (designation, NB, DEBIT, LARG, FINI): the stiles stop where the outer arc springs, one
  // straight member at the foot, the head from a blank holding the curve; the moulding round the
  // opening, its side pieces up to where its bent piece begins.
  const Attendu attendus[] = {
      {"MONTANTS GRAND CADRE HAUT", 2, 918, 70, 878},
      {"TRAVERSES GRAND CADRE HAUT", 1, 644, 70, 604},
      {"TRAVERSE CINTREE GRAND CADRE HAUT", 1, 644, 110, 604},
      // The moulding's side pieces run up to its arc, where the elevation's moulding line meets it.
      {"MOULURES VERT. GC HAUT", 2, 826, 10, 786},
      {"MOULURES HORIZ. GC HAUT", 1, 524, 10, 484},
      // The bent one over the chord it is drawn on, between the side pieces: 464 + 2 x 10.
      {"MOULURE CINTREE GC HAUT", 1, 524, 46, 484},
      // The pilette reaches the head's inner arc, whose crown stands GCgrille (60) below the outer
      // one where the straight members' inner edge stands GCplein (70): 792 + 10 at the crown, the
      // blank with its tenons. Its moulding runs as drawn, from 10 under the opening up to the
      // moulding's arc (radius 827), 35 from the axis: 10 + 802 + 10 - 0.7.
      {"PILETTE GRAND CADRE HAUT", 1, 802 + 70, 90, 0},
      {"MOULURES PILETTE GC HAUT", 2, 821 + 40, 10, 821},
  };
  for (const auto& [designation, nb, debit, larg, fini] : attendus) {
    SCOPED_TRACE(designation);
    const LigneDebit* l = d.ligne(designation);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ((std::tuple<int, int, int, int>{l->nb, l->debit, l->larg, l->fini}),
              (std::tuple<int, int, int, int>{nb, debit, larg, fini}));
  }
  // Its shoulders lie where the arc (radius 817) crosses its edges, 45 from the axis: 1.2 lower.
  EXPECT_EQ(d.ligne("PILETTE GRAND CADRE HAUT")->ar, 801);
  // The curved head holds the grand cadre's arcs: outer one of the chord of its straight members.
  const LigneDebit* tete = d.ligne("TRAVERSE CINTREE GRAND CADRE HAUT");
  ASSERT_NE(tete, nullptr);
  EXPECT_TRUE(tete->cintre.cintre);
  EXPECT_NEAR(tete->cintre.corde, 604, 0.5);
  EXPECT_NEAR(tete->cintre.rayonExt - tete->cintre.rayonInt, 60, 0.5);
  // Its glass is the grand cadre's, either side of the pilette, shaped to its inner arc into the
  // grooves: the grand cadre holds it, and the leaf has no glass of its own for beads to hold.
  const LigneDebit* verre = d.ligne(kVitre);
  ASSERT_NE(verre, nullptr);
  EXPECT_EQ(verre->nb, 2);
  EXPECT_TRUE(verre->cintre.cintre);
  EXPECT_NEAR(verre->cintre.rayonExt, tete->cintre.rayonInt + 20, 0.5);
  for (const char* absente : {kParV, kParH, "PARCLOSE CINTREE"}) EXPECT_EQ(d.ligne(absente), nullptr) << absente;

  // Without pilette the grille's grand cadre holds one panel: straight, or under the arch with the
  // shape of the grand cadre's inner arc, into its grooves.
  Livree droit(variante("gc-panneau.des", {{17, "1,1"}}));
  const LigneDebit* panneau = droit.ligne("PANNEAUX GRAND CADRE HAUT");
  ASSERT_NE(panneau, nullptr);
  EXPECT_EQ((std::tuple<int, int, int>{panneau->nb, panneau->debit, panneau->larg}),
            (std::tuple<int, int, int>{1, 832, 504}));
  EXPECT_FALSE(panneau->cintre.cintre);
  Livree arque(variante("gc-cintre-panneau.des", {{11, "1,1050"}, {17, "1,1"}}));
  panneau = arque.ligne("PANNEAUX GRAND CADRE HAUT");
  ASSERT_NE(panneau, nullptr);
  // Under the arch it rises to the crown of the head's inner arc, GCgrille (60) under the outer
  // one where the straight members stand GCplein (70): 10 higher than the straight panel.
  EXPECT_EQ((std::tuple<int, int, int>{panneau->nb, panneau->debit, panneau->larg}),
            (std::tuple<int, int, int>{1, 842, 504}));
  EXPECT_TRUE(panneau->cintre.cintre);
  EXPECT_NEAR(panneau->cintre.rayonExt, tete->cintre.rayonInt + 20, 0.5);
  EXPECT_NEAR(panneau->debit - panneau->cintre.naissance, panneau->cintre.fleche, 1);
  EXPECT_EQ(arque.ligne("PILETTE GRAND CADRE HAUT"), nullptr);
  // Drawn as a panelled grand cadre, frame and panel, it is listed as one: its panel fills the
  // opening, with no leaf panel behind it and no glass to hold.
  for (const Livree* l : {&droit, &arque}) {
    SCOPED_TRACE(l == &droit ? "droit" : "cintré");
    for (const char* absente : {kVitre, kParV, kParH, kPanH, "PARCLOSE CINTREE", "MOULURES PILETTE GC HAUT"})
      EXPECT_EQ(l->ligne(absente), nullptr) << absente;
    ASSERT_NE(l->ligne("PANNEAUX GRAND CADRE HAUT"), nullptr);
  }
  std::filesystem::remove_all(dir);
}

// Under an arch every light and every bar is described by its own shape, worked out by hand from
// the arc's geometry. demo02 (grille grand cadre, glazing bars) made a segmental door 2400 x 1040 of
// radius 1100: the top rail's inner arc has radius 1100 - 70 - 130 + 12 = 912, the grand cadre's
// outer arc 912 + 15 = 927, its inner arc 927 - GCgrille, and its glass, 20 into the grooves,
// 947 - GCgrille. demo11 is a semicircle of radius 312 over a 624 opening 1202 high to the crown.
TEST(CutList, PiecesUnderAnArchHaveTheirOwnShape) {
  TempDir dir("vantora-sous-cintre");
  const std::map<int, std::string> gc = {{3, "2400,1040,0"}, {9, "0,0,0"}, {11, "1,1100"}, {16, "60,1,30,2,1"}};
  auto gc50 = gc, gcPilette = gc;
  gc50[10] = "50,70,80,90";
  gcPilette[9] = "1,0,0";
  struct Cas {
    const char* nom;
    const char* base;
    std::map<int, std::string> lignes;
    const char* designation;
    int rang;  // among the rows of that designation, from 0
    int nb, debit, fini;
    double gauche, droite;
    bool symetriques;
  } cas[] = {
      // The glass rises to the inner arc's crown, 60 under the outer one (not GCplein's 70): 1042,
      // its springing at 1042 - (887 - sqrt(887² - 297²)) = 990.8 on both sides.
      {"gc", "demo02.des", gc, kVitre, 0, 1, 1042, 0, 990.8, 990.8, false},
      // A 50 member moves the crown up with the radius: 1052, 1052 - (897 - sqrt(897² - 297²)).
      {"gc50", "demo02.des", gc50, kVitre, 0, 1, 1052, 0, 1001.4, 1001.4, false},
      // Beside the pilette (45 each side of the axis) each light runs from 297 to 25 off the axis:
      // 990.8 at the straight member, 1042 - (887 - sqrt(887² - 25²)) = 1041.6 at the pilette.
      {"gc-pilette", "demo02.des", gcPilette, kVitre, 0, 2, 1042, 0, 990.8, 1041.6, true},
      // The grille's top row: one bar on the axis, cut to the arc at its edges, 15 off it:
      // 314 at the crown less 867 - sqrt(867² - 15²) = 0.13.
      {"gc-petits-bois", "demo02.des", gc, "PETITS BOIS VERTICAUX", 1, 1, 354, 314, 313.9, 313.9, false},
      // Two bars 188 apart in the 624 opening, 94 and 124 off the axis: 1202 - (312 - sqrt(312² - 94²))
      // = 1187.5 at the long point and 1202 - (312 - sqrt(312² - 124²)) = 1176.3 at the short one.
      {"plein-cintre-2", "demo11.des", {{16, "60,1,30,0,2"}}, "PETITS BOIS VERTICAUX", 0, 2, 1228, 1188, 1176.3,
       1187.5, true},
      // Three rows of (1202 - 2 x 30) / 3 = 380.7: the two lower rows' four bars keep it; the top
      // row's run from the first horizontal bar up to the arc: 380.7 - 14.5 and 380.7 - 25.7.
      {"plein-cintre-6", "demo11.des", {{16, "60,1,30,2,2"}}, "PETITS BOIS VERTICAUX", 0, 4, 421, 381, 0, 0, false},
      {"plein-cintre-6", "demo11.des", {{16, "60,1,30,2,2"}}, "PETITS BOIS VERTICAUX", 1, 2, 406, 366, 355, 366.2,
       true},
      // Five rows of (1202 - 5 x 30) / 6 = 175.3: the first bar stands above the springing, 136.7 to
      // 106.7 above the centre, both its ends cut: 2 x sqrt(312² - 106.7²) = 586.4 along its lower
      // edge, 2 x sqrt(312² - 136.7²) = 560.9 along its upper one.
      {"plein-cintre-h5", "demo11.des", {{16, "60,1,30,5,0"}}, "PETITS BOIS HORIZONTAUX", 1, 1, 626, 586, 586.4,
       560.9, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.nom << " " << c.designation << " " << c.rang);
    Livree d(variante(c.base, dir / (std::string(c.nom) + ".des"), c.lignes));
    std::vector<const LigneDebit*> rangs;
    for (const LigneDebit& l : d.p.debits.lignes)
      if (l.designation == c.designation) rangs.push_back(&l);
    ASSERT_GT(rangs.size(), size_t(c.rang));
    const LigneDebit& l = *rangs[size_t(c.rang)];
    EXPECT_EQ((std::tuple<int, int, int>{l.nb, l.debit, l.fini}), (std::tuple<int, int, int>{c.nb, c.debit, c.fini}));
    if (c.gauche == 0) {
      EXPECT_FALSE(l.cintre.decrit());
      continue;
    }
    ASSERT_TRUE(l.cintre.decrit());
    EXPECT_NEAR(l.cintre.hauteurGauche, c.gauche, 0.05);
    EXPECT_NEAR(l.cintre.hauteurDroite, c.droite, 0.05);
    EXPECT_EQ(l.cintre.symetriques, c.symetriques);
    // A filling's springing is its lower side; a bar is straight, cut at its end.
    if (l.nature == LigneDebit::Nature::Vitrage) {
      EXPECT_NEAR(l.cintre.naissance, std::min(c.gauche, c.droite), 0.05);
    }
    EXPECT_EQ(l.cintre.cintre, l.nature == LigneDebit::Nature::Vitrage);
    // The note says it in words: each side of a light, a bar's long and short points, the pairs.
    const std::string note = texteCintre(l, '.');
    if (l.cintre.bouts > 0) {
      EXPECT_NE(note.find(" A L'ARC R "), std::string::npos) << note;
      EXPECT_NE(note.find(" ET " + formatNumber(std::min(c.gauche, c.droite))), std::string::npos) << note;
    } else if (c.gauche != c.droite) {
      EXPECT_NE(note.find("COTE GAUCHE " + formatNumber(c.gauche) + ", COTE DROIT " + formatNumber(c.droite)),
                std::string::npos)
          << note;
    }
    EXPECT_EQ(note.find("SYMETRIQUE") != std::string::npos, c.symetriques) << note;
    if (l.nature != LigneDebit::Nature::Vitrage || c.gauche == c.droite) continue;
    // The glass order gives the glazier each side of the light.
    EXPECT_EQ(cotesDuVitrage(l.cintre), ", côté gauche " + formatRounded(c.gauche, 1, ',') + ", côté droit " +
                                            formatRounded(c.droite, 1, ',') +
                                            (c.symetriques ? ", et son symétrique" : ""));
    // The pieces file draws the left light's arc about the arch's centre: on the axis, 25 right of
    // its right side (within what sides given to the tenth allow), with the glass's radius, from
    // the top of one side to the top of the other.
    for (const CadShape& arc : contourPiece(l)) {
      if (arc.kind != CadShape::Arc) continue;
      constexpr double kDeg = 3.14159265358979 / 180;
      EXPECT_NEAR(arc.x1, l.larg + 25, 0.5);
      EXPECT_NEAR(arc.radius, 887, 0.1);
      EXPECT_NEAR(arc.x1 + arc.radius * std::cos(arc.a0 * kDeg), l.larg, 0.1);
      EXPECT_NEAR(arc.y1 + arc.radius * std::sin(arc.a0 * kDeg), c.droite, 0.1);
      EXPECT_NEAR(arc.x1 + arc.radius * std::cos(arc.a1 * kDeg), 0, 0.1);
      EXPECT_NEAR(arc.y1 + arc.radius * std::sin(arc.a1 * kDeg), c.gauche, 0.1);
    }
  }

  // The grand cadre's curved moulding is bent over the chord the elevation draws it on, between its
  // straight pieces: the opening (1040 - 2 x (70 + 130 - 12) + 2 x 15 - 2 x 70 = 554) and 10 each side.
  Livree d(variante("demo02.des", dir / "moulure.des", gc));
  const LigneDebit* moulure = d.ligne("MOULURE CINTREE GC HAUT");
  ASSERT_NE(moulure, nullptr);
  EXPECT_EQ(moulure->fini, 574);
  EXPECT_NEAR(moulure->cintre.corde, 574, 0.05);
  EXPECT_EQ(d.ligne("MOULURES HORIZ. GC HAUT")->fini, 574);
}

TEST(CutList, EveryShippedListIsWholeAndAddsUp) {
  for (int n = 0; n <= 15; ++n) {
    char nom[16];
    std::snprintf(nom, sizeof nom, n == 0 ? "ParamQMB01.des" : "demo%02d.des", n);
    SCOPED_TRACE(nom);
    Livree d(nom);
    if (d.p.m.EtatDessin != 0) continue;
    const std::vector<LigneDebit>& lignes = d.p.debits.lignes;
    ASSERT_FALSE(lignes.empty()) << refusFiche(d.p);
    double volume = 0;
    std::vector<std::string> reperes;
    for (const LigneDebit& l : lignes) {
      SCOPED_TRACE(l.designation);
      // No piece of no size; each mark once.
      EXPECT_GT(l.nb, 0);
      EXPECT_GT(l.debit, 0);
      EXPECT_GT(l.larg, 0);
      EXPECT_GE(l.fini, 0);
      EXPECT_EQ(std::count(reperes.begin(), reperes.end(), l.repere), 0);
      reperes.push_back(l.repere);
      // The volume is the row's rough timber, to the tenth of a dm3 (panels and glass are ordered by
      // their area).
      if (l.nature == LigneDebit::Nature::Bois && l.ep > 0) {
        EXPECT_NEAR(l.volume, l.nb * double(l.debit) * l.larg * l.ep / 1e6, 0.05 + 1e-9);
      }
      volume += l.volume;
    }
    EXPECT_NEAR(totalDebit(lignes).boisDm3, volume, 1e-6);
    // Every figure of the sketches has at most one decimal.
    for (const DrawOp& op : croquis(d.feuille.ops)) {
      if (op.kind != DrawOp::Text) continue;
      const size_t virgule = op.text.find_first_of(".,");
      if (virgule != std::string::npos) {
        EXPECT_LE(op.text.size() - virgule - 1, 2u) << op.text;  // "5 " ends it
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The section sketches.

TEST(SectionSketches, ChainsFiguresAndArrowheads) {
  struct Case {
    int traverse, pilette;
    size_t traitsChaine;  // arrowhead strokes on the rail chain
    size_t traits;        // all arrowhead strokes
    std::vector<std::string> figures;
  } cases[] = {
      // Above the horizontal section the chain closes on the width: 58 + 98 + 588 + 98 + 58 = 900
      // (jamb, the stile's visible width, the opening, stile, jamb), its figures from the middle out.
      {0, 0, 12, 48, {" 110 ", " 200 ", " 1784 ", " 2094 ", " 2125 ", " 900 ", " 588 ", " 98 ", " 98 ", " 58 ", " 58 ", " 628 "}},
      {1,
       0,
       20,
       56,
       {" 110 ", " 200 ", " 150 ", " 909 ", " 725 ", " 2094 ", " 2125 ", " 900 ", " 588 ", " 98 ", " 98 ", " 58 ",
        " 58 ", " 628 "}},
      // With a pilette: 58 + 98 + 249 + 90 + 249 + 98 + 58.
      {1,
       1,
       20,
       68,
       {" 110 ", " 200 ", " 150 ", " 909 ", " 725 ", " 2094 ", " 2125 ", " 900 ", " 90 ", " 249 ", " 249 ", " 98 ",
        " 98 ", " 58 ", " 58 ", " 289 ", " 628 "}},
  };
  for (const Case& c : cases) {
    for (bool papier : {false, true}) {
      SCOPED_TRACE(testing::Message() << "middle rail " << c.traverse << ", pilette " << c.pilette
                                      << (papier ? ", paper" : ", screen"));
      Fiche b;
      b.exemple();
      b.f.setCheck("CheckTOMw", c.traverse);
      b.f.setCheck("CheckPilBw", c.pilette);
      if (papier)
        b.imprime();
      else
        b.ouvre();
      const Coupes& k = b.p.coupes;
      const Ops ops = croquis(papier ? b.fp.printerPage.ops : b.feuille.ops);
      // On paper the figures stand in the drawing zone, between the title band and the title block.
      std::vector<std::string> figures;
      for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Text && (!papier || (op.a.y > 500 + 840 && op.a.y < 500 + 14070)))
          figures.push_back(op.text);
      EXPECT_EQ(figures, c.figures);

      size_t traits = 0, chaine = 0;
      for (const DrawOp& op : ops) {
        if (!trait(op, k)) continue;
        ++traits;
        chaine += at(op.a.x, k.XCoteTraverses);
        // Every tip lies on a dimension line and on an extension line that crosses it.
        const bool vertical = at(std::fabs(op.b.y - op.a.y), k.LongPointe);
        bool cote = false, attache = false;
        for (const DrawOp& l : ops) {
          if (l.kind != DrawOp::Segment || trait(l, k)) continue;
          const double x0 = std::min(l.a.x, l.b.x), x1 = std::max(l.a.x, l.b.x);
          const double y0 = std::min(l.a.y, l.b.y), y1 = std::max(l.a.y, l.b.y);
          const bool horizontale = at(l.a.y, l.b.y), verticale = at(l.a.x, l.b.x);
          const bool surX = op.a.x > x0 - 0.5 && op.a.x < x1 + 0.5, surY = op.a.y > y0 - 0.5 && op.a.y < y1 + 0.5;
          const bool traverseX = op.a.x > x0 + 1 && op.a.x < x1 - 1, traverseY = op.a.y > y0 + 1 && op.a.y < y1 - 1;
          if (vertical) {
            cote |= verticale && at(l.a.x, op.a.x) && surY;
            attache |= horizontale && at(l.a.y, op.a.y) && traverseX;
          } else {
            cote |= horizontale && at(l.a.y, op.a.y) && surX;
            attache |= verticale && at(l.a.x, op.a.x) && traverseY;
          }
        }
        EXPECT_TRUE(cote && attache) << "arrowhead at " << op.a.x << ", " << op.a.y;
      }
      EXPECT_EQ(chaine, c.traitsChaine);
      EXPECT_EQ(traits, c.traits);
    }
  }
}

TEST(SectionSketches, OptionalPartsFollowTheirBoxes) {
  // Outlines drawn with the thick pen: head, top rail, bottom rail, threshold, two jambs, two
  // stiles, then the middle rail and the pilette; the weather bar and the frieze are open lines and a box.
  struct Case {
    const char* what;
    std::vector<const char*> coches;
    size_t epais;  // thick strokes
    size_t cadres;
  } cases[] = {
      {"none", {}, 6 + 8 + 8 + 6 + 6 + 6 + 8 + 8, 0},
      {"weather bar", {"CheckJetEauw"}, 6 + 8 + 8 + 3 + 6 + 6 + 6 + 8 + 8, 0},
      {"middle rail and frieze", {"CheckTOMw", "CheckFrisew"}, 6 + 8 + 8 + 8 + 6 + 6 + 6 + 8 + 8, 1},
      {"middle rail and pilette", {"CheckTOMw", "CheckPilBw"}, 6 + 8 + 8 + 8 + 6 + 6 + 6 + 8 + 8 + 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fiche b;
    b.exemple();
    b.valeurs({{"Frisew", "100"}, {"Dfrisew", "300"}, {"JetEauw", "60"}});
    for (const char* boite : c.coches) b.f.setCheck(boite, 1);
    b.ouvre();
    const Ops ops = croquis(b.feuille.ops);
    size_t epais = 0, cadres = 0;
    for (const DrawOp& op : ops) {
      epais += op.kind == DrawOp::Segment && op.pen.width == 2;
      cadres += op.kind == DrawOp::Rectangle;
    }
    EXPECT_EQ(epais, c.epais);
    EXPECT_EQ(cadres, c.cadres);
  }
}

TEST(SectionSketches, OutlinesCloseAndTheFrameHeightLinesCrossTheirDimension) {
  Fiche b;
  b.exemple();
  b.ouvre();
  const Coupes& k = b.p.coupes;
  const double E = b.p.m.Echelle;
  const Ops ops = croquis(b.feuille.ops);
  // Each thick polygon ends where it began.
  std::vector<DrawOp> epais;
  for (const DrawOp& op : ops)
    if (op.kind == DrawOp::Segment && op.pen.width == 2) epais.push_back(op);
  size_t debut = 0;
  int polygones = 0;
  for (size_t i = 1; i <= epais.size(); ++i) {
    if (i < epais.size() && at(epais[i].a.x, epais[i - 1].b.x) && at(epais[i].a.y, epais[i - 1].b.y)) continue;
    EXPECT_TRUE(at(epais[i - 1].b.x, epais[debut].a.x) && at(epais[i - 1].b.y, epais[debut].a.y));
    debut = i;
    ++polygones;
  }
  EXPECT_EQ(polygones, 8);
  // The frame height's extension lines run 30 mm past their dimension line, as the others do.
  for (double y : {k.YFeuilTD, k.YSeuil}) {
    bool trouve = false;
    for (const DrawOp& op : ops)
      trouve |= op.kind == DrawOp::Segment && at(op.a.y, y) && at(op.b.y, y) && at(op.a.x, k.XCV - 20 * E) &&
                at(op.b.x, k.XCV - 130 * E);
    EXPECT_TRUE(trouve) << y;
  }
}

// A side part beside a door drawn without its frame: its mullion is listed as drawn, the door's
// height with no frame head or threshold to tenon into, and the horizontal section draws it.
TEST(SectionSketches, ASidePartWithoutFrameKeepsItsMullion) {
  Fiche b;
  b.exemple();
  b.coche({"MOD_TIERCEw"});
  b.f.select("DesDormNonw");
  b.ouvre();
  const auto& lignes = b.p.debits.lignes;
  const auto pilette = std::find_if(lignes.begin(), lignes.end(), [](const LigneDebit& l) { return l.designation == kPD; });
  ASSERT_NE(pilette, lignes.end());
  EXPECT_EQ((std::tuple<int, int, int, int>{pilette->debit, pilette->fini, pilette->ar, pilette->arfp}),
            (std::tuple<int, int, int, int>{2150 + 34, 2150, 0, 0}));
  // Its outside face, 90 wide, on the section's outer line, and its width in the chain above.
  const Coupes& k = b.p.coupes;
  const double E = b.p.m.Echelle;
  const Ops ops = croquis(b.feuille.ops);
  bool face = false;
  for (const DrawOp& op : ops)
    face |= op.kind == DrawOp::Segment && op.pen.width == 2 && at(op.a.y, k.YCH) && at(op.b.y, k.YCH) &&
            at(std::fabs(op.b.x - op.a.x), 90 * E);
  EXPECT_TRUE(face);
  const std::vector<std::string> figures = textes(ops);
  EXPECT_NE(std::find(figures.begin(), figures.end(), " 90 "), figures.end());
}

// A piece's mark keeps clear of the strokes beside it: a pilette too narrow for its letter, the
// threshold's upstand beside a mark of two letters (a long list: a side part with a transom); and
// the section's figures keep clear of the frieze's outline.
TEST(SectionSketches, MarksAndFiguresStandClearOfTheStrokes) {
  const auto boite = [](const RecordingSurface& s, const DrawOp& op) {
    return std::array<double, 2>{op.a.x, op.a.x + s.textWidthTw(op.font, op.text)};
  };
  {
    Fiche b;
    b.exemple();
    b.coche({"CheckTOMw", "CheckPilBw"});
    b.valeur("PilBw", "10");
    b.ouvre();
    const Coupes& k = b.p.coupes;
    std::string repere;
    for (const LigneDebit& l : b.p.debits.lignes)
      if (l.designation == kPilB) repere = l.repere;
    ASSERT_FALSE(repere.empty());
    const DrawOp* lettre = nullptr;
    for (const DrawOp& op : b.feuille.ops)
      if (marque(op) && op.text == repere && op.a.y > k.YCH - 200 && op.a.y < k.yi + 200) lettre = &op;
    ASSERT_NE(lettre, nullptr);
    const auto [g, d] = boite(b.feuille, *lettre);
    // The pilette's outline: its 10 mm stem and its 20 mm glass rebate, which stands out of it.
    const double E = b.p.m.Echelle;
    const double x0 = xDessineCoupeH(k, k.XPilCH - 10 * E), x1 = xDessineCoupeH(k, k.XPilCH + 20 * E);
    EXPECT_TRUE(d < x0 || g > x1) << g << "-" << d << " on the pilette " << x0 << "-" << x1;
  }
  TempDir dir("vantora-reperes");
  const struct {
    const char* base;
    std::map<int, std::string> lignes;
  } portes[] = {{"demo12.des", {{18, "1,0,400,70,70,70,70"}}}, {"demo02.des", {}}};
  for (const auto& porte : portes) {
    SCOPED_TRACE(porte.base);
    Livree d(variante(porte.base, dir / "porte.des", porte.lignes));
    d.fp.printAnswers.push_back(true);
    FicheImpression(d.p);
    const RecordingSurface& page = d.fp.printerPage;
    const Coupes& k = d.p.coupes;
    const double E = d.p.m.Echelle;
    const Ops ops = croquis(page.ops);
    if (!porte.lignes.empty()) {
      const std::string repere = d.ligne(kSeuil)->repere;
      ASSERT_EQ(repere.size(), 2u);
      bool vue = false;
      for (const DrawOp& op : page.ops)
        if (marque(op) && op.text == repere && op.a.y > k.YBasOuv - 300 && op.a.y < k.YSeuil + 300) {
          vue = true;
          EXPECT_GT(boite(page, op)[0], k.xi - 22 * E) << "on the threshold's upstand";
        }
      EXPECT_TRUE(vue);
      continue;
    }
    // The frieze's outline stands outside the leaf in the vertical section.
    const DrawOp* frise = nullptr;
    for (const DrawOp& op : ops)
      if (op.kind == DrawOp::Rectangle && at(op.b.x - op.a.x, 25 * E) && op.b.x < k.XCH) frise = &op;
    ASSERT_NE(frise, nullptr);
    for (const DrawOp& op : ops) {
      if (op.kind != DrawOp::Text || op.a.x > k.XCH - 1) continue;
      const auto [g, dr] = boite(page, op);
      const double h = page.lineHeightTw(op.font);
      const bool dessus = g < frise->b.x && dr > frise->a.x && op.a.y + 0.15 * h < frise->b.y && op.a.y + 0.8 * h > frise->a.y;
      EXPECT_FALSE(dessus) << op.text << " over the frieze";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The sheet's layout.

TEST(SheetLayout, NumbersAreRightAlignedInTheirColumns) {
  // Row 4 (top rail) of the worked example's frame and leaf: DEBIT = J + 180, FINI = J + 150,
  // AR = J, AR_FP = J + 40, LARG = TOH; J = width - 312.
  struct Case {
    const char* largeur;
    const char* toh;
    const char* texte;
    double x;
  } cases[] = {
      // Each column's figures end 40 twips before its right rule (DEBIT 6750, LARG 7250, FINI 7800,
      // AR 8350, AR_FP 8900): a figure fewer starts a digit (100 twips at 10 points) further right.
      {"1131", "99", " 999 ", 300 + 6260 + 100}, {"1132", "100", " 1000 ", 300 + 6260},
      {"1131", "99", " 99 ", 300 + 6860 + 100},  {"1132", "100", " 100 ", 300 + 6860},
      {"1161", "110", " 999 ", 300 + 7310 + 100}, {"1162", "110", " 1000 ", 300 + 7310},
      {"1311", "110", " 999 ", 300 + 7860 + 100}, {"1312", "110", " 1000 ", 300 + 7860},
      {"1271", "110", " 999 ", 300 + 8410 + 100}, {"1272", "110", " 1000 ", 300 + 8410},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.largeur << " " << c.toh << " '" << c.texte << "'");
    Fiche b;
    b.exemple();
    b.valeurs({{"Largw", c.largeur}, {"TOHw", c.toh}});
    b.ouvre();
    const double y = 500 + 5500 + 420 + 3 * 280 + 30;
    std::vector<double> xs;
    for (const DrawOp& op : b.feuille.ops)
      if (op.kind == DrawOp::Text && op.text == c.texte && at(op.a.y, y)) xs.push_back(op.a.x);
    ASSERT_EQ(xs.size(), 1u);
    EXPECT_NEAR(xs[0] - (bordTableau(b.feuille.ops) - 3000), c.x, 1e-6);
  }
}

TEST(SheetLayout, BlankCellsPrintNothingAndTheTableStandsLowerOnPaper) {
  Fiche b;
  b.exemple();
  b.ouvre();
  b.imprime();
  for (bool papier : {false, true}) {
    SCOPED_TRACE(papier ? "paper" : "screen");
    const Ops& ops = papier ? b.fp.printerPage.ops : b.feuille.ops;
    const double gy = papier ? 8500 : 5500;
    // Header.
    std::vector<std::string> entete;
    for (const DrawOp& op : ops)
      if (op.kind == DrawOp::Text && at(op.a.y, 500 + gy + 70)) entete.push_back(op.text);
    EXPECT_EQ(entete, (std::vector<std::string>{"DESIGNATION", "NB", "DEBIT", "LARG", "FINI", "AR", "AR_FP", "EP",
                                                "REPERE", "VOLUME"}));
    // The frame head's row: designation, NB, DEBIT, LARG and FINI; AR and AR_FP are blank; then
    // the thickness, the mark and the volume (1 x 940 x 58 x 68 mm = 3.7 dm3).
    std::vector<std::string> ligne2;
    for (const DrawOp& op : ops)
      if (op.kind == DrawOp::Text && at(op.a.y, 500 + gy + 420 + 280 + 30)) ligne2.push_back(op.text);
    EXPECT_EQ(ligne2, (std::vector<std::string>{kTD, " 1 ", " 940 ", " 58 ", " 900 ", " 68 ", "B", " 3.7 "}));
    // The species and the hand above the table.
    const std::vector<std::string> t = textes(ops);
    EXPECT_NE(std::find(t.begin(), t.end(), "ESSENCE : Chêne - SENS : DP"), t.end());
    // Six row boxes and the total's under the header box, all in the page frame.
    int boites = 0;
    for (const DrawOp& op : ops) {
      if (op.kind != DrawOp::Rectangle || !at(op.a.x, bordTableau(ops))) continue;
      EXPECT_TRUE(at(op.b.x, bordTableau(ops) + 7800));
      if (papier) {
        EXPECT_LE(op.b.x, 300 + 10600);
        EXPECT_EQ(op.a.x, 300 + 2700);
      }
      EXPECT_GE(op.a.y, 500);
      EXPECT_LE(op.b.y, 500 + 14070);
      ++boites;
    }
    EXPECT_EQ(boites, 8);
  }
}

TEST(SheetLayout, OnPaperALongListRisesUnderTheSectionsThenClosesUpThenGoesOnOverASecondPage) {
  struct Case {
    const char* what;
    int lignes;    // rows of the list, the total line aside
    // Top of the header on paper, below the page origin: 8500 where the list fits there; else as high
    // as its rows need, up to 560 under the horizontal section's lowest dimension line (4072.13 with
    // the grand cadres), the rest going on over a second page.
    double haut;
    double pas;    // row pitch on the first page
    int premiere;  // rows and total line on the first page
  } cases[] = {{"side part", 18, 6070, 280, 19}, {"and transom", 24, 4390, 280, 25}, {"and grand cadres", 37, 4132.13, 280, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fiche b;
    b.exemple();
    b.valeurs({{"FXlaw", "400"}, {"FXpilw", "90"}});
    b.coche({"MOD_TIERCEw", "Check_FXtow", "CheckTOMw", "CheckPilBw"});
    if (c.lignes >= 19) {
      b.valeurs({{"HaImpw", "400"}, {"Mimpw", "58"}, {"TBimpw", "58"}, {"THimpw", "58"}});
      b.coche({"Check_IMPw"});
    }
    if (c.lignes >= 28) {
      b.coche({"CheckPilHw"});
      b.p.m.GCBP = b.p.m.GCHP = 1;
    }
    b.ouvre();
    b.imprime();
    ASSERT_EQ(b.nbLignes(), c.lignes);
    const int boitesAttendues = c.lignes + 1;
    for (bool papier : {false, true}) {
      SCOPED_TRACE(papier ? "paper" : "screen");
      const Ops& ops = papier ? b.fp.printerPage.ops : b.feuille.ops;
      const double gy = papier ? c.haut : 5500, pas = papier ? c.pas : 280;
      // The row boxes of each page, below its header box.
      std::vector<std::vector<DrawOp>> pages(1);
      std::vector<double> hauts;
      for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::NewPage) pages.emplace_back();
        if (op.kind != DrawOp::Rectangle || !at(op.a.x, bordTableau(ops))) continue;
        if (at(op.b.y - op.a.y, 340))
          hauts.push_back(op.a.y);
        else if (hauts.size() == pages.size())
          pages.back().push_back(op);
      }
      ASSERT_FALSE(hauts.empty());
      EXPECT_NEAR(hauts[0], 500 + gy, 0.01);
      const bool deux = papier && c.premiere < boitesAttendues;
      ASSERT_EQ(pages.size(), deux ? 2u : 1u);
      ASSERT_EQ(int(pages[0].size()), deux ? c.premiere : boitesAttendues);
      for (size_t r = 0; r < pages[0].size(); ++r) {
        EXPECT_NEAR(pages[0][r].a.y, 500 + gy + 420 + double(r) * pas, 0.01);
        EXPECT_NEAR(pages[0][r].b.y, pages[0][r].a.y + pas, 1e-9);
      }
      if (papier) {
        EXPECT_LE(pages[0].back().b.y, 500 + 14070 - 20);
        // Risen or not, the table and the species line above it stay clear of the sketches:
        // nothing of them, line or figure, stands over the table's columns below that line.
        for (const DrawOp& op : croquis(ops)) {
          const double bas = op.kind == DrawOp::Text ? op.a.y + 250 : std::max(op.a.y, op.b.y);
          const double droite = op.kind == DrawOp::Text ? op.a.x + 100 : std::max(op.a.x, op.b.x);
          // The page's frames and title block, and what stands left of the table.
          if (op.a.y >= 500 + 14070 || op.a.y <= 560 || droite <= 300 + 2700) continue;
          EXPECT_LT(bas, 500 + gy - 260) << op.text << " at " << op.a.x << ", " << op.a.y;
        }
      }
      if (!deux) continue;
      // The second page has the sheet's frame and title block, its own title, the table's
      // header near its top and the rows left, the total line last.
      ASSERT_EQ(int(pages[1].size()), boitesAttendues - c.premiere);
      EXPECT_EQ(pages[1][0].a.y, 500 + 1300 + 420);
      EXPECT_LE(pages[1].back().b.y, 500 + 14070 - 20);
      const auto suite = std::find_if(ops.begin(), ops.end(), [](const DrawOp& op) { return op.kind == DrawOp::NewPage; });
      std::vector<std::string> t = textes(Ops(suite, ops.end()));
      EXPECT_NE(std::find(t.begin(), t.end(), "FICHE DE FABRICATION (suite)"), t.end());
      EXPECT_NE(std::find(t.begin(), t.end(), "DESIGNATION"), t.end());
      EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const std::string& x) { return x.rfind("TOTAL : BOIS", 0) == 0; }));
      EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const std::string& x) { return x.rfind("CLIENT", 0) == 0; }));
    }
  }
}

TEST(SheetLayout, PrintedPageHasItsFrameAndTitleBlockAndGivesTheWindowBack) {
  Fiche b;
  b.exemple();
  b.f.setText("Clientw", "DUPONT");
  b.f.select("MOD_2P1Vx");
  b.ouvre();
  const std::string ecran = b.feuille.dump();
  b.imprime();
  const Ops& page = b.fp.printerPage.ops;
  const std::vector<std::string> t = textes(page);
  auto contient = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) != t.end(); };
  EXPECT_TRUE(contient(kTitreFiche));
  EXPECT_TRUE(contient("ECHELLE 1/10"));
  EXPECT_TRUE(contient("MODELE DE PORTE : 2 PANNEAUX B 1 VITRE H_"));
  EXPECT_TRUE(contient("DIMENSION  H X L : 2150 X 900"));
  EXPECT_TRUE(contient("CLIENT : DUPONT"));
  EXPECT_TRUE(contient("Le : 13/12/2026"));
  EXPECT_FALSE(contient("Représentation non contractuelle"));
  ASSERT_EQ(b.fp.printDialogs.size(), 1u);
  EXPECT_TRUE(b.fp.printDialogs[0].CancelError);
  EXPECT_EQ(b.fp.printerPage.PrintQuality, 300);
  EXPECT_EQ(b.fp.printerPage.PaperSize, 9);
  EXPECT_EQ(b.fp.printerPage.endDocs, 1);
  EXPECT_EQ(page.back().kind, DrawOp::EndDoc);
  // Outer frame with the thin pen, title-block rule with the thick one.
  EXPECT_EQ(page[0].kind, DrawOp::Rectangle);
  EXPECT_EQ(page[0].pen.width, 2);
  EXPECT_TRUE(at(page[0].a.x, 300) && at(page[0].a.y, 500) && at(page[0].b.x, 10900) && at(page[0].b.y, 15800));
  int regles = 0;
  for (const DrawOp& op : page)
    regles += op.kind == DrawOp::Segment && at(op.a.y, 14570) && at(op.b.y, 14570) && op.pen.width == 4;
  EXPECT_EQ(regles, 1);
  // Back to the window, whose picture stays; the page was drawn from a copy of the door, whose
  // model is still in millimetres.
  EXPECT_EQ(b.p.m.Surface, &b.feuille);
  EXPECT_EQ(b.p.m.DessinEcran, 1);
  EXPECT_EQ(b.feuille.dump(), ecran);
  EXPECT_EQ(b.p.m.MD, 58);
  EXPECT_EQ(b.p.m.FV, 20);
  // A cancelled dialog prints nothing and leaves the printer in use.
  b.fp.printerPage.ops.clear();
  FicheImpression(b.p);
  EXPECT_TRUE(b.fp.printerPage.ops.empty());
  EXPECT_EQ(b.p.m.DessinEcran, 0);
}

TEST(SheetLayout, TheWindowLaysItselfOutBeforeTheSheetIsDrawnAndGetsMillimetresBack) {
  Fiche b;
  b.exemple();
  b.feuille.Print("old picture");
  size_t opsAlors = 0;
  double xcv = 0;
  ASSERT_TRUE(INI_Variable(b.p));
  FicheEcran(b.p, [&] {
    opsAlors = b.feuille.ops.size();
    xcv = b.p.coupes.XCV;
  });
  EXPECT_EQ(opsAlors, 1u);
  EXPECT_EQ(xcv, 1300);
  EXPECT_EQ(b.feuille.ops[0].kind, DrawOp::Clear);
  EXPECT_EQ(b.p.m.MD, 58);
  EXPECT_EQ(b.p.m.FV, 20);
  EXPECT_EQ(b.p.m.Surface, &b.feuille);
}

// ---------------------------------------------------------------------------------------------
// A design the geometry refuses.

TEST(RefusedDesign, TheSheetSaysWhyAndPrintsNothing) {
  struct Case {
    const char* what;
    std::function<void(Fiche&)> casse;
    std::string texte;
  } cases[] = {
      {"height", [](Fiche& b) { b.valeur("Hautw", "1300"); },
       "Dimensions non valides : corrigez la porte dans la fenêtre DESSIN."},
      {"radius",
       [](Fiche& b) {
         b.valeur("Rayonw", "100");
         b.f.setCheck("MOD_CINTREw", 1);
       },
       "Rayon trop petit : corrigez la porte dans la fenêtre DESSIN."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fiche b;
    b.exemple();
    b.ouvre();
    ASSERT_EQ(b.nbLignes(), 6);
    c.casse(b);
    b.ouvre();
    EXPECT_EQ(b.nbLignes(), 0);
    ASSERT_EQ(b.feuille.ops.size(), 2u);
    EXPECT_EQ(b.feuille.ops[0].kind, DrawOp::Clear);
    EXPECT_EQ(b.feuille.ops[1].text, c.texte);
    EXPECT_EQ(b.p.m.MD, 58) << "millimetres again";

    b.fp.messages.clear();
    b.imprime();
    EXPECT_TRUE(b.fp.printDialogs.empty());
    EXPECT_TRUE(b.fp.printerPage.ops.empty());
    ASSERT_FALSE(b.fp.messages.empty());
    EXPECT_EQ(b.fp.messages.back().text, c.texte);
    EXPECT_EQ(b.fp.messages.back().style, MessageStyle::Exclamation);
    EXPECT_EQ(b.p.m.Surface, &b.feuille);

    // Mended, the sheet comes back.
    b.valeur("Hautw", "2150");
    b.f.setCheck("MOD_CINTREw", 0);
    b.ouvre();
    EXPECT_EQ(b.nbLignes(), 6);
  }
}

// ---------------------------------------------------------------------------------------------
// Reference drawings of shipped designs.

struct Cas {
  const char* name;
  const char* sheet;
  bool papier;
};

void PrintTo(const Cas& c, std::ostream* os) { *os << c.name; }

class SheetGolden : public testing::TestWithParam<Cas> {};

TEST_P(SheetGolden, MatchesItsReference) {
  const Cas& c = GetParam();
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  fp.dirs.userData.clear();
  Vantora p(fp);
  p.start();
  RecordingSurface feuille;
  p.cotationsCanvas = &feuille;
  ASSERT_TRUE(OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/" + c.sheet));
  FicheEcran(p, {});
  ASSERT_EQ(p.m.EtatDessin, 0);
  if (!c.papier) return expectGolden(std::string("fabrication/") + c.name, feuille.dump());
  fp.printAnswers.push_back(true);
  FicheImpression(p);
  EXPECT_EQ(fp.printerPage.endDocs, 1);
  expectGolden(std::string("fabrication/") + c.name, fp.printerPage.dump());
}

const Cas kCas[] = {
    {"grand_cadre_ecran", "demo01.des", false},  {"grand_cadre_papier", "demo01.des", true},
    {"tierce_ecran", "demo12.des", false},       {"tierce_papier", "demo12.des", true},
    {"sans_dormant_papier", "demo08.des", true},
};

INSTANTIATE_TEST_SUITE_P(Designs, SheetGolden, testing::ValuesIn(kCas),
                         [](const testing::TestParamInfo<Cas>& info) { return std::string(info.param.name); });

}  // namespace

// The figures of the vertical section stand beside their dimension lines, never across them, on
// the window and on paper, with and without a middle rail.
TEST(SectionSketches, VerticalFiguresStandBesideTheirLines) {
  for (int traverse : {0, 1})
    for (bool papier : {false, true}) {
      SCOPED_TRACE(testing::Message() << "middle rail " << traverse << (papier ? ", paper" : ", screen"));
      Fiche b;
      b.exemple();
      b.f.setCheck("CheckTOMw", traverse);
      if (papier)
        b.imprime();
      else
        b.ouvre();
      const RecordingSurface& s = papier ? b.fp.printerPage : b.feuille;
      const Coupes& k = b.p.coupes;
      int figures = 0;
      for (const DrawOp& op : croquis(s.ops)) {
        if (op.kind != DrawOp::Text || op.a.x > k.XCH - 1) continue;  // the horizontal section's
        if (papier && (op.a.y < 500 + 840 || op.a.y > 500 + 14070)) continue;
        ++figures;
        const std::string chiffres = op.text.substr(1, op.text.size() - 2);
        const double debut = op.a.x + s.textWidthTw(op.font, " "), fin = debut + s.textWidthTw(op.font, chiffres);
        for (double ligne : {k.XCoteTraverses, k.XCoteOuvrant, k.XCoteDormant})
          EXPECT_FALSE(debut < ligne && fin > ligne) << op.text << " across the line at " << ligne;
        EXPECT_GT(debut, 300 + 60) << op.text;
      }
      EXPECT_EQ(figures, traverse ? 7 : 5);
    }
}
