// Derived values of one drawing pass: coordinates, arc table and model-code pieces.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "program/LigneDebit.h"

// How a pass places the door's millimetres on its page or its screen: the scale (twips per
// millimetre) and where the frame's outer top-left corner falls. A pass at the door's own
// millimetres has the scale 1 and the origin 0.
struct Vue {
  double echelle = 1, x0 = 0, y0 = 0;
  double x(double mm) const { return x0 + mm * echelle; }
  double y(double mm) const { return y0 + mm * echelle; }
  double l(double mm) const { return mm * echelle; }
};

// The door's coordinates in millimetres from the frame's outer top-left corner (y downwards),
// computed once per pass by DefinitionDessin, and the view that places them on the pass's surface.
struct Geometry {
  Vue vue;
  // Origin of the page frame and the page scale of the printed or reduced page, in twips.
  double XPage = 0, YPage = 0, EchellePage = 1;
  // Denominator printed after "ECHELLE 1/": 10, 11 or 12.5.
  double EchelleTitre = 10;
  // 1 when the glazing bars were drawn in the last pass.
  int16_t PBDessines = 0;

  // Overall height and width as typed in Hautw and Largw.
  double HautDessin = 0, LargDessin = 0;
  // Outer top-left corner of the frame: the origin.
  double XDorm = 0, YDorm = 0;
  // Offsets of the moulding lines on grand-cadre members and in the frieze (10 and 15 mm).
  double MoulGC = 0, MoulFrise = 0;

  // Frame, leaf, rails and pilettes.
  double YBasOuv = 0, XBatG = 0, YTOH = 0, XPilG = 0, XPilD = 0, XBatD = 0, YTOMh = 0, YTOMb = 0, YTOB = 0;
  double XAxe = 0, YAxeTRmil = 0;
  // Weather bar.
  double XJetEauG = 0, YJetEau = 0, XJetEauD = 0, YJetEau2 = 0, YJetEauB = 0;
  // Lock plate and handle.
  double XAxeRBloc = 0, YAxePoignee = 0, RPlaque = 0, XPlaqueG = 0, YPlaqueH = 0, XPlaqueD = 0, YPlaqueB = 0;
  // Grand cadre.
  double XPilGCG = 0, XPilGCD = 0, XGCExtG = 0, XGCExtD = 0, XGCIntG = 0, XGCIntD = 0;
  double XPlbG = 0, XPlbD = 0, XPlbPilG = 0, XPlbPilD = 0;
  double YGCBasExtB = 0, YGCBasExtH = 0, YGCBasIntB = 0, YGCBasIntH = 0, YPlbBasB = 0, YPlbBasH = 0;
  double YGCHautExtH = 0, YGCHautIntH = 0, YPlbHautH = 0, YGCHautExtB = 0, YGCHautIntB = 0, YPlbHautB = 0;
  // Fixed side part.
  double XFXPil = 0, XFXD = 0;
  // Grille bars.
  double EspBarreaux = 0, XBarreau1 = 0, XBarreau2 = 0, XBarreau3 = 0, YMiBarreaux = 0;
  // Glazing bars: clear gaps in the leaf and inside the upper grand cadre.
  double EspPBH = 0, EspPBV = 0, EspPBH_GC = 0, EspPBV_GC = 0;
  // Stacked bottom rails; YJointTRbas is advanced by the drawing.
  double HautTRbas = 0, YJointTRbas = 0;
};

// The arc table: indices 1 and 2 for the frieze cut-out, 3 to 10 for the arched top.
struct Arcs {
  std::array<double, 11> Corde{}, RayonArc{}, FlecheArc{}, AngDeb{}, AngFin{};
  // False for an arc that has no real angle (a chord longer than its diameter) or no size: the
  // drawing leaves it out. Its other values are then those of the widest arc the radius allows.
  std::array<bool, 11> drawable{};
  // Centre height of the arched top, and 1 when the top is a semicircle.
  double YCentreCintre = 0;
  int16_t PleinCintre = 0;
  // Where the arcs 3, 5 and 6 meet the vertical lines below them.
  double YNaisDorm = 0, YNaisDormInt = 0, YNaisBat = 0;
  // Working values of the last arc computed.
  double SinDemiAngle = 0, DemiAngle = 0, AngleAxe = 0;
  // The rise of the arched top in millimetres, when the last pass computed one.
  bool flecheCalculee = false;
  double fleche = 0;

