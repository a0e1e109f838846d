// Random editing runs: the whole program driven through its forms, as a restless user would drive
// its windows. After each run: undoing every step gives back the first design and its drawing, a
// saved sheet opened again is the same design, and nothing outside the run's own folder changed.
//
// The budget is VANTORA_RANDOM_RUNS runs (a short one by default) from the seed VANTORA_RANDOM_SEED
// (1 by default); a failure names the seed that replays it alone.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "DoorBench.h"
#include "TempDir.h"
#include "commands/FileCommands.h"
#include "commands/Undo.h"
#include "profile_window/ProfileWindow.h"
#include "sheets/SheetFormat.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = VANTORA_DATA_DIR;

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  return std::strtol(v, nullptr, 10);
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file of a folder with its size and time of change: what "untouched" means for the run.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> snapshot(const fs::path& folder) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec))
    if (e.is_regular_file(ec)) files[e.path().string()] = {e.file_size(ec), e.last_write_time(ec)};
  return files;
}

class EditingRun {
 public:
  EditingRun(unsigned seed, const fs::path& folder) : rng_(seed), folder_(folder) {
    b_.fp.dirs.userData = (folder / "user").string();
    b_.fp.dirs.documents = (folder / "docs").string();
    b_.fp.dirs.home = folder.string();
    fs::create_directories(folder / "docs");
    b_.f.click("Cmd_Redessine");
    for (const Control& c : b_.f.controls()) {
      if (c.kind == ControlKind::TextBox && c.name != "Statut" && c.name != "Prixw") fields_.push_back(c.name);
      if (c.kind == ControlKind::CheckBox) boxes_.push_back(c.name);
      if (c.kind == ControlKind::OptionButton) options_.push_back(c.name);
    }
  }

  DoorBench& bench() { return b_; }
  // Whether the history ever forgot its oldest step: the first design is then out of reach.
  bool historyFull() const { return full_; }
  bool quit() const { return b_.fp.quitCalled; }
  const std::vector<std::string>& log() const { return log_; }
  // Sheets saved in the run, to be opened again.
  const std::vector<std::string>& saved() const { return saved_; }

