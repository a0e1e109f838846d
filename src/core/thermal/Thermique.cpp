// Ud of the door drawn: the parts' areas and edges from the elevation at scale 1, their U and Ψ.
#include "thermal/Thermique.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "geometry/Cintre.h"
#include "geometry/Dessin.h"
#include "geometry/Parametres.h"
#include "model/Essences.h"
#include "platform/Platform.h"
#include "program/Program.h"
#include "util/Numbers.h"

namespace {

using Nature = ZoneThermique::Nature;

// Keys under which lireReglagesThermiques reads and ecrireReglagesThermiques writes each setting;
// both sides use these same constants, so a value written is found again on the next read.
constexpr const char* kUg = "thermique/ug";
constexpr const char* kIntercalaire = "thermique/intercalaire";
constexpr const char* kPsiG = "thermique/psiG";
constexpr const char* kPanneau = "thermique/panneau";
constexpr const char* kUp = "thermique/up";
constexpr const char* kPsiP = "thermique/psiP";
constexpr const char* kUf = "thermique/uf";
constexpr const char* kSeuils = "thermique/seuils";
constexpr const char* kFabricant = "thermique/fabricant";
constexpr const char* kAdresse = "thermique/adresse";
constexpr const char* kAir = "thermique/permeabiliteAir";
constexpr const char* kEau = "thermique/etancheiteEau";
constexpr const char* kVent = "thermique/resistanceVent";

// Uf of wooden frames against the frame's thickness: hardwood (700 kg/m³, λ 0.18) and softwood
// (500 kg/m³, λ 0.13), W/(m²·K).
constexpr double kEpaisseurs[] = {60, 70, 80};
// Each entry pairs with the thickness at the same index of kEpaisseurs; ufBois interpolates
// between neighbours, e.g. hardwood at 75 mm gives 2.08 + 0.5 × (1.96 − 2.08) = 2.02.
constexpr double kUfDur[] = {2.20, 2.08, 1.96};
constexpr double kUfTendre[] = {1.93, 1.78, 1.67};
// The end segments are followed this far; a thicker or thinner frame takes the value there.
constexpr double kEpaisseurMini = 40, kEpaisseurMaxi = 120;

// ∫ √(r² − u²) du from 0 to u, u within ±r.
double primitive(double u, double r) {
  // Clamping keeps sqrt and asin within their domain, and max(0, …) absorbs rounding at u = ±r; at
  // u = r the value is π·r²/4, so primitive(r) − primitive(−r) is the half disc π·r²/2.
  u = std::clamp(u, -r, r);
  return (u * std::sqrt(std::max(0.0, r * r - u * u)) + r * r * std::asin(u / r)) / 2;
}

bool fini(double v) { return std::isfinite(v); }

std::string nombre(double v, int decimales, char decimal) { return formatRounded(v, decimales, decimal); }

}  // namespace

// The defaults hold two thresholds; a non-empty seuils setting replaces the whole list in
// lireReglagesThermiques.
ReglagesThermiques::ReglagesThermiques()
    : seuils{{1.7, "TVA à taux réduit : porte d'entrée donnant sur l'extérieur"},
             {2.0, "Rénovation : porte d'entrée remplacée dans un bâtiment existant"}} {}

// Height of the top edge at x, with y growing downward (y1 is the bottom): the lower of the
// straight line y0 and the circle, the circle giving its centre's height past the radius. With cx
// 450, cy 1000, r 450, x = 450 gives 550 and x = 0 gives 1000.
double ZoneThermique::haut(double x) const {
  if (!arc) return y0;
  const double d = std::fabs(x - cx);
  const double a = d < r ? cy - std::sqrt(r * r - d * d) : cy;
  return std::max(y0, a);
}

