// The drawing scale, the dimension check and the coordinates.
#include "geometry/Dessin.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "drawing/DrawingSurface.h"
#include "program/Program.h"
#include "platform/Platform.h"
#include "sheets/SheetFormat.h"
#include "util/Numbers.h"

namespace {

// Left edge of the main window's control panel, in design twips (before the layout ratio).
constexpr double kPanneauPrincipal = 8944;

double arrondi3(double v) { return roundHalfEven(v * 1000) / 1000; }

// The model's lengths the drawing places at its scale (the knob's and the frieze's diameters aside).
using Longueur = double DoorModel::*;
constexpr Longueur kAvantMoulures[] = {&DoorModel::MD,         &DoorModel::TD,           &DoorModel::Bat,
                                       &DoorModel::RecBatDorm, &DoorModel::RecTOTD,      &DoorModel::AxeTRmil,
                                       &DoorModel::AxePoignee, &DoorModel::JeuSousPorte, &DoorModel::TOB,
                                       &DoorModel::TOH,        &DoorModel::TOM,          &DoorModel::JetEau,
                                       &DoorModel::PilB,       &DoorModel::PilH,         &DoorModel::Plb,
                                       &DoorModel::Frise,      &DoorModel::rGC,          &DoorModel::GCgrille,
                                       &DoorModel::GCplein,    &DoorModel::PilGCgrille,  &DoorModel::PilGCplein};
constexpr Longueur kApresMoulures[] = {&DoorModel::PanneauCentral,
                                       &DoorModel::TRpanCentral,
                                       &DoorModel::FXpil,
                                       &DoorModel::FXla,
                                       &DoorModel::Mb,
                                       &DoorModel::Ep_barreaux,
                                       &DoorModel::Rec_Barreaux,
                                       &DoorModel::Larg_Rivebloc,
                                       &DoorModel::Larg_PB,
                                       &DoorModel::Mpan,
                                       &DoorModel::HaImp,
                                       &DoorModel::Mimp,
                                       &DoorModel::TBimp,
                                       &DoorModel::THimp,
                                       &DoorModel::PILimp,
                                       &DoorModel::Rayon,
                                       &DoorModel::AxHorizRBloc};

// Beyond this many twips a length cannot be added to the others without overflowing: a value
// typed that large is not a dimension of a door.
constexpr double kTwipsMax = 1e300;

// The first length of the pass that, once scaled by `e`, the coordinates cannot hold, as its
// field's name ("Haut", "HaImp" …); empty when every one can. A scale that is no scale at all
// comes from the height and the transom together: the transom is named when the height is sound.
std::string longueurHorsDePortee(const Program& p, double e) {
  const DoorModel& m = p.m;
  if (!isFinite(e) || !(e > 0)) return m.Check_IMP != 0 ? "HaImp" : "Haut";
  auto ok = [e](double v) { return std::fabs(v * e) <= kTwipsMax; };
  if (!ok(p.geo.HautDessin)) return "Haut";
  if (!ok(p.geo.LargDessin)) return "Larg";
  auto name = [](Longueur l) -> std::string {
    for (const SheetField& f : sheetFields())
      if (f.number == l) return f.name;
    return "?";
  };
  for (Longueur l : {&DoorModel::Pommeau, &DoorModel::Dfrise})
    if (!ok(m.*l)) return name(l);
  for (Longueur l : kAvantMoulures)
    if (!ok(m.*l)) return name(l);
  for (Longueur l : kApresMoulures)
    if (!ok(m.*l)) return name(l);
  return {};
}

// The words the window shows beside a field, for a message about it: "HAUTEUR IMPOSTE"; the
// field's own name where no window lends its words.
std::string libelle(const Program& p, const std::string& field) {
  const std::string text = p.hooks.fieldLabel ? p.hooks.fieldLabel(field) : std::string();
  return text.empty() ? field : text;
}

// How far a drawing centred on its page, whose foot is at `pied` and left edge at `gauche`, must
// rise so that its foot clears the line "Représentation non contractuelle" at the zone's bottom:
// only a drawing that reaches under that line moves; the zone leaves room for it at every scale.
double debordSousZone(double pied, double gauche, double yPage, double xPage, double k) {
  const double limite = yPage + (kZoneBas - kZoneMarge) * k;
  if (pied <= limite) return 0;
  // The line's text, 6 points italic, is shorter than this.
  constexpr double kFinMention = 2200;
  if (gauche > xPage + kFinMention * k) return 0;
  return pied - limite;
}

void coordonnees(Program& p) {
  DoorModel& m = p.m;
  Geometry& g = p.geo;

  g.YBasOuv = g.YDorm + g.HautDessin - m.JeuSousPorte;
  g.XBatG = g.XDorm + m.MD + m.Bat - m.RecBatDorm;
  g.YTOH = g.YDorm + m.TD + m.TOH - m.RecTOTD;
  g.XPilG = g.XDorm + g.LargDessin / 2 - m.PilB / 2;
  g.XPilD = g.XDorm + g.LargDessin / 2 + m.PilB / 2;
  g.XBatD = g.XDorm + g.LargDessin - m.MD - m.Bat + m.RecBatDorm;
  g.YTOMh = g.YBasOuv - m.AxeTRmil - m.TOM / 2;
  if (m.MOD_CENTRAL == 1) g.YTOMh = g.YBasOuv - m.AxeTRmil - m.PanneauCentral / 2 - m.TRpanCentral;
  g.YTOMb = g.YBasOuv - m.AxeTRmil + m.TOM / 2;
  if (m.MOD_CENTRAL == 1) g.YTOMb = g.YBasOuv - m.AxeTRmil + m.PanneauCentral / 2 + m.TRpanCentral;
  g.YTOB = g.YBasOuv - m.TOB;
  g.XAxe = g.XDorm + g.LargDessin / 2;
  g.YAxeTRmil = g.YBasOuv - m.AxeTRmil;

  g.XJetEauG = g.XDorm + m.MD + 12;
  g.YJetEau = g.YBasOuv - m.JetEau;
  g.XJetEauD = g.XDorm + g.LargDessin - m.MD - 12;
  g.YJetEau2 = g.YJetEau;
  g.YJetEauB = g.YBasOuv - m.JetEau + 30;

  if (m.AxHorizRBloc == 0) m.AxHorizRBloc = 65;
  g.XAxeRBloc = g.XDorm + m.MD - m.RecBatDorm + m.AxHorizRBloc;
  if (m.MOD_TIERCE == 1 || m.FER_GP == 1) g.XAxeRBloc = g.XDorm + g.LargDessin - m.MD + m.RecBatDorm - m.AxHorizRBloc;
  g.YAxePoignee = g.YBasOuv - m.AxePoignee;
  g.RPlaque = 10;
  g.XPlaqueG = g.XAxeRBloc - (m.Larg_Rivebloc - 2 * g.RPlaque) / 2;
  g.YPlaqueH = g.YAxePoignee - 75;
  g.XPlaqueD = g.XAxeRBloc + (m.Larg_Rivebloc - 2 * g.RPlaque) / 2;
  g.YPlaqueB = g.YAxePoignee + 135;

  g.XPilGCG = g.XAxe - m.PilGCplein / 2;
  g.XPilGCD = g.XAxe + m.PilGCplein / 2;
  g.XGCExtG = g.XBatG - m.rGC;
  g.XGCExtD = g.XBatD + m.rGC;
  g.XGCIntG = g.XGCExtG + m.GCplein;
  g.XGCIntD = g.XGCExtD - m.GCplein;
  g.XPlbG = g.XGCIntG + m.Plb;
  g.XPlbD = g.XGCIntD - m.Plb;
  g.XPlbPilG = g.XPilGCG - m.Plb;
  g.XPlbPilD = g.XPilGCD + m.Plb;
  g.YGCBasExtB = g.YTOB + m.rGC;
  g.YGCBasExtH = g.YTOMb - m.rGC;
  g.YGCBasIntB = g.YGCBasExtB - m.GCplein;
  g.YGCBasIntH = g.YGCBasExtH + m.GCplein;
  g.YPlbBasB = g.YGCBasIntB - m.Plb;
  g.YPlbBasH = g.YGCBasIntH + m.Plb;
  g.YGCHautExtH = g.YTOH - m.rGC;
  g.YGCHautIntH = g.YGCHautExtH + m.GCplein;
  g.YPlbHautH = g.YGCHautIntH + m.Plb;
  g.YGCHautExtB = g.YTOMh + m.rGC;
  g.YGCHautIntB = g.YGCHautExtB - m.GCplein;
  g.YPlbHautB = g.YGCHautIntB - m.Plb;

  g.XFXPil = g.XDorm + g.LargDessin - m.MD + m.FXpil;
  g.XFXD = g.XDorm + g.LargDessin - m.MD + m.FXla;

  g.EspBarreaux = (g.XBatD - g.XBatG - 3 * m.Ep_barreaux) / 4;
  g.XBarreau1 = g.XBatG + g.EspBarreaux;
  g.XBarreau2 = g.XBarreau1 + m.Ep_barreaux + g.EspBarreaux;
  g.XBarreau3 = g.XBarreau2 + m.Ep_barreaux + g.EspBarreaux;
  g.YMiBarreaux = g.YTOH + (g.YTOB - g.YTOH) / 2;

  g.EspPBH = espacement(g.YTOMh - g.YTOH, m.NB_PB_Horiz, m.Larg_PB);
  if (m.MOD_GJ == 1) g.EspPBH = espacement(g.YTOB - g.YTOH, m.NB_PB_Horiz, m.Larg_PB);
  g.EspPBV = espacement(g.XBatD - g.XBatG, m.NB_PB_Verti, m.Larg_PB);
  g.EspPBH_GC = espacement(g.YGCHautIntB - g.YGCHautIntH, m.NB_PB_Horiz, m.Larg_PB);
  g.EspPBV_GC = espacement(g.XGCIntD - g.XGCIntG, m.NB_PB_Verti, m.Larg_PB);

  if (m.NB_TRbas > 10 || m.NB_TRbas < 1) m.NB_TRbas = 1;
  g.HautTRbas = (g.YBasOuv - g.YTOB) / m.NB_TRbas;
  g.YJointTRbas = g.YTOB + g.HautTRbas;
}

}  // namespace

