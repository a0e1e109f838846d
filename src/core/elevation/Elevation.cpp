// The elevation drawing: page set-up, the door in its order of drawing, the title block and the
// end of the pass. Later white strokes blank out joints drawn earlier, so the order matters.
#include "elevation/Elevation.h"

#include <algorithm>
#include <cmath>

#include "elevation/Cartouche.h"
#include "drawing/DrawingSurface.h"
#include "geometry/Cintre.h"
#include "geometry/Dessin.h"
#include "geometry/Parametres.h"
#include "program/GeometryState.h"
#include "program/Passe.h"
#include "program/Program.h"
#include "util/Numbers.h"

namespace {

constexpr Rgb kBlanc{255, 255, 255};

// A glazing-bar grid is a handful of bars; a count typed or read by mistake in the thousands
// would otherwise draw millions of rectangles and freeze the window.
constexpr double kMaxPetitsBois = 200;

// Loop bound of the glazing bars: the nearest integer, a half going to the even one.
int nombreDe(double count) { return static_cast<int>(roundHalfEven(std::clamp(count, 0.0, kMaxPetitsBois))); }

// Where glazing bars are drawn: across the leaf's glass in the glazed families, or inside an upper
// grand cadre with glass and no pilette.
bool petitsBoisOuvrant(const DoorModel& m) {
  return m.Check_PetitsBois == 1 && (m.MOD_1P1V == 1 || m.MOD_2P1V == 1 || m.MOD_GJ == 1) && m.GCHG != 1;
}
bool petitsBoisGrandCadre(const DoorModel& m) { return m.GCHG == 1 && m.GCHGPil == 0 && m.Check_PetitsBois == 1; }

// The pens and primitives of one pass, on the surface in use. The door is given in millimetres;
// the primitives place it through the pass's view.
class Trace {
 public:
  Trace(Program& p)
      : p(p), m(p.m), g(p.geo), a(p.arcs), v(p.geo.vue), s(*p.m.Surface), ecran(p.m.DessinEcran == 1) {}

  // What the next strokes belong to: a CAD drawing puts them on the layer of that name.
  void role(const char* r) { s.role = r; }
  // The frame's outline; without a frame the same strokes are the leaf's edges.
  void roleDormant() { role(m.DesDormNon == 1 ? "ouvrant" : "dormant"); }

  void epais() { s.DrawWidth = ecran ? 2 : 4; }
  void fin() { s.DrawWidth = 1; }
  // The blanking strokes across a grand-cadre pilette are a little wider on paper.
  void blancPilette() { s.DrawWidth = ecran ? 2 : 5; }

  void ligne(double x1, double y1, double x2, double y2) {
    s.Line(DrawingSurface::Given, v.x(x1), v.y(y1), v.x(x2), v.y(y2));
  }
  void blanc(double x1, double y1, double x2, double y2) {
    s.Line(DrawingSurface::Given | DrawingSurface::Colour, v.x(x1), v.y(y1), v.x(x2), v.y(y2), kBlanc);
  }
  void cadre(double x1, double y1, double x2, double y2) {
    s.Line(DrawingSurface::Given | DrawingSurface::Box, v.x(x1), v.y(y1), v.x(x2), v.y(y2));
  }
  void arc(double cx, double cy, double r, double a0, double a1) { s.Circle(192, v.x(cx), v.y(cy), v.l(r), a0, a1); }
  void cercle(double cx, double cy, double r) { s.Circle(0, v.x(cx), v.y(cy), v.l(r)); }
  // An arc of the table; one whose chord its radius cannot span is left out.
  void arcTable(int i, double cx, double cy, double r, double a0, double a1) {
    if (a.drawable[i]) arc(cx, cy, r, a0, a1);
  }

  // A raised panel in the opening xl, xr, yh, yb: bevel line, moulding line, corner mitres.
  void panneau(double xl, double xr, double yh, double yb) {
    role("remplissage");
    fin();
    const double plb = m.Plb, mp = m.Plb + m.Mpan;
    cadre(xl + plb, yb - plb, xr - plb, yh + plb);
    cadre(xl + mp, yb - mp, xr - mp, yh + mp);
    ligne(xl + mp, yb - mp, xl, yb);
    ligne(xl + mp, yh + mp, xl, yh);
    ligne(xr - mp, yb - mp, xr, yb);
    ligne(xr - mp, yh + mp, xr, yh);
  }

  void cadreEtPorte();
  void traversesBasses();
  void moulureDormant();
  void barreaux();
  void pilette(double yh, double yb);
  void pilettes();
  void frise();
  void jetEau();
  void serrure();
  void grandCadreBas();
  void grandCadreHaut();
  void cintre();
  void grandCadreCintre();
  void panneauCentral();
  void petitsBois();
  void imposte();

