// The fabrication sheet window: opening from the main window, layout, lifecycle, printing, return.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DoorBench.h"
#include "fabrication_window/Cotations.h"
#include "commands/Redessin.h"

namespace {

// A program started on the shipped default sheet, on a 1920 x 1080 screen.
struct Sheet {
  DoorBench b;
  Program& p = b.p;
  ScriptedPlatform& fp = b.fp;

  RecordingSurface& canvas() { return fp.canvasOf(*p.COTATIONS); }
  // The figure texts the sheet shows, e.g. "DIMENSION" texts and table cells.
  static bool shows(const RecordingSurface& s, const std::string& text) {
    return std::any_of(s.ops.begin(), s.ops.end(), [&](const DrawOp& op) { return op.text == text; });
  }
  void click(const char* control) { p.DESSIN.click(control); }
};

// The first row's DEBIT for a door of height h with the bench's 15 mm gap under the leaf (2 frame
// jambs, Hd + 34 with Hd = h - gap + 23).
std::string debitMontants(double haut) { return DrawingSurface::numberText(haut - 15 + 23 + 34, '.'); }

}  // namespace

TEST(CotationsWindow, EachEntryOfTheMainWindowOpensTheSheetOnce) {
  for (const char* entry : {"Cmd_Cotations", "Mnu_Fabrication", "Mnu_Cotation"}) {
    SCOPED_TRACE(entry);
    Sheet s;
    s.click(entry);
    ASSERT_NE(s.p.COTATIONS, nullptr);
    EXPECT_TRUE(s.fp.shown[s.p.COTATIONS.get()]);
    EXPECT_EQ(s.p.cotationsCanvas, &s.canvas());
    EXPECT_TRUE(Sheet::shows(s.canvas(), "MONTANTS DORMANTS"));
    // The model is back in millimetres and the drawing surface is the sheet's window.
    EXPECT_EQ(s.p.m.Haut, 2280);
    EXPECT_EQ(s.p.m.Surface, s.p.cotationsCanvas);
    EXPECT_EQ(s.p.m.DessinEcran, 1);
  }
}

TEST(CotationsWindow, LayoutFollowsTheMainWindowsRatios) {
  Sheet s;
  s.click("Cmd_Cotations");
  const Form& f = *s.p.COTATIONS;
  const DoorModel& m = s.p.m;
  for (const char* name : {"CmdDessinImpression", "Command1", "Shape2"}) {
    const Control& c = f.at(name);
    EXPECT_DOUBLE_EQ(c.place.left, c.design.left * m.RatioLargeur) << name;
    EXPECT_DOUBLE_EQ(c.place.top, c.design.top * m.RatioEcran) << name;
    EXPECT_DOUBLE_EQ(c.place.width, c.design.width * m.RatioLargeur) << name;
    EXPECT_DOUBLE_EQ(c.place.height, c.design.height * m.RatioEcran) << name;
  }
  EXPECT_EQ(f.at("CmdDessinImpression").caption, "IMPRESSION");
  EXPECT_EQ(f.at("Command1").caption, "Retour DESSIN");
  EXPECT_EQ(f.at("Shape2").borderWidth, 4);
  EXPECT_EQ(f.at("mnu_Dessin").caption, "&Fiche de dessin");
  EXPECT_EQ(f.at("Mnu_Quitter").caption, "&Quitter");
}

TEST(CotationsWindow, ShownAgainWhileLoadedItKeepsItsSheetAndPrintsTheNewDoor) {
  Sheet s;
  s.click("Cmd_Cotations");
  const std::string old = debitMontants(2280);
  ASSERT_TRUE(Sheet::shows(s.canvas(), old));
  const size_t drawn = s.canvas().ops.size();

  // "&Fiche de dessin", a new height, the sheet again: the old sheet, untouched.
  s.p.COTATIONS->click("mnu_Dessin");
  EXPECT_TRUE(s.fp.shown[&s.p.DESSIN]);
  s.p.DESSIN.setText("Hautw", "2000");
  s.click("Cmd_Cotations");
  EXPECT_EQ(s.canvas().ops.size(), drawn);

  // Its print shows the door as it now stands, and leaves the window's picture as it was.
  s.fp.printAnswers.push_back(true);
  s.p.COTATIONS->click("CmdDessinImpression");
  EXPECT_TRUE(Sheet::shows(s.fp.printerPage, debitMontants(2000)));
  EXPECT_TRUE(Sheet::shows(s.fp.printerPage, "FICHE DE FABRICATION DE LA PORTE D'ENTREE"));
  EXPECT_EQ(s.fp.printerPage.endDocs, 1);
  EXPECT_EQ(s.canvas().ops.size(), drawn);
  EXPECT_EQ(s.p.m.Surface, s.p.cotationsCanvas);
  EXPECT_EQ(s.p.m.DessinEcran, 1);

  // "Retour DESSIN" unloads it; the next opening shows the new door.
  s.p.COTATIONS->click("Command1");
  EXPECT_EQ(s.p.COTATIONS, nullptr);
  EXPECT_EQ(s.p.cotationsCanvas, nullptr);
  EXPECT_TRUE(s.fp.shown[&s.p.DESSIN]);
  s.click("Cmd_Cotations");
  EXPECT_TRUE(Sheet::shows(s.canvas(), debitMontants(2000)));
  EXPECT_FALSE(Sheet::shows(s.canvas(), old));
}

TEST(CotationsWindow, ACancelledPrintChangesNothing) {
  Sheet s;
  s.click("Cmd_Cotations");
  const size_t drawn = s.canvas().ops.size();
  s.fp.printAnswers.push_back(false);
  s.p.COTATIONS->click("CmdDessinImpression");
  EXPECT_TRUE(s.fp.printerPage.ops.empty());
  EXPECT_EQ(s.canvas().ops.size(), drawn);
  // The main window's redraw takes its own surface back.
  Routine_Dessin_Ecran(s.p);
  EXPECT_EQ(s.p.m.Surface, s.p.canvas);
}

TEST(CotationsWindow, ARefusedDesignShowsWhyAndPrintsNothing) {
  Sheet s;
  s.p.DESSIN.setText("Hautw", "1000");  // refused by the dimension check (message shown)
  s.fp.messages.clear();
  s.click("Cmd_Cotations");
  EXPECT_TRUE(Sheet::shows(s.canvas(), "Dimensions non valides : corrigez la porte dans la fenêtre DESSIN."));
  EXPECT_FALSE(Sheet::shows(s.canvas(), "MONTANTS DORMANTS"));
  s.fp.printAnswers.push_back(true);
  s.p.COTATIONS->click("CmdDessinImpression");
  EXPECT_TRUE(s.fp.printerPage.ops.empty());
  ASSERT_FALSE(s.fp.messages.empty());
  EXPECT_EQ(s.fp.messages.back().text, "Dimensions non valides : corrigez la porte dans la fenêtre DESSIN.");
}

TEST(CotationsWindow, ClosingItsFrameReturnsAsRetourDessinAndQuitterEndsTheProgram) {
  Sheet s;
  s.click("Cmd_Cotations");
  s.p.COTATIONS->click("Command1");
  EXPECT_EQ(s.p.COTATIONS, nullptr);
  s.click("Cmd_Cotations");
  s.p.COTATIONS->click("Mnu_Quitter");
  EXPECT_TRUE(s.fp.quitCalled);
}
