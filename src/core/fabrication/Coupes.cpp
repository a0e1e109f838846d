// The section sketches: outlines drawn as closed polygons, dimension lines between extension
// lines, two-stroke arrowheads on every segment and the figures in millimetres.
#include "fabrication/Coupes.h"

#include <algorithm>
#include <cmath>

#include <initializer_list>

#include "drawing/DrawingSurface.h"
#include "program/Program.h"
#include "util/Numbers.h"

void DefinitionCoupes(Program& p) {
  DoorModel& m = p.m;
  const Geometry& g = p.geo;
  Coupes& c = p.coupes;
  if (m.EtatDessin == 1 || m.EtatDessin == 2) return;
  const double E = m.Echelle;
  m.FV *= E;
  m.EP *= E;

  c.XCV = 1300;
  c.YCV = g.YDorm;
  c.xe = c.XCV + 15 * E;
  c.xi = c.XCV + 15 * E + m.EP;
  c.YBasTD = c.YCV + m.TD;
  c.YFeuilTD = c.YBasTD - m.FV;
  c.YHautOuv = c.YCV + m.TD - m.RecTOTD;
  c.YSeuil = g.YBasOuv + 23 * E;

  c.XCH = c.xi + 2000;
  c.YCH = 3000;
  c.ye = c.YCH + 15 * E;
  c.yi = c.YCH + 15 * E + m.EP;
  c.XBatExtG = c.XCH + m.MD - m.RecBatDorm;
  c.XBatIntG = c.XBatExtG + m.Bat;
  c.XFeuilBatG = c.XBatIntG - m.FV;
  c.XBatExtD = c.XCH + g.LargDessin - m.MD + m.RecBatDorm;
  c.XBatIntD = c.XBatExtD - m.Bat;
  c.XFeuilBatD = c.XBatIntD + m.FV;
  c.XPilCH = c.XCH + g.LargDessin / 2 - m.PilB / 2;
  c.XFeuilPil = c.XPilCH + m.FV;

  c.YTOH = g.YTOH;
  c.YTOMh = g.YTOMh;
  c.YTOMb = g.YTOMb;
  c.YTOB = g.YTOB;
  c.YBasOuv = g.YBasOuv;

  c.XCoteTraverses = c.xi + 80 * E;
  c.XCoteOuvrant = c.xi + 160 * E;
  c.XCoteDormant = c.XCV - 100 * E;
  c.YCoteLargeur = c.YCH - 160 * E;
  c.YCoteMontants = c.YCH - 80 * E;
  c.YCotePilette = c.yi + 80 * E;
  c.YCoteFeuillures = c.yi + 160 * E;

  c.LargPointe = 9 * E;
  c.LongPointe = 30 * E;
}

namespace {

// A figure as the sheet prints it: to the tenth of a millimetre at most, without the scale's
// rounding (902.000000000001 is 902).
double figure(double mm) { return roundHalfEven(std::round(mm * 1e6) / 1e5) / 10; }

struct Point {
  double x, y;
};

class Croquis {
 public:
  explicit Croquis(Program& p) : m(p.m), g(p.geo), c(p.coupes), s(*p.m.Surface), E(p.m.Echelle) {}

  void coupeVerticale();
  void cotesVerticales();
  void coupeHorizontale();
  void cotesHorizontales();

