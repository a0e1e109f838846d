// The elevation of shipped designs, recorded primitive by primitive and compared with references.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Golden.h"
#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "program/Program.h"
#include "platform/ScriptedPlatform.h"
#include "commands/CustomerSheet.h"

namespace {

enum class Vue { Ecran, Reduite, Papier };

struct Cas {
  const char* name;
  const char* sheet;
  Vue vue;
  // A change made on the form after the sheet was opened, redrawing as the user's would.
  std::function<void(Form&)> change;
};

void PrintTo(const Cas& c, std::ostream* os) { *os << c.name; }

// Builds a fresh program on the shipped data directory, opens the case's sheet, applies its
// change, and returns the recorded primitives of the chosen view as text. It expects the file to
// open and the drawing state to be 0 before dumping.
std::string drawing(const Cas& c) {
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  // The user-data path is emptied before start, so the program starts from the shipped data alone.
  fp.dirs.userData.clear();
  Vantora p(fp);
  p.start();
  EXPECT_TRUE(OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/" + c.sheet));
  if (c.change) c.change(p.DESSIN);
  EXPECT_EQ(p.m.EtatDessin, 0);
  switch (c.vue) {
    case Vue::Ecran:
      return fp.canvasOf(p.DESSIN).dump();
    case Vue::Reduite:
      p.DESSIN.click("CmdVueReduite");
      return fp.canvasOf(p.DESSIN).dump();
    case Vue::Papier:
      // Queues a yes for the print dialog; the check below then expects exactly one finished print
      // document.
      fp.printAnswers.push_back(true);
      p.DESSIN.click("Cmd_Impression");
      EXPECT_EQ(fp.printerPage.endDocs, 1);
      return fp.printerPage.dump();
  }
  // Reached only for a value outside the three views, giving an empty dump.
  return {};
}

class ElevationGolden : public testing::TestWithParam<Cas> {};

TEST_P(ElevationGolden, MatchesItsReference) {
  const Cas& c = GetParam();
  expectGolden(std::string("elevation/") + c.name, drawing(c));
}

// Only tierce_et_imposte changes the form, ticking Check_IMPw after the sheet is open.
const Cas kCas[] = {
    {"grand_cadre", "demo01.des", Vue::Ecran, {}},
    {"grand_cadre_grille_pilette", "demo02.des", Vue::Ecran, {}},
    {"grand_cadre_sans_pilette", "demo05.des", Vue::Ecran, {}},
    {"grand_jour_barreaudage", "demo07.des", Vue::Ecran, {}},
    {"un_panneau_un_vitre_imposte", "demo13.des", Vue::Ecran, {}},
    {"panneau_central", "demo09.des", Vue::Ecran, {}},
    {"quatre_panneaux_sans_dormant", "demo08.des", Vue::Ecran, {}},
    {"deux_panneaux_un_vitre", "demo14.des", Vue::Ecran, {}},
    {"cintre", "demo10.des", Vue::Ecran, {}},
    {"plein_cintre", "demo11.des", Vue::Ecran, {}},
    {"tierce_et_imposte", "demo12.des", Vue::Ecran, [](Form& f) { f.setCheck("Check_IMPw", 1); }},
    {"vue_reduite", "demo03.des", Vue::Reduite, {}},
    {"page_imprimee", "demo04.des", Vue::Papier, {}},
};

// Each test is named after its case, so names must stay unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Designs, ElevationGolden, testing::ValuesIn(kCas),
                         [](const testing::TestParamInfo<Cas>& info) { return std::string(info.param.name); });

}  // namespace
