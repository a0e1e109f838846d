// The main window's procedures: layout, redraw and print sequences, views, options panel, commands.
#include "main_window/MainWindow.h"

#include <cmath>
#include <cstdlib>

#include "about/About.h"
#include "drawing/DrawingSurface.h"
#include "drawing/Elevation.h"
#include "fabrication/Cotations.h"
#include "geometry/Cintre.h"
#include "geometry/Dessin.h"
#include "geometry/Parametres.h"
#include "main_window/Demo.h"
#include "main_window/Limits.h"
#include "main_window/Models.h"
#include "main_window/Prix.h"
#include "main_window/Program.h"
#include "model/Transfer.h"
#include "profiles/ProfileWindow.h"
#include "sheets/CustomerSheet.h"

namespace {

// Rounds a value in twips or pixels to the 16-bit window sizes the model keeps.
int16_t to16(double v) {
  // The window sizes are 16-bit integers; rounding as the original integer conversion does.
  double r = std::nearbyint(v);
  // Out-of-range values are clamped, not wrapped: 40000.4 rounds to 40000 and gives 32767 rather
  // than overflowing the cast.
  if (r > 32767) r = 32767;
  if (r < -32768) r = -32768;
  return static_cast<int16_t>(r);
}

// Only these seven kinds belong to the options panel; a menu or any other kind tagged "1" is never
// shown or hidden by it.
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

// The panel is the controls tagged "1" whose kind passes panelKind.
void showOptions(Program& p, bool visible) {
  for (Control& c : p.DESSIN.controls())
    if (c.tag == "1" && panelKind(c.kind)) p.DESSIN.setVisible(c.name, visible);
}

}  // namespace

// The ratios compare the window, in twips, with a 15350 by 10800 design. For example, 1280 pixels
// at 15 twips per pixel gives LargFenetre 19200 and RatioLargeur 1.2508. The ratios must be set
// before rescaleControls reads them.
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
  rescaleControls(p.DESSIN, m);
}

// Menus have no place and are skipped. A design left of 1000 with RatioLargeur 1.25 is placed at
// 1250.
void rescaleControls(Form& f, const DoorModel& m) {
  for (Control& c : f.controls()) {
    if (c.kind == ControlKind::Menu) continue;
    Rect r{c.design.left * m.RatioLargeur, c.design.top * m.RatioEcran, c.design.width * m.RatioLargeur,
           c.design.height * m.RatioEcran};
    if (c.kind == ControlKind::TextBox) {
      f.setFontSize(c.name, 8);
      r.height = c.design.height;
    }
    f.setPlace(c.name, r);
  }
}

// Layout comes first: the two panel shapes are stretched afterwards, because rescaling would
// otherwise undo their height.
void Program::start() {
  DispositionEcran(*this);
  // Both panel backgrounds reach the bottom of the screen.
  double screenTw = platform.screen().screenHeightPx * platform.screen().twipsPerPixelY;
  for (const char* shape : {"ShapePrincipale", "ShapeOptions"}) {
    Rect r = DESSIN.at(shape).place;
    r.height = screenTw;
    DESSIN.setPlace(shape, r);
  }
  // Chargement at 1 keeps the model reactions silent while the default sheet fills the controls.
  // It goes back to 0 only after the first drawing.
  m.Chargement = 1;
  m.ModeOuverture = 0;
  ChargeFiche(*this);
  Cmd_Redessine_Click(*this);
  m.Chargement = 0;
}

// The user scale fixes the canvas coordinates the drawing uses: left 0, top 1315, 19550 wide and
// 13265 high.
void Cmd_Redessine_Click(Program& p) {
  DrawingSurface& c = *p.canvas;
  c.setScaleLeft(0);
  c.setScaleTop(1315);
  c.setScaleHeight(13265);
  c.setScaleWidth(19550);
  // RatioEcran is exactly 1.25 only for a window 13500 twips high. The width then becomes 17888.25
  // units, so each unit spans more of the canvas.
  if (p.m.RatioEcran == 1.25) c.setScaleWidth(c.ScaleWidth() * 0.915);
  Routine_Dessin_Ecran(p);
}

// EtatDessin is cleared and Surface pointed back at the canvas on every pass, because a print
// leaves the printer there.
void Routine_Dessin_Ecran(Program& p) {
  DoorModel& m = p.m;
  m.EtatDessin = 0;
  m.Surface = p.canvas;
  m.DessinEcran = 1;
  // A field that cannot be read refuses the redraw; the user has been told which one.
  if (!INI_Variable(p)) return;
  DefinitionParametres(p);
  DefinitionDessin(p);
  PorteCintre(p);
  DessinPorte(p);
  CalculPrix(p);
}

