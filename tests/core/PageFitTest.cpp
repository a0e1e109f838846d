// Every door the limits accept, printed and on the sheet's window: the drawing and the sections stay
// on their page, no word runs over another or over a stroke, and the scale printed is the one drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DoorBench.h"
#include "elevation/Elevation.h"
#include "fabrication/Fiche.h"
#include "geometry/Dessin.h"
#include "commands/Redessin.h"
#include "util/Numbers.h"

namespace {

using Ops = std::vector<DrawOp>;

// What the letters of a text cover: its width as the surface measures it, and the part of its line
// the letters take (a line holds room above capitals and below the baseline).
struct Boite {
  double g, h, d, b;
  bool chevauche(const Boite& o) const { return g < o.d && o.g < d && h < o.b && o.h < b; }
};

Boite lettres(const DrawingSurface& s, const DrawOp& op) {
  std::string t = op.text;
  double x = op.a.x;
  // A printed number's blanks are not letters.
  while (!t.empty() && t.front() == ' ') {
    x += s.textWidthTw(op.font, " ");
    t.erase(0, 1);
  }
  while (!t.empty() && t.back() == ' ') t.pop_back();
  const double h = s.lineHeightTw(op.font);
  return {x, op.a.y + 0.15 * h, x + s.textWidthTw(op.font, t), op.a.y + 0.8 * h};
}

bool traverse(const DrawOp& l, const Boite& b) {
  if (l.kind != DrawOp::Segment) return false;
  // Strokes of the sketches are level, plumb or short (arrowheads): their box is what they cover.
  const Boite t{std::min(l.a.x, l.b.x), std::min(l.a.y, l.b.y), std::max(l.a.x, l.b.x), std::max(l.a.y, l.b.y)};
  return t.g <= b.d && b.g <= t.d && t.h <= b.b && b.h <= t.b;
}

// The page's frame and title block, as the printed page draws them from its origin (300, 500).
constexpr double kX = 300, kY = 500;
bool dansLeCadre(const Boite& b) { return b.g >= kX + 60 && b.d <= kX + 10540 && b.h >= kY + 60 && b.b <= kY + 15240; }
bool dansLeCartouche(const Boite& b) { return b.h >= kY + 14070; }

// The index of the page frame's outer rectangle: what comes before it is the elevation.
size_t cadre(const Ops& ops) {
  for (size_t i = 0; i < ops.size(); ++i)
    if (ops[i].kind == DrawOp::Rectangle && std::fabs(ops[i].b.x - ops[i].a.x - 10600) < 1) return i;
  return ops.size();
}

struct Porte {
  double haut, larg;
  int tierce, imposte, dormant, cintre, options;
  std::string nom() const {
    return formatNumber(haut) + " x " + formatNumber(larg) + (tierce ? " tierce" : "") + (imposte ? " imposte" : "") +
           (dormant ? "" : " sans dormant") + (cintre ? " cintrée" : "") + (options ? " garnie" : "");
  }
};

std::vector<Porte> balayage() {
  std::vector<Porte> out;
  for (double haut : {1400.0, 2300.0, 2500.0, 3000.0})
    for (double larg : {900.0, 1250.0, 1600.0, 2060.0})
      for (int tierce : {0, 1})
        for (int imposte : {0, 1}) out.push_back({haut, larg, tierce, imposte, (tierce + imposte + 1) % 2, 0, 1});
  // Arched doors, and the crowded door with every option at the widest and tallest.
  for (double larg : {900.0, 1600.0, 2060.0}) out.push_back({2300, larg, 0, 0, 1, 1, 0});
  out.push_back({3000, 2060, 1, 1, 1, 0, 1});
  out.push_back({2290, 1400, 0, 0, 0, 0, 0});
  return out;
}

struct Banc : DoorBench {
  RecordingSurface feuille;
  explicit Banc(const Porte& d) {
    feuille.locale = p.canvas->locale;
    p.cotationsCanvas = &feuille;
    // The model first, as a sheet read gives it: a limited field then finds its own value (a width
    // typed above 1600 is put back; a sheet may hold up to 2060) and nothing redraws on the way.
    p.m.Chargement = 1;
    p.m.Haut = d.haut;
    p.m.Larg = d.larg;
    f.setText("Hautw", formatNumber(d.haut));
    f.setText("Largw", formatNumber(d.larg));
    f.setCheck("MOD_TIERCEw", d.tierce);
    // Members of a usual door where the bench types 15 everywhere.
    f.setText("PilBw", "90");
    f.setText("FXpilw", "90");
    f.setText("FXlaw", "600");
    f.setCheck("Check_IMPw", d.imposte);
    f.setText("HaImpw", "500");
    if (d.cintre) {
      // A radius the door's width allows.
      f.setText("Rayonw", formatNumber(d.larg));
      f.setCheck("MOD_CINTREw", 1);
    }
    for (const char* boite : {"CheckTOMw", "CheckPilBw", "CheckJetEauw"}) f.setCheck(boite, d.options);
    f.setText("Clientw", "Établissements Dupont-Lajoie et fils, menuiserie");
    f.setText("Essencew", "Chêne premier choix sans aubier");
    if (!d.dormant) p.DESSIN.select("DesDormNonw");
    p.m.Chargement = 0;
  }
};

// The end of the title block's ops: after its last rule come its texts only, up to the next stroke.
size_t finCartouche(const Ops& ops) {
  size_t i = cadre(ops);
  while (i < ops.size() && !(ops[i].kind == DrawOp::Text && ops[i].a.y > kY + 14070)) ++i;
  while (i < ops.size() && ops[i].kind == DrawOp::Text) ++i;
  return i;
}

// The words of a page: inside the frame; outside the title block unless they are its own; no two
// overlapping. The sketches' figures (the words before `finCroquis`) touch no stroke.
void verifieMots(const RecordingSurface& s, const Ops& ops, size_t debutCroquis, size_t finCroquis, bool papier) {
  std::vector<std::pair<Boite, const DrawOp*>> mots;
  const size_t debutCartouche = cadre(ops), apresCartouche = finCartouche(ops);
  for (size_t i = 0; i < ops.size(); ++i) {
    const DrawOp& op = ops[i];
    if (op.kind != DrawOp::Text || op.text.find_first_not_of(' ') == std::string::npos) continue;
    const Boite b = lettres(s, op);
    if (papier) {
      EXPECT_TRUE(dansLeCadre(b)) << "« " << op.text << " » leaves the page frame at " << b.g << ", " << b.h;
      const bool duCartouche = i >= debutCartouche && i < apresCartouche;
      if (!duCartouche) {
        EXPECT_FALSE(dansLeCartouche(b)) << "« " << op.text << " » in the title block";
      }
    }
    for (const auto& [autre, o] : mots)
      EXPECT_FALSE(b.chevauche(autre)) << "« " << op.text << " » over « " << o->text << " »";
    mots.push_back({b, &op});
    if (i >= debutCroquis && i < finCroquis) {
      for (size_t j = debutCroquis; j < finCroquis; ++j)
        EXPECT_FALSE(traverse(ops[j], b)) << "« " << op.text << " » on a stroke " << ops[j].a.x << ", " << ops[j].a.y
                                          << " - " << ops[j].b.x << ", " << ops[j].b.y;
    }
  }
}

// The first op of the cut list's table: its header box, 340 twips high.
size_t tableau(const Ops& ops) {
  for (size_t i = 0; i < ops.size(); ++i)
    if (ops[i].kind == DrawOp::Rectangle && std::fabs(ops[i].b.y - ops[i].a.y - 340) < 1) return i;
  return ops.size();
}

TEST(PageFit, PrintedElevationStaysInItsZoneAtATrueScale) {
  for (const Porte& d : balayage()) {
    SCOPED_TRACE(d.nom());
    Banc b(d);
    b.fp.printAnswers = {true};
    b.fp.printerPage.ops.clear();
    Routine_Dessin_Ecran(b.p);
    Impression(b.p);
    const Ops& ops = b.fp.printerPage.ops;
    ASSERT_FALSE(ops.empty());
    const size_t fin = cadre(ops);
    // Every stroke of the elevation inside the inner frame, below the title band and above the
    // line "Représentation non contractuelle" where the two could meet.
    for (size_t i = 0; i < fin; ++i) {
      const DrawOp& op = ops[i];
      if (op.kind != DrawOp::Segment && op.kind != DrawOp::Rectangle) continue;
      for (const PointTw& q : {op.a, op.b}) {
        EXPECT_GE(q.x, kX + 60);
        EXPECT_LE(q.x, kX + 10540);
        EXPECT_GE(q.y, kY + 840);
        EXPECT_LE(q.y, kY + (q.x < kX + 2200 ? 13900 : 14070));
      }
    }
    // The scale printed is the one drawn: the door's height on paper times the title's scale.
    const Geometry& g = b.p.geo;
    const double mesure = g.vue.l(g.HautDessin) / 1440 * 25.4 * g.EchelleTitre;
    EXPECT_NEAR(mesure / d.haut, 1, 0.01) << "1/" << g.EchelleTitre;
    bool echelle = false;
    for (const DrawOp& op : ops) echelle |= op.kind == DrawOp::Text && op.text == "ECHELLE 1/" + formatNumber(g.EchelleTitre);
    EXPECT_TRUE(echelle);
    verifieMots(b.fp.printerPage, ops, 0, 0, true);
  }
}

TEST(PageFit, EveryDoorThatFittedKeepsItsScale) {
  // Up to 1846 mm wide the door fits at the scale its height gives; above, the next one that fits.
  struct {
    double haut, larg, titre;
  } cas[] = {{2000, 1800, 10}, {2000, 1900, 11}, {2400, 2000, 11}, {2400, 2060, 13.75},
             {2600, 2060, 13.75}, {3000, 2060, 13.75}, {2000, 2700, 15}, {2000, 3500, 20}};
  for (const auto& c : cas) {
    SCOPED_TRACE(formatNumber(c.haut) + " x " + formatNumber(c.larg));
    EXPECT_EQ(echellesImpression(c.haut, c.larg).EchelleTitre, c.titre);
  }
  EXPECT_EQ(echellesImpression(3400, 900).EchelleTitre, 15);
  EXPECT_EQ(echellesImpression(3600, 900).EchelleTitre, 20);
}

TEST(PageFit, FabricationSheetWordsAndSectionsStayOnThePage) {
  for (const Porte& d : balayage()) {
    SCOPED_TRACE(d.nom());
    for (bool papier : {true, false}) {
      SCOPED_TRACE(papier ? "paper" : "window");
      Banc b(d);
      Routine_Dessin_Ecran(b.p);
      b.fp.printAnswers = {true};
      b.fp.printerPage.ops.clear();
      b.feuille.ops.clear();
      if (papier)
        FicheImpression(b.p);
      else
        FicheEcran(b.p, {});
      const RecordingSurface& s = papier ? b.fp.printerPage : b.feuille;
      // A long list goes on over further pages, each with its own frame and title block: the
      // sketches are on the first, each page is checked on its own.
      std::vector<Ops> pages(1);
      for (const DrawOp& op : s.ops)
        if (op.kind == DrawOp::NewPage)
          pages.emplace_back();
        else
          pages.back().push_back(op);
      for (size_t k = 1; k < pages.size(); ++k) verifieMots(s, pages[k], 0, 0, papier);
      const Ops& ops = pages.front();
      ASSERT_FALSE(ops.empty());
      const size_t debut = papier ? finCartouche(ops) : 0, fin = tableau(ops);
      // The sketches' strokes within the page frame (on the window: left of its buttons' band).
      for (size_t i = std::min(debut, fin); i < fin; ++i) {
        const DrawOp& op = ops[i];
        if (op.kind != DrawOp::Segment) continue;
        for (const PointTw& q : {op.a, op.b}) {
          EXPECT_GE(q.x, papier ? kX + 60 : 0);
          EXPECT_LE(q.x, papier ? kX + 10540 : 11820 * b.p.m.RatioLargeur);
          if (papier) {
            EXPECT_LE(q.y, kY + 14070);
          }
        }
      }
      verifieMots(s, ops, std::min(debut, fin), fin, papier);
    }
  }
}

}  // namespace