 private:
  // Heights of a grand cadre's inner and outer edges and of its panels' bevel lines.
  struct Etage {
    double intB, intH, extB, extH, plbB, plbH;
  };
  Etage etageBas() const;
  Etage etageHaut() const;
  void panneauGC(double xl, double xr, double yb, double yh);
  void cadresGC(const Etage& e);
  void blancsPilette(const Etage& e);
  void piletteGC(const Etage& e, bool sousCintre = false);
  void panneauxPilette(const Etage& e);
  void mitresExt(const Etage& e);
  void etapeP(bool depuisCintre);
  void etapeQ();
  void grille(double x0, double x1, double y0, double espH, double espV, int arc = 0);
  // A glazing bar between x1, x2 and y1 (top), y2, cut to the glass under arc `arc` (the arched
  // top rail's lower arc, or the grand cadre head's inner one).
  void barreSousCintre(double x1, double y1, double x2, double y2, int arc);

  Program& p;
  DoorModel& m;
  Geometry& g;
  const Arcs& a;
  const Vue& v;
  DrawingSurface& s;
  const bool ecran;
};

void Trace::cadreEtPorte() {
  const double x0 = g.XDorm, y0 = g.YDorm, H = g.HautDessin, L = g.LargDessin;
  roleDormant();
  if (m.MOD_CINTRE == 1) {
    m.Check_Mb = 0;
    epais();
    ligne(x0, a.YNaisDorm, x0, y0 + H);
    ligne(x0 + L, a.YNaisDorm, x0 + L, y0 + H);
    ligne(x0, y0 + H, x0 + m.MD, y0 + H);
    ligne(x0 + L, y0 + H, x0 + L - m.MD, y0 + H);
    ligne(x0 + m.MD, a.YNaisDormInt, x0 + m.MD, y0 + H);
    ligne(x0 + L - m.MD, a.YNaisDormInt, x0 + L - m.MD, y0 + H);
    const double bas = m.CheckJetEau == 1 ? g.YJetEau : g.YBasOuv;
    role("ouvrant");
    ligne(g.XBatG, a.YNaisBat, g.XBatG, bas);
    ligne(g.XBatD, a.YNaisBat, g.XBatD, bas);
    return;
  }
  epais();
  cadre(x0, y0, x0 + L + m.FXla, y0 + H);
  ligne(x0, y0 + m.TD, x0 + L + m.FXla, y0 + m.TD);
  ligne(x0 + m.MD, y0 + m.TD, x0 + L, y0 + m.TD);
  ligne(x0 + m.MD, y0 + m.TD, x0 + m.MD, y0 + H);
  ligne(x0 + L - m.MD, y0 + m.TD, x0 + L - m.MD, y0 + H);
  if (m.MOD_TIERCE == 1) {
    ligne(g.XFXPil, y0 + m.TD, g.XFXPil, y0 + H);
    ligne(g.XFXD, y0 + m.TD, g.XFXD, y0 + H);
    ligne(g.XFXPil, g.YTOB, g.XFXD, g.YTOB);
    if (m.Check_FXto == 1) {
      ligne(g.XFXPil, g.YTOMb, g.XFXD, g.YTOMb);
      ligne(g.XFXPil, g.YTOMh, g.XFXD, g.YTOMh);
    }
  }
  role("ouvrant");
  if (m.Check_Mb == 0) {
    const double bas = m.CheckJetEau == 1 ? g.YJetEau : g.YBasOuv;
    ligne(g.XBatG, y0 + m.TD, g.XBatG, bas);
    ligne(g.XBatD, y0 + m.TD, g.XBatD, bas);
  }
  ligne(g.XBatG, g.YTOH, g.XBatD, g.YTOH);
}

void Trace::traversesBasses() {
  if (m.NB_TRbas <= 1) return;
  for (int k = 1; k <= m.NB_TRbas - 1; ++k) {
    ligne(g.XBatG, g.YJointTRbas, g.XBatD, g.YJointTRbas);
    g.YJointTRbas += g.HautTRbas;
    if (g.YJointTRbas > g.YJetEau && m.CheckJetEau == 1) break;
  }
}

void Trace::moulureDormant() {
  const double mb = m.Mb;
  if (m.MOD_GJ == 1) cadre(g.XBatG - mb, g.YTOH - mb, g.XBatD + mb, g.YTOB + mb);
  ligne(g.XBatG - mb, g.YTOH - mb, g.XBatG, g.YTOH);
  ligne(g.XBatG - mb, g.YTOB + mb, g.XBatG, g.YTOB);
  ligne(g.XBatD + mb, g.YTOH - mb, g.XBatD, g.YTOH);
  ligne(g.XBatD + mb, g.YTOB + mb, g.XBatD, g.YTOB);
}

void Trace::barreaux() {
  role("vitrage");
  const double xs[3] = {g.XBarreau1, g.XBarreau2, g.XBarreau3};
  const double e = m.Ep_barreaux;
  for (double x : xs) cadre(x, g.YTOH - m.Rec_Barreaux, x + e, g.YTOB + m.Rec_Barreaux);
  for (double x : xs) ligne(x, g.YMiBarreaux, x + e, g.YMiBarreaux);
  for (double x : xs) {
    blanc(x, g.YTOH, x + e, g.YTOH);
    blanc(x, g.YTOB, x + e, g.YTOB);
  }
}

// A pilette between the rails whose edges are yh (top) and yb (bottom), a raised panel each side.
void Trace::pilette(double yh, double yb) {
  role("ouvrant");
  epais();
  ligne(g.XPilG, yb, g.XPilG, yh);
  ligne(g.XPilD, yb, g.XPilD, yh);
  panneau(g.XBatG, g.XPilG, yh, yb);
  panneau(g.XPilD, g.XBatD, yh, yb);
}

void Trace::pilettes() {
  if (m.CheckPilB == 1) pilette(g.YTOMb, g.YTOB);
  if (m.CheckPilH == 1) pilette(g.YTOH, g.YTOMh);
}

void Trace::frise() {
  const double yf1 = g.YAxeTRmil - m.Frise / 2, yf2 = g.YAxeTRmil + m.Frise / 2;
  const double xf1 = g.XBatG - m.rGC, xf2 = g.XBatD + m.rGC, mf = g.MoulFrise;
  role("ouvrant");
  // A frieze taller than its rail covers the rail: the rail's edges must not show through it.
  if (m.CheckTOM == 1 && (m.Check_FriseDR == 1 || m.CheckFrise == 1)) {
    epais();
    for (double y : {g.YTOMh, g.YTOMb})
      if (y > yf1 && y < yf2) blanc(g.XBatG, y, g.XBatD, y);
  }
  if (m.Check_FriseDR == 1) {
    // The stiles' edges are blanked across the frieze first: with the usual overlap the moulding's
    // ends lie on those edges, and blanking after it would leave its mitres hanging from open lines.
    epais();
    blanc(g.XBatG, yf1, g.XBatG, yf2);
    blanc(g.XBatD, yf1, g.XBatD, yf2);
    cadre(xf1, yf1, xf2, yf2);
    cadre(xf1 + mf, yf1 + mf, xf2 - mf, yf2 - mf);
  } else if (m.CheckFrise == 1) {
    DefinitionFrise(p);
    epais();
    constexpr double kDemiTour = 3.14159265358979;
    const double cx = g.XAxe, cy = g.YAxeTRmil;
    for (int i = 1; i <= 2; ++i) {
      arcTable(i, cx, cy, a.RayonArc[i], a.AngDeb[i], a.AngFin[i]);
      arcTable(i, cx, cy, a.RayonArc[i], a.AngDeb[i] + kDemiTour, a.AngFin[i] - kDemiTour);
    }
    // The knob is given by its diameter.
    const double pommeau = m.Pommeau / 2;
    cercle(cx, cy, pommeau);
    cercle(cx, cy, pommeau - 10);
    cercle(cx, cy, pommeau - 30);
    const double c1 = a.RayonArc[1] - a.FlecheArc[1], c2 = a.RayonArc[2] - a.FlecheArc[2];
    ligne(xf1, yf1, cx - c1, yf1);
    ligne(xf1, yf2, cx - c1, yf2);
    ligne(xf1, yf1, xf1, yf2);
    ligne(xf2, yf1, cx + c1, yf1);
    ligne(xf2, yf2, cx + c1, yf2);
    ligne(xf2, yf1, xf2, yf2);
    blanc(g.XBatG, yf1, g.XBatG, yf2);
    blanc(g.XBatD, yf1, g.XBatD, yf2);
    ligne(xf1 + mf, yf1 + mf, cx - c2, yf1 + mf);
    ligne(xf1 + mf, yf2 - mf, cx - c2, yf2 - mf);
    ligne(xf1 + mf, yf1 + mf, xf1 + mf, yf2 - mf);
    ligne(xf2 - mf, yf1 + mf, cx + c2, yf1 + mf);
    ligne(xf2 - mf, yf2 - mf, cx + c2, yf2 - mf);
    ligne(xf2 - mf, yf1 + mf, xf2 - mf, yf2 - mf);
    ligne(cx + c1, yf1, cx + c2, yf1 + mf);
    ligne(cx + c1, yf2, cx + c2, yf2 - mf);
    ligne(cx - c1, yf1, cx - c2, yf1 + mf);
    ligne(cx - c1, yf2, cx - c2, yf2 - mf);
  } else {
    return;
  }
  ligne(xf1 + mf, yf1 + mf, xf1, yf1);
  ligne(xf1 + mf, yf2 - mf, xf1, yf2);
  ligne(xf2 - mf, yf1 + mf, xf2, yf1);
  ligne(xf2 - mf, yf2 - mf, xf2, yf2);
}

void Trace::jetEau() {
  const double r = 30;
  role("ouvrant");
  epais();
  cadre(g.XJetEauG, g.YJetEauB, g.XJetEauD, g.YBasOuv);
  arc(g.XJetEauG, g.YJetEau, r, 4.71, 0);
  arc(g.XJetEauD, g.YJetEau2, r, 3.14, 4.71);
  ligne(g.XJetEauG + r, g.YJetEau, g.XJetEauD - r, g.YJetEau);
  blanc(g.XJetEauG, g.YJetEau, g.XJetEauG + r, g.YJetEau);
  blanc(g.XJetEauD, g.YJetEau2, g.XJetEauD - r, g.YJetEau2);
}

void Trace::serrure() {
  role("quincaillerie");
  epais();
  if (m.FER_FX == 1) return;
  const double r = g.RPlaque;
  ligne(g.XPlaqueG - r, g.YPlaqueH, g.XPlaqueG - r, g.YPlaqueB);
  ligne(g.XPlaqueD + r, g.YPlaqueH, g.XPlaqueD + r, g.YPlaqueB);
  ligne(g.XPlaqueG, g.YPlaqueH - r, g.XPlaqueD, g.YPlaqueH - r);
  ligne(g.XPlaqueG, g.YPlaqueB + r, g.XPlaqueD, g.YPlaqueB + r);
  arc(g.XPlaqueG, g.YPlaqueH, r, 1.57, 3.14);
  arc(g.XPlaqueD, g.YPlaqueH, r, 0, 1.57);
  arc(g.XPlaqueG, g.YPlaqueB, r, 3.14, 4.71);
  arc(g.XPlaqueD, g.YPlaqueB, r, 4.71, 0);

  const double yh = g.YAxePoignee - 8, yb = g.YAxePoignee + 8;
  // A straight frieze is drawn whether or not the round one is asked for: both are cut by the lock.
  const bool frise = m.CheckFrise == 1 || m.Check_FriseDR == 1;
  // Where the lock crosses the frieze it cuts the frieze's edge and moulding; above or below the
  // frieze (a handle set off the middle rail) it cuts the stile's edge.
  const double fh = std::max(yh, g.YAxeTRmil - m.Frise / 2), fb = std::min(yb, g.YAxeTRmil + m.Frise / 2);
  const bool surFrise = frise && fh < fb;
  const auto coupe = [&](double xBat, double sens) {
    if (surFrise) {
      blanc(xBat - sens * m.rGC, fh, xBat - sens * m.rGC, fb);
      blanc(xBat - sens * (m.rGC - g.MoulFrise), fh, xBat - sens * (m.rGC - g.MoulFrise), fb);
      if (yh < fh) blanc(xBat, yh, xBat, fh);
      if (fb < yb) blanc(xBat, fb, xBat, yb);
    } else {
      blanc(xBat, yh, xBat, yb);
    }
  };
  if (m.FER_GP == 0) {
    cadre(g.XAxeRBloc - 8, yh, g.XAxeRBloc + 102, yb);
    blanc(g.XPlaqueD + r, yh, g.XPlaqueD + r, yb);
    coupe(g.XBatG, 1);
  } else if (m.FER_GP == 1) {
    cadre(g.XAxeRBloc + 8, yh, g.XAxeRBloc - 102, yb);
    blanc(g.XPlaqueG - r, yh, g.XPlaqueG - r, yb);
    coupe(g.XBatD, -1);
  }
}

// A panel of a grand cadre between the bevel lines x = xl, xr and y = yb (bottom), yh (top).
void Trace::panneauGC(double xl, double xr, double yb, double yh) {
  role("remplissage");
  cadre(xl, yb, xr, yh);
  cadre(xl + m.Mpan, yb - m.Mpan, xr - m.Mpan, yh + m.Mpan);
  role("ouvrant");
}

// The lower or the upper grand cadre: the heights of its edges, bottom (B) and top (H).
Trace::Etage Trace::etageBas() const {
  return {g.YGCBasIntB, g.YGCBasIntH, g.YGCBasExtB, g.YGCBasExtH, g.YPlbBasB, g.YPlbBasH};
}
Trace::Etage Trace::etageHaut() const {
  return {g.YGCHautIntB, g.YGCHautIntH, g.YGCHautExtB, g.YGCHautExtH, g.YPlbHautB, g.YPlbHautH};
}

// Inner and outer edges (thick), then the moulding line on the members (thin).
void Trace::cadresGC(const Etage& e) {
  const double mg = g.MoulGC;
  role("ouvrant");
  epais();
  cadre(g.XGCIntG, e.intB, g.XGCIntD, e.intH);
  cadre(g.XGCExtG, e.extB, g.XGCExtD, e.extH);
  fin();
  cadre(g.XGCIntG - mg, e.intB + mg, g.XGCIntD + mg, e.intH - mg);
}

// The inner edge disappears where the pilette joins it.
void Trace::blancsPilette(const Etage& e) {
  blancPilette();
  blanc(g.XPilGCG, e.intB, g.XPilGCD, e.intB);
  blanc(g.XPilGCG, e.intH, g.XPilGCD, e.intH);
}

// The pilette's edges (thick) and its moulding lines (thin); under the arch, each up to the arc it
// meets: the curved member's inner edge, its moulding.
void Trace::piletteGC(const Etage& e, bool sousCintre) {
  const double mg = g.MoulGC;
  const auto haut = [&](int arc, double x, double droit) { return sousCintre ? a.hauteurSur(arc, g.XAxe, x) : droit; };
  epais();
  ligne(g.XPilGCG, e.intB, g.XPilGCG, haut(9, g.XPilGCG, e.intH));
  ligne(g.XPilGCD, e.intB, g.XPilGCD, haut(9, g.XPilGCD, e.intH));
  fin();
  ligne(g.XPilGCG + mg, e.intB + mg, g.XPilGCG + mg, haut(10, g.XPilGCG + mg, e.intH - mg));
  ligne(g.XPilGCD - mg, e.intB + mg, g.XPilGCD - mg, haut(10, g.XPilGCD - mg, e.intH - mg));
}

// The two panels beside the pilette and the mitres from the pilette's moulding to them.
void Trace::panneauxPilette(const Etage& e) {
  const double mg = g.MoulGC, mp = m.Mpan;
  panneauGC(g.XPlbG, g.XPlbPilG, e.plbB, e.plbH);
  panneauGC(g.XPlbPilD, g.XPlbD, e.plbB, e.plbH);
  ligne(g.XPilGCG + mg, e.intB + mg, g.XPlbPilG - mp, e.plbB - mp);
  ligne(g.XPilGCD - mg, e.intB + mg, g.XPlbPilD + mp, e.plbB - mp);
  ligne(g.XPilGCG + mg, e.intH - mg, g.XPlbPilG - mp, e.plbH + mp);
  ligne(g.XPilGCD - mg, e.intH - mg, g.XPlbPilD + mp, e.plbH + mp);
}

// Mitres from the outer corners to the panels' inner corners.
void Trace::mitresExt(const Etage& e) {
  const double mp = m.Mpan;
  ligne(g.XGCExtG, e.extB, g.XPlbG + mp, e.plbB - mp);
  ligne(g.XGCExtG, e.extH, g.XPlbG + mp, e.plbH + mp);
  ligne(g.XGCExtD, e.extH, g.XPlbD - mp, e.plbH + mp);
  ligne(g.XGCExtD, e.extB, g.XPlbD - mp, e.plbB - mp);
}

void Trace::grandCadreBas() {
  const Etage e = etageBas();
  cadresGC(e);
  if (m.GCSansPil == 0) blancsPilette(e);
  if (m.GCSansPil == 1) {
    fin();
    panneauGC(g.XPlbG, g.XPlbD, e.plbB, e.plbH);
  } else {
    piletteGC(e);
    panneauxPilette(e);
  }
  fin();
  mitresExt(e);
}

// The pilette of the upper grand cadre, or its single panel, then the panels (step Q) and the outer
// mitres. Entered from the arched grand cadre, it draws the pilette or the panel only.
void Trace::etapeP(bool depuisCintre) {
  const Etage e = etageHaut();
  if (m.GCSansPil == 1) {
    fin();
    panneauGC(g.XPlbG, g.XPlbD, e.plbB, e.plbH);
    if (!depuisCintre) mitresExt(e);
    return;
  }
  piletteGC(e, depuisCintre);
  if (!depuisCintre) etapeQ();
}

// The two upper panels beside the pilette (a grille has none), then the outer mitres.
void Trace::etapeQ() {
  const Etage e = etageHaut();
  if (m.GCHG != 1) panneauxPilette(e);
  mitresExt(e);
}

void Trace::grandCadreHaut() {
  const Etage e = etageHaut();
  cadresGC(e);
  if ((m.GCSansPil == 0 || m.GCHGPil == 1) && (m.GCHGPil != 0 || m.GCHG != 1)) blancsPilette(e);
  fin();
  ligne(g.XGCExtG, e.extB, g.XGCIntG, e.intB);
  ligne(g.XGCExtD, e.extB, g.XGCIntD, e.intB);
  ligne(g.XGCExtG, e.extH, g.XGCIntG, e.intH);
  ligne(g.XGCExtD, e.extH, g.XGCIntD, e.intH);
  epais();
  if (m.GCHP == 1 || m.GCHGPil == 1)
    etapeP(false);
  else
    etapeQ();
}

void Trace::cintre() {
  epais();
  const double cx = g.XAxe, cy = a.YCentreCintre;
  roleDormant();
  arcTable(3, cx, cy, m.Rayon, a.AngDeb[3], a.AngFin[3]);
  arcTable(4, cx, cy, a.RayonArc[4], a.AngDeb[4], a.AngFin[4]);
  role("ouvrant");
  arcTable(7, cx, cy, a.RayonArc[7], a.AngDeb[7], a.AngFin[7]);
}

void Trace::grandCadreCintre() {
  const double mg = g.MoulGC, cx = g.XAxe, cy = a.YCentreCintre;
  const double f8 = a.FlecheArc[8], f9 = a.FlecheArc[9], f10 = a.FlecheArc[10];
  role("ouvrant");
  epais();
  ligne(g.XGCExtG, g.YGCHautExtB, g.XGCExtG, g.YGCHautExtH + f8);
  ligne(g.XGCExtD, g.YGCHautExtB, g.XGCExtD, g.YGCHautExtH + f8);
  ligne(g.XGCExtG, g.YGCHautExtB, g.XGCExtD, g.YGCHautExtB);
  arcTable(8, cx, cy, a.RayonArc[8], a.AngDeb[8], a.AngFin[8]);
  // The straight members are GCplein wide and the curved head GCgrille: the inner edges and the
  // moulding line go up to where they meet the head's arcs, and each arc starts there.
  const double x9g = g.XGCIntG, x9d = g.XGCIntD, x10g = g.XGCIntG - mg, x10d = g.XGCIntD + mg;
  const double y9 = a.RayonArc[9] > 0 ? a.hauteurSur(9, cx, x9g) : g.YGCHautIntH + f9;
  const double y10 = a.RayonArc[10] > 0 ? a.hauteurSur(10, cx, x10g) : g.YGCHautIntH + f10 - mg;
  ligne(x9g, g.YGCHautIntB, x9g, y9);
  ligne(x9d, g.YGCHautIntB, x9d, y9);
  ligne(x9g, g.YGCHautIntB, x9d, g.YGCHautIntB);
  arcTable(9, cx, cy, a.RayonArc[9], a.angleSur(9, cx, x9d), a.angleSur(9, cx, x9g));
  fin();
  ligne(g.XGCExtG, g.YGCHautExtB, x9g, g.YGCHautIntB);
  ligne(g.XGCExtD, g.YGCHautExtB, x9d, g.YGCHautIntB);
  ligne(g.XGCExtG, g.YGCHautExtH + f8, x9g, y9);
  ligne(g.XGCExtD, g.YGCHautExtH + f8, x9d, y9);
  ligne(x10g, g.YGCHautIntB + mg, x10g, y10);
  ligne(x10d, g.YGCHautIntB + mg, x10d, y10);
  ligne(x10g, g.YGCHautIntB + mg, x10d, g.YGCHautIntB + mg);
  arcTable(10, cx, cy, a.RayonArc[10], a.angleSur(10, cx, x10d), a.angleSur(10, cx, x10g));
  if (m.GCHGPil == 1) etapeP(true);
}

void Trace::panneauCentral() {
  const double xl = g.XBatG, xr = g.XBatD, yh = g.YTOMh + m.TRpanCentral, yb = g.YTOMb - m.TRpanCentral;
  role("ouvrant");
  ligne(xl, yh, xr, yh);
  ligne(xl, yb, xr, yb);
  role("remplissage");
  fin();
  const double plb = m.Plb, mp = m.Plb + m.Mpan;
  cadre(xl + plb, yh + plb, xr - plb, yb - plb);
  ligne(xl + plb, yh + plb, xl, yh);
  ligne(xl + plb, yb - plb, xl, yb);
  ligne(xr - plb, yh + plb, xr, yh);
  ligne(xr - plb, yb - plb, xr, yb);
  cadre(xl + mp, yh + mp, xr - mp, yb - mp);
  ligne(xl + mp, yb - mp, xl, yb);
  ligne(xl + mp, yh + mp, xl, yh);
  ligne(xr - mp, yb - mp, xr, yb);
  ligne(xr - mp, yh + mp, xr, yh);
}

// A glazing-bar grid in the glass whose top-left corner is (x0, y0): horizontal bars across the
// width, then the vertical pieces between them, row by row. Under the arch the bars stop at the arc
// `arc` that closes the glass.
void Trace::grille(double x0, double x1, double y0, double espH, double espV, int arc) {
  const double lpb = m.Larg_PB;
  const auto barre = [&](double xa, double ya, double xb, double yb) {
    if (arc > 0)
      barreSousCintre(xa, ya, xb, yb, arc);
    else
      cadre(xa, ya, xb, yb);
  };
  const int horiz = nombreDe(m.NB_PB_Horiz), rangs = nombreDe(m.NB_PB_Horiz + 1), verti = nombreDe(m.NB_PB_Verti);
  for (int k = 1; k <= horiz; ++k) barre(x0, y0 + k * espH + (k - 1) * lpb, x1, y0 + k * espH + k * lpb);
  double xpb = x0, ypb = y0;
  for (int r = 1; r <= rangs; ++r) {
    for (int c = 1; c <= verti; ++c) {
      barre(xpb + espV, ypb, xpb + espV + lpb, ypb + espH);
      xpb += espV + lpb;
    }
    xpb = x0;
    ypb += espH + lpb;
  }
}

void Trace::barreSousCintre(double x1, double y1, double x2, double y2, int arc) {
  const double r = a.RayonArc[arc], cx = g.XAxe, cy = a.YCentreCintre;
  // The glass's top at x: the arc where it runs, the bar's own top elsewhere.
  const auto haut = [&](double x) {
    const double dx = x - cx;
    return std::fabs(dx) < r ? std::max(y1, cy - std::sqrt(r * r - dx * dx)) : y1;
  };
  // The glass's half-width at height y, about the centre line: all of it below the arc's centre,
  // none at or above the arc's crown (where the glass's top at the centre lies).
  const auto demi = [&](double y) {
    if (y >= cy) return r;
    if (y <= cy - r) return 0.0;
    return std::sqrt(r * r - (cy - y) * (cy - y));
  };
  if (!a.drawable[arc] || !(r > 0)) {
    cadre(x1, y1, x2, y2);
    return;
  }
  const double hg = haut(x1), hd = haut(x2);
  const double gh = std::max(x1, cx - demi(y1)), dh = std::min(x2, cx + demi(y1));
  if (hg <= y1 && hd <= y1 && gh <= x1 && dh >= x2) {
    cadre(x1, y1, x2, y2);
    return;
  }
  // Wholly above the arc: nothing of it is on the glass.
  if (hg >= y2 && hd >= y2) return;
  const double gb = std::max(x1, cx - demi(y2)), db = std::min(x2, cx + demi(y2));
  if (gb >= db) return;
  // The edges that lie on the glass; where the arc crosses the bar it closes it.
  if (gh < dh) ligne(gh, y1, dh, y1);
  ligne(gb, y2, db, y2);
  if (hg < y2 && gb <= x1) ligne(x1, hg, x1, y2);
  if (hd < y2 && db >= x2) ligne(x2, hd, x2, y2);
}

void Trace::petitsBois() {
  role("vitrage");
  if (m.Check_PetitsBois == 1) {
    epais();
    if (petitsBoisOuvrant(m)) {
      g.PBDessines = 1;
      grille(g.XBatG, g.XBatD, g.YTOH, g.EspPBH, g.EspPBV, m.MOD_CINTRE == 1 ? 7 : 0);
    }
  }
  if (petitsBoisGrandCadre(m)) {
    g.PBDessines = 1;
    // Under the arch the grille's glass rises to its curved head's inner arc.
    if (m.MOD_CINTRE == 1)
      grille(g.XGCIntG, g.XGCIntD, a.YCentreCintre - a.RayonArc[9], g.EspPBH_GC, g.EspPBV_GC, 9);
    else
      grille(g.XGCIntG, g.XGCIntD, g.YGCHautIntH, g.EspPBH_GC, g.EspPBV_GC);
  }
}

void Trace::imposte() {
  const double x0 = g.XDorm, y0 = g.YDorm, L = g.LargDessin + m.FXla;
  const double yb = y0 - m.TBimp, yh = y0 - m.HaImp + m.THimp;
  role("dormant");
  epais();
  cadre(x0, y0, x0 + L, y0 - m.HaImp);
  ligne(x0, yb, x0 + L, yb);
  ligne(x0, yh, x0 + L, yh);
  ligne(x0 + m.Mimp, yb, x0 + m.Mimp, yh);
  ligne(x0 + L - m.Mimp, yb, x0 + L - m.Mimp, yh);
  if (m.Check_PilIMP == 1) {
    ligne(x0 + L / 2 - m.PILimp / 2, yb, x0 + L / 2 - m.PILimp / 2, yh);
    ligne(x0 + L / 2 + m.PILimp / 2, yb, x0 + L / 2 + m.PILimp / 2, yh);
  }
}

void completeCodes(Program& p) {
  ModelCodes& c = p.codes;
  if (p.m.CheckFrise == 1) c.CodeFrise = "FR_";
  if (p.m.CheckJetEau == 1) c.CodeJetEau = "SE_";
  if (p.m.Barreaudage == 1) c.CodeBarreaux = "BAR_";
  if (p.geo.PBDessines == 1) c.CodePB = "PB_";
}

}  // namespace