namespace {

// The top edge is straight at y0 where the circle lies above it, the circle elsewhere (and its
// centre's height beyond it): `f(a, b, surArc)` for each piece of the span over which it is one of
// them, so that each is measured exactly.
template <class F>
void morceaux(const ZoneThermique& z, F&& f) {
  // Cuts at the zone's ends, the circle's sides and where the circle crosses y0; cuts outside [x0,
  // x1] are clipped by the max/min below and empty pieces skipped. When cy − y0 equals r, as for
  // arched zones built by Releve, both crossings fall on cx.
  std::vector<double> coupes{z.x0, z.x1, z.cx - z.r, z.cx + z.r};
  if (z.cy - z.y0 <= z.r) {
    const double w = std::sqrt(z.r * z.r - (z.cy - z.y0) * (z.cy - z.y0));
    coupes.push_back(z.cx - w), coupes.push_back(z.cx + w);
  }
  std::sort(coupes.begin(), coupes.end());
  for (size_t i = 0; i + 1 < coupes.size(); ++i) {
    const double a = std::max(z.x0, coupes[i]), b = std::min(z.x1, coupes[i + 1]);
    if (!(b > a)) continue;
    const double d = std::fabs((a + b) / 2 - z.cx);
    // Within each piece the edge is one curve throughout, so its midpoint decides whether the
    // circle lies below y0 there.
    f(a, b, d < z.r && z.cy - std::sqrt(z.r * z.r - d * d) > z.y0);
  }
}

}  // namespace

// Zero for a zone of no width; straight pieces are rectangles under a flat top, arc pieces add the
// exact integral under the circle. A semicircular head of radius 450 over a 900 × 1000 body gives
// 900 000 + π·450²/2 ≈ 1 218 086 mm².
double ZoneThermique::aire() const {
  if (!(x1 > x0)) return 0;
  if (!arc) return (x1 - x0) * (y1 - y0);
  double s = 0;
  morceaux(*this, [&](double a, double b, bool surArc) {
    if (surArc)
      s += (y1 - cy) * (b - a) + primitive(b - cx, r) - primitive(a - cx, r);
    else
      s += (y1 - haut((a + b) / 2)) * (b - a);
  });
  return s;
}

// Bottom plus both sides, each measured from the top edge at that end, plus the top: its width
// when straight, else flat widths and arc lengths r·Δθ. The arched example above gives 900 + 1000
// + 1000 + π·450 ≈ 4 314 mm.
double ZoneThermique::perimetre() const {
  if (!(x1 > x0)) return 0;
  double l = (x1 - x0) + (y1 - haut(x0)) + (y1 - haut(x1));
  if (!arc) return l + (x1 - x0);
  const auto angle = [this](double x) { return std::asin(std::clamp((x - cx) / r, -1.0, 1.0)); };
  morceaux(*this, [&](double a, double b, bool surArc) { l += surArc ? r * (angle(b) - angle(a)) : b - a; });
  return l;
}

// A non-finite thickness counts as 0 and so as 40 mm; up to 70 mm the 60–70 segment is followed,
// above it the 70–80 one, so hardwood at 40 mm gives 2.20 + (−2)(−0.12) = 2.44 and at 120 mm gives
// 1.48.
double ufBois(double epaisseur, bool dur) {
  const double* u = dur ? kUfDur : kUfTendre;
  const double e = std::clamp(fini(epaisseur) ? epaisseur : 0.0, kEpaisseurMini, kEpaisseurMaxi);
  const int i = e <= kEpaisseurs[1] ? 0 : 1;
  const double t = (e - kEpaisseurs[i]) / (kEpaisseurs[i + 1] - kEpaisseurs[i]);
  return u[i] + t * (u[i + 1] - u[i]);
}

// Series resistances: both surface resistances plus each layer's thickness in metres over its λ,
// the wood's λ when the layer gives none; a 40 mm layer at λ 0.13 adds about 0.308 m²·K/W. Up is
// the inverse of the sum.
double upPanneau(const std::vector<CoucheThermique>& couches, double lambdaBois) {
  double r = kRsi + kRse;
  for (const CoucheThermique& c : couches) r += c.epaisseur / 1000 / c.lambda.value_or(lambdaBois);
  return 1 / r;
}

