// The model rules of each family: check boxes, flags, model-code pieces and the frieze check.
#include "geometry/Parametres.h"

#include "program/Program.h"
#include "program/Transfer.h"
#include "platform/Platform.h"
#include "util/Numbers.h"

namespace {

void clearGrandCadre(DoorModel& m) { m.GCHG = m.GCHP = m.GCBP = m.GCHGPil = m.SansPilH = m.SansPilB = 0; }

void check(Form& f, std::initializer_list<const char*> names) {
  for (const char* n : names) f.setCheck(n, 1);
}

void uncheck(Form& f, std::initializer_list<const char*> names) {
  for (const char* n : names) f.setCheck(n, 0);
}

// Each rule may override an earlier one, so their order is the order below. Conditions test the
// model flags set by the model choices, except where a box is named.
void appliqueRegles(Program& p) {
  DoorModel& m = p.m;
  Form& f = p.DESSIN;
  ModelCodes& c = p.codes;

  c = ModelCodes{};
  p.geo.PBDessines = 0;

  if (f.check("CheckTOMw") == 0 || m.MOD_GJ == 1) uncheck(f, {"CheckTOMw", "CheckPilBw", "CheckPilHw", "CheckFrisew"});

  if (m.MOD_1P1V == 1) {
    clearGrandCadre(m);
    check(f, {"CheckTOMw"});
    uncheck(f, {"CheckPilBw", "CheckPilHw", "Barreaudagew"});
    c.CodeModele = "1 PANNEAU 1 VITRE_";
  }
  if (m.MOD_2P1V == 1) {
    check(f, {"CheckTOMw", "CheckPilBw"});
    uncheck(f, {"CheckPilHw"});
    clearGrandCadre(m);
    uncheck(f, {"Barreaudagew"});
    c.CodeModele = "2 PANNEAUX B 1 VITRE H_";
  }
  if (m.MOD_GJ == 1) {
    clearGrandCadre(m);
    uncheck(f, {"CheckTOMw", "CheckPilBw", "CheckPilHw", "CheckFrisew"});
    c.CodeModele = "GRAND JOUR_";
  }
  if (m.MOD_4P == 1) {
    clearGrandCadre(m);
    check(f, {"CheckTOMw", "CheckPilBw", "CheckPilHw"});
    uncheck(f, {"MOD_CINTREw", "Barreaudagew"});
    c.CodeModele = "PLEIN 4 PANNEAUX PB_";
  }
  if (m.MOD_CENTRAL == 1) {
    clearGrandCadre(m);
    check(f, {"CheckTOMw", "CheckPilBw", "CheckPilHw"});
    uncheck(f, {"CheckFrisew", "Barreaudagew", "MOD_CINTREw"});
    c.CodeModele = "CINQ PANNEAUX_";
  }
  if (m.MOD_GC == 1) {
    uncheck(f, {"Barreaudagew"});
    c.CodeGCBas = "GCBP_";
    if (m.GCHP == 1) m.GCHG = 0;
    if (m.GCHG == 1) m.GCHP = 0;
    if (m.GCHP == 1) {
      check(f, {"CheckTOMw"});
      uncheck(f, {"CheckPilBw", "CheckPilHw"});
      check(f, {"CheckFrisew", "CheckJetEauw"});
      m.SansPilH = 1;
      c.CodeGCHaut = "GCHP_";
    }
    if (m.SansPilB == 1) uncheck(f, {"CheckPilBw"});
    if (m.SansPilH == 1) uncheck(f, {"CheckPilHw"});
    if (m.GCHG == 1) {
      check(f, {"CheckTOMw"});
      uncheck(f, {"CheckPilBw"});
      check(f, {"CheckJetEauw"});
      c.CodeGCHaut = "GCHG_";
    }
  }
  // The box itself, which the four-panel and central-panel rules may just have cleared.
  if (f.check("MOD_CINTREw") == 1) {
    uncheck(f, {"MOD_TIERCEw"});
    m.MOD_4P = 0;
    m.MOD_CENTRAL = 0;
    uncheck(f, {"CheckPilHw", "Barreaudagew"});
    c.CodeCintre = "CINTRE_";
  }
}

}  // namespace

void DefinitionParametres(Program& p) {
  if (p.hooks.hideOptions) p.hooks.hideOptions();
  if (p.DESSIN.check("Check_Modele_Predifiniw") != 1) appliqueRegles(p);

  // A field that cannot be read leaves the model as it was, possibly still scaled by an earlier
  // print: drawing from it would print nonsense, so the pass stops here (the user was told which).
  if (!INI_Variable(p)) {
    p.m.EtatDessin = 1;
    return;
  }

  DoorModel& m = p.m;
  if (m.Frise >= m.Dfrise) {
    p.refusal("Dimensions non valides",
                       "ERREUR : Hauteur frise égale ou supérieure au diamètre de la découpe !",
                       MessageStyle::Exclamation);
    m.Frise = m.Dfrise - 1;
    p.DESSIN.setText("Frisew", formatNumber(m.Frise, p.platform.locale().decimal));
  }
}
