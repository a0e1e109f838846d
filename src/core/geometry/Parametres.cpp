// The model rules of each family: option flags, grand-cadre flags, model-code pieces and the frieze check.
#include "geometry/Parametres.h"

#include "program/Program.h"
#include "platform/Platform.h"

namespace {

// Zeroes all six grand-cadre flags, top and bottom together, with their pillar options; the
// grand-cadre rule below reads GCHP, GCHG, SansPilB and SansPilH, so any family rule that runs
// before it leaves them at 0.
void clearGrandCadre(DoorModel& m) { m.GCHG = m.GCHP = m.GCBP = m.GCHGPil = m.SansPilH = m.SansPilB = 0; }

using Option = int16_t DoorModel::*;

// Sets each listed option of the model to 1; `uncheck` below sets them to 0. Both take the flags
// as pointers to members, so one call names several fields.
void check(DoorModel& m, std::initializer_list<Option> options) {
  for (Option o : options) m.*o = 1;
}

void uncheck(DoorModel& m, std::initializer_list<Option> options) {
  for (Option o : options) m.*o = 0;
}

// Each rule may override an earlier one, so their order is the order below.
void appliqueRegles(DoorModel& m, ModelCodes& c) {
  using M = DoorModel;
  // Every code piece starts empty on each run, so a piece that no rule sets this time (no arch, no
  // grand cadre) is left empty rather than kept from an earlier run.
  c = ModelCodes{};

  // Without a middle rail, or for the grand-jour family, the bottom and top pillars and the frieze
  // go too. Family rules below may check some of them again.
  if (m.CheckTOM == 0 || m.MOD_GJ == 1) uncheck(m, {&M::CheckTOM, &M::CheckPilB, &M::CheckPilH, &M::CheckFrise});

  if (m.MOD_1P1V == 1) {
    clearGrandCadre(m);
    check(m, {&M::CheckTOM});
    uncheck(m, {&M::CheckPilB, &M::CheckPilH, &M::Barreaudage});
    c.CodeModele = "1 PANNEAU 1 VITRE_";
  }
  if (m.MOD_2P1V == 1) {
    check(m, {&M::CheckTOM, &M::CheckPilB});
    uncheck(m, {&M::CheckPilH});
    clearGrandCadre(m);
    uncheck(m, {&M::Barreaudage});
    c.CodeModele = "2 PANNEAUX B 1 VITRE H_";
  }
  if (m.MOD_GJ == 1) {
    clearGrandCadre(m);
    uncheck(m, {&M::CheckTOM, &M::CheckPilB, &M::CheckPilH, &M::CheckFrise});
    c.CodeModele = "GRAND JOUR_";
  }
  if (m.MOD_4P == 1) {
    clearGrandCadre(m);
    check(m, {&M::CheckTOM, &M::CheckPilB, &M::CheckPilH});
    uncheck(m, {&M::MOD_CINTRE, &M::Barreaudage});
    c.CodeModele = "PLEIN 4 PANNEAUX PB_";
  }
  if (m.MOD_CENTRAL == 1) {
    clearGrandCadre(m);
    check(m, {&M::CheckTOM, &M::CheckPilB, &M::CheckPilH});
    uncheck(m, {&M::CheckFrise, &M::Barreaudage, &M::MOD_CINTRE});
    c.CodeModele = "CINQ PANNEAUX_";
  }
  if (m.MOD_GC == 1) {
    uncheck(m, {&M::Barreaudage});
    c.CodeGCBas = "GCBP_";
    // When both top options are set, GCHP wins: GCHG is cleared first, so the next line finds it
    // at 0 and leaves GCHP alone.
    if (m.GCHP == 1) m.GCHG = 0;
    if (m.GCHG == 1) m.GCHP = 0;
    if (m.GCHP == 1) {
      check(m, {&M::CheckTOM});
      uncheck(m, {&M::CheckPilB, &M::CheckPilH});
      check(m, {&M::CheckFrise, &M::CheckJetEau});
      m.SansPilH = 1;
      c.CodeGCHaut = "GCHP_";
    }
    // These run after the GCHP branch, which forces SansPilH to 1, so a GCHP top always loses its
    // top pillar here.
    if (m.SansPilB == 1) uncheck(m, {&M::CheckPilB});
    if (m.SansPilH == 1) uncheck(m, {&M::CheckPilH});
    if (m.GCHG == 1) {
      check(m, {&M::CheckTOM});
      uncheck(m, {&M::CheckPilB});
      check(m, {&M::CheckJetEau});
      c.CodeGCHaut = "GCHG_";
    }
  }
  // The arch itself, which the four-panel and central-panel rules may just have cleared.
  if (m.MOD_CINTRE == 1) {
    uncheck(m, {&M::MOD_TIERCE});
    m.MOD_4P = 0;
    m.MOD_CENTRAL = 0;
    uncheck(m, {&M::CheckPilH, &M::Barreaudage});
    c.CodeCintre = "CINTRE_";
  }
}

}  // namespace

// With SansRegles at 1 the model's flags, the code pieces and PBDessines are left as they were.
// The frieze check below runs in every case.
void DefinitionParametres(Program& p) {
  DoorModel& m = p.m;
  if (m.SansRegles != 1) {
    p.geo.PBDessines = 0;
    appliqueRegles(m, p.codes);
  }

  // The frieze must stay strictly under the cut-out's diameter; equal is refused too. For example,
  // Dfrise 300 with Frise 320 (or 300) is brought down to 299.
  if (m.Frise >= m.Dfrise) {
    p.refusal("Dimensions non valides",
                       "ERREUR : Hauteur frise égale ou supérieure au diamètre de la découpe !",
                       MessageStyle::Exclamation);
    m.Frise = m.Dfrise - 1;
  }
}