// Layers as "thickness/λ" joined by ';', λ left out when the layer takes the wood's, e.g.
// "20;40/0.035;20" with decimal '.'; lireCouches reads this form back.
std::string texteCouches(const std::vector<CoucheThermique>& couches, char decimal) {
  std::string t;
  for (const CoucheThermique& c : couches) {
    if (!t.empty()) t += ";";
    t += formatNumber(c.epaisseur, decimal);
    if (c.lambda) t += "/" + formatNumber(*c.lambda, decimal);
  }
  return t;
}

// Commas become points and blanks are trimmed before parsing; a piece with no readable thickness,
// or a '/' with no readable λ, rejects the whole text, as does a text with no layer. Ranges are
// not checked here but in verifieReglagesThermiques.
std::optional<std::vector<CoucheThermique>> lireCouches(const std::string& texte) {
  std::vector<CoucheThermique> couches;
  std::stringstream in(texte);
  const auto lit = [](std::string s) -> std::optional<double> {
    std::replace(s.begin(), s.end(), ',', '.');
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::nullopt;
    s = s.substr(a, s.find_last_not_of(" \t") - a + 1);
    return parseNumber(s);
  };
  for (std::string morceau; std::getline(in, morceau, ';');) {
    CoucheThermique c;
    const size_t barre = morceau.find('/');
    const auto e = lit(morceau.substr(0, barre));
    if (!e) return std::nullopt;
    c.epaisseur = *e;
    if (barre != std::string::npos) {
      const auto l = lit(morceau.substr(barre + 1));
      if (!l) return std::nullopt;
      c.lambda = *l;
    }
    couches.push_back(c);
  }
  if (couches.empty()) return std::nullopt;
  return couches;
}

// Returns the first setting out of range as a French message, empty when all pass: U values and
// thresholds must lie in (0, 10], Ψ in [0, 1], layer thickness in (0, 200] mm and λ in (0, 500].
// Values in messages always use a decimal comma.
std::string verifieReglagesThermiques(const ReglagesThermiques& r) {
  const auto u = [](double v) { return fini(v) && v > 0 && v <= 10; };
  const auto psi = [](double v) { return fini(v) && v >= 0 && v <= 1; };
  const auto v = [](double x) { return formatNumber(x, ','); };
  if (!u(r.ug)) return "Ug doit être positif et au plus 10 W/m²·K (" + v(r.ug) + ").";
  if (!psi(r.psiG)) return "Ψg doit aller de 0 à 1 W/m·K (" + v(r.psiG) + ").";
  if (!psi(r.psiP)) return "Ψp doit aller de 0 à 1 W/m·K (" + v(r.psiP) + ").";
  // Up and Uf are checked only when imposed; otherwise estimationThermique computes them.
  if (r.up && !u(*r.up)) return "Up doit être positif et au plus 10 W/m²·K (" + v(*r.up) + ").";
  if (r.uf && !u(*r.uf)) return "Uf doit être positif et au plus 10 W/m²·K (" + v(*r.uf) + ").";
  if (r.panneau.empty()) return "Le panneau doit avoir au moins une couche.";
  for (const CoucheThermique& c : r.panneau) {
    if (!(fini(c.epaisseur) && c.epaisseur > 0 && c.epaisseur <= 200))
      return "L'épaisseur d'une couche du panneau doit aller de 0 à 200 mm (" + v(c.epaisseur) + ").";
    if (c.lambda && !(fini(*c.lambda) && *c.lambda > 0 && *c.lambda <= 500))
      return "La conductivité λ d'une couche du panneau doit être positive (" + v(*c.lambda) + " W/m·K).";
  }
  for (const SeuilThermique& s : r.seuils)
    if (!u(s.udMax)) return "Le seuil « " + s.texte + " » doit être positif et au plus 10 W/m²·K (" + v(s.udMax) + ").";
  return {};
}

