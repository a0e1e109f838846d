// The main window's status line.
#include "commands/Status.h"

#include "form/Form.h"
#include "program/Program.h"

namespace {

std::string trimmed(std::string s) {
  const char* junk = " :\t";
  auto end = s.find_last_not_of(junk);
  s.erase(end == std::string::npos ? 0 : end + 1);
  auto begin = s.find_first_not_of(junk);
  return begin == std::string::npos ? std::string() : s.substr(begin);
}

// What the user reads beside a control: its label, else its own caption.
std::string shownName(const Form& f, const std::string& name) {
  const std::string label = "Lb" + name;
  if (f.has(label) && !trimmed(f.at(label).caption).empty()) return trimmed(f.at(label).caption);
  return trimmed(f.at(name).caption);
}

std::string familyName(const Form& f) {
  for (const char* family : {"MOD_GCx", "MOD_GJx", "MOD_1P1Vx", "MOD_CENTRALx", "MOD_4Px", "MOD_2P1Vx"})
    if (f.selected(family)) return "le modèle « " + shownName(f, family) + " »";
  return "le modèle choisi";
}

// Why the rules put the box back, as the rules themselves decide it.
std::string reason(const Form& f, const std::string& box, bool ticked) {
  if (box == "MOD_TIERCEw" && ticked && f.check("MOD_CINTREw") == 1) return "une porte cintrée n'a pas de partie tierce";
  const bool needsMiddleRail = box == "CheckPilBw" || box == "CheckPilHw" || box == "CheckFrisew";
  if (needsMiddleRail && ticked && f.check("CheckTOMw") == 0 && !f.selected("MOD_GJx"))
    return "il faut d'abord cocher « " + shownName(f, "CheckTOMw") + " »";
  return familyName(f) + (ticked ? " ne le permet pas" : " l'impose");
}

}  // namespace

void setStatus(Program& p, const std::string& text) {
  // Every working window on screen says it: the user reads it in the one he is working in.
  p.DESSIN.setText(kStatusLine, text);
  if (p.COTATIONS && p.COTATIONS->has(kStatusLine)) p.COTATIONS->setText(kStatusLine, text);
  if (p.config && p.config->CONFIG.has(kStatusLine)) p.config->CONFIG.setText(kStatusLine, text);
}

void explainRefusal(Program& p, const Control& wanted) {
  const Form& f = p.DESSIN;
  const Control& now = f.at(wanted.name);
  if (wanted.kind != ControlKind::CheckBox || now.check == wanted.check) {
    setStatus(p, {});
    return;
  }
  const bool ticked = wanted.check == 1;
  setStatus(p, "« " + shownName(f, wanted.name) + " » " + (ticked ? "a été décoché" : "reste coché") + " : " +
                   reason(f, wanted.name, ticked) + ".");
}
