// The section sketches: outlines drawn as closed polygons, dimension lines between extension
// lines, two-stroke arrowheads on every segment and the figures in millimetres.
#include "fabrication/Coupes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <initializer_list>
#include <string>
#include <vector>

#include "drawing/DrawingSurface.h"
#include "program/Program.h"
#include "util/Numbers.h"

MesuresCroquis mesuresCroquis(const DoorModel& m, double E) {
  return {m.EP * E,    m.FV * E,  m.MD * E,    m.TD * E,    m.Bat * E,   m.RecBatDorm * E, m.RecTOTD * E, m.TOH * E,
          m.TOB * E,   m.PilB * E, m.FXpil * E, m.FXla * E, m.HaImp * E, m.THimp * E,      m.TBimp * E,   m.Frise * E};
}

void DefinitionCoupes(Program& p) {
  const DoorModel& m = p.m;
  const Geometry& g = p.geo;
  const Vue& v = g.vue;
  Coupes& c = p.coupes;
  if (m.EtatDessin == 1 || m.EtatDessin == 2) return;
  const double E = v.echelle;
  const MesuresCroquis l = mesuresCroquis(m, E);

  c.XCV = 1300;
  c.YCV = v.y(g.YDorm);
  c.xe = c.XCV + 15 * E;
  c.xi = c.XCV + 15 * E + l.EP;
  c.YBasTD = c.YCV + l.TD;
  c.YFeuilTD = c.YBasTD - l.FV;
  c.YHautOuv = c.YCV + l.TD - l.RecTOTD;
  c.YSeuil = v.y(g.YBasOuv) + 23 * E;

  c.XCH = c.xi + 2000;
  c.YCH = 3000;
  c.ye = c.YCH + 15 * E;
  c.yi = c.YCH + 15 * E + l.EP;
  c.XBatExtG = c.XCH + l.MD - l.RecBatDorm;
  c.XBatIntG = c.XBatExtG + l.Bat;
  c.XFeuilBatG = c.XBatIntG - l.FV;
  c.XBatExtD = c.XCH + v.l(g.LargDessin) - l.MD + l.RecBatDorm;
  c.XBatIntD = c.XBatExtD - l.Bat;
  c.XFeuilBatD = c.XBatIntD + l.FV;
  c.XPilCH = c.XCH + v.l(g.LargDessin) / 2 - l.PilB / 2;
  c.XFeuilPil = c.XPilCH + l.FV;

  c.YTOH = v.y(g.YTOH);
  c.YTOMh = v.y(g.YTOMh);
  c.YTOMb = v.y(g.YTOMb);
  c.YTOB = v.y(g.YTOB);
  c.YBasOuv = v.y(g.YBasOuv);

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

struct Point {
  double x, y;
};

// What a drawn stroke or a printed figure covers, in twips.
struct Boite {
  double g, h, d, b;  // left, top, right, bottom
  bool touche(const Boite& o, double jeu) const {
    return g < o.d + jeu && o.g < d + jeu && h < o.b + jeu && o.h < b + jeu;
  }
};

// Room kept around a figure: no stroke and no other figure comes nearer.
constexpr double kJeu = 30;
// Width of a break in the horizontal section, between the two parts kept.
constexpr double kCoupure = 480;
// The inner page frame's right edge from the page's origin; the left edge of the sheet window's
// band of buttons (design twips, before the layout ratio); the room a figure needs outside a jamb.
constexpr double kDroitePage = 10540, kBandeFenetre = 11820, kPlaceFigure = 750;

class Croquis {
 public:
  explicit Croquis(Program& p)
      : m(p.m), g(p.geo), v(p.geo.vue), c(p.coupes), s(*p.m.Surface), E(v.echelle), l(mesuresCroquis(p.m, E)) {
    police = {s.Font, s.FontSize, s.FontBold, s.FontItalic};
    hauteur = s.lineHeightTw(police);
  }

  // A part of the page the figures keep clear of (the cut list's table below the sketches).
  void reserve(const Boite& b) { traits.push_back(b); }
  void coupeVerticale();
  void cotesVerticales();
  void coupures(double xDroite);
  void coupeHorizontale();
  void cotesHorizontales();

 private:
  // A closed outline: a line to the second corner, then on from the current point, back to the first.
  void contour(std::initializer_list<Point> coins) { polygone(std::vector<Point>(coins)); }
  // The same in the horizontal section, whose x are true positions drawn through the breaks.
  void contourH(std::initializer_list<Point> coins) {
    std::vector<Point> vus;
    for (const Point& q : coins) vus.push_back({X(q.x), q.y});
    polygone(vus);
  }
  void polygone(const std::vector<Point>& coins) {
    s.Line(DrawingSurface::Given, coins[0].x, coins[0].y, coins[1].x, coins[1].y);
    note(coins[0].x, coins[0].y, coins[1].x, coins[1].y);
    for (size_t i = 2; i < coins.size(); ++i) {
      s.Line(0, 0, 0, coins[i].x, coins[i].y);
      note(coins[i - 1].x, coins[i - 1].y, coins[i].x, coins[i].y);
    }
    s.Line(0, 0, 0, coins[0].x, coins[0].y);
    note(coins.back().x, coins.back().y, coins[0].x, coins[0].y);
  }
  void note(double x1, double y1, double x2, double y2) {
    traits.push_back({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
  }
  void ligne(double x1, double y1, double x2, double y2) {
    s.Line(DrawingSurface::Given, x1, y1, x2, y2);
    note(x1, y1, x2, y2);
  }
  void trait(double dx, double dy) {
    s.Line(DrawingSurface::Given | DrawingSurface::Relative, c.XPointe, c.YPointe, dx, dy);
    note(c.XPointe, c.YPointe, c.XPointe + dx, c.YPointe + dy);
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

  // A length in twips as its figure gives it: to the tenth of a millimetre at most, without the
  // scale's rounding (98, not 98.0000000000002; 331.5 stays 331.5).
  double mm(double longueur) const { return roundHalfEven(std::round(longueur / E * 1e6) / 1e5) / 10; }
  // A figure's digits, without the blanks a printed number has around it, and their width.
  std::string chiffres(double longueur) const {
    const std::string texte = DrawingSurface::numberText(mm(longueur), s.locale.decimal);
    return texte.substr(texte.front() == ' ' ? 1 : 0, texte.size() - (texte.front() == ' ' ? 2 : 1));
  }
  double largeur(double longueur) const { return s.textWidthTw(police, chiffres(longueur)); }
  // What the digits printed with their left edge at x and the top of their line at y cover: a
  // line's height holds room above the digits and below them.
  Boite boite(double x, double y, double longueur) const {
    return {x, y + 0.15 * hauteur, x + largeur(longueur), y + 0.8 * hauteur};
  }
  bool libre(const Boite& b) const {
    for (const Boite& t : traits)
      if (b.touche(t, kJeu)) return false;
    for (const Boite& f : figures)
      if (b.touche(f, kJeu)) return false;
    return true;
  }
  // Prints the figure of `longueur` (twips, printed in millimetres) at the first of `places` (left
  // edge of the digits, top of the line) where it touches no stroke and no other figure drawn
  // before it; at the first place when none is free. Returns the index of the place taken.
  size_t cote(double longueur, std::initializer_list<Point> places) {
    size_t choix = 0;
    for (size_t i = 0; i < places.size(); ++i)
      if (libre(boite(places.begin()[i].x, places.begin()[i].y, longueur))) {
        choix = i;
        break;
      }
    const Point q = places.begin()[choix];
    s.CurrentX = q.x - s.textWidthTw(police, " ");
    s.CurrentY = q.y;
    s.Print(mm(longueur));
    figures.push_back(boite(q.x, q.y, longueur));
    return choix;
  }
  // A figure of the vertical section beside its dimension line at xLigne, for the segment from y1
  // to y2: left of the line between xMin and it, else right of it; where the segment is lower
  // than a figure, just above or below it. Its right end and its height are kept for the table.
  void coteVerticale(double longueur, double y1, double y2, double xLigne, double xMin, double xPrefere,
                     bool droiteDAbord = false) {
    const double w = largeur(longueur), milieuY = milieu(y1, y2) - hauteur / 2;
    const double gaucheX = std::max(xMin, std::min(xPrefere, xLigne - c.LargPointe - kJeu - 20 - w));
    const double droiteX = droiteDAbord ? std::max(xPrefere, xLigne + c.LargPointe + kJeu + 20)
                                        : xLigne + c.LargPointe + kJeu + 20;
    const double dessus = y1 - 0.8 * hauteur - kJeu - 10, dessous = y2 - 0.15 * hauteur + kJeu + 10;
    if (droiteDAbord)
      cote(longueur, {{droiteX, milieuY},
                      {gaucheX, milieuY},
                      {droiteX, dessus},
                      {droiteX, dessous},
                      {gaucheX, dessus},
                      {gaucheX, dessous}});
    else
      cote(longueur, {{gaucheX, milieuY},
                      {droiteX, milieuY},
                      {gaucheX, dessus},
                      {gaucheX, dessous},
                      {droiteX, dessus},
                      {droiteX, dessous}});
    const Boite& b = figures.back();
    c.XFinFigures = std::max(c.XFinFigures, b.d);
    c.YHautFigures = std::min(c.YHautFigures, b.h - 0.15 * hauteur);
    c.YBasFigures = std::max(c.YBasFigures, b.h - 0.15 * hauteur + hauteur);
  }
  // A figure of a horizontal dimension line at y for the segment from x1 to x2 (drawn positions),
  // standing above the line: centred on its segment when it fits between the extension lines, else
  // outside them, on the side given first, with the line carried on under it.
  void coteHorizontale(double longueur, double x1, double x2, double y, bool gaucheDAbord) {
    const double w = largeur(longueur), yf = y - 0.8 * hauteur - c.LargPointe - kJeu - 20;
    const double dehorsG = x1 - c.LongPointe - kJeu - 20 - w, dehorsD = x2 + c.LongPointe + kJeu + 20;
    const double centre = milieu(x1, x2) - w / 2;
    const double yHaut = yf - 0.65 * hauteur - kJeu - 20;
    const double d1 = gaucheDAbord ? dehorsG : dehorsD, d2 = gaucheDAbord ? dehorsD : dehorsG;
    const size_t choix =
        cote(longueur, {{centre, yf}, {d1, yf}, {d2, yf}, {centre, yHaut}, {d1, yHaut}, {d2, yHaut}});
    const Boite b = figures.back();
    if (choix == 0 || choix == 3) return;
    if (choix >= 4) {
      // Raised outside: the leader runs up from the dimension line to under the figure.
      const double x = b.d < x1 ? b.d : b.g;
      ligne(b.d < x1 ? x1 : x2, y, x, y);
      ligne(x, y, x, b.b + kJeu / 2);
      return;
    }
    // The leader: the dimension line carried on under the figure.
    if (b.d < x1)
      ligne(b.g, y, x1, y);
    else
      ligne(x2, y, b.d, y);
  }
  static double milieu(double a, double b) { return a + (b - a) / 2; }
  // A side part beside the door, drawn in the horizontal section; a transom above it, drawn in the
  // vertical one.
  bool tierce() const { return m.MOD_TIERCE == 1 && l.FXla > 0; }
  bool imposte() const { return m.Check_IMP == 1 && l.HaImp > 0; }

  // The drawn x of a true x of the horizontal section: the parts removed by the breaks are left out
  // and each break takes kCoupure twips.
  double X(double x) const { return xDessineCoupeH(c, x); }

  DoorModel& m;
  const Geometry& g;
  const Vue& v;
  Coupes& c;
  DrawingSurface& s;
  const double E;
  // The profile's and the members' lengths on the page.
  const MesuresCroquis l;
  FontSpec police;
  double hauteur = 0;
  // How far left of its place the horizontal section is drawn.
  std::vector<Boite> traits, figures;
};

void Croquis::coupeVerticale() {
  const double xe = c.xe, xi = c.xi, XCV = c.XCV;
  s.DrawWidth = 2;
  if (imposte()) {
    // The transom above the door's head: its head, its rail on the door's head and, between them,
    // its filling in the middle of the frame's thickness.
    const double yh = c.YCV - l.HaImp, yb = c.YCV - l.TBimp;
    contour({{XCV, yh}, {XCV + l.EP, yh}, {XCV + l.EP, yh + l.THimp}, {XCV, yh + l.THimp}});
    contour({{XCV, yb}, {XCV + l.EP, yb}, {XCV + l.EP, c.YCV}, {XCV, c.YCV}});
    s.DrawWidth = 1;
    const double milieuEp = XCV + l.EP / 2, demi = std::min(12 * E, l.EP / 3);
    contour({{milieuEp - demi, yh + l.THimp}, {milieuEp + demi, yh + l.THimp}, {milieuEp + demi, yb},
             {milieuEp - demi, yb}});
    s.DrawWidth = 2;
  }
  // A door drawn without its frame has no frame head and no threshold to cut through.
  const bool dormant = m.DesDormNon != 1;
  if (dormant)
    contour({{XCV, c.YCV},
             {XCV + l.EP, c.YCV},
             {XCV + l.EP, c.YFeuilTD},
             {XCV + 13 * E, c.YFeuilTD},
             {XCV + 13 * E, c.YBasTD},
             {XCV, c.YBasTD}});
  contour({{xe, c.YTOH},
           {xe, c.YHautOuv + 13 * E},
           {XCV + l.EP + 1 * E, c.YHautOuv + 13 * E},
           {XCV + l.EP + 1 * E, c.YHautOuv},
           {xi, c.YHautOuv},
           {xi, c.YTOH - l.FV},
           {xe + 13 * E, c.YTOH - l.FV},
           {xe + 13 * E, c.YTOH}});
  contour({{xe, c.YTOB},
           {xe + 13 * E, c.YTOB},
           {xe + 13 * E, c.YTOB + l.FV},
           {xi, c.YTOB + l.FV},
           {xi, c.YBasOuv},
           {xi - 20 * E, c.YBasOuv},
           {xi - 20 * E, c.YBasOuv - 18 * E},
           {xe, c.YBasOuv - 18 * E}});
  if (m.CheckJetEau == 1) {
    ligne(xe, c.YBasOuv - 18 * E, xe - 36 * E, c.YBasOuv - 18 * E);
    s.Line(0, 0, 0, xe - 36 * E, v.y(g.YJetEau) + 20 * E);
    s.Line(0, 0, 0, xe, v.y(g.YJetEau));
  }
  if (m.CheckTOM == 1) {
    contour({{xe, c.YTOMh},
             {xe + 13 * E, c.YTOMh},
             {xe + 13 * E, c.YTOMh + l.FV},
             {xi, c.YTOMh + l.FV},
             {xi, c.YTOMb - l.FV},
             {xe + 13 * E, c.YTOMb - l.FV},
             {xe + 13 * E, c.YTOMb},
             {xe, c.YTOMb}});
    if (m.CheckFrise == 1) {
      s.Line(DrawingSurface::Given | DrawingSurface::Box, xe, v.y(g.YAxeTRmil) - l.Frise / 2, xe - 25 * E,
             v.y(g.YAxeTRmil) + l.Frise / 2);
      // The figures keep clear of the frieze's outline as of every other stroke.
      note(xe - 25 * E, v.y(g.YAxeTRmil) - l.Frise / 2, xe, v.y(g.YAxeTRmil) + l.Frise / 2);
    }
  }
  if (dormant)
    contour({{xi - 22 * E, c.YBasOuv - 13 * E},
             {xi - 22 * E, c.YBasOuv + 26 * E},
             {xi - 48 * E, c.YBasOuv + 26 * E},
             {xi - 48 * E, c.YSeuil},
             {xi - 28 * E, c.YSeuil},
             {xi - 28 * E, c.YBasOuv - 13 * E}});
}

void Croquis::cotesVerticales() {
  const double xi = c.xi, x1 = c.XCoteTraverses, x3 = c.XCoteDormant;
  // A rail figure too wide to stand between the section and the chain's line stands between that
  // line and the leaf height's, which moves right as far as it needs to.
  double large = 0;
  std::vector<double> chaine = {l.TOH, l.TOB};
  if (m.CheckTOM == 1)
    chaine.insert(chaine.end(), {c.YTOMb - c.YTOMh, c.YTOMh - c.YTOH, c.YTOB - c.YTOMb});
  else
    chaine.push_back(c.YTOB - c.YTOH);
  for (double v : chaine)
    if (x1 - c.LargPointe - kJeu - 20 - largeur(v) < xi + 20 * E) large = std::max(large, largeur(v));
  if (large > 0) c.XCoteOuvrant = std::max(c.XCoteOuvrant, x1 + 2 * (c.LargPointe + kJeu + 20) + large);
  const double x2 = c.XCoteOuvrant, bout = std::max(xi + 190 * E, x2 + 30 * E);
  s.DrawWidth = 1;
  ligne(x1, c.YHautOuv, x1, c.YBasOuv);
  ligne(xi + 20 * E, c.YHautOuv, bout, c.YHautOuv);
  ligne(xi + 20 * E, c.YTOH, xi + 110 * E, c.YTOH);
  ligne(xi + 20 * E, c.YTOB, xi + 110 * E, c.YTOB);
  ligne(xi + 20 * E, c.YBasOuv, bout, c.YBasOuv);
  ligne(x2, c.YHautOuv, x2, c.YBasOuv);
  // The frame height's extension lines cross its dimension line by 30 mm, like all the others. A
  // door without its frame has no frame height.
  const bool dormant = m.DesDormNon != 1;
  if (dormant) {
    ligne(c.XCV - 20 * E, c.YFeuilTD, c.XCV - 130 * E, c.YFeuilTD);
    ligne(c.XCV - 20 * E, c.YSeuil, c.XCV - 130 * E, c.YSeuil);
    ligne(x3, c.YFeuilTD, x3, c.YSeuil);
  }
  if (imposte()) {
    ligne(c.XCV - 20 * E, c.YCV - l.HaImp, c.XCV - 130 * E, c.YCV - l.HaImp);
    ligne(c.XCV - 20 * E, c.YCV, c.XCV - 130 * E, c.YCV);
    ligne(x3, c.YCV - l.HaImp, x3, c.YCV);
  }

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
  if (dormant) segmentVertical(x3, c.YFeuilTD, c.YSeuil);
  if (imposte()) segmentVertical(x3, c.YCV - l.HaImp, c.YCV);

  // The figures last, clear of every stroke: the rails' between the section and their chain, the
  // leaf height's right of its line, the frame height's left of its line when the page has room.
  const double blanc = s.textWidthTw(police, " "), xf = xi + 20 * E + 100 + blanc, xMin = xi + 20 * E;
  // The window's table stands clear of the section's extension lines as of its figures.
  c.XFinFigures = bout;
  c.YHautFigures = c.YHautOuv;
  c.YBasFigures = c.YBasOuv;
  coteVerticale(l.TOH, c.YHautOuv, c.YTOH, x1, xMin, xf);
  coteVerticale(l.TOB, c.YTOB, c.YBasOuv, x1, xMin, xf);
  if (m.CheckTOM == 1) {
    // The segment between the openings: the middle rail, or the central panel and its two rails.
    coteVerticale(c.YTOMb - c.YTOMh, c.YTOMh, c.YTOMb, x1, xMin, xf);
    coteVerticale(c.YTOMh - c.YTOH, c.YTOH, c.YTOMh, x1, xMin, xf);
    coteVerticale(c.YTOB - c.YTOMb, c.YTOMb, c.YTOB, x1, xMin, xf);
  } else {
    coteVerticale(c.YTOB - c.YTOH, c.YTOH, c.YTOB, x1, xMin, xi + 20 * E + blanc);
  }
  coteVerticale(c.YBasOuv - c.YHautOuv, c.YHautOuv, c.YBasOuv, x2, x1, x2 + 100 + blanc, true);
  if (dormant) coteVerticale(c.YSeuil - c.YFeuilTD, c.YFeuilTD, c.YSeuil, x3, 400, c.XCV - 800 + blanc);
  if (imposte()) coteVerticale(l.HaImp, c.YCV - l.HaImp, c.YCV, x3, 400, c.XCV - 800 + blanc);
}

void Croquis::coupures(double xDroite) {
  c.NbCoupures = 0;
  c.ReculCoupe = 0;
  double trop = c.XCH + v.l(g.LargDessin) + (tierce() ? l.FXla : 0) - xDroite;
  if (trop <= 0) return;
  // The section is interrupted in its openings (glass or panel), where it shows nothing: in the
  // door's opening, or in each one beside the pilette, and in the side part's; the widest first,
  // as few as will do.
  std::vector<std::array<double, 2>> jours;
  if (m.CheckPilB == 1) {
    jours.push_back({c.XBatIntG, c.XPilCH});
    jours.push_back({c.XPilCH + l.PilB, c.XBatIntD});
  } else {
    jours.push_back({c.XBatIntG, c.XBatIntD});
  }
  if (tierce()) jours.push_back({c.XCH + v.l(g.LargDessin) - l.MD + l.FXpil, c.XCH + v.l(g.LargDessin) - l.MD + l.FXla});
  std::stable_sort(jours.begin(), jours.end(), [](const auto& a, const auto& b) { return b[1] - b[0] < a[1] - a[0]; });
  // Each end of an opening keeps some of it beside its member, for the arrowheads and figures.
  constexpr double kGarde = 250;
  for (const auto& j : jours) {
    if (trop <= 0 || c.NbCoupures == Coupes::kCoupuresMax) break;
    const double retire = std::min(trop + kCoupure, j[1] - j[0] - 2 * kGarde);
    if (retire <= kCoupure) continue;
    const double centre = milieu(j[0], j[1]);
    c.Coupures[c.NbCoupures][0] = centre - retire / 2;
    c.Coupures[c.NbCoupures][1] = centre + retire / 2;
    ++c.NbCoupures;
    trop -= retire - kCoupure;
  }
  std::sort(c.Coupures, c.Coupures + c.NbCoupures, [](const auto& a, const auto& b) { return a[0] < b[0]; });
  // What the breaks could not take (a side part beside a door with a pilette): the section moves
  // left, as near the vertical section as its figures allow.
  if (trop > 0) c.ReculCoupe = std::min(trop, std::max(0.0, c.XCH - (c.XFinFigures + 600)));
}

void Croquis::coupeHorizontale() {
  const double XCH = c.XCH, YCH = c.YCH, L = v.l(g.LargDessin), ye = c.ye, yi = c.yi;
  s.DrawWidth = 2;
  // Without a frame there is no jamb to draw; a side part's mullion stands all the same.
  if (l.MD > 0)
    contourH({{XCH, YCH},
              {XCH + l.MD, YCH},
              {XCH + l.MD, YCH + 13 * E},
              {XCH + l.MD - l.FV, YCH + 13 * E},
              {XCH + l.MD - l.FV, YCH + l.EP},
              {XCH, YCH + l.EP}});
  if (l.MD > 0 || tierce()) {
    // With a side part the door's right jamb is the mullion between door and side part.
    const double droite = tierce() ? XCH + L - l.MD + l.FXpil : XCH + L;
    contourH({{XCH + L - l.MD, YCH},
              {droite, YCH},
              {droite, YCH + l.EP},
              {XCH + L - l.MD + l.FV, YCH + l.EP},
              {XCH + L - l.MD + l.FV, YCH + 13 * E},
              {XCH + L - l.MD, YCH + 13 * E}});
  }
  if (tierce()) {
    // The side part: its filling, held in the middle of the frame's thickness, and its jamb.
    const double fin = XCH + L + l.FXla, jour = XCH + L - l.MD + l.FXla;
    contourH({{jour, YCH}, {fin, YCH}, {fin, YCH + l.EP}, {jour, YCH + l.EP}});
    s.DrawWidth = 1;
    const double milieuEp = YCH + l.EP / 2, demi = std::min(12 * E, l.EP / 3);
    contourH({{XCH + L - l.MD + l.FXpil, milieuEp - demi},
              {jour, milieuEp - demi},
              {jour, milieuEp + demi},
              {XCH + L - l.MD + l.FXpil, milieuEp + demi}});
    s.DrawWidth = 2;
  }
  contourH({{c.XBatExtG, yi},
            {c.XBatExtG, YCH + l.EP + 1 * E},
            {c.XBatExtG + 13 * E, YCH + l.EP + 1 * E},
            {c.XBatExtG + 13 * E, ye},
            {c.XBatIntG, ye},
            {c.XBatIntG, YCH + 28 * E},
            {c.XFeuilBatG, YCH + 28 * E},
            {c.XFeuilBatG, yi}});
  contourH({{c.XBatExtD, yi},
            {c.XBatExtD, YCH + l.EP + 1 * E},
            {c.XBatExtD - 13 * E, YCH + l.EP + 1 * E},
            {c.XBatExtD - 13 * E, ye},
            {c.XBatIntD, ye},
            {c.XBatIntD, YCH + 28 * E},
            {c.XFeuilBatD, YCH + 28 * E},
            {c.XFeuilBatD, yi}});
  if (m.CheckPilB == 1)
    contourH({{c.XPilCH, ye},
              {c.XPilCH + l.PilB, ye},
              {c.XPilCH + l.PilB, YCH + 28 * E},
              {c.XPilCH + l.PilB - l.FV, YCH + 28 * E},
              {c.XPilCH + l.PilB - l.FV, yi},
              {c.XFeuilPil, yi},
              {c.XFeuilPil, YCH + 28 * E},
              {c.XPilCH, YCH + 28 * E}});
  // Each break: a pair of break lines across the section's thickness.
  s.DrawWidth = 1;
  const double haut = YCH - 10 * E, bas = yi + 10 * E, ym = milieu(haut, bas), z = std::min(80.0, (bas - haut) / 4);
  for (int i = 0; i < c.NbCoupures; ++i) {
    const double debut = X(c.Coupures[i][0]);
    for (double x : {debut + kCoupure / 3, debut + 2 * kCoupure / 3}) {
      ligne(x, haut, x, ym - z);
      s.Line(0, 0, 0, x + 0.6 * z, ym - 0.3 * z);
      note(x, ym - z, x + 0.6 * z, ym - 0.3 * z);
      s.Line(0, 0, 0, x - 0.6 * z, ym + 0.3 * z);
      note(x + 0.6 * z, ym - 0.3 * z, x - 0.6 * z, ym + 0.3 * z);
      s.Line(0, 0, 0, x, ym + z);
      note(x - 0.6 * z, ym + 0.3 * z, x, ym + z);
      ligne(x, ym + z, x, bas);
    }
  }
}

void Croquis::cotesHorizontales() {
  const double XCH = c.XCH, YCH = c.YCH, L = v.l(g.LargDessin), yi = c.yi, Lt = L + (tierce() ? l.FXla : 0);
  s.DrawWidth = 1;

  // Above the section, the chain of what the elevation shows across the door, closing on its overall
  // width: jamb, the stile's visible width, the opening (or openings and pilette), stile, jamb. A
  // member the door has not (no frame) has no segment rather than a 0.
  std::vector<double> chaine = {XCH, XCH + l.MD, c.XBatIntG};
  if (m.CheckPilB == 1) {
    chaine.push_back(c.XPilCH);
    chaine.push_back(c.XPilCH + l.PilB);
  }
  for (double x : {c.XBatIntD, XCH + L - l.MD, XCH + L})
    if (x > chaine.back() + 0.5) chaine.push_back(x);
  if (tierce()) {
    // Mullion, the side part's opening and its jamb, in place of the door's right jamb (without a
    // frame the mullion starts where that jamb would end).
    if (chaine.back() > XCH + L - l.MD + 0.5) chaine.pop_back();
    for (double x : {XCH + L - l.MD + l.FXpil, XCH + L - l.MD + l.FXla, XCH + L + l.FXla}) chaine.push_back(x);
  }
  for (size_t i = 1; i < chaine.size();)
    if (chaine[i] <= chaine[i - 1] + 0.5)
      chaine.erase(chaine.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;

  // The member chain's figures stand between it and the overall width's line, which keeps room
  // for them at any scale; the lines below the section likewise.
  const double dessus = 0.65 * hauteur + 2 * kJeu + 40 + 2 * c.LargPointe;
  const double y2 = c.YCoteMontants;
  // Two rows of room above the chain: a short member's figure that cannot stand beside its
  // neighbours stands above them.
  c.YCoteLargeur = std::min(YCH - 160 * E, y2 - dessus - 0.65 * hauteur - 2 * kJeu);
  const double y1 = c.YCoteLargeur;
  c.YCotePilette = std::max(yi + 80 * E, yi + 20 * E + dessus);
  const double yp = c.YCotePilette;
  c.YCoteFeuillures = std::max(yi + 160 * E, (m.CheckPilB == 1 ? yp : yi + 20 * E) + dessus);
  const double yf = c.YCoteFeuillures;

  ligne(X(XCH), YCH - 20 * E, X(XCH), y1 - 30 * E);
  ligne(X(XCH + Lt), YCH - 20 * E, X(XCH + Lt), y1 - 30 * E);
  for (size_t i = 1; i + 1 < chaine.size(); ++i) ligne(X(chaine[i]), YCH - 20 * E, X(chaine[i]), y2 - 30 * E);
  ligne(X(XCH), y1, X(XCH + Lt), y1);
  segmentHorizontal(y1, X(XCH), X(XCH + Lt));
  ligne(X(chaine.front()), y2, X(chaine.back()), y2);
  for (size_t i = 1; i < chaine.size(); ++i) segmentHorizontal(y2, X(chaine[i - 1]), X(chaine[i]));

  if (m.CheckPilB == 1) {
    ligne(X(c.XFeuilPil), yi + 20 * E, X(c.XFeuilPil), yp + 30 * E);
    ligne(X(c.XFeuilBatG), yp, X(c.XFeuilPil), yp);
    segmentHorizontal(yp, X(c.XFeuilBatG), X(c.XFeuilPil));
  }
  ligne(X(c.XFeuilBatG), yi + 20 * E, X(c.XFeuilBatG), yf + 30 * E);
  ligne(X(c.XFeuilBatD), yi + 20 * E, X(c.XFeuilBatD), yf + 30 * E);
  ligne(X(c.XFeuilBatG), yf, X(c.XFeuilBatD), yf);
  segmentHorizontal(yf, X(c.XFeuilBatG), X(c.XFeuilBatD));

  // The figures, once every stroke is down: the overall width, the chain's from the middle outwards
  // so that a short member's figure moving out finds its neighbours in place, then below.
  coteHorizontale(Lt, X(XCH), X(XCH + Lt), y1, true);
  const double centre = X(XCH + Lt / 2);
  std::vector<size_t> ordre;
  for (size_t i = 1; i < chaine.size(); ++i) ordre.push_back(i);
  std::stable_sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) {
    return std::fabs(milieu(X(chaine[a - 1]), X(chaine[a])) - centre) <
           std::fabs(milieu(X(chaine[b - 1]), X(chaine[b])) - centre);
  });
  for (size_t i : ordre) {
    const double xa = X(chaine[i - 1]), xb = X(chaine[i]);
    coteHorizontale(chaine[i] - chaine[i - 1], xa, xb, y2, milieu(xa, xb) < centre);
  }
  if (m.CheckPilB == 1) coteHorizontale(c.XFeuilPil - c.XFeuilBatG, X(c.XFeuilBatG), X(c.XFeuilPil), yp, true);
  coteHorizontale(c.XFeuilBatD - c.XFeuilBatG, X(c.XFeuilBatG), X(c.XFeuilBatD), yf, true);
}

}  // namespace

double xDessineCoupeH(const Coupes& c, double x) {
  double decale = 0;
  for (int i = 0; i < c.NbCoupures; ++i) {
    const double debut = c.Coupures[i][0], fin = c.Coupures[i][1];
    if (x <= debut) break;
    if (x < fin) return debut - decale - c.ReculCoupe + (x - debut) / (fin - debut) * kCoupure;
    decale += fin - debut - kCoupure;
  }
  return x - decale - c.ReculCoupe;
}

void DessinCoupes(Program& p, double xTableau, double yTableau) {
  if (!p.m.Surface) return;
  DrawingSurface& s = *p.m.Surface;
  // The right edge the horizontal section must keep within, room left for a figure outside its
  // right jamb: the page frame on paper, the window's band of buttons (or its edge) on screen.
  double droite = 300 + kDroitePage;
  if (p.m.DessinEcran == 1) {
    if (p.m.RatioLargeur > 0) droite = kBandeFenetre * p.m.RatioLargeur;
    if (s.shownWidthTw() > 0) droite = std::min(droite, s.shownWidthTw());
  }
  Croquis croquis(p);
  if (xTableau > 0) croquis.reserve({xTableau, yTableau, 300 + kDroitePage, yTableau + 1e5});
  croquis.coupeVerticale();
  croquis.cotesVerticales();
  croquis.coupures(droite - kPlaceFigure);
  croquis.coupeHorizontale();
  croquis.cotesHorizontales();
}