// Starts from the defaults and overrides a numeric field or the layer list only when its setting
// reads, so an unreadable entry leaves the default in place; text settings are copied as they are.
ReglagesThermiques lireReglagesThermiques(Platform& platform) {
  ReglagesThermiques r;
  const auto nombreLu = [&platform](const char* cle) { return parseNumber(platform.setting(cle)); };
  if (auto v = nombreLu(kUg)) r.ug = *v;
  const std::string intercalaire = platform.setting(kIntercalaire);
  // The aluminium spacer sets its Ψg first, so a psiG setting read on the next line still wins.
  if (intercalaire == "aluminium") r.bordChaud = false, r.psiG = kPsiAluminium;
  if (auto v = nombreLu(kPsiG)) r.psiG = *v;
  if (auto c = lireCouches(platform.setting(kPanneau))) r.panneau = *c;
  if (auto v = nombreLu(kUp)) r.up = *v;
  if (auto v = nombreLu(kPsiP)) r.psiP = *v;
  if (auto v = nombreLu(kUf)) r.uf = *v;
  // "1.7=texte|2=texte": each threshold and its words.
  const std::string seuils = platform.setting(kSeuils);
  // A non-empty setting replaces the thresholds even if no entry parses; entries with no '=' or no
  // readable number are skipped, and the words run from the first '=' so they may contain '='.
  if (!seuils.empty()) {
    std::vector<SeuilThermique> lus;
    std::stringstream in(seuils);
    for (std::string s; std::getline(in, s, '|');) {
      const size_t egal = s.find('=');
      if (egal == std::string::npos) continue;
      if (auto v = parseNumber(s.substr(0, egal))) lus.push_back({*v, s.substr(egal + 1)});
    }
    r.seuils = lus;
  }
  r.fabricant = platform.setting(kFabricant);
  r.adresse = platform.setting(kAdresse);
  r.permeabiliteAir = platform.setting(kAir);
  r.etancheiteEau = platform.setting(kEau);
  r.resistanceVent = platform.setting(kVent);
  return r;
}

// Every key is written, so the stored settings describe r in full; layers use '.' as decimal so
// they parse back.
void ecrireReglagesThermiques(Platform& platform, const ReglagesThermiques& r) {
  // An absent Up or Uf is written as an empty string rather than a number.
  const auto option = [](const std::optional<double>& v) { return v ? formatNumber(*v) : std::string(); };
  platform.setSetting(kUg, formatNumber(r.ug));
  platform.setSetting(kIntercalaire, r.bordChaud ? "bord chaud" : "aluminium");
  platform.setSetting(kPsiG, formatNumber(r.psiG));
  platform.setSetting(kPanneau, texteCouches(r.panneau, '.'));
  platform.setSetting(kUp, option(r.up));
  platform.setSetting(kPsiP, formatNumber(r.psiP));
  platform.setSetting(kUf, option(r.uf));
  std::string seuils;
  for (const SeuilThermique& s : r.seuils) {
    std::string texte = s.texte;
    // '|' separates thresholds on reading, so a '|' in the words would split the entry; it is
    // written as '/'.
    std::replace(texte.begin(), texte.end(), '|', '/');
    seuils += (seuils.empty() ? "" : "|") + formatNumber(s.udMax) + "=" + texte;
  }
  platform.setSetting(kSeuils, seuils);
  platform.setSetting(kFabricant, r.fabricant);
  platform.setSetting(kAdresse, r.adresse);
  platform.setSetting(kAir, r.permeabiliteAir);
  platform.setSetting(kEau, r.etancheiteEau);
  platform.setSetting(kVent, r.resistanceVent);
}

namespace {

// The parts of the door as the pass placed them, in its millimetres.
class Releve {
 public:
  // Reads p.m, p.geo and p.arcs as left by the drawing passes geometrieThermique runs just before,
  // so all coordinates are in millimetres.
  explicit Releve(const Program& p) : m(p.m), g(p.geo), a(p.arcs) {}

  // Outline first, then the leaf's fillings, the side part and the transom; outline zones go to
  // geo.contour, all others to geo.remplissages.
  GeometrieThermique releve() {
    contour();
    ouvrant();
    tierce();
    imposte();
    return geo;
  }