  // Where arc i, centred on the axis `xAxe`, crosses the vertical at x: its height (y downwards)
  // and its angle there (counter-clockwise from the right, as the arcs are drawn). A vertical
  // beside the circle touches it at the centre's height.
  double hauteurSur(int i, double xAxe, double x) const {
    const double d = std::min(std::fabs(x - xAxe), RayonArc[i]);
    return YCentreCintre - std::sqrt(RayonArc[i] * RayonArc[i] - d * d);
  }
  double angleSur(int i, double xAxe, double x) const {
    return RayonArc[i] > 0 ? std::acos(std::clamp((x - xAxe) / RayonArc[i], -1.0, 1.0)) : 0;
  }
};

// The eight pieces of the model code, each ending in "_".
struct ModelCodes {
  std::string CodeCintre, CodeModele, CodeGCHaut, CodeGCBas, CodeFrise, CodeJetEau, CodeBarreaux, CodePB;
};

// Coordinates of the fabrication sheet's two section sketches, in twips, computed once per sheet
// by DefinitionCoupes from the elevation's coordinates of the same pass.
struct Coupes {
  // Vertical section: exterior face of the frame, top of the head, its underside and rebate,
  // top of the leaf and upper face of the threshold's foot.
  double XCV = 0, YCV = 0, YBasTD = 0, YFeuilTD = 0, YHautOuv = 0, YSeuil = 0;
  // Exterior and interior faces of the leaf in the vertical section (xe, xi) and in the
  // horizontal one (ye, yi).
  double xe = 0, xi = 0, ye = 0, yi = 0;
  // Horizontal section: outer left edge and exterior face of the frame, the stiles' faces and
  // glass-rebate bottoms, the pilette and its rebate bottom.
  double XCH = 0, YCH = 0;
  double XBatExtG = 0, XBatIntG = 0, XFeuilBatG = 0, XBatExtD = 0, XBatIntD = 0, XFeuilBatD = 0;
  double XPilCH = 0, XFeuilPil = 0;
  // The rails' edges and the bottom of the leaf, as the elevation placed them.
  double YTOH = 0, YTOMh = 0, YTOMb = 0, YTOB = 0, YBasOuv = 0;
  // Dimension lines: the rail chain and the leaf height right of the vertical section, the frame
  // height left of it; above the horizontal section the overall width and the member widths,
  // below it the rebate-to-rebate widths.
  double XCoteTraverses = 0, XCoteOuvrant = 0, XCoteDormant = 0;
  double YCoteLargeur = 0, YCoteMontants = 0, YCotePilette = 0, YCoteFeuillures = 0;
  // The breaks of a horizontal section too long for its page: the true x (twips, as above) where
  // each part left out begins and ends, left to right.
  static constexpr int kCoupuresMax = 3;
  int NbCoupures = 0;
  std::array<double, 2> Coupures[kCoupuresMax] = {};
  // How far the whole horizontal section moved left to keep its right end on the page.
  double ReculCoupe = 0;
  // Half-width, length and tip of the arrowhead being drawn.
  double LargPointe = 0, LongPointe = 0, XPointe = 0, YPointe = 0;
  // Right end of the vertical section's figures as drawn, and the height they span: the table of
  // the window stands clear of them.
  double XFinFigures = 0, YHautFigures = 0, YBasFigures = 0;
};

// The cut list of the last sheet pass, in its order; `refus` says why a design whose pieces would
// have no length was refused (the list is then empty).
struct Debits {
  std::vector<LigneDebit> lignes;
  std::string refus;
  // The leaf's overall size (mm), from its foot to its top (the crown under an arch): what its
  // hardware is chosen by.
  double hauteurVantail = 0, largeurVantail = 0;
  // What the sheet writes under its table after the curved pieces (the glazing, the hardware, the
  // weights), worked out where the sheet is drawn while the model is in millimetres.
  std::vector<std::string> notes;
};

// Every number of the pass by name, for checks and dumps (and, on a Geometry that is not const,
// for changing them).
template <class G, class F>
  requires std::is_same_v<std::remove_const_t<G>, Geometry>
