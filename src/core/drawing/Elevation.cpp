// The elevation drawing: page set-up, the door, and the end of the pass.
#include "drawing/Elevation.h"

#include "drawing/DrawingSurface.h"
#include "geometry/GeometryState.h"
#include "main_window/Program.h"
#include "model/Transfer.h"

namespace {

// The printer set-up: dialog, quality and paper. False when the user cancelled.
bool preparePrinter(Program& p) {
  PrintDialogSettings dlg;
  dlg.CancelError = true;
  dlg.Copies = 1;
  dlg.PrinterDefault = true;
  if (!p.platform.showPrinter(dlg)) return false;
  DrawingSurface& printer = *p.m.Surface;
  printer.PrintQuality = 300;
  printer.PaperSize = 9;
  return true;
}

}  // namespace

std::string texteCodeModele(const ModelCodes& c) {
  return c.CodeCintre + c.CodeModele + c.CodeGCHaut + c.CodeGCBas + c.CodeFrise + c.CodeJetEau + c.CodeBarreaux +
         c.CodePB;
}

void DessinPorte(Program& p) {
  DoorModel& m = p.m;
  if (m.EtatDessin == 1 || m.EtatDessin == 2) return;
  if (!m.Surface) return;

  // Page set-up.
  if (m.VueReduite != 1) {
    if (m.DessinEcran == 1) {
      m.Surface->Cls();
    } else {
      p.geo.EchellePage = 1;
      if (!preparePrinter(p)) return;
    }
    DrawingSurface& s = *m.Surface;
    s.CurrentX = 300;
    s.CurrentY = 500;
    p.geo.XPage = s.CurrentX;
    p.geo.YPage = s.CurrentY;
  } else {
    m.Surface->Cls();
  }
  DrawingSurface& s = *m.Surface;
  s.Print();
  s.setScaleMode(m.DessinEcran == 1 ? 1 : 0);
  s.CurrentX = 2300;
  s.CurrentY = 5500;

  // End of the pass: the printed page goes to the printer; a window pass reads millimetres back.
  if (m.DessinEcran == 0) {
    s.EndDoc();
    m.Surface = p.canvas;
    m.DessinEcran = 1;
  } else {
    INI_Variable(p);
  }
}