 private:
  // A positive arcTable gives the zone an arc centred on XAxe at YCentreCintre, radius m.Rayon for
  // index 3, else a.RayonArc[arcTable]; y0 becomes the circle's top so haut follows the circle
  // across the span.
  void zone(Nature n, const char* nom, double x0, double x1, double y0, double y1, int arcTable = 0) {
    ZoneThermique z;
    z.nature = n;
    z.nom = nom;
    z.x0 = x0, z.x1 = x1, z.y0 = y0, z.y1 = y1;
    if (arcTable > 0) {
      z.arc = true;
      z.cx = g.XAxe, z.cy = a.YCentreCintre, z.r = arcTable == 3 ? m.Rayon : a.RayonArc[arcTable];
      z.y0 = z.cy - z.r;
    }
    (n == Nature::Contour ? geo.contour : geo.remplissages).push_back(z);
  }
  // An opening of the leaf, under the top rail's arc when it reaches the leaf's head.
  void ouverture(Nature n, const char* nom, double x0, double x1, double y0, double y1, bool sousArc) {
    // Only an arched door gives the opening an arc.
    zone(n, nom, x0, x1, y0, y1, sousArc && cintre ? 7 : 0);
  }
  // Two fillings either side of a pilette between xg and xd.
  void deux(Nature n, const char* nom, double x0, double xg, double xd, double x1, double y0, double y1, int arc) {
    zone(n, nom, x0, xg, y0, y1, arc);
    zone(n, nom, xd, x1, y0, y1, arc);
  }

  void contour() {
    // The side part widens the outline by FXla; the transom, when drawn, is a separate straight
    // outline zone above YDorm.
    const double L = g.LargDessin + (tierceDessinee ? m.FXla : 0);
    zone(Nature::Contour, "Porte", g.XDorm, g.XDorm + L, g.YDorm, g.YDorm + g.HautDessin, cintre ? 3 : 0);
    if (imposteDessinee) zone(Nature::Contour, "Imposte", g.XDorm, g.XDorm + L, g.YDorm - m.HaImp, g.YDorm);
  }

  // A glass door or one without CheckTOM has a single filling; otherwise the part above the middle
  // rail, an optional central panel and the part below are set out in turn.
  void ouvrant() {
    const double xl = g.XBatG, xr = g.XBatD;
    if (m.MOD_GJ == 1) return ouverture(Nature::Vitrage, "Vitrage", xl, xr, g.YTOH, g.YTOB, true);
    if (m.CheckTOM != 1) return ouverture(Nature::Panneau, "Panneau", xl, xr, g.YTOH, g.YTOB, true);
    // Above the middle rail.
    const bool gcGrille = m.GCHG == 1;
    // On an arched door only GCHG brings the upper grand cadre; otherwise GCHP does too.
    const bool gcHaut = cintre ? gcGrille : (m.GCHP == 1 || gcGrille);
    if (gcHaut) {
      // GCHG with both GCHGPil and GCSansPil set counts as a panel; any other grid case is glass.
      const bool gcPanneau = gcGrille && m.GCHGPil == 1 && m.GCSansPil == 1;
      const Nature n = gcGrille && !gcPanneau ? Nature::Vitrage : Nature::Panneau;
      // Split in two only when GCSansPil is unset and GCHP or GCHGPil is set.
      const bool pilette = m.GCSansPil != 1 && (m.GCHP == 1 || m.GCHGPil == 1);
      const char* nom = n == Nature::Vitrage ? "Vitrage grand cadre" : "Panneau grand cadre";
      const int arc = cintre ? 9 : 0;
      if (pilette)
        deux(n, nom, g.XGCIntG, g.XPilGCG, g.XPilGCD, g.XGCIntD, g.YGCHautIntH, g.YGCHautIntB, arc);
      else
        zone(n, nom, g.XGCIntG, g.XGCIntD, g.YGCHautIntH, g.YGCHautIntB, arc);
    } else if (m.CheckPilH == 1) {
      deux(Nature::Panneau, "Panneau haut", xl, g.XPilG, g.XPilD, xr, g.YTOH, g.YTOMh, cintre ? 7 : 0);
    } else if (m.MOD_1P1V == 1 || m.MOD_2P1V == 1) {
      ouverture(Nature::Vitrage, "Vitrage", xl, xr, g.YTOH, g.YTOMh, true);
    } else {
      ouverture(Nature::Panneau, "Panneau haut", xl, xr, g.YTOH, g.YTOMh, true);
    }
    // The central panel lies between the middle rails, inset by TRpanCentral at top and bottom.
    if (m.MOD_CENTRAL == 1)
      zone(Nature::Panneau, "Panneau central", xl, xr, g.YTOMh + m.TRpanCentral, g.YTOMb - m.TRpanCentral);
    // Below it.
    if (m.GCBP == 1) {
      if (m.GCSansPil != 1)
        deux(Nature::Panneau, "Panneau grand cadre", g.XGCIntG, g.XPilGCG, g.XPilGCD, g.XGCIntD, g.YGCBasIntH,
             g.YGCBasIntB, 0);
      else
        zone(Nature::Panneau, "Panneau grand cadre", g.XGCIntG, g.XGCIntD, g.YGCBasIntH, g.YGCBasIntB);
    } else if (m.CheckPilB == 1) {
      deux(Nature::Panneau, "Panneau bas", xl, g.XPilG, g.XPilD, xr, g.YTOMb, g.YTOB, 0);
    } else {
      zone(Nature::Panneau, "Panneau bas", xl, xr, g.YTOMb, g.YTOB);
    }
  }

