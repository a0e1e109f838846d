// The demonstration, run on the test clock: order, pauses, nesting, quitting, the sheet left loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main_window/Demo.h"
#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "program/Program.h"
#include "program/Transfer.h"
#include "platform/ScriptedPlatform.h"
#include "sheets/SheetFormat.h"

namespace {

std::string demoName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "demo%02d.des", n);
  return name;
}

// A started program whose demonstration sheets are all missing: each load then shows a message
// naming its sheet, at the test clock's time of that load.
struct WithoutSheets {
  ScriptedPlatform fp{VANTORA_DATA_DIR};
  Vantora p{fp};
  struct Load {
    std::string sheet;
    double at;
  };
  std::vector<Load> loads;

  WithoutSheets() {
    p.start();
    fp.messages.clear();
    fp.dirs.programData = "/nonexistent/vantora";
    fp.onMessage = [this](const ScriptedPlatform::Message& msg) {
      for (int n = 1; n <= 15; ++n)
        if (msg.text.find(demoName(n)) != std::string::npos) loads.push_back({demoName(n), fp.now});
    };
  }
  std::vector<std::string> sheets() const {
    std::vector<std::string> v;
    for (const Load& l : loads) v.push_back(l.sheet);
    return v;
  }
};

std::vector<std::string> demoNames(int times) {
  std::vector<std::string> v;
  for (int t = 0; t < times; ++t)
    for (int n = 1; n <= 15; ++n) v.push_back(demoName(n));
  return v;
}

TEST(Demo, FifteenSheetsInOrderEachAfterTwoSecondsAndAMissingOneDoesNotStopIt) {
  WithoutSheets w;
  const double start = w.fp.now;
  Demonstration(w.p);
  ASSERT_EQ(w.sheets(), demoNames(1));
  double previous = start;
  for (const auto& load : w.loads) {
    EXPECT_GE(load.at - previous, 2) << load.sheet;
    previous = load.at;
  }
  // Events ran throughout: the window stays usable during each pause.
  EXPECT_GE(w.fp.eventRuns, 15 * 2 / w.fp.tick);
  EXPECT_EQ(w.p.m.ModeOuverture, 2);
}

TEST(Demo, StartedAgainDuringAPauseRunsAWholeDemonstrationInside) {
  WithoutSheets w;
  bool started = false;
  w.fp.onEvents = [&] {
    if (!started) {
      started = true;
      Demonstration(w.p);
    }
  };
  Demonstration(w.p);
  // The inner one runs in the outer's first pause; the outer then carries on with its own counter.
  EXPECT_EQ(w.sheets(), demoNames(2));
}

TEST(Demo, DemoPressedAgainOrEscapeStopsAfterTheSheetShown) {
  for (const char* stop : {"Cmd_Demo", "Mnu_Demo", "Mnu_ArretDemo"}) {
    SCOPED_TRACE(stop);
    WithoutSheets w;
    Form& f = w.p.DESSIN;
    EXPECT_FALSE(f.at("Mnu_ArretDemo").enabled);
    bool stopped = false;
    w.fp.onEvents = [&] {
      EXPECT_TRUE(f.at("Mnu_ArretDemo").enabled);
      if (w.loads.size() == 3 && !stopped) {
        stopped = true;
        f.click(stop);
      }
    };
    f.click("Cmd_Demo");
    EXPECT_EQ(w.sheets(), std::vector<std::string>({demoName(1), demoName(2), demoName(3)}));
    EXPECT_FALSE(f.at("Mnu_ArretDemo").enabled);
    // Stopped, not quitting: a later demonstration runs whole.
    EXPECT_FALSE(w.fp.quitCalled);
    w.fp.onEvents = nullptr;
    w.loads.clear();
    f.click("Mnu_Demo");
    EXPECT_EQ(w.sheets(), demoNames(1));
  }
}

TEST(Demo, QuittingDuringAPauseEndsAtOnce) {
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "nested" : "single");
    WithoutSheets w;
    bool started = false;
    int eventsAtQuit = -1;
    w.fp.onEvents = [&] {
      if (nested && !started) {
        started = true;
        Demonstration(w.p);
      }
      if (w.loads.size() == 3 && eventsAtQuit < 0) {
        eventsAtQuit = w.fp.eventRuns;
        w.p.DESSIN.click("Cmd_Quitter");
      }
    };
    Demonstration(w.p);
    EXPECT_TRUE(w.fp.quitCalled);
    EXPECT_EQ(w.loads.size(), 3u);
    EXPECT_EQ(w.fp.eventRuns, eventsAtQuit);
  }
}

TEST(Demo, TheLastSheetStaysLoaded) {
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  Vantora p(fp);
  p.start();
  Demonstration(p);
  // What the window shows is the fifteenth sheet, value for value.
  INI_Variable(p);
  std::ifstream in(std::string(VANTORA_DATA_DIR) + "/demo15.des", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(formatSheet(p.m), bytes.str());
  EXPECT_EQ(p.m.FichierDemo, "demo15.des");
  EXPECT_EQ(p.m.NomModele, "CONFDEFAUT");
  EXPECT_TRUE(fp.messages.empty());
}

}  // namespace
