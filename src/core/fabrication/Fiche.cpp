// The fabrication sheet: page set-up, title block on paper, sketches, cut list and its table.
#include "fabrication/Fiche.h"

#include <algorithm>
#include <cmath>

#include "elevation/Cartouche.h"
#include "elevation/Elevation.h"
#include "drawing/DrawingSurface.h"
#include "fabrication/Coupes.h"
#include "fabrication/Debits.h"
#include "geometry/Cintre.h"
#include "geometry/Dessin.h"
#include "geometry/Parametres.h"
#include "program/Program.h"
#include "program/Transfer.h"

namespace {

constexpr Rgb kNoir{0, 0, 0};

// The top of the title block below the page origin: the table must end above it.
constexpr double kHautCartouche = 14070;
constexpr double kMargeCartouche = 20;
constexpr double kHauteurLigne = 280;

// The column rules of the table, after DESIGNATION, NB, DEBIT, LARG, FINI and AR.
constexpr double kColonnes[] = {6500, 6800, 7500, 8200, 8900, 9600};

// Numbers of fewer digits move right so that a column reads roughly right-aligned.
double decalage(int16_t valeur, int16_t seuil) { return valeur > seuil ? 0 : 100; }

void tableau(Program& p, double px, double py, double gy) {
  DrawingSurface& s = *p.m.Surface;
  const Debits& d = p.debits;
  const auto texte = [&](double x, double y, const std::string& t) {
    s.CurrentX = px + x;
    s.CurrentY = y;
    s.Print(t);
  };
  const auto nombre = [&](double x, double y, int16_t v) {
    s.CurrentX = px + x;
    s.CurrentY = y;
    s.Print(static_cast<double>(v));
  };

  s.DrawWidth = 1;
  s.Font = "Times New Roman";
  const double yt = py + gy;
  s.Line(DrawingSurface::Given | DrawingSurface::Box | DrawingSurface::Colour, px + 2700, yt, px + 10300, yt + 340,
         kNoir);
  for (double x : kColonnes) s.Line(DrawingSurface::Given, px + x, yt, px + x, yt + 340);
  s.FontItalic = false;
  s.FontSize = 8;
  s.FontBold = true;
  texte(4000, yt + 70, "DESIGNATION");
  texte(6530, yt + 70, "NB");
  texte(6870, yt + 70, "DEBIT");
  texte(7620, yt + 70, "LARG");
  texte(8320, yt + 70, "FINI");
  texte(9160, yt + 70, "AR");
  texte(9710, yt + 70, "AR_FP");
  s.FontItalic = false;
  s.FontSize = 10;
  s.FontBold = false;

  // On paper a long list would run into the title block: its rows close up just enough to end
  // above it. The window has room below the table.
  const double y0 = yt + 420;
  double pas = kHauteurLigne;
  if (p.m.DessinEcran == 0 && d.NbLignes > 0) {
    const double place = py + kHautCartouche - kMargeCartouche - y0;
    pas = std::min(pas, std::floor(place / d.NbLignes));
  }
  for (int r = 1; r <= d.NbLignes; ++r) {
    const double y = y0 + (r - 1) * pas;
    s.Line(DrawingSurface::Given | DrawingSurface::Box, px + 2700, y, px + 10300, y + pas);
    for (double x : kColonnes) s.Line(DrawingSurface::Given, px + x, y, px + x, y + pas);
    s.FontItalic = false;
    s.FontSize = 10;
    s.FontBold = false;
    texte(2870, y + 30, d.TabDesignation[r]);
    nombre(6550, y + 30, d.TabNB[r]);
    nombre(6950 + decalage(d.TabDebit[r], 999), y + 30, d.TabDebit[r]);
    nombre(7650 + decalage(d.TabLarg[r], 99), y + 30, d.TabLarg[r]);
    const struct {
      double x;
      int16_t v;
    } facultatives[] = {{8350, d.TabFini[r]}, {9050, d.TabAR[r]}, {9750, d.TabARFP[r]}};
    for (const auto& f : facultatives)
      if (f.v != 0) nombre(f.x + decalage(f.v, 999), y + 30, f.v);
  }
}

bool refuse(const Program& p) { return p.m.EtatDessin == 1 || p.m.EtatDessin == 2; }

}  // namespace