  // The side part's glass, between its pilette and jamb, from the frame head to its fixed rails.
  void tierce() {
    if (!tierceDessinee) return;
    // Glass starts TD below the frame head; with Check_FXto it is cut at the middle rails' heights
    // into two panes.
    const double haut = g.YDorm + m.TD;
    if (m.Check_FXto == 1) {
      zone(Nature::Vitrage, "Vitrage tierce", g.XFXPil, g.XFXD, haut, g.YTOMh);
      zone(Nature::Vitrage, "Vitrage tierce", g.XFXPil, g.XFXD, g.YTOMb, g.YTOB);
    } else {
      zone(Nature::Vitrage, "Vitrage tierce", g.XFXPil, g.XFXD, haut, g.YTOB);
    }
  }

  void imposte() {
    if (!imposteDessinee) return;
    const double L = g.LargDessin + (tierceDessinee ? m.FXla : 0);
    // Inset by Mimp each side, THimp from the transom's top and TBimp from its bottom; with a
    // central pilette, e.g. L 900, Mimp 50, PILimp 60, the panes run 50–420 and 480–850 from
    // XDorm.
    const double x0 = g.XDorm + m.Mimp, x1 = g.XDorm + L - m.Mimp;
    const double yh = g.YDorm - m.HaImp + m.THimp, yb = g.YDorm - m.TBimp;
    if (m.Check_PilIMP == 1) {
      const double xm = g.XDorm + L / 2;
      zone(Nature::Vitrage, "Vitrage imposte", x0, xm - m.PILimp / 2, yh, yb);
      zone(Nature::Vitrage, "Vitrage imposte", xm + m.PILimp / 2, x1, yh, yb);
    } else {
      zone(Nature::Vitrage, "Vitrage imposte", x0, x1, yh, yb);
    }
  }

  const DoorModel& m;
  const Geometry& g;
  const Arcs& a;
  // These flags read m in their initialisers, which works because m is declared above them; moving
  // them above m would read it unbound.
  const bool cintre = m.MOD_CINTRE == 1;
  // An arched door has no side part: the elevation draws none.
  const bool tierceDessinee = m.MOD_TIERCE == 1 && !cintre;
  // A transom of no height is not drawn, so it yields no zones.
  const bool imposteDessinee = m.Check_IMP == 1 && m.HaImp > 0;
  GeometrieThermique geo;
};

// Whether the filling lies inside the outline, a small tolerance for the arcs' rounding.
bool dedans(const ZoneThermique& z, const std::vector<ZoneThermique>& contour) {
  // A filling is inside when a single outline zone holds its sides and bottom and its top is not
  // above that zone's top at both ends and the midpoint; a filling spanning two outline zones
  // matches none.
  constexpr double e = 1e-6;
  for (const ZoneThermique& c : contour) {
    if (z.x0 < c.x0 - e || z.x1 > c.x1 + e || z.y1 > c.y1 + e) continue;
    if (z.haut(z.x0) < c.haut(z.x0) - e || z.haut(z.x1) < c.haut(z.x1) - e) continue;
    if (z.haut((z.x0 + z.x1) / 2) < c.haut((z.x0 + z.x1) / 2) - e) continue;
    return true;
  }
  return false;
}

}  // namespace

