// Another customer sheet read for the cutting plan, in a program of its own with no window.
#include "cutplan_window/ChargeFiche.h"

#include <filesystem>

#include "design/SheetLoad.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"

bool chargeFichePlan(Program& p, const std::string& file, FichePlan& fiche, std::string& erreur) {
  const std::string nom = std::filesystem::path(file).filename().string();
  // The sheet is read as the program reads it at its start, whatever the user's own default:
  // the shipped sheets alone, numbers with a decimal point.
  ScriptedPlatform platform(p.platform.folders().programData);
  platform.dirs.userData.clear();
  platform.numberLocale = NumberLocale{'.'};
  Program lue(platform);
  loadStartingDesign(lue);
  if (!loadSheet(lue, file, erreur)) return false;
  // A file that is not quite a sheet (empty, cut, not text) would be planned as the starting door
  // with a few values of its own: it is refused by name instead.
  if (!lue.CMD.readWarnings.empty()) {
    erreur = "la fiche « " + nom + " » n'est pas une fiche complète, elle n'entre pas dans le plan :";
    for (const std::string& w : lue.CMD.readWarnings) erreur += " " + w + ";";
    erreur.back() = '.';
    return false;
  }
  std::string refus;
  fiche = fichePlan(lue, nom, &refus);
  fiche.chemin = file;
  if (!refus.empty()) {
    erreur = "la fiche « " + nom + " » est refusée par ses propres règles : " + refus;
    return false;
  }
  return true;
}