 private:
  // A closed outline: a line to the second corner, then on from the current point, back to the first.
  void contour(std::initializer_list<Point> coins) {
    const Point* premier = coins.begin();
    s.Line(DrawingSurface::Given, premier->x, premier->y, premier[1].x, premier[1].y);
    for (const Point* q = premier + 2; q != coins.end(); ++q) s.Line(0, 0, 0, q->x, q->y);
    s.Line(0, 0, 0, premier->x, premier->y);
  }
  void ligne(double x1, double y1, double x2, double y2) { s.Line(DrawingSurface::Given, x1, y1, x2, y2); }
  void trait(double dx, double dy) {
    s.Line(DrawingSurface::Given | DrawingSurface::Relative, c.XPointe, c.YPointe, dx, dy);
  }
  void pointe(double x, double y) {
    c.XPointe = x;
    c.YPointe = y;
  }
  void haut(double x, double y) {
    pointe(x, y);
    trait(-c.LargPointe, c.LongPointe);
    trait(c.LargPointe, c.LongPointe);
  }
  void bas(double x, double y) {
    pointe(x, y);
    trait(-c.LargPointe, -c.LongPointe);
    trait(c.LargPointe, -c.LongPointe);
  }
  void gauche(double x, double y) {
    pointe(x, y);
    trait(c.LongPointe, -c.LargPointe);
    trait(c.LongPointe, c.LargPointe);
  }
  void droite(double x, double y) {
    pointe(x, y);
    trait(-c.LongPointe, -c.LargPointe);
    trait(-c.LongPointe, c.LargPointe);
  }
  // The arrowheads of one segment of a vertical or horizontal dimension line.
  void segmentVertical(double x, double y1, double y2) {
    haut(x, y1);
    bas(x, y2);
  }
  void segmentHorizontal(double y, double x1, double x2) {
    gauche(x1, y);
    droite(x2, y);
  }
  // A figure in millimetres, from a length in twips.
  void cote(double x, double y, double longueur) {
    s.CurrentX = x;
    s.CurrentY = y;
    s.Print(figure(longueur / E));
  }
  // A figure of the vertical section beside its dimension line at xLigne. Where it would stand
  // across the line (a small scale, a long figure), it moves just clear of it: to its left when it
  // fits between the line and xMin, else to its right. Its right end is kept for the table.
  void coteContreLigne(double x, double y, double longueur, double xLigne, double xMin) {
    const FontSpec police{s.Font, s.FontSize, s.FontBold, s.FontItalic};
    const std::string texte = DrawingSurface::numberText(figure(longueur / E), s.locale.decimal);
    const std::string chiffres = texte.substr(1, texte.size() - 2);  // without the two blanks
    const double blanc = s.textWidthTw(police, " "), largeur = s.textWidthTw(police, chiffres);
    constexpr double kJeu = 30;
    const double debut = x + blanc, fin = debut + largeur;
    if (fin > xLigne - kJeu && debut < xLigne + kJeu) {
      if (xLigne - kJeu - largeur >= xMin)
        x = xLigne - kJeu - largeur - blanc;
      else
        x = xLigne + kJeu - blanc;
    }
    cote(x, y, longueur);
    c.XFinFigures = std::max(c.XFinFigures, x + blanc + largeur);
    c.YHautFigures = std::min(c.YHautFigures, y);
    c.YBasFigures = std::max(c.YBasFigures, y + s.lineHeightTw(police));
  }
  static double milieu(double a, double b) { return a + (b - a) / 2; }