  void step() {
    switch (pick(14)) {
      case 0: case 1: case 2: case 3: type(); break;
      case 4: choose(); break;
      case 5: tick(); break;
      case 6: profile(); break;
      case 7: fabrication(); break;
      case 8: case 9: undoRedo(); break;
      case 10: save(); break;
      case 11: exportSomething(); break;
      case 12: demonstration(); break;
      case 13:
        // Most quits end the run: they come seldom, so that runs are long enough to matter.
        if (pick(4) == 0) quitWithAnAnswer();
        else b_.f.click("Cmd_Redessine");
        break;
    }
    if (b_.p.history.undoDepth() >= History::kSteps) full_ = true;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  template <class T>
  const T& any(const std::vector<T>& list) { return list[pick(int(list.size()))]; }

  std::string value() {
    static const std::vector<std::string> extreme = {"0", "-5", "1399", "3001", "99999", "1e309", "-0",
                                                     "1E+308", "0.0001", "2060", "500", "1400", "3000"};
    static const std::vector<std::string> garbage = {"", "abc", ",", "12,5.3", "--1", "1e", "+", " ", "Łukasz",
                                                     "\"", "é\x01", "12 34", "nan", "inf"};
    switch (pick(4)) {
      case 0: return any(extreme);
      case 1: return any(garbage);
      default: return std::to_string(std::uniform_int_distribution<int>(20, 2400)(rng_));
    }
  }

  // Keystroke by keystroke, then Enter or the focus gone elsewhere; sometimes a box of the
  // window takes the focus while it is shown.
  void type() {
    const std::string field = any(fields_);
    if (!b_.f.at(field).enabled) return;
    const std::string text = value();
    log_.push_back("saisie " + field + " = « " + text + " »");
    b_.fp.onMessage = pick(2) ? std::function<void(const ScriptedPlatform::Message&)>(
                                    [this, field](const ScriptedPlatform::Message&) { b_.f.endEdit(field, false); })
                              : nullptr;
    if (text.empty()) b_.f.setText(field, "");
    for (size_t n = 1; n <= text.size(); ++n) b_.f.setText(field, text.substr(0, n));
    b_.f.endEdit(field, pick(3) == 0);
    b_.fp.onMessage = nullptr;
  }

  void choose() {
    const std::string option = any(options_);
    log_.push_back("choix " + option);
    b_.f.choose(option);
  }

  void tick() {
    const std::string box = any(boxes_);
    log_.push_back("case " + box);
    if (b_.f.at(box).enabled) b_.f.setCheck(box, b_.f.check(box) == 1 ? 0 : 1);
  }

  void profile() {
    Form& config = profileWindow(b_.p).CONFIG;
    std::vector<std::string> boxes;
    for (const Control& c : config.controls())
      if (c.kind == ControlKind::TextBox) boxes.push_back(c.name);
    const std::string box = any(boxes), text = value();
    const bool confirm = pick(2);
    log_.push_back("profil " + box + " = « " + text + " »" + (confirm ? " CONFIRMER" : "") + " SORTIR");
    config.setText(box, text);
    if (confirm) config.click("Cmd_Confirmer");
    config.click("Cmd_Sortir");
  }

  void fabrication() {
    log_.push_back("fiche de fabrication");
    b_.f.click("Cmd_Cotations");
    if (b_.p.COTATIONS) b_.p.COTATIONS->click("Command1");
  }

  void undoRedo() {
    const bool undo = pick(3) != 0;
    log_.push_back(undo ? "annuler" : "rétablir");
    b_.f.click(undo ? "Mnu_Annuler" : "Mnu_Retablir");
  }

  void save() {
    const std::string path = (folder_ / "docs" / ("fiche" + std::to_string(saved_.size()) + ".des")).string();
    log_.push_back("enregistrer " + path);
    b_.fp.saveAnswers.push_back(FileChoice{path, fs::path(path).filename().string()});
    b_.fp.answers.push_back(pick(2) ? Answer::Yes : Answer::No);  // whatever is asked first
    b_.f.click("Cmd_Sauvegarder");
    b_.fp.saveAnswers.clear();
    b_.fp.answers.clear();
    if (fs::exists(path)) saved_.push_back(path);
    if (!saved_.empty() && pick(2)) {
      const std::string again = any(saved_);
      log_.push_back("ouvrir " + again);
      b_.fp.answers.push_back(Answer::No);  // changes since are dropped
      b_.fp.openAnswers.push_back(FileChoice{again, fs::path(again).filename().string()});
      b_.f.click("Cmd_Ouvrir");
      b_.fp.openAnswers.clear();
      b_.fp.answers.clear();
    }
  }

  void exportSomething() {
    static const std::vector<std::pair<std::string, std::string>> menus = {
        {"Mnu_ExportPdf", ".pdf"}, {"Mnu_ExportSvg", ".svg"},     {"Mnu_ExportDxf", ".dxf"},
        {"Mnu_ExportPng", ".png"}, {"Mnu_ExportDossier", ".pdf"}, {"Mnu_ExportCsv", ".csv"}};
    const auto& [menu, ext] = any(menus);
    const std::string path = (folder_ / "docs" / ("export" + ext)).string();
    log_.push_back("export " + menu);
    b_.fp.saveAnswers.push_back(FileChoice{path, fs::path(path).filename().string()});
    b_.f.click(menu);
    b_.fp.saveAnswers.clear();
  }

  void demonstration() {
    const int stopAfter = 1 + pick(6);
    log_.push_back("démonstration arrêtée après " + std::to_string(stopAfter) + " pauses");
    int pauses = 0;
    b_.fp.onEvents = [this, &pauses, stopAfter] {
      if (++pauses == stopAfter) b_.f.click("Mnu_ArretDemo");
    };
    b_.fp.answers.push_back(Answer::No);  // unsaved changes are dropped
    b_.f.click("Cmd_Demo");
    b_.fp.onEvents = nullptr;
    b_.fp.answers.clear();
  }

  void quitWithAnAnswer() {
    const Answer answer = std::array{Answer::Cancel, Answer::No, Answer::Yes}[pick(3)];
    log_.push_back("quitter, réponse " + std::to_string(int(answer)));
    b_.fp.answers.push_back(answer);
    b_.fp.saveAnswers.push_back(FileChoice{(folder_ / "docs" / "avant-de-quitter.des").string(), "avant-de-quitter.des"});
    b_.f.click("Cmd_Quitter");
    b_.fp.answers.clear();
    b_.fp.saveAnswers.clear();
  }

  DoorBench b_;
  std::mt19937 rng_;
  fs::path folder_;
  std::vector<std::string> fields_, boxes_, options_, saved_, log_;
  bool full_ = false;
};

std::string lastSteps(const std::vector<std::string>& log) {
  const size_t kShown = std::getenv("VANTORA_RANDOM_LOG") ? log.size() : 12;
  std::string text;
  for (size_t i = log.size() > kShown ? log.size() - kShown : 0; i < log.size(); ++i) text += "\n  " + log[i];
  return text;
}

// A sheet opened in a program of its own and saved again gives the same bytes.
void reopensTheSame(const std::string& path, const fs::path& folder) {
  CountingPlatform fp(VANTORA_DATA_DIR);
  fp.dirs.userData = (folder / "user2").string();
  Vantora p(fp);
  p.start();
  ASSERT_TRUE(ouvrirChemin(p, path));
  const std::string again = (folder / "encore.des").string();
  fp.saveAnswers.push_back(FileChoice{again, "encore.des"});
  fp.answers.push_back(Answer::Yes);
  p.DESSIN.click("Cmd_Sauvegarder");
  EXPECT_EQ(slurp(again), slurp(path)) << path;
}

TEST(RandomEditing, UndoingEveryStepGivesBackTheFirstDesignAndSavedSheetsReopenTheSame) {
  const long runs = envNumber("VANTORA_RANDOM_RUNS", 12);
  const long first = envNumber("VANTORA_RANDOM_SEED", 1);
  const fs::path cwd = fs::current_path();
  const auto dataBefore = snapshot(kData);
  for (long seed = first; seed < first + runs; ++seed) {
    SCOPED_TRACE("graine " + std::to_string(seed) + " ; pour la rejouer : VANTORA_RANDOM_SEED=" + std::to_string(seed) +
                 " VANTORA_RANDOM_RUNS=1 core_tests --gtest_filter='RandomEditing.*'");
    TempDir folder("vantora-random");
    EditingRun run(static_cast<unsigned>(seed), folder.path);
    DoorBench& b = run.bench();
    const DesignState start = captureDesign(b.p);
    const std::string drawing = b.canvas.dump();
    std::mt19937 lengths(static_cast<unsigned>(seed) * 7919u);
    const int actions = std::uniform_int_distribution<int>(50, 200)(lengths);
    for (int i = 0; i < actions && !run.quit(); ++i) run.step();

    // Once quit, the program is gone: nothing is left to undo.
    if (!run.historyFull() && !run.quit()) {
      while (b.p.history.canUndo()) b.f.click("Mnu_Annuler");
      // The design as its sheet holds it, read from the window as a save reads it: the record itself
      // may be left in twips by a print or an export, and a save names the model after its file.
      INI_Variable(b.p, false);
      EXPECT_EQ(formatSheet(b.p.m), formatSheet(start.m)) << lastSteps(run.log());
      EXPECT_TRUE(captureDesign(b.p).dessin == start.dessin) << lastSteps(run.log());
      EXPECT_EQ(b.canvas.dump(), drawing) << lastSteps(run.log());
    }
    for (const std::string& sheet : run.saved()) reopensTheSame(sheet, folder.path);
    EXPECT_EQ(fs::current_path(), cwd);
    if (HasFailure()) break;
  }
  EXPECT_TRUE(snapshot(kData) == dataBefore) << "un fichier hors du dossier de l'essai a changé";
}

}  // namespace
