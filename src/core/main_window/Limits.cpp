// Reactions of the limited fields: a maximum refused with a message, a redraw within the limits.
#include "main_window/Limits.h"

#include <optional>
#include <string>

#include "commands/Redessin.h"
#include "program/Program.h"
#include "util/Numbers.h"

namespace {

const Limite limites[] = {
    {"Hautw", &DoorModel::Haut, 3000, "Valeur maxi: 3000", "2280", 1400},
    {"Largw", &DoorModel::Larg, 1600, "Valeur maxi: 1600", "1060", 560},
    {"MDw", &DoorModel::MD, 150, "Valeur maxi: 150", "70", 30},
    {"TDw", &DoorModel::TD, 150, "Valeur maxi: 150", "70", 30},
    {"Batw", &DoorModel::Bat, 200, "Valeur maxi: 200", "130", 60},
    {"TOHw", &DoorModel::TOH, 200, "Valeur maxi: 200", "130", 60},
    {"TOBw", &DoorModel::TOB, 800, "Valeur maxi: 800", "220", 50},
    {"TOMw", &DoorModel::TOM, 300, "Valeur maxi: 300", "200", 80},
};

std::optional<double> lit(Program& p, const char* control) {
  const std::string& text = p.DESSIN.text(control);
  char decimal = p.platform.locale().decimal;
  // "120," is a number still being typed: its decimals are on their way.
  auto last = text.find_last_not_of(" \t");
  if (last != std::string::npos && text[last] == decimal) return std::nullopt;
  return parseNumber(text, decimal);
}

void verifie(Program& p, const Limite& l) {
  if (p.DESSIN.text(l.control).empty()) return;
  // Half-typed text ("-", "1e") is no number yet: wait for the next keystroke. Whatever is
  // left unreadable is refused by the transfer at the next redraw.
  std::optional<double> valeur = lit(p, l.control);
  if (!valeur || *valeur == p.m.*l.champ) return;
  if (*valeur > l.maxi) {
    p.platform.message("VANTORA", limitMessage(l.message, l.remis), MessageStyle::Plain);
    // Runs this reaction again for the text put back, which may redraw already.
    p.DESSIN.setText(l.control, l.remis);
  }
  // The text again: it may have been put back, or changed while the message was open.
  valeur = lit(p, l.control);
  if (valeur && *valeur >= l.mini && *valeur <= l.maxi) Routine_Dessin_Ecran(p);
}

}  // namespace

std::span<const Limite> limitesChamps() { return limites; }

const Limite* limiteDepassee(const DoorModel& m) {
  for (const Limite& l : limites)
    if (!(m.*l.champ <= l.maxi)) return &l;
  return nullptr;
}

std::string limitMessage(const std::string& maximum, const std::string& putBack) {
  return maximum + "\nLa valeur " + putBack + " a été remise dans le champ ; « Annuler » (Ctrl+Z) rend celle d'avant.";
}

void wireLimits(Program& p) {
  for (const Limite& l : limites) p.DESSIN.on(l.control, [&p, &l] { verifie(p, l); });
}