std::optional<GeometrieThermique> geometrieThermique(Program& p) {
  // Copies of the model, geometry, arcs and codes are taken in the member initialisers after p is
  // bound; the destructor restores them and lowers quietRefusals on any exit, so the passes below
  // leave p as it was.
  struct Garde {
    Program& p;
    const DoorModel m = p.m;
    const Geometry geo = p.geo;
    const Arcs arcs = p.arcs;
    const ModelCodes codes = p.codes;
    explicit Garde(Program& p) : p(p) { ++p.quietRefusals; }
    ~Garde() {
      --p.quietRefusals;
      p.m = m, p.geo = geo, p.arcs = arcs, p.codes = codes;
    }
  } garde(p);
  DoorModel& m = p.m;
  // The passes run with no surface, in millimetres, and with EtatDessin cleared so that a nonzero
  // value afterwards means they refused this design.
  m.Surface = nullptr;
  m.DessinEcran = kEnMillimetres;
  m.EtatDessin = 0;
  DefinitionParametres(p);
  DefinitionDessin(p);
  PorteCintre(p);
  if (m.EtatDessin != 0) return std::nullopt;

  GeometrieThermique geo = Releve(p).releve();
  // Areas in mm² and lengths in mm are summed, then brought to m² (÷1e6) and m (÷1e3).
  double A = 0;
  for (const ZoneThermique& z : geo.contour) A += z.aire();
  for (const ZoneThermique& z : geo.remplissages) {
    // A filling of no width or height, or one the members would overlap, is a door the estimate
    // cannot measure.
    if (!(z.x1 > z.x0) || !(z.y1 > z.haut((z.x0 + z.x1) / 2)) || !dedans(z, geo.contour)) return std::nullopt;
    // Each filling's whole perimeter counts as its edge length, lg for glass and lp for panels.
    const double s = z.aire() / 1e6, l = z.perimetre() / 1e3;
    if (z.nature == Nature::Vitrage)
      geo.Ag += s, geo.lg += l;
    else
      geo.Ap += s, geo.lp += l;
  }
  geo.A = A / 1e6;
  // The frame is what remains of the outline: 1.935 m² of door less 0.4 m² of glass and 0.6 m² of
  // panel leaves Af 0.935 m²; no positive frame area means no estimate.
  geo.Af = geo.A - geo.Ag - geo.Ap;
  if (!fini(geo.A) || !(geo.Af > 0)) return std::nullopt;
  return geo;
}

