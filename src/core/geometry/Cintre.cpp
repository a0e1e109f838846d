// The arcs of the arched top and of the frieze cut-out.
#include "geometry/Cintre.h"

#include <charconv>
#include <cmath>
#include <string>

#include "geometry/Dessin.h"
#include "program/Program.h"
#include "platform/Platform.h"
#include "util/Numbers.h"

namespace {

constexpr double kPi = 3.14159265358979;

void sinus(Arcs& a, int i) { a.SinDemiAngle = a.Corde[i] / (2 * a.RayonArc[i]); }

// Rise and angles of arc i from its chord, its radius and the sine just computed. An arc whose
// chord is longer than its diameter has no real angle: it is kept out of the drawing and takes
// the values of the half circle, the widest arc its radius allows, so that the springing heights
// and the frieze ends built on it stay where that arc would end.
void termineArc(Arcs& a, int i) {
  const double C = a.Corde[i], R = a.RayonArc[i];
  double s = a.SinDemiAngle;
  const bool reel = isFinite(s) && s >= -1 && s <= 1;
  a.drawable[i] = reel && R > 0 && C > 0 && isFinite(R) && isFinite(C);
  if (!reel) s = a.SinDemiAngle = (isFinite(s) && s < -1) ? -1 : 1;
  a.DemiAngle = std::fabs(s) < 1 ? std::atan(s / std::sqrt(1 - s * s)) : std::copysign(kPi / 2, s);
  double fleche = R - std::sqrt(std::fmax(0.0, R * R - C * C / 4));
  if (!reel || !isFinite(fleche)) fleche = R * (1 - std::sqrt(1 - s * s));
  a.FlecheArc[i] = fleche;
  a.AngDeb[i] = a.AngleAxe - a.DemiAngle;
  a.AngFin[i] = a.AngleAxe + a.DemiAngle;
}

// A refused pass leaves the lengths as typed, however large: no value of the table may stay
// unbounded, and such an arc is not drawn.
void borne(Arcs& a, int premier, int dernier) {
  auto zero = [](double& v) {
    if (!isFinite(v)) v = 0;
  };
  for (int i = premier; i <= dernier; ++i) {
    if (!isFinite(a.Corde[i]) || !isFinite(a.RayonArc[i]) || !isFinite(a.FlecheArc[i]) || !isFinite(a.AngDeb[i]) ||
        !isFinite(a.AngFin[i])) {
      a.drawable[i] = false;
      zero(a.Corde[i]), zero(a.RayonArc[i]), zero(a.FlecheArc[i]), zero(a.AngDeb[i]), zero(a.AngFin[i]);
    }
  }
  zero(a.YCentreCintre), zero(a.YNaisDorm), zero(a.YNaisDormInt), zero(a.YNaisBat);
  zero(a.SinDemiAngle), zero(a.DemiAngle);
}

// "0.00" with the user's decimal separator; room for the 309 digits of the largest double.
std::string deuxDecimales(double v, char decimal) {
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (res.ec != std::errc()) return {};
  std::string out(buf, res.ptr);
  if (out == "-0.00") out = "0.00";
  for (char& c : out)
    if (c == '.') c = decimal;
  return out;
}

// The radius check: a radius equal to the limit, however it was computed, is too small.
bool rayonTropPetit(double rayon, double limite) {
  return rayon <= limite + 1e-12 * std::fmax(std::fabs(rayon), std::fabs(limite));
}

}  // namespace

std::string texteFleche(const Arcs& a, char decimal) {
  return a.flecheCalculee ? deuxDecimales(a.fleche, decimal) : std::string();
}

void AlerteRayon(Program& p) {
  const Geometry& g = p.geo;
  const char decimal = p.platform.locale().decimal;
  // The smallest whole number of millimetres above half the width plus the frame head; the sum is
  // cleaned of its rounding so that 570.0000000001 stays 570.
  double mini = g.LargDessin / 2 + p.m.TD;
  mini = std::round(mini * 1e6) / 1e6;
  // Two radii are accepted, each for its own arch: the minimum holds for a segmental arch, the
  // semicircle's radius (below that minimum) only exactly. Saying which is which keeps the user
  // from reading the second as a value under the first that the minimum forbids; and a radius
  // between the two is not "increased" to the semicircle.
  const double demi = g.LargDessin / 2;
  const bool sousLeDemiCercle = p.m.Rayon < demi - 1e-9;
  const std::string texte =
      std::string(sousLeDemiCercle ? "Veuillez augmenter la valeur du rayon !" : "Veuillez changer la valeur du rayon !") +
      "\r\rValeur MINI = " + formatNumber(std::floor(mini + 1), decimal) + " pour une porte cintrée surbaissée." +
      "\r\rPour une porte PLEIN CINTRE, le rayon est exactement la moitié de la largeur : " +
      formatNumber(demi, decimal) + ".";
  p.refusal("Rayon trop petit", texte, MessageStyle::Exclamation);
  p.m.EtatDessin = 2;
}

