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
  std::string refus;
  fiche = fichePlan(lue, nom, &refus);
  if (!refus.empty()) {
    erreur = "la fiche « " + nom + " » est refusée par ses propres règles : " + refus;
    return false;
  }
  return true;
}
