// The demonstration: a pause that keeps the window alive, then a load and a redraw, fifteen times.
#include "main_window/Demo.h"

#include <array>
#include <cstdio>
#include <string>

#include "commands/CustomerSheet.h"
#include "commands/Redessin.h"
#include "program/Program.h"

namespace {

constexpr int nbDemos = 15;
constexpr double pauseSeconds = 2;

// Lets pending events run for two seconds of the platform's clock. Any command may run in here,
// a second demonstration included; false once the program has been quit or the demonstration
// stopped meanwhile, so that no further sheet is loaded.
bool Pause(Program& p) {
  Platform& os = p.platform;
  const double t0 = os.seconds();
  while (!p.quitting && !p.stopDemonstration && os.seconds() < t0 + pauseSeconds) os.processEvents();
  return !p.quitting && !p.stopDemonstration;
}

// Counts the demonstrations running; the stop entry is offered while one runs, and a stop
// request ends with the last of them.
struct Running {
  Program& p;
  explicit Running(Program& program) : p(program) {
    if (p.demonstrations++ == 0) p.DESSIN.setEnabled("Mnu_ArretDemo", true);
  }
  ~Running() {
    if (--p.demonstrations > 0) return;
    p.stopDemonstration = false;
    p.DESSIN.setEnabled("Mnu_ArretDemo", false);
  }
};

}  // namespace

void Demonstration(Program& p) {
  DoorModel& m = p.m;
  Running running(p);
  // Its sheets are no steps of the user's.
  History::Pause quiet(p.history);
  // Set once: a load the user makes during a pause changes how the remaining steps load.
  m.ModeOuverture = 2;
  // The step counter is local, so a demonstration nested in a pause keeps its own.
  for (int n = 1; n <= nbDemos; ++n) {
    if (!Pause(p)) return;
    std::array<std::string, nbDemos + 1> ListeDemo;
    for (int i = 1; i <= nbDemos; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "demo%02d.des", i);
      ListeDemo[i] = name;
    }
    m.FichierDemo = ListeDemo[n];
    ChargeFiche(p);
    // A message box of the load may have let the user quit.
    if (p.quitting) return;
    Routine_Dessin_Ecran(p);
  }
}
