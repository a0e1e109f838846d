// The eight self-redrawing fields: maxima refused with a message, redraw within the limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DoorBench.h"
#include "util/Numbers.h"

namespace {

struct Row {
  const char* control;
  double DoorModel::*field;
  double maxi;
  const char* message;
  const char* putBack;
  double mini;
};

const Row rows[] = {
    {"Hautw", &DoorModel::Haut, 3000, "Valeur maxi: 3000", "2280", 1400},
    {"Largw", &DoorModel::Larg, 1600, "Valeur maxi: 1600", "1060", 560},
    {"MDw", &DoorModel::MD, 150, "Valeur maxi: 150", "70", 30},
    {"TDw", &DoorModel::TD, 150, "Valeur maxi: 150", "70", 30},
    {"Batw", &DoorModel::Bat, 200, "Valeur maxi: 200", "130", 60},
    {"TOHw", &DoorModel::TOH, 200, "Valeur maxi: 200", "130", 60},
    {"TOBw", &DoorModel::TOB, 800, "Valeur maxi: 800", "220", 50},
    {"TOMw", &DoorModel::TOM, 300, "Valeur maxi: 300", "200", 80},
};

// Puts a value into the model and its field, as a loaded sheet does.
void hold(DoorBench& b, const Row& r, double value) {
  b.p.m.*r.field = value;
  b.f.setText(r.control, formatNumber(value));
}

TEST(Limits, TypingAHeightRedrawsOnlyOnceItIsWithinLimits) {
  DoorBench b;
  const std::pair<const char*, int> keys[] = {{"", 0}, {"2", 0}, {"25", 0}, {"250", 0}, {"2500", 1}};
  for (const auto& [text, redraws] : keys) {
    int before = b.redraws();
    b.f.setText("Hautw", text);
    EXPECT_EQ(b.redraws() - before, redraws) << '"' << text << '"';
  }
  EXPECT_EQ(b.limitMessages(), 0);
  EXPECT_EQ(b.p.m.Haut, 2500);
}

TEST(Limits, AboveTheMaximumTheUsualValueIsPutBackAndRedrawnOnceOrTwice) {
  for (const Row& r : rows) {
    // Holding the usual value already, only the outer reaction redraws; otherwise the nested
    // reaction for the text put back redraws first.
    for (bool holdsUsual : {true, false}) {
      DoorBench b;
      hold(b, r, holdsUsual ? std::stod(r.putBack) : r.mini + 1);
      std::string shownDuringMessage;
      b.fp.onMessage = [&](const ScriptedPlatform::Message&) { shownDuringMessage = b.f.text(r.control); };
      const std::string typed = formatNumber(r.maxi + 1);
      const std::string had = b.f.text(r.control);
      b.f.endEdit(r.control, false);  // the value held was an edit of its own
      b.f.setText(r.control, typed);

      // Ours comes first, before any redraw of this reaction could show the geometry's.
      ASSERT_EQ(b.limitMessages(), 1) << r.control;
      EXPECT_EQ(b.fp.messages[0].title, "VANTORA");
      EXPECT_EQ(b.fp.messages[0].text, std::string(r.message) + "\nLa valeur " + r.putBack +
                                           " a été remise dans le champ ; « Annuler » (Ctrl+Z) rend celle d'avant.");
      EXPECT_EQ(b.fp.messages[0].style, MessageStyle::Plain);
      EXPECT_EQ(shownDuringMessage, typed) << r.control;
      EXPECT_EQ(b.f.text(r.control), r.putBack) << r.control;
      EXPECT_EQ(b.redraws(), holdsUsual ? 1 : 2) << r.control << " holds usual " << holdsUsual;
      // The value put back is not the user's: undo gives back the one the field had.
      b.f.click("Mnu_Annuler");
      EXPECT_EQ(b.f.text(r.control), had) << r.control;
    }
  }
}

TEST(Limits, BothBoundsAreAcceptedAndBelowTheMinimumNothingHappens) {
  for (const Row& r : rows) {
    struct Typed {
      double value;
      int redraws;
    } cases[] = {{r.maxi, 1}, {r.mini, 1}, {r.mini - 0.5, 0}};
    for (const Typed& t : cases) {
      DoorBench b;
      hold(b, r, (r.mini + r.maxi) / 2);
      const std::string text = formatNumber(t.value);
      b.f.setText(r.control, text);
      EXPECT_EQ(b.redraws(), t.redraws) << r.control << " " << text;
      EXPECT_EQ(b.limitMessages(), 0) << r.control << " " << text;
      EXPECT_EQ(b.f.text(r.control), text) << r.control;
    }
  }
}

TEST(Limits, TheModelsOwnValueRunsNothingEvenAboveTheMaximum) {
  // Loading a sheet writes the model's values into the fields: a height of 3200 loads quietly.
  for (const Row& r : rows) {
    DoorBench b;
    b.p.m.*r.field = r.maxi + 200;
    b.f.setText(r.control, formatNumber(r.maxi + 200));
    EXPECT_EQ(b.redraws(), 0) << r.control;
    EXPECT_TRUE(b.fp.messages.empty()) << r.control;
  }
}

TEST(Limits, NumbersAreReadInTheUsersLocale) {
  DoorBench b(',');
  b.f.setText("Hautw", "2280,5");
  EXPECT_EQ(b.redraws(), 1);
  EXPECT_EQ(b.p.m.Haut, 2280.5);
  b.f.setText("Hautw", "3000,5");
  EXPECT_EQ(b.limitMessages(), 1);
  EXPECT_EQ(b.f.text("Hautw"), "2280");
}

TEST(Limits, TextThatIsNoNumberYetDoesNothing) {
  // A lenient reading of "3500x" as 3500 would refuse it; half-typed text must wait instead.
  for (const char* text : {"12,", "-", "abc", "3500x", "2,5,0", "1e", "2280.5"}) {
    DoorBench b(',');
    b.f.setText("Hautw", text);
    EXPECT_EQ(b.redraws(), 0) << text;
    EXPECT_TRUE(b.fp.messages.empty()) << text;
    EXPECT_EQ(b.f.text("Hautw"), text);
  }
  // Within the bounds as a number, but its decimals are still being typed.
  DoorBench b(',');
  b.f.setText("TOBw", "120,");
  EXPECT_EQ(b.redraws(), 0);
  b.f.setText("TOBw", "120,5");
  EXPECT_EQ(b.redraws(), 1);
}

}  // namespace
