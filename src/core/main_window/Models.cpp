// Reactions of the model choices: family buttons, predefined models, redraw-only controls.
#include "main_window/Models.h"

#include <functional>
#include <string>

#include "commands/Redessin.h"
#include "program/Program.h"

namespace {

enum class Famille { GC, GJ, P1V1, CENTRAL, P4, P2V1 };

// Exactly one family flag at 1; all six are written every time.
void choisitFamille(DoorModel& m, Famille f) {
  m.MOD_GC = f == Famille::GC;
  m.MOD_GJ = f == Famille::GJ;
  m.MOD_1P1V = f == Famille::P1V1;
  m.MOD_CENTRAL = f == Famille::CENTRAL;
  m.MOD_4P = f == Famille::P4;
  m.MOD_2P1V = f == Famille::P2V1;
}

bool estDeLaFamille(const DoorModel& m, Famille f) {
  switch (f) {
    case Famille::GC:
      return m.MOD_GC == 1;
    case Famille::GJ:
      return m.MOD_GJ == 1;
    case Famille::P1V1:
      return m.MOD_1P1V == 1;
    case Famille::CENTRAL:
      return m.MOD_CENTRAL == 1;
    case Famille::P4:
      return m.MOD_4P == 1;
    case Famille::P2V1:
      return m.MOD_2P1V == 1;
  }
  return false;
}

// A click reaction of this module: silent while a sheet is put into the controls, and always
// ending with the screen redraw.
void reaction(Program& p, const char* control, std::function<void()> steps) {
  p.DESSIN.on(control, [&p, steps = std::move(steps)] {
    if (p.m.Chargement == 1) return;
    steps();
    Routine_Dessin_Ecran(p);
  });
}

struct GrandCadre {
  const char* control;
  int16_t GCHP, GCHG, GCHGPil, GCSansPil;
  int petitsBois;  // -1: the glazing-bar box is left alone
};

struct Divers {
  const char* control;
  Famille famille;
  // Written in this order; the writes of TOBw and MOD_CINTREw may redraw on their own.
  std::function<void(Form&)> steps;
};

}  // namespace

void wireModels(Program& p) {
  DoorModel& m = p.m;
  Form& f = p.DESSIN;

  // The six family buttons.
  const struct {
    const char* control;
    Famille famille;
  } familles[] = {{"MOD_GCx", Famille::GC},           {"MOD_GJx", Famille::GJ}, {"MOD_1P1Vx", Famille::P1V1},
                  {"MOD_CENTRALx", Famille::CENTRAL}, {"MOD_4Px", Famille::P4}, {"MOD_2P1Vx", Famille::P2V1}};
  for (const auto& fam : familles) {
    Famille famille = fam.famille;
    reaction(p, fam.control, [&m, &f, famille] {
      // The drawing brings the family button in line with the model at the end of every pass,
      // which lands here. A grand cadre the model already holds (a predefined grand-cadre model
      // just chosen, or a loaded sheet) must keep its variant and its bottom rail: only a real
      // change of family starts from the first grand-cadre model.
      const bool dejaLa = estDeLaFamille(m, famille);
      if (famille == Famille::GC && !dejaLa) f.select("OptionGC1");
      choisitFamille(m, famille);
      if (famille == Famille::GC && !dejaLa) {
        m.GCBP = 1;
        m.GCHP = 1;
        m.GCHG = 0;
        m.GCHGPil = 0;
      }
    });
  }

  // Predefined grand-cadre models.
  const GrandCadre grandsCadres[] = {{"OptionGC1", 1, 0, 0, 0, -1},
                                     {"OptionGC2", 0, 1, 1, 0, -1},
                                     {"OptionGC3", 0, 1, 0, 0, 1},
                                     {"OptionGC4", 0, 1, 0, 0, 0},
                                     {"OptionGC5", 1, 0, 0, 1, -1}};
  for (const GrandCadre& gc : grandsCadres) {
    reaction(p, gc.control, [&m, &f, gc] {
      choisitFamille(m, Famille::GC);
      m.GCBP = 1;
      m.GCHP = gc.GCHP;
      m.GCHG = gc.GCHG;
      m.GCHGPil = gc.GCHGPil;
      if (gc.petitsBois >= 0) f.setCheck("Check_PetitsBoisw", gc.petitsBois);
      m.GCSansPil = gc.GCSansPil;
      f.setText("TOBw", "220");
      f.setText("NB_TRbasw", "1");
    });
  }

  // The other predefined models leave the grand-cadre flags as they are.
  const Divers divers[] = {
      {"Option2", Famille::GJ,
       [](Form& f) {
         f.setCheck("Barreaudagew", 0);
         f.setCheck("Check_PetitsBoisw", 1);
         f.setCheck("CheckJetEauw", 1);
         f.setText("TOBw", "460");
         f.setText("NB_TRbasw", "4");
       }},
      {"Option3", Famille::GJ,
       [](Form& f) {
         f.setCheck("Barreaudagew", 1);
         f.setCheck("Check_PetitsBoisw", 0);
         f.setCheck("CheckJetEauw", 1);
         f.setText("TOBw", "330");
         f.setText("NB_TRbasw", "3");
       }},
      {"Option4", Famille::P4,
       [](Form& f) {
         f.setCheck("CheckJetEauw", 1);
         f.setText("TOBw", "220");
         f.setText("NB_TRbasw", "1");
       }},
      {"Option5", Famille::CENTRAL,
       [](Form& f) {
         f.setCheck("CheckJetEauw", 1);
         f.setText("TOBw", "220");
         f.setText("NB_TRbasw", "1");
       }},
      {"Option6", Famille::P2V1,
       [](Form& f) {
         f.setCheck("MOD_CINTREw", 1);
         f.setCheck("CheckJetEauw", 1);
         f.setText("TOBw", "220");
         f.setText("NB_TRbasw", "1");
         f.setText("Rayonw", "1050");
         f.setCheck("CheckFrisew", 1);
         f.setCheck("CheckPilBw", 1);
         f.setCheck("CheckPilHw", 0);
         f.setCheck("Check_PetitsBoisw", 1);
       }},
  };
  for (const Divers& d : divers) {
    Famille famille = d.famille;
    auto steps = d.steps;
    reaction(p, d.control, [&m, &f, famille, steps] {
      choisitFamille(m, famille);
      steps(f);
    });
  }

  // Controls that only redraw, or set the opening direction and redraw.
  for (const char* control : {"MOD_CINTREw", "MOD_TIERCEw", "Check_IMPw", "DesDormOuiw", "DesDormNonw"})
    reaction(p, control, [] {});
  // "GP" needs nothing of its own: the redraw's transfer reads the selected button.
  reaction(p, "FER_GPw", [] {});
  reaction(p, "FER_DPw", [&m] {
    m.FER_GP = 0;
    m.FER_FX = 0;
  });
  reaction(p, "FER_FXw", [&m] { m.FER_FX = 1; });
}
