// The Open and Save commands: dialogs, the default sheet and the demonstration sheets.
#include "commands/CustomerSheet.h"

#include <filesystem>
#include <system_error>

#include "commands/Redessin.h"
#include "design/SheetLoad.h"
#include "program/Program.h"
#include "program/Transfer.h"
#include "sheets/AtomicFile.h"
#include "sheets/SheetFile.h"
#include "sheets/SheetFormat.h"

namespace {

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }
std::string nameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// A customer's name as a file name: no folder separators, no surrounding blanks.
std::string fileNameFor(std::string client) {
  for (char& c : client)
    if (c == '/' || c == '\\') c = '-';
  auto end = client.find_last_not_of(" \t");
  client.erase(end == std::string::npos ? 0 : end + 1);
  auto begin = client.find_first_not_of(" \t");
  return begin == std::string::npos ? std::string() : client.substr(begin);
}

FileDialogSettings dialogSettings(Program& p, bool open) {
  FileDialogSettings s;
  s.DialogTitle = open ? "Ouvrir une fiche client" : "Enregistrer une fiche client";
  s.Filter = kSheetFilter;
  s.FilterIndex = 1;
  // A dialog started in a folder that is not there shows another one and puts the missing
  // folder's name in the name box: only folders that exist are offered.
  Folders dirs = p.platform.folders();
  for (const std::string& folder : {p.CMD.folder, p.platform.setting(kLastFolderSetting), dirs.documents, dirs.home}) {
    if (isFolder(folder)) {
      s.InitDir = folder;
      break;
    }
  }
  // The extension is part of the name offered: "M. et Mme Martin" would read as a name with one.
  const std::string client = fileNameFor(p.DESSIN.text("Clientw"));
  s.FileName = open || client.empty() ? std::string() : client + ".des";
  s.DefaultExt = "des";
  s.OverwritePrompt = !open;
  return s;
}

// The file chosen in a dialog becomes the dialog's title and its folder the next starting place.
void remember(Program& p, const std::string& path) {
  p.CMD.FileTitle = nameOf(path);
  p.CMD.folder = folderOf(path);
  p.platform.setSetting(kLastFolderSetting, p.CMD.folder);
}

// A typed name without extension gets ".des".
std::string withSheetExtension(const std::string& path) {
  std::string name = nameOf(path);
  auto dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return path + ".des";
  if (dot + 1 == name.size()) return path + "des";
  return path;
}

// The loaded bytes into the model and the controls.
void load(Program& p, const std::string& bytes, bool isDefault) {
  // A sheet put into the window is one step as a whole (its command's), never a change of the user's.
  History::Pause quiet(p.history);
  DoorModel& m = p.m;
  INITIALISE(p);
  SheetValues values = parseSheet(bytes);
  applySheet(values, m);
  p.CMD.valuesRead = values.valuesRead;
  p.CMD.readWarnings = values.warnings;
  // The opening direction comes from the sheet alone: "GP" or "DP", never "FX".
  m.FER_FX = 0;
  if (isDefault && !values.error.empty()) {
    p.platform.message("Fiche par défaut",
                       "La fiche par défaut est incomplète (" + values.error +
                           ") : les valeurs qui suivent sont celles du modèle intégré.",
                       MessageStyle::Exclamation);
  }
  m.NomModele = p.CMD.FileTitle.empty() ? "CONFDEFAUT" : p.CMD.FileTitle;
  int16_t chargement = m.Chargement;
  m.Chargement = 1;
  INI_TextBox(p);
  m.Chargement = chargement;
}

// The default sheet: the user's own first, then the shipped one, else the built-in design.
void loadDefault(Program& p) {
  Folders dirs = p.platform.folders();
  // What a cut or damaged default sheet does not give comes from the built-in design.
  applySheet(parseSheet(builtInDefaultSheet()), p.m);
  std::string bytes, error;
  for (const std::string& folder : {dirs.userData, dirs.programData}) {
    if (folder.empty()) continue;
    if (readSheetFile(join(folder, kDefaultSheetName), bytes, error)) {
      load(p, bytes, true);
      return;
    }
  }
  p.platform.message("Fiche par défaut",
                     std::string("La fiche par défaut « ") + kDefaultSheetName +
                         " » est introuvable ou illisible : le programme démarre avec le modèle intégré "
                         "(porte de 2280 × 1060).",
                     MessageStyle::Exclamation);
  load(p, std::string(builtInDefaultSheet()), false);
}

// A file that is not quite a sheet still opens (old and hand-made sheets rely on the lenient
// reader), but the user learns what was made of it before trusting the door on screen.
void tellReservations(Program& p, const std::string& what) {
  if (const std::string text = reservesDeLecture(p, what); !text.empty())
    p.platform.message("Lecture de la fiche", text, MessageStyle::Exclamation);
}