  DoorModel& m;
  const Geometry& g;
  Coupes& c;
  DrawingSurface& s;
  const double E;
};

void Croquis::coupeVerticale() {
  const double xe = c.xe, xi = c.xi, XCV = c.XCV;
  s.DrawWidth = 2;
  contour({{XCV, c.YCV},
           {XCV + m.EP, c.YCV},
           {XCV + m.EP, c.YFeuilTD},
           {XCV + 13 * E, c.YFeuilTD},
           {XCV + 13 * E, c.YBasTD},
           {XCV, c.YBasTD}});
  contour({{xe, c.YTOH},
           {xe, c.YHautOuv + 13 * E},
           {XCV + m.EP + 1 * E, c.YHautOuv + 13 * E},
           {XCV + m.EP + 1 * E, c.YHautOuv},
           {xi, c.YHautOuv},
           {xi, c.YTOH - m.FV},
           {xe + 13 * E, c.YTOH - m.FV},
           {xe + 13 * E, c.YTOH}});
  contour({{xe, c.YTOB},
           {xe + 13 * E, c.YTOB},
           {xe + 13 * E, c.YTOB + m.FV},
           {xi, c.YTOB + m.FV},
           {xi, c.YBasOuv},
           {xi - 20 * E, c.YBasOuv},
           {xi - 20 * E, c.YBasOuv - 18 * E},
           {xe, c.YBasOuv - 18 * E}});
  if (m.CheckJetEau == 1) {
    ligne(xe, c.YBasOuv - 18 * E, xe - 36 * E, c.YBasOuv - 18 * E);
    s.Line(0, 0, 0, xe - 36 * E, g.YJetEau + 20 * E);
    s.Line(0, 0, 0, xe, g.YJetEau);
  }
  if (m.CheckTOM == 1) {
    contour({{xe, c.YTOMh},
             {xe + 13 * E, c.YTOMh},
             {xe + 13 * E, c.YTOMh + m.FV},
             {xi, c.YTOMh + m.FV},
             {xi, c.YTOMb - m.FV},
             {xe + 13 * E, c.YTOMb - m.FV},
             {xe + 13 * E, c.YTOMb},
             {xe, c.YTOMb}});
    if (m.CheckFrise == 1)
      s.Line(DrawingSurface::Given | DrawingSurface::Box, xe, g.YAxeTRmil - m.Frise / 2, xe - 25 * E,
             g.YAxeTRmil + m.Frise / 2);
  }
  contour({{xi - 22 * E, c.YBasOuv - 13 * E},
           {xi - 22 * E, c.YBasOuv + 26 * E},
           {xi - 48 * E, c.YBasOuv + 26 * E},
           {xi - 48 * E, c.YSeuil},
           {xi - 28 * E, c.YSeuil},
           {xi - 28 * E, c.YBasOuv - 13 * E}});
}

void Croquis::cotesVerticales() {
  const double xi = c.xi, x1 = c.XCoteTraverses, x2 = c.XCoteOuvrant, x3 = c.XCoteDormant;
  s.DrawWidth = 1;
  ligne(x1, c.YHautOuv, x1, c.YBasOuv);
  ligne(xi + 20 * E, c.YHautOuv, xi + 190 * E, c.YHautOuv);
  ligne(xi + 20 * E, c.YTOH, xi + 110 * E, c.YTOH);
  ligne(xi + 20 * E, c.YTOB, xi + 110 * E, c.YTOB);
  ligne(xi + 20 * E, c.YBasOuv, xi + 190 * E, c.YBasOuv);
  ligne(x2, c.YHautOuv, x2, c.YBasOuv);
  // The frame height's extension lines cross its dimension line by 30 mm, like all the others.
  ligne(c.XCV - 20 * E, c.YFeuilTD, c.XCV - 130 * E, c.YFeuilTD);
  ligne(c.XCV - 20 * E, c.YSeuil, c.XCV - 130 * E, c.YSeuil);
  ligne(x3, c.YFeuilTD, x3, c.YSeuil);

  const double xf = xi + 20 * E + 100, xMin = xi + 20 * E;
  c.XFinFigures = 0;
  c.YHautFigures = c.YHautOuv;
  c.YBasFigures = c.YBasOuv;
  coteContreLigne(xf, milieu(c.YHautOuv, c.YTOH) - 100, m.TOH, x1, xMin);
  coteContreLigne(xf, milieu(c.YTOB, c.YBasOuv) - 100, m.TOB, x1, xMin);
  if (m.CheckTOM == 1) {
    // The segment between the openings: the middle rail, or the central panel and its two rails.
    coteContreLigne(xf, milieu(c.YTOMh, c.YTOMb) - 100, c.YTOMb - c.YTOMh, x1, xMin);
    coteContreLigne(xf, milieu(c.YTOH, c.YTOMh) - 100, c.YTOMh - c.YTOH, x1, xMin);
    coteContreLigne(xf, milieu(c.YTOMb, c.YTOB) - 100, c.YTOB - c.YTOMb, x1, xMin);
  } else {
    coteContreLigne(xi + 20 * E, milieu(c.YHautOuv, c.YBasOuv) - 100, c.YTOB - c.YTOH, x1, xMin);
  }
  coteContreLigne(x2 + 100, milieu(c.YHautOuv, c.YBasOuv) - 100, c.YBasOuv - c.YHautOuv, x2, x1);
  // Left of the frame height's line when there is room before the page's edge, else between the
  // line and the section.
  coteContreLigne(c.XCV - 800, milieu(c.YHautOuv, c.YBasOuv) - 100, c.YSeuil - c.YFeuilTD, x3, 400);

  segmentVertical(x1, c.YHautOuv, c.YTOH);
  if (m.CheckTOM == 1) {
    ligne(xi + 20 * E, c.YTOMh, xi + 110 * E, c.YTOMh);
    ligne(xi + 20 * E, c.YTOMb, xi + 110 * E, c.YTOMb);
    segmentVertical(x1, c.YTOH, c.YTOMh);
    segmentVertical(x1, c.YTOMh, c.YTOMb);
    segmentVertical(x1, c.YTOMb, c.YTOB);
  } else {
    segmentVertical(x1, c.YTOH, c.YTOB);
  }
  segmentVertical(x1, c.YTOB, c.YBasOuv);
  segmentVertical(x2, c.YHautOuv, c.YBasOuv);
  segmentVertical(x3, c.YFeuilTD, c.YSeuil);
}

void Croquis::coupeHorizontale() {
  const double XCH = c.XCH, YCH = c.YCH, L = g.LargDessin, ye = c.ye, yi = c.yi;
  s.DrawWidth = 2;
  contour({{XCH, YCH},
           {XCH + m.MD, YCH},
           {XCH + m.MD, YCH + 13 * E},
           {XCH + m.MD - m.FV, YCH + 13 * E},
           {XCH + m.MD - m.FV, YCH + m.EP},
           {XCH, YCH + m.EP}});
  contour({{XCH + L - m.MD, YCH},
           {XCH + L, YCH},
           {XCH + L, YCH + m.EP},
           {XCH + L - m.MD + m.FV, YCH + m.EP},
           {XCH + L - m.MD + m.FV, YCH + 13 * E},
           {XCH + L - m.MD, YCH + 13 * E}});
  contour({{c.XBatExtG, yi},
           {c.XBatExtG, YCH + m.EP + 1 * E},
           {c.XBatExtG + 13 * E, YCH + m.EP + 1 * E},
           {c.XBatExtG + 13 * E, ye},
           {c.XBatIntG, ye},
           {c.XBatIntG, YCH + 28 * E},
           {c.XFeuilBatG, YCH + 28 * E},
           {c.XFeuilBatG, yi}});
  contour({{c.XBatExtD, yi},
           {c.XBatExtD, YCH + m.EP + 1 * E},
           {c.XBatExtD - 13 * E, YCH + m.EP + 1 * E},
           {c.XBatExtD - 13 * E, ye},
           {c.XBatIntD, ye},
           {c.XBatIntD, YCH + 28 * E},
           {c.XFeuilBatD, YCH + 28 * E},
           {c.XFeuilBatD, yi}});
  if (m.CheckPilB == 1)
    contour({{c.XPilCH, ye},
             {c.XPilCH + m.PilB, ye},
             {c.XPilCH + m.PilB, YCH + 28 * E},
             {c.XPilCH + m.PilB - m.FV, YCH + 28 * E},
             {c.XPilCH + m.PilB - m.FV, yi},
             {c.XFeuilPil, yi},
             {c.XFeuilPil, YCH + 28 * E},
             {c.XPilCH, YCH + 28 * E}});
}

void Croquis::cotesHorizontales() {
  const double XCH = c.XCH, YCH = c.YCH, L = g.LargDessin, yi = c.yi, xm = milieu(XCH, XCH + L) - 200;
  s.DrawWidth = 1;

  ligne(XCH, YCH - 20 * E, XCH, YCH - 190 * E);
  ligne(XCH + L, YCH - 20 * E, XCH + L, YCH - 190 * E);
  ligne(XCH, c.YCoteLargeur, XCH + L, c.YCoteLargeur);
  segmentHorizontal(c.YCoteLargeur, XCH, XCH + L);
  cote(xm, c.YCoteLargeur - 300, L);

  const double y2 = c.YCoteMontants;
  ligne(XCH + m.MD, YCH - 20 * E, XCH + m.MD, YCH - 110 * E);
  ligne(c.XBatIntG, YCH - 20 * E, c.XBatIntG, YCH - 110 * E);
  ligne(XCH, y2, XCH + m.MD, y2);
  segmentHorizontal(y2, XCH, XCH + m.MD);
  cote(XCH, y2 - 350, m.MD);

  ligne(c.XBatIntD, YCH - 20 * E, c.XBatIntD, YCH - 110 * E);
  ligne(c.XBatExtD, YCH - 20 * E, c.XBatExtD, YCH - 110 * E);
  ligne(c.XBatIntG, y2, c.XBatExtD, y2);
  segmentHorizontal(y2, c.XBatIntG, c.XBatIntD);
  segmentHorizontal(y2, c.XBatIntD, c.XBatExtD);
  cote(xm, y2 - 350, c.XBatIntD - c.XBatIntG);
  cote(c.XBatIntD + 100, y2 - 350, m.Bat);

  if (m.CheckPilB == 1) {
    cote(xm, YCH - 20 * E - 150, m.PilB);
    ligne(c.XFeuilPil, yi + 20 * E, c.XFeuilPil, yi + 110 * E);
    ligne(c.XFeuilBatG, c.YCotePilette, c.XFeuilPil, c.YCotePilette);
    segmentHorizontal(c.YCotePilette, c.XFeuilBatG, c.XFeuilPil);
    cote(milieu(c.XFeuilBatG, c.XFeuilPil) - 300, c.YCotePilette - 300, c.XFeuilPil - c.XFeuilBatG);
  }

  ligne(c.XFeuilBatG, yi + 20 * E, c.XFeuilBatG, yi + 190 * E);
  ligne(c.XFeuilBatD, yi + 20 * E, c.XFeuilBatD, yi + 190 * E);
  ligne(c.XFeuilBatG, c.YCoteFeuillures, c.XFeuilBatD, c.YCoteFeuillures);
  segmentHorizontal(c.YCoteFeuillures, c.XFeuilBatG, c.XFeuilBatD);
  cote(xm, c.YCoteFeuillures - 300, c.XFeuilBatD - c.XFeuilBatG);
}

}  // namespace

void DessinCoupes(Program& p) {
  if (!p.m.Surface) return;
  Croquis croquis(p);
  croquis.coupeVerticale();
  croquis.cotesVerticales();
  croquis.coupeHorizontale();
  croquis.cotesHorizontales();
}
