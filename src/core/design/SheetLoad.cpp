// A customer sheet read into a program's model with no window.
#include "design/SheetLoad.h"

#include <filesystem>
#include <variant>

#include "geometry/Parametres.h"
#include "program/Program.h"
#include "sheets/SheetFile.h"
#include "sheets/SheetFormat.h"
#include "util/Numbers.h"

namespace {

// What the main window's fields keep of the values put into them and read back: a number written
// to 15 significant digits (one that is no number as 0), an opening side or a frame option set or
// not. A sheet read here gives the door the window would draw from it.
void commeLesChamps(DoorModel& m) {
  for (const SheetField& f : sheetFields())
    if (f.number) m.*f.number = parseNumber(formatNumber(m.*f.number)).value_or(0);
  m.FER_GP = m.FER_GP == 1 ? 1 : 0;
  m.DesDormNon = m.DesDormNon == 1 ? 1 : 0;
  // The opening direction comes from the sheet alone: "GP" or "DP", never "FX".
  m.FER_FX = 0;
}

void applique(Program& p, const std::string& bytes, DoorModel* asRead = nullptr) {
  SheetValues values = parseSheet(bytes);
  applySheet(values, p.m);
  if (asRead) *asRead = p.m;
  commeLesChamps(p.m);
  p.CMD.valuesRead = values.valuesRead;
  p.CMD.readWarnings = values.warnings;
}

}  // namespace

void loadStartingDesign(Program& p) {
  ++p.quietRefusals;
  applySheet(parseSheet(builtInDefaultSheet()), p.m);
  p.m.NomModele = "CONFDEFAUT";
  const Folders dirs = p.platform.folders();
  std::string bytes, error;
  for (const std::string& folder : {dirs.userData, dirs.programData}) {
    if (folder.empty()) continue;
    if (readSheetFile((std::filesystem::path(folder) / kDefaultSheetName).string(), bytes, error)) break;
    bytes.clear();
  }
  applique(p, bytes.empty() ? std::string(builtInDefaultSheet()) : bytes);
  DefinitionParametres(p);
  --p.quietRefusals;
}

bool loadSheet(Program& p, const std::string& path, std::string& why, DoorModel* asRead) {
  std::string bytes, error;
  const std::string nom = std::filesystem::path(path).filename().string();
  if (!readSheetFile(path, bytes, error)) {
    why = "La fiche « " + nom + " » n'a pas pu être ouverte : " + error + ".";
    return false;
  }
  applique(p, bytes, asRead);
  p.CMD.FileTitle = nom;
  p.m.NomModele = nom;
  if (asRead) asRead->FER_FX = 0, asRead->NomModele = nom;
  return true;
}

std::string reservesDeLecture(const Program& p, const std::string& what) {
  if (p.CMD.readWarnings.empty()) return {};
  std::string text = what + " a été lue avec des réserves :";
  for (const std::string& w : p.CMD.readWarnings) text += "\r\n- " + w;
  if (p.CMD.valuesRead < kSheetFieldCount)
    text += "\r\nLes valeurs qui manquent sont celles du modèle affiché avant l'ouverture.";
  return text;
}
