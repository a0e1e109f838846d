// Model choices: family buttons, predefined models and the controls that only redraw.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "DoorBench.h"

namespace {

using Flag = int16_t DoorModel::*;
// expectOnlyFamily walks these six member pointers, so a family flag left out of this list would
// go unchecked.
const Flag familles[] = {&DoorModel::MOD_GC,      &DoorModel::MOD_GJ, &DoorModel::MOD_1P1V,
                         &DoorModel::MOD_CENTRAL, &DoorModel::MOD_4P, &DoorModel::MOD_2P1V};

// The boxes a predefined model may force; 2 (greyed) marks one nothing has written.
const char* const forcedBoxes[] = {"MOD_CINTREw", "CheckJetEauw", "Barreaudagew", "Check_PetitsBoisw",
                                   "CheckFrisew", "CheckPilBw",   "CheckPilHw"};
constexpr int16_t untouched = 7;  // a grand-cadre flag value no choice writes

// The five flags come back in the order GCBP, GCHP, GCHG, GCHGPil, GCSansPil, the order every
// expected array in these tests is written in, so a whole variant compares in one EXPECT_EQ.
std::array<int16_t, 5> grandCadre(const DoorModel& m) { return {m.GCBP, m.GCHP, m.GCHG, m.GCHGPil, m.GCSansPil}; }

void expectOnlyFamily(const DoorModel& m, Flag flag, const std::string& what) {
  // The given family must read 1 and each of the other five 0: for MOD_GJ, MOD_GJ is 1 and MOD_GC,
  // MOD_1P1V, MOD_CENTRAL, MOD_4P and MOD_2P1V are 0.
  for (Flag f : familles) EXPECT_EQ(m.*f, f == flag ? 1 : 0) << what;
}

// Each predefined model is checked from one start: the family flag it sets, the five grand-cadre
// flags, the seven forcible boxes, the three fields, the button staying selected and no limit
// message.
TEST(Models, PredefinedModelsSetTheirFamilyFlagsAndForceTheirControls) {
  struct Case {
    const char* control;
    const char* caption;
    Flag famille;
    std::array<int16_t, 5> gc;  // GCBP, GCHP, GCHG, GCHGPil, GCSansPil
    std::map<std::string, int> boxes;
    const char *tob, *nb, *rayon;
  };
  // Models outside the grand cadre are expected to leave all five flags at the preset 7, which
  // shows they never write them.
  const std::array<int16_t, 5> keep{untouched, untouched, untouched, untouched, untouched};
  const Case cases[] = {
      {"OptionGC1", "2 panneaux bas et 2 panneaux hauts", &DoorModel::MOD_GC, {1, 1, 0, 0, 0}, {}, "220", "1", "800"},
      {"OptionGC2", "2 panneaux bas/1 GC grille/pilette", &DoorModel::MOD_GC, {1, 0, 1, 1, 0}, {}, "220", "1", "800"},
      {"OptionGC3",
       "2 panneaux bas/1 GC grille/petits bois",
       &DoorModel::MOD_GC,
       {1, 0, 1, 0, 0},
       {{"Check_PetitsBoisw", 1}},
       "220",
       "1",
       "800"},
      {"OptionGC4",
       "2 panneaux bas/1 GC grille sans pilette",
       &DoorModel::MOD_GC,
       {1, 0, 1, 0, 0},
       {{"Check_PetitsBoisw", 0}},
       "220",
       "1",
       "800"},
      {"OptionGC5", "Pleine à 2 panneaux sans pilette", &DoorModel::MOD_GC, {1, 1, 0, 0, 1}, {}, "220", "1", "800"},
      {"Option2",
       "Grand jour avec petits bois",
       &DoorModel::MOD_GJ,
       keep,
       {{"Barreaudagew", 0}, {"Check_PetitsBoisw", 1}, {"CheckJetEauw", 1}},
       "460",
       "4",
       "800"},
      {"Option3",
       "Grand jour avec barreaudage",
       &DoorModel::MOD_GJ,
       keep,
       {{"Barreaudagew", 1}, {"Check_PetitsBoisw", 0}, {"CheckJetEauw", 1}},
       "330",
       "3",
       "800"},
      {"Option4", "Plein avec 4 panneaux", &DoorModel::MOD_4P, keep, {{"CheckJetEauw", 1}}, "220", "1", "800"},
      {"Option5",
       "Plein avec panneau central",
       &DoorModel::MOD_CENTRAL,
       keep,
       {{"CheckJetEauw", 1}},
       "220",
       "1",
       "800"},
      {"Option6",
       "Cintré avec 2 panneaux",
       &DoorModel::MOD_2P1V,
       keep,
       {{"MOD_CINTREw", 1},
        {"CheckJetEauw", 1},
        {"CheckFrisew", 1},
        {"CheckPilBw", 1},
        {"CheckPilHw", 0},
        {"Check_PetitsBoisw", 1}},
       "220",
       "1",
       "1050"},
  };
  // A fresh bench for each case keeps one model's forced values from leaking into the next.
  for (const Case& c : cases) {
    DoorBench b;
    DoorModel& m = b.p.m;
    // The geometry's own family rules would rewrite these boxes and flags during the redraw.
    b.f.at("Check_Modele_Predifiniw").check = 1;
    // Presetting the five flags to 7 makes any flag the choice writes show up, even a write of 0.
    m.GCBP = m.GCHP = m.GCHG = m.GCHGPil = m.GCSansPil = untouched;
    // Every forcible box but MOD_CINTREw is set to 2, so a box still at 2 afterwards is one the
    // choice did not write; MOD_CINTREw keeps its bench state.
    for (const char* box : forcedBoxes)
      if (std::string(box) != "MOD_CINTREw") b.f.at(box).check = 2;

    // The caption is read before selecting, so a case pointing at the wrong control fails here.
    EXPECT_EQ(b.f.at(c.control).caption, c.caption);
    b.f.select(c.control);

    expectOnlyFamily(m, c.famille, c.control);
    EXPECT_EQ(grandCadre(m), c.gc) << c.control;
    for (const char* box : forcedBoxes) {
      auto it = c.boxes.find(box);
      // An unlisted box keeps its start: 0 for MOD_CINTREw, 2 for the others. For OptionGC3,
      // Check_PetitsBoisw expects 1 and CheckJetEauw expects 2.
      int expected = it != c.boxes.end() ? it->second : std::string(box) == "MOD_CINTREw" ? 0 : 2;
      EXPECT_EQ(b.f.check(box), expected) << c.control << " " << box;
    }
    EXPECT_EQ(b.f.text("TOBw"), c.tob) << c.control;
    EXPECT_EQ(b.f.text("NB_TRbasw"), c.nb) << c.control;
    EXPECT_EQ(b.f.text("Rayonw"), c.rayon) << c.control;
    EXPECT_TRUE(b.f.selected(c.control)) << c.control;
    // None of the values a model forces may raise a limit message.
    EXPECT_EQ(b.limitMessages(), 0) << c.control;
  }
}

// Each family button except MOD_GCx, which has its own tests, is checked here.
TEST(Models, FamilyButtonsSetOneFlagAndForceNoMember) {
  const std::pair<const char*, Flag> cases[] = {{"MOD_GJx", &DoorModel::MOD_GJ},
                                                {"MOD_1P1Vx", &DoorModel::MOD_1P1V},
                                                {"MOD_CENTRALx", &DoorModel::MOD_CENTRAL},
                                                {"MOD_4Px", &DoorModel::MOD_4P},
                                                {"MOD_2P1Vx", &DoorModel::MOD_2P1V}};
  for (const auto& [control, flag] : cases) {
    DoorBench b;
    b.f.at("Check_Modele_Predifiniw").check = 1;
    b.p.m.GCBP = b.p.m.GCHP = untouched;
    b.f.select(control);
    expectOnlyFamily(b.p.m, flag, control);
    EXPECT_EQ(b.p.m.GCBP, untouched) << control;
    EXPECT_EQ(b.p.m.GCHP, untouched) << control;
    // 300 and 2 match no predefined model's rail (220, 330 or 460; 1, 3 or 4), so these show that
    // no model's members were applied.
    EXPECT_EQ(b.f.text("TOBw"), "300") << control;
    EXPECT_EQ(b.f.text("NB_TRbasw"), "2") << control;
    // A family click gives exactly one redraw.
    EXPECT_EQ(b.redraws(), 1) << control;
  }
}

TEST(Models, GrandCadreButtonStartsFromTheFirstGrandCadreModelUnlessItIsSelected) {
  struct Case {
    const char* selectedModel;
    const char *tob, *nb;
    int16_t sansPil;
    int redraws;  // the first model's own, its bottom-rail field's, the family's
  } cases[] = {{"OptionGC1", "300", "2", 1, 1}, {"OptionGC3", "220", "1", 0, 3}};
  for (const Case& c : cases) {
    DoorBench b;
    DoorModel& m = b.p.m;
    b.quietly([&] {
      b.f.select(c.selectedModel);
      b.f.select("MOD_GJx");
    });
    // The family and grand-cadre flags are set after the setup selections, so the start does not
    // depend on what those selections wrote. GCSansPil at 1 lets the OptionGC1 case show it is
    // kept.
    m.MOD_GJ = 1;
    m.GCBP = 0, m.GCHP = 0, m.GCHG = 1, m.GCHGPil = 1, m.GCSansPil = 1;

    // With OptionGC1 already selected, the flags become {1,1,0,0,1}, the rail stays 300/2 and one
    // redraw follows. From OptionGC3, OptionGC1 is applied in full: 220/1, GCSansPil 0 and three
    // redraws.
    b.f.select("MOD_GCx");

    expectOnlyFamily(m, &DoorModel::MOD_GC, c.selectedModel);
    EXPECT_TRUE(b.f.selected("OptionGC1")) << c.selectedModel;
    EXPECT_EQ(grandCadre(m), (std::array<int16_t, 5>{1, 1, 0, 0, c.sansPil})) << c.selectedModel;
    EXPECT_EQ(b.f.text("TOBw"), c.tob) << c.selectedModel;
    EXPECT_EQ(b.f.text("NB_TRbasw"), c.nb) << c.selectedModel;
    EXPECT_EQ(b.redraws(), c.redraws) << c.selectedModel;
  }
}

TEST(Models, BringingTheGrandCadreButtonInLineKeepsTheModelsVariant) {
  // At the end of each pass the drawing selects the family button of the model. For a grand
  // cadre just chosen from another family, or loaded from a sheet, that must not fall back to
  // the first grand-cadre model nor rewrite the bottom rail.
  DoorBench b;
  DoorModel& m = b.p.m;
  b.quietly([&] { b.f.select("MOD_GJx"); });
  // Selecting a grand-cadre model after another family, then the family button, must keep that
  // model's variant {1,0,1,1,0} instead of returning to OptionGC1.
  b.f.select("OptionGC2");
  b.f.select("MOD_GCx");
  EXPECT_TRUE(b.f.selected("OptionGC2"));
  EXPECT_EQ(grandCadre(m), (std::array<int16_t, 5>{1, 0, 1, 1, 0}));

  // A loaded sheet: the model holds a grand cadre with its own rail, the buttons show the past.
  b.quietly([&] {
    b.f.select("MOD_GJx");
    b.f.select("OptionGC3");
  });
  // The model now disagrees with the buttons: grand cadre with flags {1,1,0,0,1} and rail 460/4,
  // while the buttons show GJ and OptionGC3. The family button must leave the model and fields as
  // they are.
  m.MOD_GC = 1, m.MOD_GJ = 0;
  m.GCBP = 1, m.GCHP = 1, m.GCHG = 0, m.GCHGPil = 0, m.GCSansPil = 1;
  m.TOB = 460;
  b.f.setText("TOBw", "460");
  b.f.setText("NB_TRbasw", "4");
  b.f.select("MOD_GCx");
  EXPECT_TRUE(b.f.selected("OptionGC3"));
  EXPECT_EQ(grandCadre(m), (std::array<int16_t, 5>{1, 1, 0, 0, 1}));
  EXPECT_EQ(b.f.text("TOBw"), "460");
  EXPECT_EQ(b.f.text("NB_TRbasw"), "4");
  expectOnlyFamily(m, &DoorModel::MOD_GC, "sheet");
}

TEST(Models, ArchedModelRedrawsFromItsBoxFirstAndLastWithItsRadius) {
  // With the bottom rail already at 220 its field stays quiet; at 300 it redraws on its own.
  struct Case {
    const char* tob;
    std::vector<std::string> radii;
  } cases[] = {{"220", {"800", "1050"}}, {"300", {"800", "800", "1050"}}};
  for (const Case& c : cases) {
    DoorBench b;
    // The model and the field get the same rail, so the field change during Option6 depends only
    // on whether 220 differs from it.
    b.p.m.TOB = std::stod(c.tob);
    b.f.setText("TOBw", c.tob);
    // The family button already shows the family, so the drawing has no button to bring in line.
    b.quietly([&] { b.f.select("MOD_2P1Vx"); });
    std::vector<std::string> radii;
    // The Rayonw text is recorded at each canvas clear, one entry per redraw. At 300 the middle
    // redraw comes from the rail field moving to 220 while the radius is still 800; 1050 is in
    // place only for the last one.
    b.canvas.onClear = [&] { radii.push_back(b.f.text("Rayonw")); };
    b.f.select("Option6");
    EXPECT_EQ(radii, c.radii) << c.tob;
    // The arch box is still checked after the last redraw.
    EXPECT_EQ(b.f.check("MOD_CINTREw"), 1);
  }
}

TEST(Models, RedrawOnlyControlsRedrawOnceEachWay) {
  DoorBench b;
  for (const char* box : {"MOD_CINTREw", "MOD_TIERCEw", "Check_IMPw"}) {
    // Each box is checked and then cleared, and each change alone must give one redraw.
    for (int value : {1, 0}) {
      int before = b.redraws();
      b.f.setCheck(box, value);
      EXPECT_EQ(b.redraws() - before, 1) << box << " " << value;
    }
  }
  // Each option starting from the other one of its group.
  const std::pair<const char*, const char*> options[] = {{"FER_DPw", "FER_GPw"},
                                                         {"FER_GPw", "FER_DPw"},
                                                         {"FER_DPw", "FER_FXw"},
                                                         {"DesDormOuiw", "DesDormNonw"},
                                                         {"DesDormNonw", "DesDormOuiw"}};
  // The starting option is selected inside quietly, so only the change to the second option is
  // counted.
  for (const auto& [from, to] : options) {
    b.quietly([&] { b.f.select(from); });
    int before = b.redraws();
    b.f.select(to);
    EXPECT_EQ(b.redraws() - before, 1) << to;
  }
}

TEST(Models, RightHandPushAfterFixedClearsBothDirectionFlags) {
  DoorBench b;
  DoorModel& m = b.p.m;
  // Left-hand push, then fixed, then right-hand push: the last choice must clear both FER_GP and
  // FER_FX, not only the one set most recently.
  b.f.select("FER_GPw");
  EXPECT_EQ(m.FER_GP, 1);
  b.f.select("FER_FXw");
  EXPECT_EQ(m.FER_FX, 1);
  b.f.select("FER_DPw");
  EXPECT_EQ(m.FER_FX, 0);
  EXPECT_EQ(m.FER_GP, 0);
}

// The full program with its default sheet is used instead of the bench, so the drawing's family
// rules and the transfers run. The model must still match the Option2 and Option6 rows of the
// first test.
TEST(Models, AfterItsRedrawTheModelHoldsWhatTheChoiceForced) {
  // The default sheet, the family rules of the drawing and the transfers all in play.
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  Vantora p(fp);
  p.start();
  DoorModel& m = p.m;
  p.DESSIN.select("Option2");
  expectOnlyFamily(m, &DoorModel::MOD_GJ, "Option2");
  EXPECT_EQ(m.TOB, 460);
  EXPECT_EQ(m.NB_TRbas, 4);
  EXPECT_EQ(m.Check_PetitsBois, 1);
  EXPECT_EQ(m.Barreaudage, 0);

  p.DESSIN.select("Option6");
  expectOnlyFamily(m, &DoorModel::MOD_2P1V, "Option6");
  EXPECT_EQ(m.MOD_CINTRE, 1);
  EXPECT_EQ(m.Rayon, 1050);
  EXPECT_EQ(m.TOB, 220);
  EXPECT_EQ(m.NB_TRbas, 1);
  // EtatDessin is expected back at 0 once the redraw ends.
  EXPECT_EQ(m.EtatDessin, 0);

  // Coming from another family, a grand-cadre model keeps its own variant through the redraw.
  p.DESSIN.select("OptionGC2");
  EXPECT_TRUE(p.DESSIN.selected("OptionGC2"));
  expectOnlyFamily(m, &DoorModel::MOD_GC, "OptionGC2");
  EXPECT_EQ(grandCadre(m), (std::array<int16_t, 5>{1, 0, 1, 1, 0}));
}

TEST(Models, WhileLoadingNoChoiceChangesAnything) {
  DoorBench b;
  DoorModel& m = b.p.m;
  // FER_GP starts at 1 so that the direction choices below would visibly change it if loading let
  // them through.
  m.FER_GP = 1;
  m.GCBP = m.GCHP = m.GCHG = m.GCHGPil = m.GCSansPil = untouched;
  auto flags = [&m] {
    return std::vector<int16_t>{m.MOD_GC, m.MOD_GJ, m.MOD_1P1V, m.MOD_CENTRAL, m.MOD_4P, m.MOD_2P1V, m.GCBP,
                                m.GCHP,   m.GCHG,   m.GCHGPil,  m.GCSansPil,   m.FER_GP, m.FER_FX};
  };
  auto fields = [&b] {
    std::vector<std::string> v;
    for (const char* name : {"TOBw", "NB_TRbasw", "Rayonw"}) v.push_back(b.f.text(name));
    for (const char* box : forcedBoxes) v.push_back(std::to_string(b.f.check(box)));
    return v;
  };
  const auto flagsBefore = flags();
  const auto fieldsBefore = fields();
  // Chargement is raised only after both snapshots, so the snapshots hold the state before
  // loading.
  m.Chargement = 1;
  for (const char* option :
       {"OptionGC1", "OptionGC2", "OptionGC3", "OptionGC4", "OptionGC5", "Option2",     "Option3",
        "Option4",   "Option5",   "Option6",   "MOD_GCx",   "MOD_GJx",   "MOD_1P1Vx",   "MOD_CENTRALx",
        "MOD_4Px",   "MOD_2P1Vx", "FER_FXw",   "FER_GPw",   "FER_DPw",   "DesDormNonw", "DesDormOuiw"}) {
    b.f.select(option);
    // While loading, the button itself still becomes selected; only the model, the fields and the
    // boxes must stay unchanged.
    EXPECT_TRUE(b.f.selected(option));
  }
  EXPECT_EQ(fields(), fieldsBefore);
  // The three redraw-only boxes are also set during loading; a redraw from them would show in the
  // count of 0 checked below.
  for (const char* box : {"MOD_CINTREw", "MOD_TIERCEw", "Check_IMPw"}) b.f.setCheck(box, 1);
  EXPECT_EQ(flags(), flagsBefore);
  EXPECT_EQ(b.redraws(), 0);
}

}  // namespace
