// The main window's procedures: layout, redraw and print sequences, views, options panel, reset.
#include "commands/Redessin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "drawing/DrawingSurface.h"
#include "elevation/Elevation.h"
#include "geometry/Cintre.h"
#include "geometry/Dessin.h"
#include "geometry/Parametres.h"
#include "commands/Prix.h"
#include "program/Layout.h"
#include "program/Program.h"
#include "program/Transfer.h"
#include "util/Numbers.h"

namespace {

int16_t to16(double v) {
  // The window sizes are 16-bit integers; rounding as the original integer conversion does.
  double r = std::nearbyint(v);
  if (r > 32767) r = 32767;
  if (r < -32768) r = -32768;
  return static_cast<int16_t>(r);
}

bool panelKind(ControlKind k) {
  switch (k) {
    case ControlKind::Button:
    case ControlKind::TextBox:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::Label:
    case ControlKind::Shape:
    case ControlKind::Frame: return true;
    default: return false;
  }
}

void showOptions(Program& p, bool visible) {
  for (Control& c : p.DESSIN.controls())
    if (c.visible != visible && c.tag == "1" && panelKind(c.kind)) p.DESSIN.setVisible(c.name, visible);
}

}  // namespace

void DispositionEcran(Program& p) {
  DoorModel& m = p.m;
  ScreenMetrics s = p.platform.screen();
  int16_t tppX = to16(s.twipsPerPixelX), tppY = to16(s.twipsPerPixelY);
  int16_t widthPx = to16(s.right - std::abs(s.left));
  int16_t heightPx = to16(s.top);
  m.HautFenetre = to16(double(heightPx) * tppY);
  m.LargFenetre = to16(double(widthPx) * tppX);
  m.RatioLargeur = m.LargFenetre / 15350.0;
  m.RatioEcran = m.HautFenetre / 10800.0;
  // The window's title, menu bar and status line take their share of the usable height. A tall
  // screen leaves room to spare under the lowest field; a short one (768 or 600 pixels, or a screen
  // shown at twice the scale) would put the price line under the status line: there the panel is
  // pressed just enough to stay above it. Text boxes keep their height on a tall screen and are
  // pressed with their rows on a short one (rescaleControls); a pixel is left for the rounding.
  const double room = (double(heightPx) - s.chromePx - 1) * tppY;
  if (s.chromePx > 0 && room > 0)
    for (const Control& c : p.DESSIN.controls()) {
      if (c.tag == "3" || c.kind == ControlKind::Shape || c.kind == ControlKind::Menu ||
          c.kind == ControlKind::StatusLine)
        continue;
      const double top = c.design.top, height = c.design.height;
      if (top + height <= 0 || laidOutBottom(c, m.RatioEcran) <= room) continue;
      // A text box at its own height, its top lower on a tall screen; else everything scales.
      const double keeping = top > 0 ? (room - height) / top : 0;
      m.RatioEcran = c.kind == ControlKind::TextBox && keeping >= 1 ? keeping : std::max(0.0, room / (top + height));
    }
  rescaleControls(p.DESSIN, m);
}

void Cmd_Redessine_Click(Program& p) {
  DrawingSurface& c = *p.canvas;
  // "REDESSINE" shows the whole door again, whatever the user zoomed into.
  c.resetView();
  c.setScaleLeft(0);
  c.setScaleTop(1315);
  c.setScaleHeight(13265);
  c.setScaleWidth(19550);
  if (p.m.RatioEcran == 1.25) c.setScaleWidth(c.ScaleWidth() * 0.915);
  Routine_Dessin_Ecran(p);
}

void Routine_Dessin_Ecran(Program& p) {
  // What the model rules change in the window follows from the user's step, not one of its own.
  History::Pause quiet(p.history);
  DoorModel& m = p.m;
  m.EtatDessin = 0;
  m.Surface = p.canvas;
  m.DessinEcran = 1;
  p.vue = Program::Vue::Rien;
  // A field that cannot be read refuses the redraw; the user has been told which one.
  if (!INI_Variable(p)) {
    if (p.hooks.afterRedraw) p.hooks.afterRedraw(false);
    return;
  }
  MasqueOptions(p);
  PasseElevation(p);
  MontreLeModele(p);
  CalculPrix(p);
  AffichePrix(p);
  if (p.hooks.afterRedraw) p.hooks.afterRedraw(m.EtatDessin == 0);
  // A refused design is not drawn again by a resize: its message would come back with it.
  if (m.EtatDessin == 0) p.vue = m.VueReduite == 1 ? Program::Vue::VueReduite : Program::Vue::Porte;
  p.vueValeurs = p.DESSIN.valueChanges();
  p.vueLargeur = p.canvas->shownWidthTw();
  p.vueHauteur = p.canvas->shownHeightTw();
}

