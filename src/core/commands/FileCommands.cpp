// The main window's file commands around the design: questions, Open, Save, recent sheets, quitting,
// the recovery file.
#include "commands/FileCommands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "commands/CustomerSheet.h"
#include "commands/Redessin.h"
#include "commands/Status.h"
#include "commands/Undo.h"
#include "program/Program.h"
#include "program/Transfer.h"
#include "sheets/AtomicFile.h"
#include "sheets/SheetFormat.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRecentSetting = "fichesRecentes";
constexpr const char* kRecoveryName = "recuperation.des";
// Beside the recovery copy: the path of the sheet the design was opened from or saved to, so that
// a recovered design goes back to its own file.
constexpr const char* kRecoverySheetName = "recuperation.chemin";

std::string lastSheetPath(const Program& p) { return (fs::path(p.CMD.folder) / p.CMD.FileTitle).string(); }

bool exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

void storeRecents(Program& p, const std::vector<std::string>& list) {
  std::string joined;
  for (const std::string& path : list) joined += path + "\n";
  p.platform.setSetting(kRecentSetting, joined);
  showRecentSheets(p);
}

void rememberRecent(Program& p, const std::string& given) {
  // Kept whole: the program started from another folder finds the sheet all the same.
  std::error_code ec;
  std::string path = fs::absolute(given, ec).lexically_normal().string();
  if (ec) path = given;
  std::vector<std::string> list = recentSheets(p);
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
  list.insert(list.begin(), path);
  if (list.size() > kRecents) list.resize(kRecents);
  storeRecents(p, list);
}

// The design now is the sheet just opened: nothing unsaved, nothing left to recover.
void opened(Program& p) {
  p.CMD.sheetPath = lastSheetPath(p);
  setSaved(p, p.CMD.FileTitle);
  rememberRecent(p, lastSheetPath(p));
  removeRecovery(p);
  setStatus(p, "Fiche « " + p.CMD.FileTitle + " » ouverte.");
}

}  // namespace

bool askToSave(Program& p) {
  if (!p.history.modified) return true;
  const std::string& name = p.history.name;
  const std::string what = name.empty() ? "la porte en cours" : "« " + name + " »";
  switch (p.platform.ask("VANTORA", "Enregistrer les modifications de " + what + " ?", true)) {
    case Answer::Yes: return Enregistrer(p);
    case Answer::No: return true;
    case Answer::Cancel: break;
  }
  return false;
}

void Ouvrir(Program& p) {
  if (!askToSave(p)) return;
  bool loaded = false;
  asOneStep(p, [&p, &loaded] {
    History::Pause quiet(p.history);
    p.m.ModeOuverture = 1;
    // A cancelled or failed Open leaves the design as it was: nothing to redraw.
    loaded = ChargeFiche(p);
    if (loaded) Routine_Dessin_Ecran(p);
    p.m.ModeOuverture = 0;
  });
  if (loaded) opened(p);
}

bool ouvrirChemin(Program& p, const std::string& path) {
  bool loaded = false;
  asOneStep(p, [&p, &loaded, &path] {
    History::Pause quiet(p.history);
    loaded = OuvrirFichier(p, path);
  });
  if (loaded) opened(p);
  return loaded;
}

namespace {

// Writes the sheet as `mode` says (1 a name chosen in the dialog, 2 the sheet's own file); the
// design is then saved, under that file's name.
bool sauvegarde(Program& p, int16_t mode) {
  p.m.ModeSauvegarde = mode;
  bool saved = false;
  {
    History::Pause quiet(p.history);
    saved = EnregistreFiche(p);
  }
  p.m.ModeSauvegarde = 0;
  if (!saved) return false;
  p.CMD.sheetPath = lastSheetPath(p);
  setSaved(p, p.CMD.FileTitle);
  rememberRecent(p, lastSheetPath(p));
  removeRecovery(p);
  setStatus(p, "Fiche « " + p.CMD.FileTitle + " » enregistrée dans « " + p.CMD.folder + " ».");
  return true;
}

}  // namespace

bool SauvegarderSous(Program& p) { return sauvegarde(p, 1); }

bool Enregistrer(Program& p) { return p.CMD.sheetPath.empty() ? sauvegarde(p, 1) : sauvegarde(p, 2); }

void QuitterApresQuestion(Program& p) {
  if (!askToSave(p)) return;
  removeRecovery(p);
  Quitter(p);
}

std::vector<std::string> recentSheets(Program& p) {
  std::vector<std::string> list;
  const std::string text = p.platform.setting(kRecentSetting);
  size_t start = 0;
  while (start < text.size() && list.size() < kRecents) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) list.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return list;
}

void showRecentSheets(Program& p) {
  const std::vector<std::string> list = recentSheets(p);
  for (int i = 0; i < kRecents; ++i) {
    const std::string entry = "Mnu_Recent" + std::to_string(i + 1);
    const bool used = i < int(list.size());
    if (used) p.DESSIN.setCaption(entry, "&" + std::to_string(i + 1) + " " + fs::path(list[i]).filename().string());
    p.DESSIN.setVisible(entry, used);
  }
}

void openRecent(Program& p, int index) {
  std::vector<std::string> list = recentSheets(p);
  if (index < 0 || index >= int(list.size())) return;
  const std::string path = list[index];
  if (!exists(path)) {
    list.erase(list.begin() + index);
    storeRecents(p, list);
    p.platform.message("Fiche introuvable",
                       "La fiche « " + path + " » n'existe plus : elle est retirée de la liste des fiches récentes.",
                       MessageStyle::Exclamation);
    return;
  }
  if (!askToSave(p)) return;
  ouvrirChemin(p, path);
}

