// The help topics of the windows' controls, and F1.
#include "commands/Aide.h"

#include "form/Form.h"
#include "program/Program.h"

const std::vector<std::string>& pagesAide() {
  // Built once, on the first call, and kept for the program's whole run, so the reference that is
  // returned stays valid.
  static const std::vector<std::string> pages = {
      "index.html",          "fenetre-principale.html", "options-plus.html",
      "modeles.html",        "lire-elevation.html",     "impression.html",
      "fiches-clients.html", "fiche-fabrication.html",  "parametres-profils.html",
      "a-propos.html",       "ligne-de-commande.html",  "performance-thermique.html"};
  return pages;
}

// Windows are matched by their name alone, and any window not listed here gets the welcome page
// "index.html".
std::string pageAide(const Form& f) {
  if (f.name() == "DESSIN") return "fenetre-principale.html";
  if (f.name() == "CONFIG") return "parametres-profils.html";
  if (f.name() == "COTATIONS") return "fiche-fabrication.html";
  if (f.name() == "frmAbout") return "a-propos.html";
  if (f.name() == "THERMIQUE" || f.name() == "REGLAGESTHERMIQUES") return "performance-thermique.html";
  return "index.html";
}

std::string sujetAide(const Form& f, const std::string& control) {
  std::string page = pageAide(f);
  // An empty control name, or one the window does not have, gives the page with no anchor.
  if (control.empty() || !f.has(control)) return page;
  const Control* c = &f.at(control);
  // The options panel of the main window has its own page.
  if (f.name() == "DESSIN" && (c->tag == "1" || c->tag == "3")) page = "options-plus.html";
  if (c->kind == ControlKind::Label && !c->link) {
    // "LbHautw" loses its "Lb" and asks again for "Hautw". Each step shortens the name by two, so
    // the recursion ends.
    if (control.rfind("Lb", 0) == 0 && f.has(control.substr(2))) return sujetAide(f, control.substr(2));
    return page;
  }
  // Shapes and picture boxes have no topic of their own and get the bare page.
  if (c->kind == ControlKind::Shape || c->kind == ControlKind::PictureBox) return page;
  return page + "#" + control;
}

void AideContextuelle(Program& p, const Form& f) { p.platform.showHelp(sujetAide(f, p.platform.focusedControl(f))); }
