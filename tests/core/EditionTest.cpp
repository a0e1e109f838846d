// Everyday editing in the main window: undo and redo, the question before unsaved changes are lost,
// the recovery file, the file dialogs' starting place, the recent sheets and the status line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DoorBench.h"
#include "TempDir.h"
#include "commands/CustomerSheet.h"
#include "commands/FileCommands.h"
#include "commands/Undo.h"
#include "profile_window/ProfileWindow.h"

namespace {

namespace fs = std::filesystem;

// Reads a whole file as bytes, for substring checks on saved sheets and recovery copies.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folder of demonstration sheets that the tests open and copy.
const std::string kData = VANTORA_DATA_DIR;

// The bench with its door drawn, as the user finds it before a change.
struct Drawn : DoorBench {
  // Redrawing first gives the canvas a drawing, so each test's before-and-after dumps compare real
  // drawings.
  Drawn() { f.click("Cmd_Redessine"); }
  // Types as a user does, one prefix per setText ("2", "21", "215", "2150"), then ends the edit as
  // the focus leaving, without Enter. The undo tests rely on this whole sequence being one step.
  void type(const std::string& control, const std::string& text) {
    for (size_t n = 1; n <= text.size(); ++n) f.setText(control, text.substr(0, n));
    f.endEdit(control, false);
  }
};

// Each change must be exactly one history step. Undo must restore the model, the captured design
// and the drawing and leave nothing more to undo; redo must bring back the changed state and leave
// nothing to redo.
TEST(Undo, EachKindOfChangeIsOneStepBackAndForthWithItsDrawing) {
  struct Case {
    const char* what;
    std::function<void(Drawn&)> change;
  } cases[] = {
      {"a typed height, one keystroke at a time", [](Drawn& b) { b.type("Hautw", "2150"); }},
      {"a typed radius taken by Enter",
       [](Drawn& b) {
         // The edit has already ended before Enter here, so this case checks that Enter afterwards
         // does not add a second step.
         b.type("Rayonw", "950");
         b.f.endEdit("Rayonw", true);
       }},
      {"a check box that redraws", [](Drawn& b) { b.f.setCheck("MOD_TIERCEw", 1); }},
      {"a model family", [](Drawn& b) { b.f.choose("MOD_GJx"); }},
      {"a predefined model and all its rules change", [](Drawn& b) { b.f.choose("Option6"); }},
      {"a grand-cadre model", [](Drawn& b) { b.f.choose("OptionGC2"); }},
      {"an opened sheet",
       [](Drawn& b) {
         // The scripted open dialog returns this choice on its next use.
         b.fp.openAnswers.push_back(FileChoice{kData + "/demo10.des", "demo10.des"});
         b.f.click("Cmd_Ouvrir");
       }},
      {"a confirmed profile edit, then the window left",
       [](Drawn& b) {
         // profileWindow gives the profile window; the edit is confirmed and the window left, and
         // all of it must count as one step.
         Form& config = profileWindow(b.p).CONFIG;
         config.setText("MDw", "85");
         config.setText("EPw", "60");
         config.click("Cmd_Confirmer");
         config.click("Cmd_Sortir");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawn b;
    const DesignState before = captureDesign(b.p);
    const std::string drawingBefore = b.canvas.dump();
    c.change(b);
    const DesignState after = captureDesign(b.p);
    const std::string drawingAfter = b.canvas.dump();
    // The change must actually alter the design; otherwise the undo checks would prove nothing.
    ASSERT_FALSE(after == before);
    EXPECT_TRUE(b.f.at("Mnu_Annuler").enabled);

    b.f.click("Mnu_Annuler");
    EXPECT_TRUE(b.p.m == before.m);
    EXPECT_TRUE(captureDesign(b.p) == before);
    EXPECT_EQ(b.canvas.dump(), drawingBefore);
    // Exactly one step was recorded, because one undo empties the history.
    EXPECT_FALSE(b.p.history.canUndo());

    b.f.click("Mnu_Retablir");
    EXPECT_TRUE(b.p.m == after.m);
    EXPECT_TRUE(captureDesign(b.p) == after);
    EXPECT_EQ(b.canvas.dump(), drawingAfter);
    EXPECT_FALSE(b.f.at("Mnu_Retablir").enabled);
  }
}

// Leaving the profile window without Confirmer still applies what was typed, as an undoable step.
TEST(Undo, AProfileBoxLeftWithoutConfirmingIsAStepAndRedoDoesNotLoseIt) {
  Drawn b;
  const DoorModel before = b.p.m;
  Form& config = profileWindow(b.p).CONFIG;
  // Picks a value that differs from the one shown, so the edit is always a real change.
  const std::string typed = config.text("FparmFVw") == "33" ? "34" : "33";
  config.setText("FparmFVw", typed);
  config.click("Cmd_Sortir");
  const DoorModel after = b.p.m;
  ASSERT_FALSE(after == before);
  b.f.click("Mnu_Annuler");
  EXPECT_TRUE(b.p.m == before);
  b.f.click("Mnu_Retablir");
  EXPECT_TRUE(b.p.m == after);
  // The next redraw reads the profile boxes again: they hold the value redone, not an older one.
  b.f.click("Cmd_Redessine");
  EXPECT_EQ(profileWindow(b.p).CONFIG.text("FparmFVw"), typed);
  b.f.click("Mnu_Annuler");
  b.f.click("Cmd_Redessine");
  EXPECT_NE(profileWindow(b.p).CONFIG.text("FparmFVw"), typed);
}

// 105 changes against a history of 100 steps: the five oldest are dropped.
TEST(Undo, TheHistoryKeepsTheLastHundredStepsAndANewStepDropsRedo) {
  Drawn b;
  // Alternating 1 and 0 makes every call a real change. Change i = 4, the fifth, sets 1, which is
  // the state the oldest kept step returns to.
  for (int i = 0; i < 105; ++i) b.f.setCheck("CheckTOMw", i % 2 == 0 ? 1 : 0);
  int undone = 0;
  while (b.p.history.canUndo()) {
    b.f.click("Mnu_Annuler");
    ++undone;
  }
  EXPECT_EQ(undone, 100);
  // The oldest step kept went back to the state after the fifth change.
  EXPECT_EQ(b.f.check("CheckTOMw"), 1);
  // Any new edit after a redo clears the redo list.
  b.f.click("Mnu_Retablir");
  b.f.setText("Clientw", "Martin");
  EXPECT_FALSE(b.p.history.canRedo());
}

// Two separate typings in the same field are two steps, and a typing in another field is a third.
// Each undo therefore peels off exactly one of them.
TEST(Undo, EditsOfTwoFieldsOrOneFieldTwiceAreSeparateSteps) {
  Drawn b;
  const std::string client = b.f.text("Clientw"), essence = b.f.text("Essencew");
  b.type("Clientw", "Dupont");
  b.type("Clientw", "Dupontel");
  b.type("Essencew", "Sapelli");
  b.f.click("Mnu_Annuler");
  EXPECT_EQ(b.f.text("Essencew"), essence);
  EXPECT_EQ(b.f.text("Clientw"), "Dupontel");
  b.f.click("Mnu_Annuler");
  EXPECT_EQ(b.f.text("Clientw"), "Dupont");
  b.f.click("Mnu_Annuler");
  EXPECT_EQ(b.f.text("Clientw"), client);
}

// The program started on the user folder given, as after one that ended without a clean quit.
struct NextStart {
  CountingPlatform fp{VANTORA_DATA_DIR};
  std::unique_ptr<Vantora> program;
  // The user folder is set before the program is built, so start() and offerRecovery see the files
  // a previous run left there.
  explicit NextStart(const std::string& userData) {
    fp.dirs.userData = userData;
    program = std::make_unique<Vantora>(fp);
    program->start();
  }
};

// A door with unsaved changes, and folders of its own.
struct Unsaved : Drawn {
  // Private user and documents folders, so recovery copies and saved sheets never touch real
  // folders.
  TempDir user, docs;
  Unsaved() {
    fp.dirs.userData = user.path.string();
    fp.dirs.documents = docs.path.string();
    // A typed client name leaves the door with unsaved changes.
    type("Clientw", "Dupont");
  }
};

// The asterisk in the title marks unsaved changes. Undoing back to the state that was saved
// removes it, and redo puts it back.
TEST(Unsaved, TheTitleNamesTheSheetAndMarksChangesNotSaved) {
  Unsaved b;
  EXPECT_EQ(b.f.caption, "VANTORA - Sans titre *");
  // The scripted save dialog returns this file when it is next opened.
  b.fp.saveAnswers.push_back(FileChoice{b.docs / "Dupont.des", "Dupont.des"});
  b.f.click("Cmd_Sauvegarder");
  EXPECT_EQ(b.f.caption, "VANTORA - Dupont.des");
  EXPECT_EQ(b.f.text("Statut"), "Fiche « Dupont.des » enregistrée dans « " + b.docs.path.string() + " ».");
  // 1 − value flips the check box, which is always a change.
  b.f.setCheck("CheckTOMw", 1 - b.f.check("CheckTOMw"));
  EXPECT_EQ(b.f.caption, "VANTORA - Dupont.des *");
  // Undone back to the sheet as saved, nothing is left to save; redone, the change is back.
  b.f.click("Mnu_Annuler");
  EXPECT_EQ(b.f.caption, "VANTORA - Dupont.des");
  b.f.click("Mnu_Retablir");
  EXPECT_EQ(b.f.caption, "VANTORA - Dupont.des *");
}

// Cancel never goes ahead. No goes ahead without saving. Yes opens the save dialog: a name chosen
// saves and goes ahead, while no name given stops the command.
TEST(Unsaved, QuitOpenAndDemoAskFirstAndEachAnswerDoesWhatItSays) {
  struct Case {
    const char* command;
    Answer answer;
    bool saveDialogChosen;  // a name given in the save dialog after "Oui"
    bool goesAhead;
  } cases[] = {
      {"Cmd_Quitter", Answer::Cancel, false, false}, {"Cmd_Quitter", Answer::No, false, true},
      {"Mnu_Quitter", Answer::Yes, true, true},      {"Cmd_Quitter", Answer::Yes, false, false},
      {"Cmd_Ouvrir", Answer::Cancel, false, false},  {"Cmd_Ouvrir", Answer::No, false, true},
      {"Mnu_Ouvrir", Answer::Yes, true, true},       {"Cmd_Demo", Answer::Cancel, false, false},
      {"Cmd_Demo", Answer::No, false, true},         {"Mnu_Demo", Answer::Yes, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " answer " + std::to_string(int(c.answer)) +
                 (c.saveDialogChosen ? " saved" : ""));
    Unsaved b;
    const DesignState before = captureDesign(b.p);
    // The platform's eventRuns counter rises only when the demonstration goes ahead, which is how
    // Demo cases are judged.
    const int eventsBefore = b.fp.eventRuns;
    b.fp.answers.push_back(c.answer);
    if (c.saveDialogChosen) b.fp.saveAnswers.push_back(FileChoice{b.docs / "Dupont.des", "Dupont.des"});
    b.f.click(c.command);

    // Every case asks exactly one question, whatever the answer.
    ASSERT_EQ(b.fp.questions.size(), 1u);
    EXPECT_EQ(b.fp.questions[0].text, "Enregistrer les modifications de la porte en cours ?");
    // The save dialog appears only after Yes, and the sheet exists only if a name was given there.
    EXPECT_EQ(b.fp.saveDialogs.size(), c.answer == Answer::Yes ? 1u : 0u);
    EXPECT_EQ(fs::exists(b.docs / "Dupont.des"), c.saveDialogChosen);
    const std::string command = c.command;
    if (command.ends_with("Quitter")) {
      EXPECT_EQ(b.fp.quitCalled, c.goesAhead);
    }
    if (command.ends_with("Ouvrir")) {
      EXPECT_EQ(b.fp.openDialogs.size(), c.goesAhead ? 1u : 0u);
    }
    if (command.ends_with("Demo")) {
      EXPECT_EQ(b.fp.eventRuns > eventsBefore, c.goesAhead);
    }
    // Withdrawn: the design and its question stay as they were.
    if (c.answer == Answer::Cancel) {
      EXPECT_TRUE(captureDesign(b.p) == before);
    }
    // A command that did not go ahead leaves the changes marked as unsaved.
    if (!c.goesAhead) {
      EXPECT_TRUE(b.p.history.modified);
    }
  }
}

// Quitting from the fabrication sheets window asks the same question. A withdrawn quit keeps the
// recovery copy; a quit answered No removes it.
TEST(Unsaved, TheFabricationSheetsQuitterAsksAndAWithdrawnQuitKeepsTheRecoveryCopy) {
  for (Answer answer : {Answer::Cancel, Answer::No}) {
    SCOPED_TRACE(answer == Answer::Cancel ? "withdrawn" : "dropped");
    Unsaved b;
    const std::string recovery = b.user / "recuperation.des";
    // Firing the scheduled callback directly writes the recovery copy without waiting for the
    // timer.
    b.fp.timers[0].second();
    ASSERT_TRUE(fs::exists(recovery));
    b.f.click("Cmd_Cotations");
    ASSERT_NE(b.p.COTATIONS, nullptr);
    b.fp.answers.push_back(answer);
    b.p.COTATIONS->click("Mnu_Quitter");
    ASSERT_EQ(b.fp.questions.size(), 1u);
    EXPECT_EQ(b.fp.questions[0].text, "Enregistrer les modifications de la porte en cours ?");
    EXPECT_EQ(b.fp.quitCalled, answer == Answer::No);
    EXPECT_EQ(fs::exists(recovery), answer == Answer::Cancel);
    // Changes stay marked as unsaved except after No.
    EXPECT_TRUE(b.p.history.modified || answer == Answer::No);
  }
}

TEST(Unsaved, EnregistrerWritesTheSheetsOwnFileAndAsksANameOnlyWithoutOne) {
  Unsaved b;
  const std::string sheet = b.docs / "Dupont.des";
  // The default design has no file of the user's: "Enregistrer" asks as "SAUVEGARDER" does.
  b.fp.saveAnswers.push_back(FileChoice{sheet, "Dupont.des"});
  b.f.click("Mnu_Enregistrer");
  ASSERT_EQ(b.fp.saveDialogs.size(), 1u);
  ASSERT_TRUE(fs::exists(sheet));

  // Then it writes that file again, without a dialog, and the design is saved.
  b.type("Essencew", "Sapelli");
  EXPECT_EQ(b.f.caption, "VANTORA - Dupont.des *");
  b.f.click("Mnu_Enregistrer");
  EXPECT_EQ(b.fp.saveDialogs.size(), 1u);
  EXPECT_NE(readFile(sheet).find("\"Sapelli\""), std::string::npos);
  EXPECT_EQ(b.f.caption, "VANTORA - Dupont.des");
  EXPECT_EQ(b.f.text("Statut"), "Fiche « Dupont.des » enregistrée dans « " + b.docs.path.string() + " ».");
  // Written through a temporary file renamed over it: nothing else is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(b.docs.path), fs::directory_iterator()), 1);

  // "Oui" to the question before quitting saves there too.
  b.type("Essencew", "Chêne");
  b.fp.answers.push_back(Answer::Yes);
  b.f.click("Cmd_Quitter");
  EXPECT_EQ(b.fp.saveDialogs.size(), 1u);
  EXPECT_TRUE(b.fp.quitCalled);
  // Only "Ch" is searched, because the sheet stores ê in Windows-1252 rather than in the UTF-8 of
  // this source.
  EXPECT_NE(readFile(sheet).find("Ch"), std::string::npos);
  EXPECT_EQ(readFile(sheet).find("\"Sapelli\""), std::string::npos);

  // A sheet opened is its own file; a demonstration's door has none of the user's.
  const std::string other = b.docs / "Martin.des";
  fs::copy_file(kData + "/demo04.des", other);
  // ouvrirChemin opens a given path without any dialog.
  ASSERT_TRUE(ouvrirChemin(b.p, other));
  b.type("Essencew", "Sapelli");
  b.f.click("Mnu_Enregistrer");
  EXPECT_EQ(b.fp.saveDialogs.size(), 1u);
  EXPECT_NE(readFile(other).find("\"Sapelli\""), std::string::npos);
  b.p.stopDemonstration = true;
  // After a demonstration the door has no file of the user's, so Enregistrer asks for a name, and
  // the dialog count reaches 2.
  b.f.click("Mnu_Demo");
  b.f.click("Mnu_Enregistrer");
  EXPECT_EQ(b.fp.saveDialogs.size(), 2u);
}

// With nothing unsaved, quitting asks nothing and quits at once.
TEST(Unsaved, NothingIsAskedWhenEverythingIsSaved) {
  Drawn b;
  b.f.click("Cmd_Quitter");
  EXPECT_TRUE(b.fp.questions.empty());
  EXPECT_TRUE(b.fp.quitCalled);
}

// A single timer with period 30. Each call of its callback writes recuperation.des in the user
// folder, with the current design's fields.
TEST(Unsaved, TheRecoveryFileIsWrittenOfferedBackAndRemoved) {
  Unsaved b;
  const std::string recovery = b.user / "recuperation.des";
  ASSERT_EQ(b.fp.timers.size(), 1u);
  EXPECT_EQ(b.fp.timers[0].first, 30);
  b.fp.timers[0].second();
  ASSERT_TRUE(fs::exists(recovery));
  EXPECT_NE(readFile(recovery).find("\"Dupont\""), std::string::npos);

  // Left behind by a program that ended badly: the next one offers it.
  for (Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "restored" : "dropped");
    fs::copy_file(recovery, b.user / "copie.des", fs::copy_options::overwrite_existing);
    CountingPlatform fp(VANTORA_DATA_DIR);
    fp.dirs.userData = b.user.path.string();
    Vantora p(fp);
    p.start();
    fp.answers.push_back(answer);
    offerRecovery(p);
    ASSERT_EQ(fp.questions.size(), 1u);
    EXPECT_EQ(fp.questions[0].text, "Une conception non enregistrée a été retrouvée. La restaurer ?");
    EXPECT_EQ(p.DESSIN.text("Clientw") == "Dupont", answer == Answer::Yes);
    EXPECT_EQ(p.history.modified, answer == Answer::Yes);
    EXPECT_EQ(fs::exists(recovery), answer == Answer::Yes);
    fs::copy_file(b.user / "copie.des", recovery, fs::copy_options::overwrite_existing);
  }

  // A design without changes writes nothing; a clean quit removes the file.
  fs::remove(recovery);
  b.fp.answers.push_back(Answer::No);
  b.f.click("Cmd_Quitter");
  b.fp.timers[0].second();
  EXPECT_FALSE(fs::exists(recovery));
}

// A design opened from a sheet and changed comes back under that sheet's name, and is saved to
// that sheet, on a later start as it would have been before; a design of no sheet comes back untitled.
TEST(Unsaved, ARecoveredDesignGoesBackToItsOwnSheet) {
  // A named case opens a copy of a sheet and changes it. The recovered design must then keep that
  // sheet's name and save to it without a dialog; an unnamed design asks for a name.
  const struct {
    const char* what;
    bool named;
  } cases[] = {{"a customer's sheet", true}, {"a design of no sheet", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Unsaved b;
    const fs::path sheet = b.docs / "Dumas.des";
    if (c.named) {
      fs::copy_file(kData + "/demo10.des", sheet);
      ASSERT_TRUE(ouvrirChemin(b.p, sheet.string()));
      // Typed again because opening the sheet replaced the client typed by Unsaved.
      b.type("Clientw", "Dupont");
    }
    b.fp.timers[0].second();
    ASSERT_TRUE(fs::exists(b.user / "recuperation.des"));
    // Then the program is killed: the next one finds the copy, and the sheet it belongs to.
    NextStart next(b.user.path.string());
    CountingPlatform& fp = next.fp;
    Vantora& p = *next.program;
    fp.answers.push_back(Answer::Yes);
    offerRecovery(p);
    EXPECT_EQ(p.DESSIN.text("Clientw"), "Dupont");
    EXPECT_EQ(p.DESSIN.caption, c.named ? "VANTORA - Dumas.des *" : "VANTORA - Sans titre *");

    fp.saveAnswers.push_back(FileChoice{b.docs / "Dupont.des", "Dupont.des"});
    p.DESSIN.click("Mnu_Enregistrer");
    EXPECT_EQ(fp.saveDialogs.size(), c.named ? 0u : 1u);
    const fs::path written = c.named ? sheet : fs::path(b.docs / "Dupont.des");
    EXPECT_NE(readFile(written).find("\"Dupont\""), std::string::npos);
    EXPECT_FALSE(p.history.modified);
    EXPECT_FALSE(fs::exists(b.user / "recuperation.des"));
    // Once saved, both the copy and the file recording its sheet's path are gone.
    EXPECT_FALSE(fs::exists(b.user / "recuperation.chemin"));
  }
}

// A sheet opened by a relative name from the current folder must store the absolute, normalised
// folder as the last folder, and the next Open dialog must start there.
TEST(Dialogs, ASheetNamedFromTheStartingFolderGivesItsWholeFolderToTheNextDialog) {
  // "vantora demo10.des" typed in the sheets' folder.
  const fs::path before = fs::current_path();
  fs::current_path(VANTORA_DATA_DIR);
  Drawn b;
  const bool opened = OuvrirFichier(b.p, "demo10.des");
  // The current folder is restored before any assertion, so a failure cannot leave later tests
  // running from the data folder.
  fs::current_path(before);
  ASSERT_TRUE(opened);
  const std::string folder = fs::path(VANTORA_DATA_DIR).lexically_normal().string();
  EXPECT_EQ(b.fp.settings["dernierDossier"], folder);
  b.fp.answers.push_back(Answer::No);  // not saved before the Open
  b.f.click("Cmd_Ouvrir");
  ASSERT_EQ(b.fp.openDialogs.size(), 1u);
  EXPECT_EQ(b.fp.openDialogs[0].InitDir, folder);
}

// The starting folder is the remembered one if it still exists, else Documents if that exists,
// else home. The save dialog proposes the client's name plus ".des"; the open dialog proposes no
// name.
TEST(Dialogs, StartInTheLastFolderElseDocumentsElseHomeWithTheCustomersNameToSave) {
  TempDir home, docs, last;
  struct Case {
    const char* what;
    std::string documents, setting, expected;
  } cases[] = {
      {"documents missing", home / "Documents", "", home.path.string()},
      {"documents there", docs.path.string(), "", docs.path.string()},
      {"last folder remembered", docs.path.string(), last.path.string(), last.path.string()},
      {"last folder gone", docs.path.string(), last / "parti", docs.path.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawn b;
    b.fp.dirs.home = home.path.string();
    b.fp.dirs.documents = c.documents;
    if (!c.setting.empty()) b.fp.settings["dernierDossier"] = c.setting;
    b.f.setText("Clientw", "M. et Mme Dupont");
    // setText left unsaved changes, so the Open first asks, and is answered No.
    b.fp.answers.push_back(Answer::No);  // not saved before the Open
    b.f.click("Cmd_Ouvrir");
    b.f.click("Cmd_Sauvegarder");
    ASSERT_EQ(b.fp.openDialogs.size(), 1u);
    ASSERT_EQ(b.fp.saveDialogs.size(), 1u);
    EXPECT_EQ(b.fp.openDialogs[0].InitDir, c.expected);
    EXPECT_EQ(b.fp.openDialogs[0].FileName, "");
    EXPECT_EQ(b.fp.saveDialogs[0].InitDir, c.expected);
    EXPECT_EQ(b.fp.saveDialogs[0].FileName, "M. et Mme Dupont.des");
  }
}

// The folder of the sheet opened is stored under dernierDossier for the next run.
TEST(Dialogs, TheFolderOfASheetOpenedIsRememberedForTheNextRun) {
  Drawn b;
  b.fp.openAnswers.push_back(FileChoice{kData + "/demo03.des", "demo03.des"});
  b.f.click("Cmd_Ouvrir");
  EXPECT_EQ(b.fp.settings["dernierDossier"], fs::path(kData + "/demo03.des").parent_path().string());
}

// After ten saves the list is client10 down to client3, since client1 and client2 fall off at
// eight. Reopening client5 moves it to the front without a duplicate: 5, 10, 9, 8, 7, 6, 4, 3.
TEST(Recent, MostRecentFirstAtMostEightAndAMissingSheetIsTakenOff) {
  Drawn b;
  TempDir dir;
  for (int n = 1; n <= 10; ++n) {
    const std::string name = "client" + std::to_string(n) + ".des";
    b.fp.saveAnswers.push_back(FileChoice{dir / name, name});
    b.f.click("Cmd_Sauvegarder");
  }
  // Opening one again brings it to the top without a copy.
  b.fp.openAnswers.push_back(FileChoice{dir / "client5.des", "client5.des"});
  b.f.click("Cmd_Ouvrir");
  const std::vector<std::string> expected = {dir / "client5.des", dir / "client10.des", dir / "client9.des",
                                             dir / "client8.des", dir / "client7.des",  dir / "client6.des",
                                             dir / "client4.des", dir / "client3.des"};
  EXPECT_EQ(recentSheets(b.p), expected);
  // The menu item shows its position after "&", which marks the access key, followed by the file
  // name.
  EXPECT_EQ(b.f.at("Mnu_Recent1").caption, "&1 client5.des");
  EXPECT_TRUE(b.f.at("Mnu_Recent8").visible);

  // With client10 deleted, its entry (Recent2) reports the loss, is removed, and leaves seven
  // entries, so the eighth menu item is hidden.
  fs::remove(dir / "client10.des");
  b.f.click("Mnu_Recent2");
  ASSERT_EQ(b.fp.messages.size(), 1u);
  EXPECT_EQ(b.fp.messages[0].text, "La fiche « " + (dir / "client10.des") +
                                       " » n'existe plus : elle est retirée de la liste des fiches récentes.");
  EXPECT_EQ(recentSheets(b.p).size(), 7u);
  EXPECT_FALSE(b.f.at("Mnu_Recent8").visible);

  // After that removal the list is 5, 9, 8, …, so Recent3 is client8, which then moves to the
  // front.
  b.f.click("Mnu_Recent3");  // client8.des
  EXPECT_EQ(b.p.CMD.FileTitle, "client8.des");
  EXPECT_EQ(recentSheets(b.p).front(), dir / "client8.des");
}

// Model Option4 does not allow an arched door. Ticking it is reverted by the rule, the door is
// redrawn, and the status line says why; the next change that stays clears the explanation.
TEST(Status, ARuleThatPutsABoxBackSaysWhy) {
  Drawn b;
  b.f.choose("Option4");
  const int before = b.redraws();
  b.f.setCheck("MOD_CINTREw", 1);
  EXPECT_EQ(b.f.check("MOD_CINTREw"), 0);
  EXPECT_GT(b.redraws(), before);
  EXPECT_EQ(b.f.text("Statut"), "« PORTE CINTRE » a été décoché : le modèle « PLEIN A 4 PANNEAUX » ne le permet pas.");
  // A change that holds clears the explanation.
  b.f.setCheck("MOD_TIERCEw", 1);
  EXPECT_EQ(b.f.text("Statut"), "");
}

// A print cancelled in the dialog (false) writes no status; one that went out is confirmed.
TEST(Status, APrintThatWentOutIsConfirmedACancelledOneIsNot) {
  Drawn b;
  b.fp.printAnswers = {false};
  b.f.click("Cmd_Impression");
  EXPECT_EQ(b.f.text("Statut"), "");
  b.fp.printAnswers = {true};
  b.f.click("Cmd_Impression");
  EXPECT_EQ(b.f.text("Statut"), "Porte envoyée à l'imprimante.");
}

// Confirming the profiles names the file written in the user folder, on both windows. A later
// change to the door clears any status about the door as it was.
TEST(Status, EveryWindowSaysWhatWasDoneAndTheNextChangeClearsIt) {
  Drawn b;
  TempDir user;
  b.fp.dirs.userData = user.path.string();
  b.f.click("Cmd_Config");
  ASSERT_NE(b.p.config, nullptr);
  Form& config = b.p.config->CONFIG;
  config.click("Cmd_Confirmer");
  const std::string written = "Profils confirmés : enregistrés dans « " + (user / kProfileFile) +
                              " », repris par chaque conception nouvelle ; une fiche ouverte garde les siens.";
  EXPECT_EQ(config.text("Statut"), written);
  EXPECT_EQ(b.f.text("Statut"), written);
  config.click("Cmd_Sortir");

  // A message about the door as it was is gone once the door changes.
  b.fp.printAnswers = {true};
  b.f.click("Cmd_Impression");
  ASSERT_EQ(b.f.text("Statut"), "Porte envoyée à l'imprimante.");
  b.type("Hautw", "2150");
  EXPECT_EQ(b.f.text("Statut"), "");
}

// Ending the edit by leaving the field does not redraw. Enter redraws once and sets the model's
// radius to the typed value.
TEST(Fields, EnterRedrawsWithTheTypedValue) {
  Drawn b;
  b.f.setText("Rayonw", "950");
  const int before = b.redraws();
  b.f.endEdit("Rayonw", false);
  EXPECT_EQ(b.redraws(), before);
  b.f.endEdit("Rayonw", true);
  EXPECT_EQ(b.redraws(), before + 1);
  EXPECT_EQ(b.p.m.Rayon, 950);
}

// Choosing the model already marked applies its values again: 460 and 4 overwrite the typed 300
// and 2. Two undos remove that reapplication and the NB_TRbasw edit, leaving 300 typed and 4 as
// before.
TEST(Models, ChoosingTheMarkedModelAgainAppliesItAgain) {
  Drawn b;
  b.f.choose("Option2");
  b.type("TOBw", "300");
  b.type("NB_TRbasw", "2");
  b.f.choose("Option2");
  EXPECT_EQ(b.f.text("TOBw"), "460");
  EXPECT_EQ(b.f.text("NB_TRbasw"), "4");
  // Nothing to apply again, nothing to undo.
  b.f.click("Mnu_Annuler");
  b.f.click("Mnu_Annuler");
  EXPECT_EQ(b.f.text("TOBw"), "300");
  EXPECT_EQ(b.f.text("NB_TRbasw"), "4");
}

// 3500 is over the maximum of 3000, so one box is shown. One undo must return to the state after
// 2150 was typed, with its drawing, and show no box again.
TEST(Undo, OneUndoAfterARefusedValueGoesBackToTheFieldBeforeTheTypingAndSaysNothingAgain) {
  Drawn b;
  b.type("Hautw", "2150");
  const DesignState at2150 = captureDesign(b.p);
  const std::string drawing2150 = b.canvas.dump();
  // The window's box takes the focus from the field, which tells the field its edit ended.
  b.fp.onMessage = [&b](const ScriptedPlatform::Message&) { b.f.endEdit("Hautw", false); };
  // While the box is shown, the callback ends the edit as the real focus change would, so the code
  // must cope with endEdit arriving during its own message.
  for (const char* typed : {"3", "35", "350", "3500"}) b.f.setText("Hautw", typed);
  ASSERT_EQ(b.fp.messages.size(), 1u);
  EXPECT_EQ(b.fp.messages[0].text.rfind("Valeur maxi: 3000", 0), 0u);
  EXPECT_EQ(b.f.text("Hautw"), "2280");
  b.f.endEdit("Hautw", false);

  b.f.click("Mnu_Annuler");
  EXPECT_EQ(b.f.text("Hautw"), "2150");
  EXPECT_TRUE(captureDesign(b.p) == at2150);
  EXPECT_EQ(b.canvas.dump(), drawing2150);
  EXPECT_EQ(b.fp.messages.size(), 1u);

  // A value left refused in a field (below the minimum), then another change that shows the
  // refusal: undoing and redoing through that state shows no box again.
  b.type("Hautw", "350");
  b.f.choose("MOD_GJx");
  const size_t told = b.fp.messages.size();
  EXPECT_GT(told, 1u);
  while (b.p.history.canUndo()) b.f.click("Mnu_Annuler");
  while (b.p.history.canRedo()) b.f.click("Mnu_Retablir");
  EXPECT_EQ(b.fp.messages.size(), told);
}

// Undoing an open brings back the Dupont design. Its title names Dupont.des with "*", because what
// is shown is not the sheet last opened.
TEST(Undo, AfterUndoingAnOpenTheTitleNamesTheSheetShown) {
  Unsaved b;
  b.fp.saveAnswers.push_back(FileChoice{b.docs / "Dupont.des", "Dupont.des"});
  b.f.click("Cmd_Sauvegarder");
  b.fp.openAnswers.push_back(FileChoice{kData + "/demo10.des", "demo10.des"});
  b.f.click("Cmd_Ouvrir");
  EXPECT_EQ(b.f.caption, "VANTORA - demo10.des");
  b.f.click("Mnu_Annuler");
  EXPECT_EQ(b.f.text("Clientw"), "Dupont");
  // Named, and marked as not the sheet last opened or saved.
  EXPECT_EQ(b.f.caption, "VANTORA - Dupont.des *");
  b.f.click("Mnu_Retablir");
  EXPECT_EQ(b.f.caption, "VANTORA - demo10.des");
}

// A symbolic link at the recovery path is neither written through nor replaced, and the status
// says why. On the next start neither the link nor a FIFO is read or offered, so a FIFO cannot
// block the start waiting for a writer.
TEST(Unsaved, TheRecoveryCopyIsNeverReadOrWrittenThroughALinkOrFromAFifo) {
  Unsaved b;
  TempDir elsewhere;
  const std::string recovery = b.user / "recuperation.des";
  const std::string other = elsewhere / "autre.des";
  const std::string otherBytes = readFile(kData + "/demo10.des");
  {
    std::ofstream(other, std::ios::binary) << otherBytes;
  }
  fs::create_symlink(other, recovery);
  b.fp.timers[0].second();
  EXPECT_EQ(readFile(other), otherBytes);
  EXPECT_TRUE(fs::is_symlink(recovery));
  EXPECT_EQ(b.f.text("Statut").rfind("La copie de secours de la porte n'a pas pu être écrite", 0), 0u) << b.f.text("Statut");
  EXPECT_NE(b.f.text("Statut").find("lien symbolique"), std::string::npos);

  // At the next start, neither the link nor a FIFO is offered or read; each stays where it is.
  fs::path fifo = b.user.path / "tube";
  // The FIFO is made first and moved onto the recovery path for the second pass.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (bool link : {true, false}) {
    SCOPED_TRACE(link ? "link" : "fifo");
    if (!link) {
      fs::remove(recovery);
      fs::rename(fifo, recovery);
    }
    NextStart next(b.user.path.string());
    CountingPlatform& fp = next.fp;
    Vantora& p = *next.program;
    fp.answers.push_back(Answer::Yes);
    offerRecovery(p);
    EXPECT_TRUE(fp.questions.empty());
    EXPECT_NE(p.DESSIN.text("Clientw"), "Dupont");
    EXPECT_EQ(p.DESSIN.text("Statut").rfind("La copie de secours", 0), 0u) << p.DESSIN.text("Statut");
    EXPECT_EQ(link, fs::is_symlink(recovery));
    EXPECT_EQ(!link, fs::is_fifo(recovery));
  }
  EXPECT_EQ(readFile(other), otherBytes);
}

// The copy has a first record that can be read, followed by bytes that are not a sheet. It is
// restored, with one message saying it was read with reservations.
TEST(Unsaved, ARecoveryCopyThatIsNotQuiteASheetSaysWhatWasRead) {
  TempDir user;
  {
    std::ofstream(user / "recuperation.des", std::ios::binary) << "\"Dupont\",\"Chêne\"\r\nnimporte quoi\x01\x02";
  }
  CountingPlatform fp(VANTORA_DATA_DIR);
  fp.dirs.userData = user.path.string();
  Vantora p(fp);
  p.start();
  const size_t before = fp.messages.size();
  fp.answers.push_back(Answer::Yes);
  offerRecovery(p);
  ASSERT_EQ(fp.messages.size(), before + 1);
  EXPECT_EQ(fp.messages.back().text.rfind("La conception retrouvée a été lue avec des réserves :", 0), 0u)
      << fp.messages.back().text;
  EXPECT_EQ(p.DESSIN.text("Clientw"), "Dupont");
}

// An unreadable copy first gets the restore question, then a second question asking whether to set
// it aside. Either way its bytes are kept unchanged, as the folder's only file, and the status
// line names where it now is.
TEST(Unsaved, ARecoveryCopyThatCannotBeReadIsKeptAndMaySetAside) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {{"empty", "", "le fichier est vide"},
                        {"too large", "\"Dupont\"\r\n" + std::string(70 << 10, 'x'), "plus de 64 Kio"}};
  for (const Case& c : cases)
    for (bool setAside : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (setAside ? ", set aside" : ", left"));
      TempDir user;
      const std::string recovery = user / "recuperation.des";
      std::ofstream(recovery, std::ios::binary) << c.bytes;
      CountingPlatform fp(VANTORA_DATA_DIR);
      fp.dirs.userData = user.path.string();
      Vantora p(fp);
      p.start();
      fp.answers = {Answer::Yes, setAside ? Answer::Yes : Answer::No};
      offerRecovery(p);
      ASSERT_EQ(fp.questions.size(), 2u);
      EXPECT_EQ(fp.questions[1].text.rfind("La conception retrouvée n'a pas pu être lue : ", 0), 0u);
      EXPECT_NE(fp.questions[1].text.find(c.reason), std::string::npos) << fp.questions[1].text;
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(user.path)) files.push_back(e.path());
      ASSERT_EQ(files.size(), 1u);
      EXPECT_EQ(readFile(files[0].string()), c.bytes);
      EXPECT_EQ(files[0].filename() == "recuperation.des", !setAside) << files[0];
      if (setAside) {
        // Setting aside renames the copy to a name beginning with this prefix, rather than
        // deleting it.
        EXPECT_EQ(files[0].filename().string().rfind("recuperation-20", 0), 0u);
      }
      EXPECT_NE(p.DESSIN.text("Statut").find(files[0].string()), std::string::npos) << p.DESSIN.text("Statut");
    }
}