void PorteCintre(Program& p) {
  DoorModel& m = p.m;
  const Geometry& g = p.geo;
  Arcs& a = p.arcs;
  a.flecheCalculee = false;
  if (m.MOD_CINTRE == 0) return;
  a.YCentreCintre = g.YDorm + m.Rayon;

  if (m.Rayon != g.LargDessin / 2) {
    a.PleinCintre = 0;
    a.Corde[3] = g.LargDessin;
    a.RayonArc[3] = m.Rayon;
    a.Corde[4] = g.LargDessin;
    a.RayonArc[4] = m.Rayon - m.TD;
    a.Corde[5] = g.LargDessin - 2 * m.MD;
    a.RayonArc[5] = m.Rayon - m.TD;
    a.Corde[6] = g.XBatD - g.XBatG;
    a.RayonArc[6] = m.Rayon - m.TD;
    a.Corde[7] = g.XBatD - g.XBatG;
    a.RayonArc[7] = m.Rayon - m.TD - m.TOH + m.RecTOTD;
    a.Corde[8] = g.XBatD - g.XBatG + 2 * m.rGC;
    a.RayonArc[8] = a.RayonArc[7] + m.rGC;
    a.Corde[9] = a.Corde[8] - 2 * m.GCgrille;
    a.RayonArc[9] = a.RayonArc[8] - m.GCgrille;
    a.Corde[10] = a.Corde[9] + 2 * g.MoulGC;
    a.RayonArc[10] = a.RayonArc[9] + g.MoulGC;
    a.AngleAxe = kPi / 2;
    for (int i = 3; i <= 10; ++i) {
      sinus(a, i);
      if ((i == 3 || i == 4) && rayonTropPetit(m.Rayon, g.LargDessin / 2 + m.TD)) AlerteRayon(p);
      if (m.EtatDessin == 2) {
        borne(a, 3, 10);
        return;
      }
      termineArc(a, i);
    }
  } else {
    a.PleinCintre = 1;
    a.Corde[3] = g.LargDessin;
    a.Corde[4] = g.LargDessin - 2 * m.MD;
    a.Corde[5] = g.LargDessin - 2 * m.MD;
    a.Corde[6] = g.XBatD - g.XBatG;
    a.Corde[7] = g.XBatD - g.XBatG;
    a.Corde[8] = g.XBatD - g.XBatG + 2 * m.rGC;
    a.Corde[9] = a.Corde[8] - 2 * m.GCgrille;
    a.Corde[10] = a.Corde[9] + 2 * g.MoulGC;
    // Half circles; in a semicircular door the head is as wide as the stiles.
    for (int i = 3; i <= 10; ++i) {
      a.RayonArc[i] = a.Corde[i] / 2;
      a.FlecheArc[i] = a.RayonArc[i];
      a.AngDeb[i] = 0;
      a.AngFin[i] = kPi;
      a.drawable[i] = a.RayonArc[i] > 0 && isFinite(a.RayonArc[i]);
    }
  }

  borne(a, 3, 10);
  const double rise = a.FlecheArc[3];
  a.flecheCalculee = isFinite(rise);
  a.fleche = a.flecheCalculee ? rise : 0;

  a.YNaisDorm = g.YDorm + a.FlecheArc[3];
  a.YNaisDormInt = g.YDorm + m.Rayon - a.RayonArc[4] + a.FlecheArc[5];
  a.YNaisBat = g.YDorm + m.Rayon - a.RayonArc[4] + a.FlecheArc[6];
  if (a.PleinCintre == 1) a.YNaisDorm = a.YNaisDormInt = a.YNaisBat = a.YCentreCintre;
  borne(a, 3, 10);
  // The grille's rows of glazing bars share its opening up to the crown of its curved head's inner
  // arc, which stands GCgrille below the outer one where the straight members stand GCplein.
  if (m.GCHG == 1)
    p.geo.EspPBH_GC = espacement(g.YGCHautIntB - (a.YCentreCintre - a.RayonArc[9]), m.NB_PB_Horiz, m.Larg_PB);
}

void DefinitionFrise(Program& p) {
  const DoorModel& m = p.m;
  Arcs& a = p.arcs;
  if (m.CheckFrise == 0) return;
  a.Corde[1] = m.Frise;
  // The frieze's cut-out is given by its diameter.
  a.RayonArc[1] = m.Dfrise / 2;
  a.Corde[2] = m.Frise - 2 * p.geo.MoulFrise;
  a.RayonArc[2] = m.Dfrise / 2 + p.geo.MoulFrise;
  a.AngleAxe = kPi;
  for (int i = 1; i <= 2; ++i) {
    sinus(a, i);
    termineArc(a, i);
  }
  borne(a, 1, 2);
}
