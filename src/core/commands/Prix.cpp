// The rough price estimate, excluding tax, computed at the end of every screen redraw.
#include "commands/Prix.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "program/Program.h"
#include "util/Numbers.h"

namespace {

// Amounts are rounded half to even and held to the 32-bit range: a huge glazing-bar count, or
// an arched base multiplied again on every redraw while no family is chosen, saturates at the
// largest amount instead of wrapping round to a negative price.
int32_t montant(double valeur) {
  constexpr double haut = std::numeric_limits<int32_t>::max();
  constexpr double bas = std::numeric_limits<int32_t>::min();
  if (std::isnan(valeur)) return 0;
  double r = roundHalfEven(valeur);
  if (r >= haut) return std::numeric_limits<int32_t>::max();
  if (r <= bas) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

}  // namespace

void CalculPrix(Program& p) {
  DoorModel& m = p.m;

  // A later family overrides an earlier one; with none chosen the base stays as it was.
  if (m.MOD_GJ == 1) m.PX_base = 3800;
  if (m.MOD_1P1V == 1) m.PX_base = 4300;
  if (m.MOD_2P1V == 1) m.PX_base = 5300;
  if (m.MOD_4P == 1) m.PX_base = 5300;
  if (m.MOD_CENTRAL == 1) m.PX_base = 6300;
  if (m.MOD_GC == 1) m.PX_base = 8700;

  m.PX_JetEau = m.CheckJetEau == 1 ? 250 : 0;
  m.PX_Barreaudage = m.Barreaudage == 1 ? 600 : 0;

  const double h = m.NB_PB_Horiz, v = m.NB_PB_Verti;
  m.PX_PetitsBois = p.geo.PBDessines == 1 ? montant((h + v * (h + 1)) * 35) : 0;

  m.PX_Frise = m.CheckFrise == 1 ? 600 : 0;

  if (m.MOD_CINTRE == 1) m.PX_base = montant(m.PX_base * 1.7);
  if (m.MOD_TIERCE == 1) m.PX_base = montant(m.PX_base * 1.35);

  const int64_t total = int64_t{m.PX_base} + m.PX_JetEau + m.PX_Barreaudage + m.PX_PetitsBois + m.PX_Frise;
  m.PX_total = montant(static_cast<double>(total));
}

void AffichePrix(Program& p) {
  const DoorModel& m = p.m;
  // The price is shown only when its box is ticked, and nothing ever ticks it.
  Form& f = p.DESSIN;
  f.setText("PX_totalw", f.check("Check_PX") == 1 ? std::to_string(m.PX_total) : std::string());
}