// A sheet opened by a relative name is stored in the recent list as its full path, so reopening it
// from another current folder finds it without a "missing" message.
TEST(Recent, ASheetOpenedByARelativeNameIsRememberedWhole) {
  Drawn b;
  TempDir dir;
  fs::copy_file(kData + "/demo10.des", dir / "porte.des");
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path);
  const bool opened = ouvrirChemin(b.p, "porte.des");
  fs::current_path(previous);
  ASSERT_TRUE(opened);
  ASSERT_FALSE(recentSheets(b.p).empty());
  EXPECT_EQ(recentSheets(b.p).front(), dir / "porte.des");
  // Started elsewhere, the program still finds it.
  b.fp.messages.clear();
  b.f.click("Mnu_Recent1");
  EXPECT_TRUE(b.fp.messages.empty());
}

// Ł and ř have no Windows-1252 byte and become "?". A double quote becomes "'", since the sheet's
// fields are themselves written between double quotes. No leaves the design unsaved; Yes writes
// with those replacements.
TEST(Save, CharactersOutsideWindows1252AreNamedBeforeSavingAndTheUserMayStop) {
  for (Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "saved anyway" : "withdrawn");
    Unsaved b;
    b.type("Clientw", "Łukasz Dvořák \"Ł\"");
    b.fp.saveAnswers.push_back(FileChoice{b.docs / "Lukasz.des", "Lukasz.des"});
    b.fp.answers.push_back(answer);
    b.f.click("Cmd_Sauvegarder");
    ASSERT_EQ(b.fp.questions.size(), 1u);
    EXPECT_EQ(b.fp.questions[0].text,
              "La fiche s'écrit en Windows-1252, qui ne peut pas garder tous les caractères de la porte : « Ł » "
              "devient « ? », « ř » devient « ? », « \" » devient « ' ».\r\nEnregistrer quand même ?");
    EXPECT_EQ(fs::exists(b.docs / "Lukasz.des"), answer == Answer::Yes);
    EXPECT_EQ(b.p.history.modified, answer == Answer::No);
    if (answer == Answer::Yes) {
      // á exists in Windows-1252 and is stored as the single byte 0xE1.
      EXPECT_NE(readFile(b.docs / "Lukasz.des").find("\"?ukasz Dvo?\xE1k '?'\""), std::string::npos);
    }
  }
}