std::string recoveryPath(Program& p) {
  const std::string folder = p.platform.folders().userData;
  return folder.empty() ? std::string() : (fs::path(folder) / kRecoveryName).string();
}

namespace {

std::string recoverySheetPath(const std::string& recovery) {
  return (fs::path(recovery).parent_path() / kRecoverySheetName).string();
}

void removeOwnFile(const std::string& path) {
  std::error_code ec;
  // Only the program's own file goes; whatever else stands at its place is not its to remove.
  if (!path.empty() && fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
}

// The sheet a recovery copy came from, as written beside it; empty when there is none, or none
// that reads as a whole path.
std::string recoveredSheet(const std::string& recovery) {
  std::string bytes, error;
  if (!readOwnFile(recoverySheetPath(recovery), bytes, error, 8192)) return {};
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  if (bytes.empty() || bytes.find('\n') != std::string::npos || !fs::path(bytes).is_absolute() ||
      !fs::path(bytes).has_filename())
    return {};
  return bytes;
}

}  // namespace

void writeRecovery(Program& p) {
  if (!p.history.modified || p.quitting) return;
  const std::string path = recoveryPath(p);
  if (path.empty()) return;
  // The sheet of what the window shows now, in millimetres; the model itself is left as it was,
  // since this may run in the middle of a drawing (during a message box).
  DoorModel kept = p.m;
  const bool readable = INI_Variable(p, false);
  const std::string bytes = readable ? formatSheet(p.m) : std::string();
  p.m = kept;
  if (!readable) return;
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::string error;
  // The program's own file: a link put in its place is never written through.
  if (!writeFileAtomically(path, bytes, error, WriteRule::OwnFile)) {
    setStatus(p, "La copie de secours de la porte n'a pas pu être écrite dans « " + path + " » : " + error + ".");
    return;
  }
  // The sheet it belongs to, if any: a design with no file of its own leaves none behind.
  const std::string side = recoverySheetPath(path);
  if (p.CMD.sheetPath.empty()) {
    removeOwnFile(side);
  } else if (!writeFileAtomically(side, p.CMD.sheetPath + "\n", error, WriteRule::OwnFile)) {
    setStatus(p, "Le nom de la fiche de la copie de secours n'a pas pu être écrit dans « " + side + " » : " +
                     error + ".");
  }
}

void removeRecovery(Program& p) {
  const std::string path = recoveryPath(p);
  if (path.empty()) return;
  removeOwnFile(path);
  removeOwnFile(recoverySheetPath(path));
}

namespace {

// A dated name beside the recovery copy, not yet taken: "recuperation-20261214-0958.des".
std::string asideName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const fs::path folder = fs::path(path).parent_path();
  const std::string stem = fs::path(path).stem().string() + "-" + stamp;
  std::string name = (folder / (stem + ".des")).string();
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n)
    name = (folder / (stem + "-" + std::to_string(n) + ".des")).string();
  return name;
}

}  // namespace

void offerRecovery(Program& p) {
  const std::string path = recoveryPath(p);
  if (path.empty()) return;
  if (std::string problem = ownFileProblem(path); !problem.empty()) {
    setStatus(p, "La copie de secours « " + path + " » n'est pas lue : " + problem + ".");
    return;
  }
  if (!exists(path)) return;
  if (p.platform.ask("VANTORA", "Une conception non enregistrée a été retrouvée. La restaurer ?", false) ==
      Answer::Yes) {
    bool restored = false;
    std::string why;
    asOneStep(p, [&p, &restored, &path, &why] {
      History::Pause quiet(p.history);
      restored = RestaureFiche(p, path, &why);
    });
    if (restored) {
      // Still unsaved: the file stays until the design is saved or dropped. A design that had a
      // sheet of its own comes back under its name, and "Enregistrer" goes back to it.
      const std::string sheet = recoveredSheet(path);
      p.CMD.sheetPath = sheet;
      if (!sheet.empty()) {
        p.CMD.FileTitle = fs::path(sheet).filename().string();
        p.CMD.folder = fs::path(sheet).parent_path().string();
      }
      p.history.name = sheet.empty() ? std::string() : p.CMD.FileTitle;
      setModified(p);
      setStatus(p, sheet.empty() ? "Conception retrouvée : enregistrez-la pour la garder."
                                 : "Conception retrouvée de la fiche « " + p.CMD.FileTitle +
                                       " » : enregistrez-la pour la garder.");
      return;
    }
    // The copy may be all that is left of an afternoon's work: it is never removed unread. The
    // user may set it aside, out of the way of the next copies.
    const std::string aside = asideName(path);
    const Answer keep = p.platform.ask(
        "Conception perdue",
        "La conception retrouvée n'a pas pu être lue : " + why + ".\r\nLa garder de côté sous le nom « " +
            fs::path(aside).filename().string() + " » ? Sinon, elle sera remplacée par la prochaine copie de secours.",
        false);
    if (keep != Answer::Yes) {
      setStatus(p, "La copie de secours illisible est laissée dans « " + path + " ».");
      return;
    }
    // A hard link then the removal: a file of that name, should one appear meanwhile, is never replaced.
    if (link(path.c_str(), aside.c_str()) != 0) {
      p.platform.message("Conception perdue",
                         "La copie de secours n'a pas pu être mise de côté dans « " + aside +
                             " » : " + fileErrorReason(errno) + ". Elle reste dans « " + path + " ».",
                         MessageStyle::Exclamation);
      return;
    }
    unlink(path.c_str());
    setStatus(p, "La copie de secours illisible est gardée dans « " + aside + " ».");
    return;
  }
  removeRecovery(p);
}