double espacement(double portee, double nombre, double largeur) {
  double n = nombre < 0 ? 0 : nombre;
  double e = (portee - n * largeur) / (n + 1);
  if (!isFinite(e)) e = portee / (n + 1) - largeur * (n / (n + 1));
  return e;
}

const char* sensDessine(const DoorModel& m) {
  if (m.FER_FX == 1) return "FX";
  return m.FER_GP == 1 || m.MOD_TIERCE == 1 ? "GP" : "DP";
}

EchellesImpression echellesImpression(double hauteurTotale, double largeurTotale) {
  EchellesImpression e;
  if (hauteurTotale > kHautUnOnzieme) {
    e.Echelle = e.Echelle * 0.909;
    e.EchelleTitre = 11;
  }
  // On top of the first reduction: a door above 2500 mm is drawn at 5.67 x 0.909 x 0.8, which is
  // 1/13.75 on paper. The title block gives the scale the drawing really has, so that a joiner who
  // measures the page with a ruler finds the door's sizes.
  if (hauteurTotale > kHautUnTreizieme) {
    e.Echelle = e.Echelle * 0.8;
    e.EchelleTitre = 13.75;
  }
  // A drawing that would run over the page frame or the title block (a wide door, a side part, a
  // tall transom) takes the next smaller scale of the page at which it fits; the others keep theirs.
  const auto tient = [&](double E) {
    return largeurTotale * E <= kZoneDroite - kZoneGauche - 2 * kZoneMarge &&
           hauteurTotale * E <= kZoneBas - kZoneHaut - 2 * kZoneMarge;
  };
  for (double titre : kTitresPage) {
    if (titre <= e.EchelleTitre || tient(e.Echelle)) continue;
    e.EchelleTitre = titre;
    e.Echelle = 5.67 * 10 / titre;
  }
  return e;
}