namespace {

// The texts printed in one cell of the title block, in order, on the printed elevation.
std::vector<const DrawOp*> cellule(const Ops& ops, double gauche, double droite, double haut) {
  std::vector<const DrawOp*> out;
  for (const DrawOp& op : ops)
    if (op.kind == DrawOp::Text && op.a.x >= kX + gauche && op.a.x < kX + droite && op.a.y >= kY + haut &&
        op.a.y < kY + haut + 390)
      out.push_back(&op);
  return out;
}

}  // namespace

TEST(PageFit, ATitleBlockTextTooLongWrapsInItsCellBeforeItIsCut) {
  struct {
    std::string essence;
    std::vector<std::string> lignes;
  } cas[] = {
      {"Chêne", {"ESSENCE : Chêne"}},
      {"Chêne premier choix sans aubier", {"ESSENCE : Chêne premier choix sans", "aubier"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.essence);
    Porte d{2280, 1060, 0, 0, 1, 0, 0};
    Banc b(d);
    b.f.setText("Essencew", c.essence);
    b.fp.printAnswers = {true};
    Routine_Dessin_Ecran(b.p);
    Impression(b.p);
    const auto textes = cellule(b.fp.printerPage.ops, 4700, 7250, 14460);
    std::vector<std::string> lignes;
    for (const DrawOp* op : textes) lignes.push_back(op->text);
    EXPECT_EQ(lignes, c.lignes);
    // Two lines share the cell's height, both within it, in a size still read on paper.
    for (const DrawOp* op : textes) {
      EXPECT_GE(op->font.size, 6);
      EXPECT_LE(op->a.y + b.fp.printerPage.lineHeightTw(op->font), kY + 14850);
      EXPECT_LE(lettres(b.fp.printerPage, *op).d, kX + 7250);
    }
  }
  // Only what two lines of the floor size cannot hold is cut, and says so.
  Porte d{2280, 1060, 0, 0, 1, 0, 0};
  Banc b(d);
  b.f.setText("Essencew", "Chêne premier choix sans aubier, séché à 12 %, débité sur quartier, fil droit, sans nœuds");
  b.fp.printAnswers = {true};
  Routine_Dessin_Ecran(b.p);
  Impression(b.p);
  const auto textes = cellule(b.fp.printerPage.ops, 4700, 7250, 14460);
  ASSERT_EQ(textes.size(), 2u);
  EXPECT_EQ(textes[0]->text.substr(0, 30), "ESSENCE : Chêne premier choix");
  EXPECT_EQ(textes[1]->text.substr(textes[1]->text.size() - 3), "…");
}

TEST(PageFit, BothPagesOfTheDossierNameTheDoorAlike) {
  Porte d{2280, 1060, 0, 0, 1, 0, 1};
  Banc b(d);
  b.f.setCheck("CheckFrisew", 1);
  Routine_Dessin_Ecran(b.p);
  const auto code = [&](const Ops& ops) {
    for (const DrawOp& op : ops)
      if (op.kind == DrawOp::Text && op.text.rfind("MODELE DE PORTE : ", 0) == 0) return op.text;
    return std::string();
  };
  b.fp.printAnswers = {true, true};
  Impression(b.p);
  const std::string elevation = code(b.fp.printerPage.ops);
  b.fp.printerPage.ops.clear();
  FicheImpression(b.p);
  EXPECT_EQ(code(b.fp.printerPage.ops), elevation);
  EXPECT_NE(elevation.find("FR_SE_"), std::string::npos) << elevation;
}