void CodesDessin(Program& p) {
  if (petitsBoisOuvrant(p.m) || petitsBoisGrandCadre(p.m)) p.geo.PBDessines = 1;
  completeCodes(p);
}

void DessinPorte(Program& p) {
  DoorModel& m = p.m;
  Geometry& g = p.geo;
  if (m.EtatDessin == 1 || m.EtatDessin == 2) return;
  if (!m.Surface) return;

  // Page set-up.
  if (m.VueReduite != 1) {
    if (m.DessinEcran == 1) {
      m.Surface->Cls();
    } else {
      g.EchellePage = 1;
      if (!preparePrinter(p)) return;
    }
    DrawingSurface& s = *m.Surface;
    s.CurrentX = 300;
    s.CurrentY = 500;
    g.XPage = s.CurrentX;
    g.YPage = s.CurrentY;
  } else {
    m.Surface->Cls();
  }
  DrawingSurface& s = *m.Surface;
  s.Print();
  s.setScaleMode(m.DessinEcran == 1 ? 1 : 0);
  s.CurrentX = 2300;
  s.CurrentY = 5500;

  // With a side part the lock is always on the right.
  if (m.MOD_TIERCE == 1) m.FER_GP = 1;

  Trace t(p);
  t.cadreEtPorte();
  t.role("ouvrant");
  t.ligne(g.XBatG, g.YTOB, g.XBatD, g.YTOB);
  t.traversesBasses();
  t.ligne(g.XDorm + m.MD, g.YBasOuv, g.XDorm + g.LargDessin - m.MD, g.YBasOuv);
  if (m.Check_Mb == 1) t.moulureDormant();
  if (m.Barreaudage == 1) t.barreaux();
  if (m.CheckTOM == 1) {
    t.role("ouvrant");
    t.ligne(g.XBatG, g.YTOMh, g.XBatD, g.YTOMh);
    t.ligne(g.XBatG, g.YTOMb, g.XBatD, g.YTOMb);
  }
  if (m.MOD_1P1V == 1) t.panneau(g.XBatG, g.XBatD, g.YTOMb, g.YTOB);
  t.pilettes();
  t.frise();
  if (m.CheckJetEau == 1) t.jetEau();
  t.serrure();
  if (m.GCBP == 1) t.grandCadreBas();
  if (m.MOD_CINTRE == 0 && (m.GCHP == 1 || m.GCHG == 1)) t.grandCadreHaut();
  if (m.MOD_CINTRE == 1) t.cintre();
  if (m.MOD_CINTRE == 1 && m.GCHG == 1) t.grandCadreCintre();
  if (m.MOD_CENTRAL == 1) t.panneauCentral();
  t.petitsBois();
  if (m.Check_IMP == 1) t.imposte();

  // Tail: model code, page frame and title block.
  completeCodes(p);
  s.role = "cartouche";
  if (m.DessinEcran == 0 || m.VueReduite == 1)
    Cartouche(p, "DESSIN D'UNE PORTE D'ENTREE EN BOIS MASSIF", true, {g.XPage, g.YPage}, g.EchellePage);

  // End of the pass: the printed page goes to the printer.
  s.role.clear();
  if (m.DessinEcran == 0) {
    s.EndDoc();
    m.Surface = p.canvas;
    m.DessinEcran = 1;
    std::string why = s.printFailure();
    if (!why.empty()) p.platform.message("Impression impossible", why, MessageStyle::Exclamation);
  }
}

void PasseElevation(Program& p) {
  DefinitionParametres(p);
  PasseDeDessin passe(p);
  DefinitionDessin(p);
  PorteCintre(p);
  DessinPorte(p);
}

void VerifieLaPorte(Program& p) {
  DoorModel& m = p.m;
  // At the scale the platform's screen gives: a length that no screen can place (a transom of
  // absurd height) is refused here as in the window.
  m.Surface = nullptr;
  m.DessinEcran = 1;
  m.EtatDessin = 0;
  DefinitionParametres(p);
  PasseDeDessin passe(p);
  DefinitionDessin(p);
  PorteCintre(p);
  if (m.EtatDessin == 0) CodesDessin(p);
}

void ImprimePorte(Program& p) {
  DoorModel& m = p.m;
  m.Surface = p.exportPage ? p.exportPage : &p.platform.printer();
  m.DessinEcran = 0;
  // A design the last redraw refused is checked again, so the print says why it does not go
  // ahead (and goes ahead if the refusal no longer holds) instead of doing nothing.
  m.EtatDessin = 0;
  PasseElevation(p);
}
