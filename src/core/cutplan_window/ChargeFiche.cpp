// Another customer sheet read for the cutting plan in a headless program.
#include "cutplan_window/ChargeFiche.h"

#include <filesystem>

#include "program/Program.h"

bool chargeFichePlan(Program& p, const std::string& file, FichePlan& fiche, std::string& erreur) {
  const std::string nom = std::filesystem::path(file).filename().string();
  if (!p.hooks.openAside) {
    erreur = "« " + nom + " » ne peut pas être lue ici.";
    return false;
  }
  std::unique_ptr<Program> aside = p.hooks.openAside(file, erreur);
  if (!aside) return false;
  std::string refus;
  fiche = fichePlan(*aside, nom, &refus);
  if (!refus.empty()) {
    erreur = "la fiche « " + nom + " » est refusée par ses propres règles : " + refus;
    return false;
  }
  return true;
}