// A profile width confirmed and then the window left redraws the door once, and the main window's
// field and the model take the value.
TEST(Profile, LeavingAfterAConfirmedWidthRedrawsTheDoor) {
  Drawn b;
  Form& config = profileWindow(b.p).CONFIG;
  config.setText("Batw", "110");
  config.click("Cmd_Confirmer");
  const int before = b.redraws();
  config.click("Cmd_Sortir");
  EXPECT_EQ(b.redraws(), before + 1);
  EXPECT_EQ(b.f.text("Batw"), "110");
  EXPECT_EQ(b.p.m.Bat, 110);
}

}  // namespace

namespace {

// The farthest a drawing reaches right (x) or down (y), in twips.
double farthest(const RecordingSurface& s, double PointTw::*axis) {
  // Starts from 0, so a drawing with no geometry reaches nothing.
  double v = 0;
  for (const DrawOp& op : s.ops) {
    // Clear and EndDoc carry no coordinates.
    if (op.kind == DrawOp::Clear || op.kind == DrawOp::EndDoc) continue;
    // For arcs and circles, a is the centre, so their reach adds the radius. Two-point shapes also
    // reach b; every other operation counts only a.
    v = std::max({v, op.a.*axis + (op.kind == DrawOp::Arc || op.kind == DrawOp::Circle ? op.radius : 0),
                  op.kind == DrawOp::Segment || op.kind == DrawOp::Rectangle || op.kind == DrawOp::FilledRectangle
                      ? op.b.*axis
                      : 0});
  }
  return v;
}
double rightMost(const RecordingSurface& s) { return farthest(s, &PointTw::x); }
double bottomMost(const RecordingSurface& s) { return farthest(s, &PointTw::y); }

// Sizes shown are given in pixels times 15, the twips per pixel used for the canvas here. After
// each resize, both views must fit inside what is shown and still fill more than 60% of one
// dimension.
TEST(Layout, AWindowMadeSmallerThanTheScreenRedrawsTheDoorInsideWhatItShows) {
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  fp.metrics = {0, 1050, 1920, 1080, 15, 15, 1080};
  Vantora p(fp);
  p.start();
  RecordingSurface& canvas = fp.canvasOf(p.DESSIN);
  const std::string whole = canvas.dump();
  // Shown whole, nothing changes.
  canvas.setShownSize(canvas.canvasWidthTw(), canvas.canvasHeightTw());
  p.DESSIN.resized();
  EXPECT_EQ(canvas.dump(), whole);

  struct Case {
    int width, height;  // pixels shown
  } cases[] = {{900, 600}, {1400, 500}, {500, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    for (const char* view : {"Cmd_Redessine", "CmdVueReduite"}) {
      p.DESSIN.click(view);
      canvas.setShownSize(c.width * 15, c.height * 15);
      p.DESSIN.resized();
      // The drawing must end left of both the shown width and the panel ShapePrincipale.
      EXPECT_LT(rightMost(canvas), std::min(c.width * 15.0, p.DESSIN.at("ShapePrincipale").place.left)) << view;
      EXPECT_LT(bottomMost(canvas), c.height * 15.0) << view;
      // Fitted, not merely shrunk: the drawing fills most of the height or of the width left.
      EXPECT_GT(std::max(bottomMost(canvas) / (c.height * 15.0),
                         rightMost(canvas) / std::min(c.width * 15.0, p.DESSIN.at("ShapePrincipale").place.left)),
                0.6)
          << view;
    }
  }
  // The options panel stays as it is.
  p.DESSIN.click("Cmd_Options");
  // With the options panel open, a resize adds no operation at all.
  const size_t cleared = canvas.ops.size();
  p.DESSIN.resized();
  EXPECT_EQ(canvas.ops.size(), cleared);
  p.DESSIN.click("Cmd_FermeOptions");
  // A height being typed, not yet confirmed, is not drawn by a resize.
  p.DESSIN.click("Cmd_Redessine");
  const std::string drawn = canvas.dump();
  // A height typed but not yet confirmed is ignored by the redraw a resize makes.
  p.DESSIN.setText("Hautw", "50");
  canvas.setShownSize(1000 * 15, 700 * 15);
  p.DESSIN.resized();
  EXPECT_EQ(canvas.dump(), drawn);
  // Confirmed, it is refused once; a resize does not tell it again.
  p.DESSIN.click("Cmd_Redessine");
  const size_t messages = fp.messages.size();
  EXPECT_GT(messages, 0u);
  canvas.setShownSize(1100 * 15, 700 * 15);
  p.DESSIN.resized();
  EXPECT_EQ(fp.messages.size(), messages);
}

// On each screen, in both views, the drawing must end left of the panel.
TEST(Layout, OnANarrowScreenTheDoorFitsBesideThePanelAndUsualScreensAreUnchanged) {
  // The usual screens keep their drawing: the golden drawings are made on 1920 x 1080.
  struct Case {
    int width, height;
  } cases[] = {{800, 800}, {1366, 768}, {1920, 1080}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    for (bool reduced : {false, true}) {
      ScriptedPlatform fp(VANTORA_DATA_DIR);
      fp.metrics = {0, c.height - 30, c.width, c.height, 15, 15, c.height};
      Vantora p(fp);
      p.start();
      if (reduced) p.DESSIN.click("CmdVueReduite");
      EXPECT_LT(rightMost(fp.canvasOf(p.DESSIN)), p.DESSIN.at("ShapePrincipale").place.left) << reduced;
    }
  }
}

}  // namespace

// New Door asks first. Cancel keeps the changes; No gives the same fields as a newly started
// program, with no file, no name and nothing unsaved. One undo brings the old design back.
TEST(Dialogs, ANewDoorAsksForUnsavedChangesStartsFromTheDefaultSheetWithNoFileAndUndoGivesTheOldOne) {
  Drawn b;
  ASSERT_TRUE(ouvrirChemin(b.p, kData + "/demo10.des"));
  b.type("Hautw", "2150");
  ASSERT_TRUE(b.p.history.modified);

  b.fp.answers.push_back(Answer::Cancel);
  b.f.click("Mnu_Nouveau");
  EXPECT_EQ(b.f.text("Hautw"), "2150");

  b.fp.answers.push_back(Answer::No);
  b.f.click("Mnu_Nouveau");
  // A second program started on the same platform supplies the default sheet's values to compare
  // against.
  Vantora fresh(b.fp);
  fresh.start();
  EXPECT_EQ(b.f.text("Hautw"), fresh.DESSIN.text("Hautw"));
  EXPECT_EQ(b.f.text("Clientw"), fresh.DESSIN.text("Clientw"));
  EXPECT_FALSE(b.p.history.modified);
  EXPECT_TRUE(b.p.CMD.sheetPath.empty());
  EXPECT_EQ(b.p.history.name, "");
  EXPECT_EQ(b.f.text("Statut").rfind("Nouvelle porte", 0), 0u);

  b.f.click("Mnu_Annuler");
  EXPECT_EQ(b.f.text("Hautw"), "2150");
}