// Where the drawing goes back after a page: the sheet's window, or the main window's canvas when the
// sheet was printed without its window (the command-line export).
namespace {
DrawingSurface* ecranDeLaFiche(Program& p) { return p.cotationsCanvas ? p.cotationsCanvas : p.canvas; }
}  // namespace

std::string refusFiche(const Program& p) {
  if (p.m.EtatDessin == 1) return "Dimensions non valides : corrigez la porte dans la fenêtre DESSIN.";
  if (p.m.EtatDessin == 2) return "Rayon trop petit : corrigez la porte dans la fenêtre DESSIN.";
  return {};
}

void DessinFiche(Program& p) {
  DoorModel& m = p.m;
  if (!m.Surface) return;
  const bool ecran = m.DessinEcran == 1;

  // The coordinates of a refused pass are those of an earlier door, or none: a sheet drawn from
  // them would be wrong in every figure. Say why instead.
  if (refuse(p)) {
    p.debits.NbLignes = 0;
    if (ecran) {
      DrawingSurface& s = *m.Surface;
      s.Cls();
      s.setScaleMode(1);
      s.Font = "Times New Roman";
      s.FontSize = 12;
      s.FontBold = true;
      s.FontItalic = false;
      s.CurrentX = 1300;
      s.CurrentY = 1500;
      s.Print(refusFiche(p));
    } else {
      p.platform.message("Fiche de fabrication", refusFiche(p), MessageStyle::Exclamation);
      m.Surface = ecranDeLaFiche(p);
      m.DessinEcran = 1;
    }
    return;
  }

  if (ecran) {
    m.Surface->Cls();
    // The figures of the sketches use the window's own font; a canvas drawn on before (the table
    // of an earlier sheet) gets it back.
    DrawingSurface& s = *m.Surface;
    s.Font = "MS Sans Serif";
    s.FontSize = 8;
    s.FontBold = false;
    s.FontItalic = false;
  } else if (!preparePrinter(p)) {
    return;
  }
  DrawingSurface& s = *m.Surface;
  s.CurrentX = 300;
  s.CurrentY = 500;
  const double px = static_cast<int16_t>(s.CurrentX), py = static_cast<int16_t>(s.CurrentY);
  s.setScaleMode(ecran ? 1 : 0);
  s.Print();
  if (!ecran) {
    CodesDessin(p);
    Cartouche(p, kTitreFiche, false, {px, py});
  }
  // On paper the table cannot move aside: the figures keep clear of it instead.
  if (ecran)
    DessinCoupes(p);
  else
    DessinCoupes(p, px + 2700, py + 8500);
  CalculDebits(p);
  // On the window the sketches are small and the leaf height's figure can reach the table's left
  // edge: the table then stands a little to the right, where the window has room.
  double dx = 0;
  const Coupes& c = p.coupes;
  const double haut = py + 5500, bas = haut + 420 + p.debits.NbLignes * 280.0;
  if (ecran && c.YBasFigures > haut && c.YHautFigures < bas) dx = std::max(0.0, c.XFinFigures + 100 - (px + 2700));
  tableau(p, px + dx, py, ecran ? 5500 : 8500);

  if (!ecran) {
    s.EndDoc();
    m.Surface = ecranDeLaFiche(p);
    m.DessinEcran = 1;
    const std::string why = s.printFailure();
    if (!why.empty()) p.platform.message("Impression impossible", why, MessageStyle::Exclamation);
  }
}

void FicheEcran(Program& p, const std::function<void()>& ajuste) {
  DoorModel& m = p.m;
  // A refusal of an earlier pass is checked again on this door.
  m.EtatDessin = 0;
  m.Surface = p.cotationsCanvas;
  m.DessinEcran = 1;
  DefinitionParametres(p);
  DefinitionDessin(p);
  PorteCintre(p);
  DefinitionCoupes(p);
  if (ajuste) ajuste();
  DessinFiche(p);
  INI_Variable(p);
}

void FicheImpression(Program& p) {
  DoorModel& m = p.m;
  m.Surface = p.exportPage ? p.exportPage : &p.platform.printer();
  m.DessinEcran = 0;
  m.Echelle = 5.67;
  m.EtatDessin = 0;
  DefinitionParametres(p);
  DefinitionDessin(p);
  PorteCintre(p);
  DefinitionCoupes(p);
  DessinFiche(p);
}