// These are the same drawing steps as the screen redraw, without the field transfer and the price.
void Impression(Program& p) {
  DoorModel& m = p.m;
  m.Surface = &p.platform.printer();
  m.DessinEcran = 0;
  // A design the last redraw refused is checked again, so the print says why it does not go
  // ahead (and goes ahead if the refusal no longer holds) instead of doing nothing.
  m.EtatDessin = 0;
  DefinitionParametres(p);
  DefinitionDessin(p);
  PorteCintre(p);
  DessinPorte(p);
}

void CmdVueReduite_Click(Program& p) {
  // The reduced view lasts for one redraw only; later redraws draw the normal view.
  p.m.VueReduite = 1;
  Routine_Dessin_Ecran(p);
  p.m.VueReduite = 0;
}

void Cmd_Options_Click(Program& p) {
  // The canvas is cleared so the panel stands alone; closing the panel hides it and redraws.
  p.canvas->Cls();
  showOptions(p, true);
}

void MasqueOptions(Program& p) { showOptions(p, false); }

void INITIALISE(Program& p) {
  Form& f = p.DESSIN;
  // Fourteen check boxes are cleared in all; the two option groups are set to FER_DPw and
  // DesDormOuiw.
  for (const char* name : {"CheckTOMw", "CheckPilBw", "CheckPilHw", "CheckFrisew", "CheckJetEauw", "MOD_CINTREw",
                           "MOD_TIERCEw", "Check_FXtow", "Barreaudagew", "Check_Mbw", "Check_PetitsBoisw"})
    f.setCheck(name, 0);
  f.select("FER_DPw");
  for (const char* name : {"Check_FriseDRw", "Check_IMPw", "Check_PilIMPw"}) f.setCheck(name, 0);
  f.select("DesDormOuiw");
}

void Quitter(Program& p) {
  // The flag is set before the platform quits, so the event loop sees it.
  p.quitting = true;
  p.platform.quit();
}

void wireDessin(Program& p) {
  Form& f = p.DESSIN;
  // The lambdas keep a reference to p, so the Program must outlive its form. The menu entries and
  // buttons share them.
  auto open = [&p] {
    p.m.ModeOuverture = 1;
    // A cancelled or failed Open leaves the design as it was: nothing to redraw.
    if (ChargeFiche(p)) Routine_Dessin_Ecran(p);
    p.m.ModeOuverture = 0;
  };
  auto saveAs = [&p] {
    p.m.ModeSauvegarde = 1;
    EnregistreFiche(p);
    p.m.ModeSauvegarde = 0;
  };
  auto print = [&p] { Impression(p); };
  auto redraw = [&p] { Routine_Dessin_Ecran(p); };
  auto cotations = [&p] { AfficheCotations(p); };
  auto demo = [&p] { Demonstration(p); };
  auto quit = [&p] { Quitter(p); };

  f.on("Mnu_Ouvrir", open);
  f.on("Mnu_EnregistreSous", saveAs);
  // The plain save runs with ModeSauvegarde at 0, unlike "Enregistrer sous".
  f.on("Mnu_EnregistreConfig", [&p] { EnregistreFiche(p); });
  f.on("Mnu_Demo", demo);
  f.on("Mnu_Quitter", quit);
  f.on("Mnu_Fabrication", cotations);
  f.on("Mnu_Impression", print);
  f.on("Mnu_dessin", redraw);
  f.on("Mnu_Cotation", cotations);
  f.on("Mnu_apropos_de", [&p] { AfficheAPropos(p); });
  f.on("Mnu_aidechm", [&p] { AideGlobale(p); });
  f.on("Mnu_VisiteWeb", [&p] { VisiteWeb(p); });
  f.on("Mnu_Email", [&p] { ContactEmail(p); });
  f.on("Cmd_Redessine", [&p] { Cmd_Redessine_Click(p); });
  f.on("Cmd_Options", [&p] { Cmd_Options_Click(p); });
  f.on("Cmd_FermeOptions", [&p] {
    MasqueOptions(p);
    Routine_Dessin_Ecran(p);
  });
  f.on("Cmd_Impression", print);
  f.on("Cmd_Ouvrir", open);
  f.on("Cmd_Config", [&p] { AfficheConfig(p); });
  f.on("Cmd_Cotations", cotations);
  f.on("CmdVueReduite", [&p] { CmdVueReduite_Click(p); });
  f.on("CmdVueNormal", [&p] { Cmd_Redessine_Click(p); });
  f.on("Cmd_Sauvegarder", saveAs);
  f.on("Cmd_Demo", demo);
  f.on("Cmd_Quitter", quit);
  // The model and limit reactions are added to the same form after the commands.
  wireModels(p);
  wireLimits(p);
}