// A file the user chose (in the dialog or on the command line): read whole before anything changes.
bool loadChosen(Program& p, const std::string& path) {
  std::string bytes, error;
  if (!readSheetFile(path, bytes, error)) {
    p.platform.message("Ouverture impossible",
                       "La fiche « " + nameOf(path) + " » n'a pas pu être ouverte : " + error + ".",
                       MessageStyle::Exclamation);
    return false;
  }
  remember(p, path);
  load(p, bytes, false);
  // A file that is not quite a sheet still opens (old and hand-made sheets rely on the lenient
  // reader), but the user learns what was made of it before trusting the door on screen.
  tellReservations(p, "La fiche « " + nameOf(path) + " »");
  return true;
}

}  // namespace

bool ChargeFiche(Program& p) {
  DoorModel& m = p.m;
  if (m.ModeOuverture == 1) {
    auto choice = p.platform.openDialog(dialogSettings(p, true));
    return choice && !choice->path.empty() && loadChosen(p, choice->path);
  }
  if (m.ModeOuverture == 2) {
    std::string folder = p.platform.folders().programData, bytes, error;
    if (!readSheetFile(join(folder, m.FichierDemo), bytes, error)) {
      p.platform.message("Fiche introuvable",
                         "La fiche de démonstration « " + m.FichierDemo + " » n'a pas pu être lue dans « " + folder +
                             " » : " + error + ".",
                         MessageStyle::Exclamation);
      return false;
    }
    load(p, bytes, false);
    return true;
  }
  loadDefault(p);
  return true;
}

bool OuvrirFichier(Program& p, const std::string& path, const std::function<void()>& afterLoad) {
  p.m.ModeOuverture = 1;
  // A name relative to the folder the program was started in ("demo10.des") is kept whole: its
  // folder is the next starting place of the dialogs, and the recent list finds it from anywhere.
  std::error_code ec;
  const std::filesystem::path whole = path.empty() ? std::filesystem::path() : std::filesystem::absolute(path, ec);
  bool loaded = loadChosen(p, ec || whole.empty() ? path : whole.lexically_normal().string());
  if (loaded) {
    if (afterLoad) afterLoad();
    Routine_Dessin_Ecran(p);
  }
  p.m.ModeOuverture = 0;
  return loaded;
}

bool RestaureFiche(Program& p, const std::string& path, std::string* why) {
  std::string bytes, error;
  // The program's own file: never read through a link or from anything but a regular file.
  if (!readOwnFile(path, bytes, error, kMaxSheetBytes) || bytes.empty()) {
    if (why)
      *why = bytes.empty() && error.empty() ? "le fichier est vide"
             : bytes.empty() && error.rfind("le fichier est bien trop grand", 0) == 0
                 ? "le fichier est bien trop grand pour une fiche (plus de 64 Kio)"
                 : error;
    return false;
  }
  load(p, bytes, false);
  Routine_Dessin_Ecran(p);
  tellReservations(p, "La conception retrouvée");
  return true;
}

bool EnregistreFiche(Program& p) {
  DoorModel& m = p.m;
  // The file receives the window's values in millimetres, whatever the redraw left in the model.
  Routine_Dessin_Ecran(p);
  if (!INI_Variable(p, false)) return false;  // the redraw has just told the user which field
  // The sheet stays one byte a character, as the other programs that read it expect: what it
  // cannot hold is said before anything is written, while the user can still change it.
  if (std::vector<CharacterNotKept> lost = charactersNotKept(m); !lost.empty()) {
    const Answer answer = p.platform.ask(
        "Enregistrement",
        "La fiche s'écrit en Windows-1252, qui ne peut pas garder tous les caractères de la porte : " +
            describeCharactersNotKept(lost) + ".\r\nEnregistrer quand même ?",
        false);
    if (answer != Answer::Yes) return false;
  }

  std::string path;
  if (m.ModeSauvegarde == 1) {
    auto choice = p.platform.saveDialog(dialogSettings(p, false));
    if (!choice || choice->path.empty()) return false;
    path = withSheetExtension(choice->path);
    remember(p, path);
  } else if (m.ModeSauvegarde == 2) {
    // Never the default sheet in place of a file the design does not have.
    if (p.CMD.sheetPath.empty()) return false;
    path = p.CMD.sheetPath;
    remember(p, path);
  } else {
    std::string folder = p.platform.folders().userData;
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (folder.empty() || ec) {
      p.platform.message("Enregistrement impossible",
                         std::string("Le modèle n'a pas pu être enregistré comme fiche par défaut : ") +
                             (folder.empty() ? "aucun dossier de l'utilisateur n'est connu"
                                             : "le dossier « " + folder + " » ne peut pas être créé (" +
                                                   fileErrorReason(ec.value()) + ")") +
                             ".",
                         MessageStyle::Exclamation);
      return false;
    }
    path = join(folder, kDefaultSheetName);
  }

  std::string error;
  if (!writeFileAtomically(path, formatSheet(m), error)) {
    p.platform.message("Enregistrement impossible",
                       "La fiche « " + nameOf(path) + " » n'a pas pu être enregistrée dans le dossier « " +
                           folderOf(path) + " » : " + error +
                           ". Le fichier qui portait ce nom, s'il existait, est inchangé.",
                       MessageStyle::Exclamation);
    return false;
  }
  return true;
}
