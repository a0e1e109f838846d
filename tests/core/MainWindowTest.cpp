// The main window: layout ratios, options panel, and every command reaching its action.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "drawing/RecordingSurface.h"
#include "commands/FileCommands.h"
#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "program/Program.h"
#include "platform/ScriptedPlatform.h"

namespace {

TEST(Layout, TaskbarAlongTheBottom) {
  struct Case {
    int top;
    int16_t larg, haut;
    double ratioEcran, scaleWidth;
  } cases[] = {{1040, 28800, 15600, 15600 / 10800.0, 19550}, {900, 28800, 13500, 1.25, 17888.25}};
  for (const auto& c : cases) {
    // Each case builds its own platform and program, so the metrics top set here is in place
    // before start() reads it. Height follows top at fifteen per unit (1040 × 15 = 15600, 900 × 15
    // = 13500), while width and RatioLargeur stay the same in both cases.
    ScriptedPlatform fp(VANTORA_DATA_DIR);
    fp.metrics.top = c.top;
    Vantora p(fp);
    p.start();
    EXPECT_EQ(p.m.LargFenetre, c.larg);
    EXPECT_EQ(p.m.HautFenetre, c.haut);
    EXPECT_DOUBLE_EQ(p.m.RatioLargeur, 28800 / 15350.0);
    EXPECT_DOUBLE_EQ(p.m.RatioEcran, c.ratioEcran);
    // The start-up's drawing switches the canvas back to twips; the scale it replaced is the
    // one the redraw command set.
    auto& canvas = fp.canvasOf(p.DESSIN);
    // Asserted, not expected, because front() on an empty list would be undefined.
    ASSERT_FALSE(canvas.scalesReplaced.empty());
    EXPECT_DOUBLE_EQ(canvas.scalesReplaced.front().first, c.scaleWidth);
    EXPECT_DOUBLE_EQ(canvas.scalesReplaced.front().second, 13265);
    EXPECT_EQ(canvas.ScaleMode(), 1);
  }
}

TEST(Layout, TextBoxesKeepTheirHeightAndGetAnEightPointFont) {
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  Vantora p(fp);
  // DispositionEcran is called without start(): text boxes keep their design height and only their
  // left is scaled by RatioLargeur, while a button's height is scaled by RatioEcran.
  DispositionEcran(p);
  const Control& haut = p.DESSIN.at("Hautw");
  EXPECT_EQ(haut.place.height, haut.design.height);
  EXPECT_EQ(haut.font.size, 8);
  EXPECT_DOUBLE_EQ(haut.place.left, haut.design.left * p.m.RatioLargeur);
  const Control& btn = p.DESSIN.at("Cmd_Redessine");
  EXPECT_DOUBLE_EQ(btn.place.height, btn.design.height * p.m.RatioEcran);
}

TEST(OptionsPanel, ShownThenHiddenByItsButtonWhichRedraws) {
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  Vantora p(fp);
  p.start();
  Form& f = p.DESSIN;
  EXPECT_FALSE(f.at("RecBatDormw").visible);
  // Tag "1" marks the non-menu controls the panel shows and tag "3" those it hides; the last
  // canvas operation being Clear is what proves the button redrew.
  f.click("Cmd_Options");
  for (const Control& c : f.controls()) {
    if (c.tag == "1" && c.kind != ControlKind::Menu) { EXPECT_TRUE(c.visible) << c.name; }
    if (c.tag == "3") { EXPECT_FALSE(c.visible) << c.name; }
  }
  EXPECT_EQ(fp.canvasOf(f).ops.back().kind, DrawOp::Clear);
  f.click("Cmd_FermeOptions");
  EXPECT_FALSE(f.at("FramePetitsBois").visible);
  EXPECT_TRUE(f.at("Hautw").visible);
}

TEST(Commands, EveryMenuEntryAndButtonReachesItsAction) {
  // Every entry is wired: clicking one with nothing behind it would be a silent dead control.
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  Vantora p(fp);
  p.start();
  Form& f = p.DESSIN;
  // A single answer is queued, for the first dialog; endDocs staying at 1 after the second click
  // shows that print went no further.
  fp.printAnswers = {true};
  f.click("Cmd_Impression");
  EXPECT_EQ(fp.printDialogs.size(), 1u);
  EXPECT_TRUE(fp.printDialogs[0].CancelError);
  EXPECT_EQ(fp.printerPage.PrintQuality, 300);
  EXPECT_EQ(fp.printerPage.PaperSize, 9);
  EXPECT_EQ(fp.printerPage.endDocs, 1);
  // After a finished print the drawing surface is the canvas again and DessinEcran is 1; the
  // cancelled print leaves it at 0 until Mnu_dessin redraws.
  EXPECT_EQ(p.m.Surface, p.canvas);
  EXPECT_EQ(p.m.DessinEcran, 1);

  // A cancelled print dialog ends the print silently and leaves the printer page selected.
  f.click("Mnu_Impression");
  EXPECT_EQ(fp.printDialogs.size(), 2u);
  EXPECT_EQ(fp.printerPage.endDocs, 1);
  EXPECT_EQ(p.m.DessinEcran, 0);
  f.click("Mnu_dessin");
  EXPECT_EQ(p.m.Surface, p.canvas);

  f.click("Cmd_Quitter");
  EXPECT_TRUE(fp.quitCalled);
  // Reset so that the next check proves Mnu_Quitter quits by itself rather than seeing the
  // button's earlier call.
  fp.quitCalled = false;
  f.click("Mnu_Quitter");
  EXPECT_TRUE(fp.quitCalled);

  for (const Control& c : f.controls()) {
    // Buttons and menus with a parent count as commands; menus without a parent are skipped.
    bool command = c.kind == ControlKind::Button ||
                   (c.kind == ControlKind::Menu && c.parent.size() > 0);
    if (!command) continue;
    // Clicking must not fail; the routing table in the program names each one.
    EXPECT_NO_THROW(f.click(c.name)) << c.name;
  }
}

TEST(Commands, EveryMenuEntryHasAKeyOfItsOwnInItsMenu) {
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  Vantora p(fp);
  p.start();
  // COTATIONS is only created once Mnu_Fabrication is clicked, which is why the pointer is checked
  // before both forms are scanned.
  p.DESSIN.click("Mnu_Fabrication");
  ASSERT_NE(p.COTATIONS, nullptr);
  for (Form* form : {&p.DESSIN, p.COTATIONS.get()}) {
    std::map<std::string, std::map<char, std::string>> letters;  // menu, letter, entry
    for (const Control& c : form->controls()) {
      if (c.kind != ControlKind::Menu) continue;
      const size_t amp = c.caption.find('&');
      // The recent sheets' entries are numbered when they show.
      if (amp == std::string::npos || amp + 1 >= c.caption.size()) continue;
      // The letter after '&' is lower-cased so that "&F" and "&f" under one parent count as the
      // same key.
      const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c.caption[amp + 1])));
      auto [it, fresh] = letters[c.parent].emplace(letter, c.name);
      EXPECT_TRUE(fresh) << form->name() << ": " << c.name << " and " << it->second << " share the letter " << letter;
    }
  }
  // The keys every editor has.
  EXPECT_EQ(p.DESSIN.at("Mnu_Ouvrir").shortcut, "Ctrl+O");
  EXPECT_EQ(p.DESSIN.at("Mnu_Enregistrer").shortcut, "Ctrl+S");
  EXPECT_EQ(p.DESSIN.at("Mnu_Impression").shortcut, "Ctrl+P");
  EXPECT_EQ(p.COTATIONS->at("Mnu_Impression").shortcut, "Ctrl+P");
}