std::optional<EstimationThermique> estimationThermique(Program& p, const ReglagesThermiques& r) {
  // Settings out of range give no estimate before any drawing pass runs.
  if (!verifieReglagesThermiques(r).empty()) return std::nullopt;
  std::optional<GeometrieThermique> geo = geometrieThermique(p);
  if (!geo) return std::nullopt;
  const Essence essence = essenceNommee(p.m.Essence);
  EstimationThermique e;
  e.geometrie = *geo;
  e.essence = essence.nom;
  e.boisDur = essence.dur();
  e.lambdaBois = essence.lambda;
  e.epaisseurDormant = p.m.EP;
  e.ufImpose = r.uf.has_value();
  e.upImpose = r.up.has_value();
  // Imposed values win; otherwise Uf follows the frame thickness EP and the species' hardness, and
  // Up the panel layers with the species' λ.
  e.Uf = r.uf.value_or(ufBois(p.m.EP, e.boisDur));
  e.Up = r.up.value_or(upPanneau(r.panneau, essence.lambda));
  e.Ug = r.ug;
  e.psiG = r.psiG;
  e.psiP = r.psiP;
  const GeometrieThermique& g = e.geometrie;
  // Each term is quantity × coefficient = flux; the last field marks the two edge terms, whose
  // quantity is a length in m rather than an area.
  e.termes = {{"Dormant et ouvrant (Af·Uf)", g.Af, e.Uf, g.Af * e.Uf, 0, false},
              {"Vitrages (Ag·Ug)", g.Ag, e.Ug, g.Ag * e.Ug, 0, false},
              {"Panneaux (Ap·Up)", g.Ap, e.Up, g.Ap * e.Up, 0, false},
              {"Bords des vitrages (lg·Ψg)", g.lg, e.psiG, g.lg * e.psiG, 0, true},
              {"Bords des panneaux (lp·Ψp)", g.lp, e.psiP, g.lp * e.psiP, 0, true}};
  double flux = 0;
  for (const TermeThermique& t : e.termes) flux += t.flux;
  // Each term's share of the total in percent, zero when the total is not positive so no division
  // by zero occurs.
  for (TermeThermique& t : e.termes) t.part = flux > 0 ? 100 * t.flux / flux : 0;
  // With Af 0.935 × 2.02, Ag 0.4 × 1.1, Ap 0.6 × 1.0, lg 2.6 × 0.04 and lp 3.2 × 0.05, the flux ≈
  // 3.193 W/K over A 1.935 m² gives Ud ≈ 1.65.
  e.Ud = flux / g.A;
  if (!fini(e.Ud)) return std::nullopt;
  // A threshold is met by the figure as it is stated, to the hundredth.
  const double annonce = roundHalfEven(e.Ud * 100) / 100;
  // Ud 1.7049 is stated as 1.70 and meets a 1.7 threshold, while 1.706 becomes 1.71 and does not;
  // the 1e-9 keeps a stated 1.70 from failing on binary rounding.
  for (const SeuilThermique& s : r.seuils) e.seuils.push_back({s, annonce <= s.udMax + 1e-9});
  return e;
}

// Two decimals, the same precision the thresholds are judged at.
std::string texteUd(double ud, char decimal) { return nombre(ud, 2, decimal); }

std::string ligneUd(const std::optional<EstimationThermique>& e, char decimal) {
  // Empty string when there is no estimate.
  return e ? "Ud ≈ " + texteUd(e->Ud, decimal) + " W/m²·K" : std::string();
}

std::string texteConstat(const EstimationThermique::Constat& c, char decimal) {
  return "Ud ≤ " + formatNumber(c.seuil.udMax, decimal) + " W/m²·K (" + c.seuil.texte + ") : " +
         (c.respecte ? "atteint." : "non atteint.");
}

// Four lines: the formula, then Uf with its source (imposed, or wood kind, species and thickness
// to the millimetre), Ug with Ψg, and Up with its source and Ψp; Ψ values carry three decimals.
std::vector<std::string> lignesMethode(const EstimationThermique& e, char decimal) {
  const auto n = [decimal](double v, int d) { return nombre(v, d, decimal); };
  std::vector<std::string> l;
  l.push_back("Estimation par la méthode simplifiée pour les portes : Ud = (Σ Ag·Ug + Σ Ap·Up + Σ Af·Uf + "
              "Σ lg·Ψg + Σ lp·Ψp) / (Σ Ag + Σ Ap + Σ Af), surfaces et longueurs relevées sur le dessin.");
  l.push_back(e.ufImpose ? "Uf = " + n(e.Uf, 2) + " W/m²·K (valeur imposée)."
                         : "Uf = " + n(e.Uf, 2) + " W/m²·K : menuiserie bois " + (e.boisDur ? "dur" : "tendre") +
                               " (" + e.essence + "), épaisseur " + n(e.epaisseurDormant, 0) + " mm.");
  l.push_back("Ug = " + n(e.Ug, 2) + " W/m²·K ; Ψg = " + n(e.psiG, 3) + " W/m·K.");
  l.push_back(e.upImpose ? "Up = " + n(e.Up, 2) + " W/m²·K (valeur imposée) ; Ψp = " + n(e.psiP, 3) + " W/m·K."
                         : "Up = " + n(e.Up, 2) + " W/m²·K (λ du bois " + n(e.lambdaBois, 2) + " W/m·K) ; Ψp = " +
                               n(e.psiP, 3) + " W/m·K.");
  return l;
}