void forEachValue(G& g, F&& f) {
  f("echelle", g.vue.echelle), f("x0", g.vue.x0), f("y0", g.vue.y0);
  f("XPage", g.XPage), f("YPage", g.YPage), f("EchellePage", g.EchellePage), f("EchelleTitre", g.EchelleTitre);
  f("HautDessin", g.HautDessin), f("LargDessin", g.LargDessin), f("XDorm", g.XDorm), f("YDorm", g.YDorm);
  f("MoulGC", g.MoulGC), f("MoulFrise", g.MoulFrise);
  f("YBasOuv", g.YBasOuv), f("XBatG", g.XBatG), f("YTOH", g.YTOH), f("XPilG", g.XPilG), f("XPilD", g.XPilD);
  f("XBatD", g.XBatD), f("YTOMh", g.YTOMh), f("YTOMb", g.YTOMb), f("YTOB", g.YTOB), f("XAxe", g.XAxe);
  f("YAxeTRmil", g.YAxeTRmil), f("XJetEauG", g.XJetEauG), f("YJetEau", g.YJetEau), f("XJetEauD", g.XJetEauD);
  f("YJetEau2", g.YJetEau2), f("YJetEauB", g.YJetEauB), f("XAxeRBloc", g.XAxeRBloc);
  f("YAxePoignee", g.YAxePoignee), f("RPlaque", g.RPlaque), f("XPlaqueG", g.XPlaqueG), f("YPlaqueH", g.YPlaqueH);
  f("XPlaqueD", g.XPlaqueD), f("YPlaqueB", g.YPlaqueB), f("XPilGCG", g.XPilGCG), f("XPilGCD", g.XPilGCD);
  f("XGCExtG", g.XGCExtG), f("XGCExtD", g.XGCExtD), f("XGCIntG", g.XGCIntG), f("XGCIntD", g.XGCIntD);
  f("XPlbG", g.XPlbG), f("XPlbD", g.XPlbD), f("XPlbPilG", g.XPlbPilG), f("XPlbPilD", g.XPlbPilD);
  f("YGCBasExtB", g.YGCBasExtB), f("YGCBasExtH", g.YGCBasExtH), f("YGCBasIntB", g.YGCBasIntB);
  f("YGCBasIntH", g.YGCBasIntH), f("YPlbBasB", g.YPlbBasB), f("YPlbBasH", g.YPlbBasH);
  f("YGCHautExtH", g.YGCHautExtH), f("YGCHautIntH", g.YGCHautIntH), f("YPlbHautH", g.YPlbHautH);
  f("YGCHautExtB", g.YGCHautExtB), f("YGCHautIntB", g.YGCHautIntB), f("YPlbHautB", g.YPlbHautB);
  f("XFXPil", g.XFXPil), f("XFXD", g.XFXD), f("EspBarreaux", g.EspBarreaux), f("XBarreau1", g.XBarreau1);
  f("XBarreau2", g.XBarreau2), f("XBarreau3", g.XBarreau3), f("YMiBarreaux", g.YMiBarreaux);
  f("EspPBH", g.EspPBH), f("EspPBV", g.EspPBV), f("EspPBH_GC", g.EspPBH_GC), f("EspPBV_GC", g.EspPBV_GC);
  f("HautTRbas", g.HautTRbas), f("YJointTRbas", g.YJointTRbas);
}

template <class A, class F>
  requires std::is_same_v<std::remove_const_t<A>, Arcs>
void forEachValue(A& a, F&& f) {
  for (int i = 1; i <= 10; ++i) {
    f("Corde", a.Corde[i]), f("RayonArc", a.RayonArc[i]), f("FlecheArc", a.FlecheArc[i]);
    f("AngDeb", a.AngDeb[i]), f("AngFin", a.AngFin[i]);
  }
  f("YCentreCintre", a.YCentreCintre), f("YNaisDorm", a.YNaisDorm), f("YNaisDormInt", a.YNaisDormInt);
  f("YNaisBat", a.YNaisBat), f("SinDemiAngle", a.SinDemiAngle), f("DemiAngle", a.DemiAngle);
  f("AngleAxe", a.AngleAxe);
}