TEST(Commands, ReducedViewIsResetAfterItsRedraw) {
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  Vantora p(fp);
  p.start();
  p.DESSIN.click("CmdVueReduite");
  // After the reduced-view click, VueReduite is back to 0, and the first canvas operation is
  // Clear, showing a fresh redraw.
  EXPECT_EQ(p.m.VueReduite, 0);
  EXPECT_EQ(fp.canvasOf(p.DESSIN).ops.front().kind, DrawOp::Clear);
}

TEST(Commands, EveryRedrawOfOneDesignDrawsTheSamePicture) {
  // A window shorter than the screen (menu bar, status line, frame): the door's foot is fitted
  // to the part shown, where a scale left on the canvas by a command once moved it.
  for (const char* sheet : {"ParamQMB01.des", "demo10.des"}) {
    ScriptedPlatform fp(VANTORA_DATA_DIR);
    Vantora p(fp);
    p.start();
    ASSERT_TRUE(ouvrirChemin(p, std::string(VANTORA_DATA_DIR) + "/" + sheet));
    Form& f = p.DESSIN;
    RecordingSurface& canvas = fp.canvasOf(f);
    // Shrinking the shown area to 90% of the canvas makes the window shorter than the screen, the
    // case where the door's foot must be fitted to the part shown.
    canvas.setShownSize(canvas.canvasWidthTw() * 0.9, canvas.canvasHeightTw() * 0.9);
    const std::string hauteur = f.text("Hautw");
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"&Dessin", [&] { f.click("Mnu_dessin"); }},
        {"REDESSINE", [&] { f.click("Cmd_Redessine"); }},
        {"+", [&] { f.click("CmdVueNormal"); }},
        {"Entrée", [&] { f.endEdit("Hautw", true); }},
        {"saisie", [&] {
           f.setText("Hautw", "2000");
           // Clearing here drops the drawing for 2000, so only the redraw after the original
           // height is typed back is compared.
           canvas.ops.clear();
           f.setText("Hautw", hauteur);
         }},
        {"&Dessin again", [&] { f.click("Mnu_dessin"); }},
    };
    std::string first;
    for (const auto& [name, way] : ways) {
      // Each way starts from an empty op list, so the dump holds only its own drawing; the first
      // non-empty dump is the reference the others must equal.
      canvas.ops.clear();
      way();
      const std::string drawn = canvas.dump();
      ASSERT_FALSE(drawn.empty()) << sheet << ", " << name;
      if (first.empty()) first = drawn;
      EXPECT_EQ(drawn, first) << sheet << ": " << name << " draws another picture than \"&Dessin\"";
    }
  }
}