EchellesImpression echellesImpression(const DoorModel& m) {
  const double hauteur = m.Haut + (m.Check_IMP != 0 ? m.HaImp : 0);
  const double largeur = m.Larg + (m.MOD_TIERCE != 0 ? m.FXla : 0);
  return echellesImpression(hauteur, largeur);
}

void DefinitionDessin(Program& p) {
  DoorModel& m = p.m;
  Geometry& g = p.geo;
  // An unreadable height or width was read as 0, which the check below refuses.
  g.HautDessin = m.Haut;
  g.LargDessin = m.Larg;
  // Where the frame's outer top-left corner falls on the screen or the page, in twips.
  double x0 = 0, y0 = 0;

  if (m.DessinEcran == 0) {
    m.Echelle = 5.67;
    g.EchelleTitre = 10;
  }
  if (m.DessinEcran == kEnMillimetres) m.Echelle = 1;
  std::string horsDePortee = m.DessinEcran != 1 ? longueurHorsDePortee(p, m.Echelle) : std::string();
  if (m.DessinEcran == 1) {
    if (m.MOD_TIERCE == 0) m.FXla = 0;
    if (m.Check_IMP == 0) m.HaImp = 0;
    // The whole screen's height, not the window's: door, transom and 80 mm of margin fill it.
    ScreenMetrics s = p.platform.screen();
    double H = s.screenHeightPx * s.twipsPerPixelY * 0.9013888;
    // A screen too narrow for the zone (800 x 800) shrinks it to the canvas left free beside the
    // main panel, so that the door does not run under the panel; a window made smaller than the
    // screen shrinks it to the part of the canvas it shows, the door's foot (40 mm above the
    // zone's bottom; the reduced view's page reaches it) four pixels above the window's bottom.
    // However small the window, the zone keeps a fifth of its size, so that a scale is found.
    const double ecran = H;
    // The door is drawn in twips whatever scale a command left on the canvas ("REDESSINE" sets
    // one), so the part shown is measured in twips too: every redraw of one design fits alike.
    double libre = kPanneauPrincipal * m.RatioLargeur;
    if (m.Surface) libre = std::min(libre, m.Surface->shownWidthTw());
    if (libre > 0 && std::floor(H * 0.8652734) > libre) H *= libre / std::floor(H * 0.8652734);
    const double hauteurTotale = g.HautDessin + m.HaImp;
    if (m.Surface && hauteurTotale > 0 && std::isfinite(hauteurTotale)) {
      const double pied = m.VueReduite == 1 ? H : H * (1 - 40 / (hauteurTotale + 80));
      const double bas = m.Surface->shownHeightTw() - 60;
      if (pied > bas && pied > 0) H *= bas / pied;
    }
    H = std::max(H, ecran / 5);
    const double largeurZone = std::floor(H * 0.8652734);
    const double echelle = arrondi3(H / (g.HautDessin + (m.HaImp + 80)));
    // A transom of no height or of absurd height leaves no scale to fit, and a length typed too
    // large cannot be placed: the check below refuses the pass, and nothing unbounded is kept.
    horsDePortee = longueurHorsDePortee(p, echelle);
    if (horsDePortee.empty()) {
      m.Echelle = echelle;
      y0 = std::floor(H / 2) - g.HautDessin * m.Echelle / 2 + m.HaImp * m.Echelle / 2;
      x0 = largeurZone / 2 - g.LargDessin * m.Echelle / 2 - m.FXla * m.Echelle / 2;
    }
    if (horsDePortee.empty() && m.VueReduite == 1) {
      // The whole page as it will print. The transom belongs to the elevation as on paper: it
      // counts in the page scale and in the centring, so it never runs over the title band.
      const double hauteurTotale = g.HautDessin + m.HaImp;
      g.EchellePage = arrondi3(m.Echelle / 5.67 * hauteurTotale / 2615);
      // The printed page made smaller by k: the same scale, so the same title and the same room.
      const EchellesImpression e = echellesImpression(hauteurTotale, g.LargDessin + m.FXla);
      g.EchelleTitre = e.EchelleTitre;
      m.Echelle = g.EchellePage * e.Echelle;
      const double k = g.EchellePage;
      g.YPage = 2 * m.Echelle;
      g.XPage = (largeurZone - 10600 * k) / 2;
      x0 = g.XPage + 10600 * k / 2 - (g.LargDessin + m.FXla) * m.Echelle / 2;
      y0 = g.YPage + 840 * k + (13230 * k - (g.HautDessin - m.HaImp) * m.Echelle) / 2;
      y0 -= debordSousZone(y0 + g.HautDessin * m.Echelle, x0, g.YPage, g.XPage, k);
    }
  }

  // Inclusive limits. A scale that cannot be fitted or a length too large to add up to the others
  // is no more drawable than a door outside them.
  if (!(g.HautDessin >= kHautMini && g.HautDessin <= kHautMaxi) || !(g.LargDessin >= kLargMini && g.LargDessin <= kLargMaxi) || horsDePortee == "Haut" || horsDePortee == "Larg") {
    p.refusal("Dimensions non valides", "Veuillez entrer des dimensions correctes !",
                       MessageStyle::Exclamation);
    m.EtatDessin = 1;
  } else if (!(m.JeuSousPorte >= 0 && m.JeuSousPorte <= kJeuSousPorteMaxi)) {
    p.refusal("Longueur non valide",
              "La valeur « " + libelle(p, "JeuSousPorte") + " » (JeuSousPorte) doit aller de 0 à " +
                  formatNumber(kJeuSousPorteMaxi) + " mm : veuillez la corriger.",
              MessageStyle::Exclamation);
    m.EtatDessin = 1;
  } else if (!horsDePortee.empty()) {
    // Height and width are sound: the message names the length that puts the door out of reach.
    p.refusal("Longueur non valide",
                       "La valeur « " + libelle(p, horsDePortee) + " » (" + horsDePortee +
                           ") est trop grande pour être dessinée : veuillez la corriger.",
                       MessageStyle::Exclamation);
    m.EtatDessin = 1;
  }
  g.vue = Vue{};
  g.XDorm = g.YDorm = 0;
  if (m.EtatDessin == 1) return;

  if (m.Check_IMP == 0) m.HaImp = 0;
  if (m.DessinEcran == 0) {
    EchellesImpression e =
        echellesImpression(g.HautDessin + m.HaImp, g.LargDessin + (m.MOD_TIERCE == 1 ? m.FXla : 0));
    m.Echelle = e.Echelle;
    g.EchelleTitre = e.EchelleTitre;
  }
  const double E = m.Echelle;
  g.MoulGC = 10;
  g.MoulFrise = 15;
  if (m.MOD_TIERCE == 0) m.FXla = 0;
  if (m.DesDormNon == 1) m.MD = m.TD = m.RecBatDorm = m.RecTOTD = m.JeuSousPorte = 0;
  if (m.DessinEcran == 0) {
    // The centre of the printed drawing zone; the transom is part of the centred elevation.
    x0 = 5600 - (g.LargDessin * E + m.FXla * E) / 2;
    y0 = 7955 - g.HautDessin * E / 2 + m.HaImp * E / 2;
    y0 -= debordSousZone(y0 + g.HautDessin * E, x0, 500, 300, 1);
  }
  if (m.DessinEcran == kEnMillimetres) x0 = y0 = 0;
  g.vue = Vue{E, x0, y0};
  coordonnees(p);
}