void RedessineALaTaille(Program& p) {
  if (p.DESSIN.valueChanges() != p.vueValeurs) return;
  if (p.canvas->shownWidthTw() == p.vueLargeur && p.canvas->shownHeightTw() == p.vueHauteur) return;
  if (p.vue == Program::Vue::Porte) Routine_Dessin_Ecran(p);
  if (p.vue == Program::Vue::VueReduite) CmdVueReduite_Click(p);
}

void Impression(Program& p) {
  History::Pause quiet(p.history);
  DoorModel& m = p.m;
  // The fields as they stand; one that cannot be read prints nothing (the user was told which).
  if (!INI_Variable(p)) {
    m.EtatDessin = 1;
    return;
  }
  MasqueOptions(p);
  ImprimePorte(p);
  MontreLeModele(p);
}

void MontreLeModele(Program& p) {
  Form& f = p.DESSIN;
  const DoorModel& m = p.m;
  // The boxes the family rules may have ticked or cleared.
  const struct {
    const char* control;
    int16_t DoorModel::*option;
  } cases[] = {{"CheckTOMw", &DoorModel::CheckTOM},     {"CheckPilBw", &DoorModel::CheckPilB},
               {"CheckPilHw", &DoorModel::CheckPilH},   {"CheckFrisew", &DoorModel::CheckFrise},
               {"CheckJetEauw", &DoorModel::CheckJetEau}, {"Barreaudagew", &DoorModel::Barreaudage},
               {"MOD_CINTREw", &DoorModel::MOD_CINTRE}, {"MOD_TIERCEw", &DoorModel::MOD_TIERCE}};
  for (const auto& c : cases) f.setCheckQuietly(c.control, m.*c.option);
  // A frieze the rules brought under its cut-out; the text typed stays while it says the same.
  const char decimal = p.platform.locale().decimal;
  if (parseNumber(f.text("Frisew"), decimal) != std::optional<double>(m.Frise))
    f.setTextQuietly("Frisew", formatNumber(m.Frise, decimal));
  // The rise of the arch the pass computed.
  if (const std::string fleche = texteFleche(p.arcs, decimal); !fleche.empty()) f.setText("Flechew", fleche);
  // The family button shows the model's family. Only what the button shows changes: its click
  // would start the family again from its first model and lose a grand-cadre variant.
  const struct {
    int16_t flag;
    const char* button;
  } familles[] = {{m.MOD_GC, "MOD_GCx"},           {m.MOD_GJ, "MOD_GJx"}, {m.MOD_1P1V, "MOD_1P1Vx"},
                  {m.MOD_CENTRAL, "MOD_CENTRALx"}, {m.MOD_4P, "MOD_4Px"}, {m.MOD_2P1V, "MOD_2P1Vx"}};
  for (const auto& fam : familles)
    if (fam.flag == 1) f.selectQuietly(fam.button);
}

void CmdVueReduite_Click(Program& p) {
  p.m.VueReduite = 1;
  Routine_Dessin_Ecran(p);
  p.m.VueReduite = 0;
}

void Cmd_Options_Click(Program& p) {
  p.vue = Program::Vue::Rien;
  p.canvas->Cls();
  showOptions(p, true);
}

void MasqueOptions(Program& p) { showOptions(p, false); }

void INITIALISE(Program& p) {
  Form& f = p.DESSIN;
  for (const char* name : {"CheckTOMw", "CheckPilBw", "CheckPilHw", "CheckFrisew", "CheckJetEauw", "MOD_CINTREw",
                           "MOD_TIERCEw", "Check_FXtow", "Barreaudagew", "Check_Mbw", "Check_PetitsBoisw"})
    f.setCheck(name, 0);
  f.select("FER_DPw");
  for (const char* name : {"Check_FriseDRw", "Check_IMPw", "Check_PilIMPw"}) f.setCheck(name, 0);
  f.select("DesDormOuiw");
}

void Quitter(Program& p) {
  p.quitting = true;
  p.platform.quit();
}