TEST(Architecture, AFreshProgramInOneLineSharesNothing) {
  ScriptedPlatform a, b;
  Vantora p(a), q(b);
  // Two default platforms and programs: writing into p leaves q's Hautw empty and its AxePoigneew
  // at the starting "1000".
  p.DESSIN.setText("Hautw", "2100");
  EXPECT_EQ(q.DESSIN.text("Hautw"), "");
  EXPECT_EQ(q.DESSIN.text("AxePoigneew"), "1000");
}

TEST(Architecture, TheCoreIncludesNoQtHeader) {
  namespace fs = std::filesystem;
  // Matches an include, in angle brackets or quotes, whose name starts with Q or a Qt folder, such
  // as <QWidget> or <QtCore/QString>.
  const std::regex qtInclude(R"(#\s*include\s*[<"](Q[A-Za-z]*|Qt[A-Za-z]*/)[^>"]*[>"])");
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(VANTORA_SOURCE_DIR) / "src" / "core")) {
    if (!e.is_regular_file()) continue;
    ++files;
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) EXPECT_FALSE(std::regex_search(line, qtInclude)) << e.path() << ": " << line;
  }
  // More than ten files must be read, so the test cannot pass with only a handful scanned.
  EXPECT_GT(files, 10);
}

TEST(Form, WritingTheSameValueRunsNothingAndOptionsDeselectTheirGroup) {
  Form f("T");
  Control a;
  a.name = "A";
  a.kind = ControlKind::OptionButton;
  a.group = "g";
  // B is copied from A so it shares the option kind and group "g"; selecting B must then deselect
  // A.
  Control b = a;
  b.name = "B";
  Control t;
  t.name = "T";
  t.kind = ControlKind::TextBox;
  f.add(a);
  f.add(b);
  f.add(t);
  int runs = 0, nested = 0;
  f.on("T", [&] {
    ++runs;
    // Setting "x" runs the reaction, which writes "y" and runs it again inside; that nested run
    // sees "y" and writes nothing, so runs ends at 2.
    if (f.text("T") == "x") f.setText("T", "y");  // nested reaction runs inside this one
    ++nested;
  });
  f.setText("T", "x");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(f.text("T"), "y");
  // Writing the value already held runs nothing, so runs stays at 2; likewise selecting A a second
  // time adds no click.
  f.setText("T", "y");
  EXPECT_EQ(runs, 2);
  int clicks = 0;
  f.on("A", [&] { ++clicks; });
  f.select("A");
  f.select("A");
  EXPECT_EQ(clicks, 1);
  f.select("B");
  EXPECT_FALSE(f.selected("A"));
  EXPECT_TRUE(f.selected("B"));
}

}  // namespace
