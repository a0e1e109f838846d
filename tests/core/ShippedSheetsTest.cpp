// The sheets shipped beside the program: exact format, full reading, coherent designs, and the demonstration
// sheets together showing every kind of door the program draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "program/Program.h"
#include "model/DoorModel.h"
#include "platform/ScriptedPlatform.h"
#include "sheets/SheetFormat.h"

namespace {

// Reads in binary mode so CR LF pairs and single-byte accents reach the tests unchanged; a file
// that cannot be opened yields an empty string rather than an exception, which the format test
// catches with its non-empty assertion.
std::string readBytes(const std::string& name) {
  std::ifstream in(std::string(VANTORA_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Zero-pads to two digits, so 7 gives "demo07.des"; the 16-byte buffer holds those 10 characters
// plus the terminator for any n up to 99.
std::string demoName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "demo%02d.des", n);
  return name;
}

// One demonstration sheet kept three ways: its file name, its raw bytes for byte-level
// comparisons, and the model the parsed sheet was applied to.
struct Shipped {
  std::string name, bytes;
  DoorModel m;
};

// The default sheet followed by demo01 to demo15, sixteen names in all, for the tests that treat
// every shipped file alike.
std::vector<std::string> shippedNames() {
  std::vector<std::string> names{"ParamQMB01.des"};
  for (int n = 1; n <= 15; ++n) names.push_back(demoName(n));
  return names;
}

// Parses and applies each demonstration sheet onto a default-constructed model; parse errors are
// not checked here, since the format test asserts an empty error for every sheet.
std::vector<Shipped> demos() {
  std::vector<Shipped> v;
  for (int n = 1; n <= 15; ++n) {
    Shipped s{demoName(n), readBytes(demoName(n)), {}};
    applySheet(parseSheet(s.bytes), s.m);
    v.push_back(std::move(s));
  }
  return v;
}

// With flags of 0 or 1, a sum of 1 means exactly one door family is chosen; 0 or 2 would mean none
// or conflicting families.
int familyCount(const DoorModel& m) { return m.MOD_GC + m.MOD_GJ + m.MOD_1P1V + m.MOD_CENTRAL + m.MOD_4P + m.MOD_2P1V; }

TEST(ShippedSheets, EachIsTwentyOneCrLfLinesReadWholeAndWrittenBackByteForByte) {
  for (const std::string& name : shippedNames()) {
    SCOPED_TRACE(name);
    const std::string bytes = readBytes(name);
    ASSERT_FALSE(bytes.empty());
    // Counting LF bytes and requiring a CR before each makes 21 lines mean 21 CR LF pairs, with no
    // line ending in a bare LF.
    size_t lines = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == '\n') {
        ++lines;
        // The i > 0 guard keeps an LF at the very start from reading before the buffer.
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF in line " << lines;
      }
    EXPECT_EQ(lines, 21u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // French accents are single Windows-1252 bytes; 0xC3 would be the lead byte of their UTF-8 form.
    EXPECT_EQ(bytes.find('\xC3'), std::string::npos);

    SheetValues v = parseSheet(bytes);
    // All 85 values must be read, and the loop names any field left without a value, using the
    // field list's order to find its name.
    EXPECT_EQ(v.valuesRead, 85u);
    EXPECT_EQ(v.error, "");
    for (size_t i = 0; i < v.fields.size(); ++i) EXPECT_TRUE(v.fields[i].has_value()) << sheetFields()[i].name;
    DoorModel m;
    applySheet(v, m);
    // Quotes, periods, no trailing zeros, Windows-1252 accents: the writer's own bytes.
    EXPECT_EQ(formatSheet(m), bytes);
  }
}

TEST(ShippedSheets, OpenedTheyDrawWithoutAMessageAndSaveBackUnchanged) {
  // The stored flags are the ones the family rules leave, so a redraw changes nothing in them.
  // Named after this run: another build's tests may save the same sheet at the same time.
  const auto saved =
      std::filesystem::temp_directory_path() / ("vantora-shipped-sheet-" + std::to_string(getpid()) + ".des");
  for (const std::string& name : shippedNames()) {
    SCOPED_TRACE(name);
    // A fresh platform and program for each sheet, so no state from the previous sheet carries
    // into the next open.
    ScriptedPlatform fp(VANTORA_DATA_DIR);
    Vantora p(fp);
    p.start();
    // Messages from start-up are dropped so that only those raised by opening and saving are
    // reported below.
    fp.messages.clear();
    fp.openAnswers = {FileChoice{std::string(VANTORA_DATA_DIR) + "/" + name, name}};
    p.DESSIN.click("Cmd_Ouvrir");
    // Checked before saving, so a sheet that fails to draw is reported apart from one that saves
    // back differently.
    EXPECT_EQ(p.m.EtatDessin, 0);
    // Removing any earlier file means a save that writes nothing leaves nothing to read, so the
    // comparison fails instead of matching a stale copy.
    std::filesystem::remove(saved);
    fp.saveAnswers = {FileChoice{saved.string(), saved.filename().string()}};
    p.DESSIN.click("Cmd_Sauvegarder");
    // Every message shown while opening or saving counts as a failure, reported with its title.
    for (const auto& msg : fp.messages) ADD_FAILURE() << msg.title << ": " << msg.text;
    std::ifstream in(saved, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), readBytes(name));
  }
  // The loop removes the file only before each save, so the last sheet's copy is deleted here.
  std::filesystem::remove(saved);
}

TEST(ShippedSheets, DefaultDesignHasTheWidthsTheInputLimitsPutBack) {
  DoorModel m;
  applySheet(parseSheet(readBytes("ParamQMB01.des")), m);
  // Paired by index with the actual array; the index printed on a failure names the dimension,
  // e.g. 4 is Bat, expected 130.
  const double expected[] = {2280, 1060, 70, 70, 130, 130, 220, 200};
  const double actual[] = {m.Haut, m.Larg, m.MD, m.TD, m.Bat, m.TOH, m.TOB, m.TOM};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(actual[i], expected[i]) << i;
  EXPECT_EQ(familyCount(m), 1);
  EXPECT_FALSE(m.Client.empty() || m.Entreprise.empty() || m.Tel.empty());
  EXPECT_EQ(m.Essence, "Chêne");
}

TEST(ShippedSheets, FifteenDifferentDoorsForFifteenCustomers) {
  std::set<std::string> doors, customers;
  for (const Shipped& s : demos()) {
    SCOPED_TRACE(s.name);
    EXPECT_FALSE(s.m.Client.empty() || s.m.Essence.empty() || s.m.Entreprise.empty() || s.m.Tel.empty());
    customers.insert(s.m.Client);
    // The design without the two customer lines.
    size_t afterCustomer = s.bytes.find("\r\n", s.bytes.find("\r\n") + 2) + 2;
    doors.insert(s.bytes.substr(afterCustomer));
  }
  // Fifteen distinct design tails and fifteen distinct customers mean no demonstration repeats a
  // door or a customer.
  EXPECT_EQ(doors.size(), 15u);
  EXPECT_EQ(customers.size(), 15u);
}

TEST(ShippedSheets, DesignsAreCoherent) {
  for (const Shipped& s : demos()) {
    SCOPED_TRACE(s.name);
    const DoorModel& m = s.m;
    EXPECT_EQ(familyCount(m), 1);
    EXPECT_TRUE(m.Haut >= 1400 && m.Haut <= 3000 && m.Larg >= 500 && m.Larg <= 1600);
    // Twice MD plus Bat must stay under Larg; with the default 70 and 130 this gives 400, well
    // under 1060.
    EXPECT_LT(2 * (m.MD + m.Bat), m.Larg);
    // The middle rail (or the rails round the central panel) lies between the bottom and the top rail.
    const double halfMiddle = m.MOD_CENTRAL ? m.PanneauCentral / 2 + m.TRpanCentral : m.TOM / 2;
    EXPECT_LT(m.TOB, m.AxeTRmil - halfMiddle);
    EXPECT_LT(m.AxeTRmil + halfMiddle, m.Haut - m.JeuSousPorte - m.TD - m.TOH);
    // Checked at every redraw, whether a frieze is drawn or not.
    EXPECT_LT(m.Frise, m.Dfrise);
    if (m.MOD_CINTRE) {
      // Either a semicircle, with Rayon exactly half the width, or a flatter arch whose radius
      // exceeds half the width by more than TD; with Larg 1060 and TD 70, Rayon 530 or anything
      // above 600 passes.
      EXPECT_TRUE(m.Rayon == m.Larg / 2 || m.Rayon > m.Larg / 2 + m.TD) << m.Rayon;
    }
    // A grand cadre's sub-flags belong to grand-cadre doors only; the others' rules clear them.
    if (!m.MOD_GC) {
      // Seven sub-flags, all of which must be zero outside the grand-cadre family.
      EXPECT_EQ(m.GCBP + m.GCHP + m.GCHG + m.GCHGPil + m.SansPilH + m.SansPilB + m.GCSansPil, 0);
    }
  }
}

TEST(ShippedSheets, DemonstrationShowsEveryKindOfDoor) {
  struct Feature {
    const char* what;
    std::function<bool(const DoorModel&)> shown;
  };
  // Features may overlap, so one sheet can show several; each only needs to appear in at least one
  // demonstration.
  const Feature features[] = {
      {"MODELE GRAND CADRE", [](const DoorModel& m) { return m.MOD_GC == 1; }},
      {"MODELE GRAND JOUR", [](const DoorModel& m) { return m.MOD_GJ == 1; }},
      {"1 PANNEAU ET 1 VITRE", [](const DoorModel& m) { return m.MOD_1P1V == 1; }},
      {"PANNEAU CENTRAL", [](const DoorModel& m) { return m.MOD_CENTRAL == 1; }},
      {"PLEIN A 4 PANNEAUX", [](const DoorModel& m) { return m.MOD_4P == 1; }},
      {"2 PANNEAUX_1 VITRE", [](const DoorModel& m) { return m.MOD_2P1V == 1; }},
      // The predefined models, by what each choice presets.
      {"2 panneaux bas et 2 panneaux hauts",
       [](const DoorModel& m) {
         // The predefined grand-cadre models all preset TOB 220 and one bottom rail, and differ in
         // which of GCBP, GCHP, GCHG, GCHGPil and GCSansPil are set; petits bois tells apart the
         // two grille models without a pilette.
         return m.MOD_GC && m.GCBP && m.GCHP && !m.GCHG && !m.GCHGPil && !m.GCSansPil && m.TOB == 220 &&
                m.NB_TRbas == 1;
       }},
      {"2 panneaux bas/1 GC grille/pilette",
       [](const DoorModel& m) {
         return m.MOD_GC && m.GCBP && !m.GCHP && m.GCHG && m.GCHGPil && !m.GCSansPil && m.TOB == 220 &&
                m.NB_TRbas == 1;
       }},
      {"2 panneaux bas/1 GC grille/petits bois",
       [](const DoorModel& m) {
         return m.MOD_GC && m.GCBP && !m.GCHP && m.GCHG && !m.GCHGPil && m.Check_PetitsBois && !m.GCSansPil &&
                m.TOB == 220 && m.NB_TRbas == 1;
       }},
      {"2 panneaux bas/1 GC grille sans pilette",
       [](const DoorModel& m) {
         return m.MOD_GC && m.GCBP && !m.GCHP && m.GCHG && !m.GCHGPil && !m.Check_PetitsBois && !m.GCSansPil &&
                m.TOB == 220 && m.NB_TRbas == 1;
       }},
      {"Pleine à 2 panneaux sans pilette",
       [](const DoorModel& m) {
         return m.MOD_GC && m.GCBP && m.GCHP && !m.GCHG && !m.GCHGPil && m.GCSansPil && m.TOB == 220 &&
                m.NB_TRbas == 1;
       }},
      {"Grand jour avec petits bois",
       [](const DoorModel& m) {
         // The two grand-jour models differ in their bottom rails as well as their bars: TOB 460
         // with four rails against 330 with three.
         return m.MOD_GJ && !m.Barreaudage && m.Check_PetitsBois && m.CheckJetEau && m.TOB == 460 &&
                m.NB_TRbas == 4;
       }},
      {"Grand jour avec barreaudage",
       [](const DoorModel& m) {
         return m.MOD_GJ && m.Barreaudage && !m.Check_PetitsBois && m.CheckJetEau && m.TOB == 330 &&
                m.NB_TRbas == 3;
       }},
      {"Plein avec 4 panneaux",
       [](const DoorModel& m) { return m.MOD_4P && m.CheckJetEau && m.TOB == 220 && m.NB_TRbas == 1; }},
      {"Plein avec panneau central",
       [](const DoorModel& m) { return m.MOD_CENTRAL && m.CheckJetEau && m.TOB == 220 && m.NB_TRbas == 1; }},
      {"Cintré avec 2 panneaux",
       [](const DoorModel& m) {
         return m.MOD_2P1V && m.MOD_CINTRE && m.CheckJetEau && m.TOB == 220 && m.NB_TRbas == 1 &&
                m.Rayon == 1050 && m.CheckFrise && m.CheckPilB && !m.CheckPilH && m.Check_PetitsBois;
       }},
      // Shapes and options.
      {"general arch", [](const DoorModel& m) { return m.MOD_CINTRE && m.Rayon > m.Larg / 2 + m.TD; }},
      {"semicircle", [](const DoorModel& m) { return m.MOD_CINTRE && m.Rayon == m.Larg / 2; }},
      {"side part", [](const DoorModel& m) { return m.MOD_TIERCE == 1; }},
      {"transom with pilette", [](const DoorModel& m) { return m.Check_IMP && m.Check_PilIMP; }},
      {"transom without pilette", [](const DoorModel& m) { return m.Check_IMP && !m.Check_PilIMP; }},
      {"glazing bars", [](const DoorModel& m) { return m.Check_PetitsBois == 1; }},
      {"grille bars", [](const DoorModel& m) { return m.Barreaudage == 1; }},
      {"frieze with cut-out", [](const DoorModel& m) { return m.CheckFrise && !m.Check_FriseDR; }},
      {"straight frieze", [](const DoorModel& m) { return m.CheckFrise && m.Check_FriseDR; }},
      {"opening GP", [](const DoorModel& m) { return m.FER_GP == 1; }},
      {"frame not drawn", [](const DoorModel& m) { return m.DesDormNon == 1; }},
      {"stacked bottom rails", [](const DoorModel& m) { return m.NB_TRbas > 1; }},
  };
  // Parsed once and shared by every feature check, rather than reread per feature.
  const std::vector<Shipped> sheets = demos();
  for (const Feature& f : features) {
    bool shown = false;
    // The || stops calling the predicate after the first sheet that shows the feature.
    for (const Shipped& s : sheets) shown = shown || f.shown(s.m);
    EXPECT_TRUE(shown) << f.what;
  }
}

}  // namespace
