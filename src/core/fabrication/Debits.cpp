// The cut list: which rows a door has, and the rough, finished and shoulder lengths of each.
#include "fabrication/Debits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "fabrication/Coupes.h"
#include "geometry/Cintre.h"
#include "geometry/Dessin.h"
#include "geometry/Parametres.h"
#include "model/Vitrage.h"
#include "program/Program.h"
#include "util/Numbers.h"

namespace {

constexpr double kPi = 3.14159265358979;

// A length in whole millimetres for a 16-bit cell. The value is a sum of lengths and arcs' sines, so
// it is first cleaned of their rounding, which would otherwise turn 737.5 into 737.4999999 and decide
// the half-way case by accident. Absurd values stop at the cell's bounds instead of wrapping.
int16_t entier(double mm) {
  if (std::isnan(mm)) return 0;
  const double propre = std::round(mm * 1e6) / 1e6;
  const double r = roundHalfEven(propre);
  if (r > 32767) return 32767;
  if (r < -32768) return -32768;
  return static_cast<int16_t>(r);
}

using Nature = LigneDebit::Nature;

class Remplissage {
 public:
  explicit Remplissage(Debits& d) : d(d) { d.lignes.clear(), d.refus.clear(); }

  // The next row: its designation, quantity, rough length and width; FINI, AR and AR_FP blank.
  // Members of the frame and leaf take the profile's thickness `ep`; 0 leaves it unknown.
  Remplissage& ligne(const char* designation, int nb, double debit, double larg, Nature nature = Nature::Bois,
                     double ep = 0) {
    LigneDebit l;
    l.designation = designation;
    l.nb = static_cast<int16_t>(nb);
    l.debit = entier(debit);
    l.larg = entier(larg);
    l.nature = nature;
    l.ep = ep > 0 ? roundHalfEven(std::round(ep * 1e6) / 1e6) : 0;
    d.lignes.push_back(l);
    largeurBrute = larg;
    verifie(l.debit, debit, "longueur");
    verifie(l.larg, larg, "largeur");
    return *this;
  }
  Remplissage& fini(double v) { return colonne(&LigneDebit::fini, v); }
  Remplissage& ar(double v) { return colonne(&LigneDebit::ar, v); }
  Remplissage& arfp(double v) { return colonne(&LigneDebit::arfp, v); }
  // The row is a curved piece: radii of its inner and outer edges (for a filling, the arc's
  // radius), the chord and rise of its arc, and for a filling its height at the springing line.
  // A centred piece stands as high on both sides: a filling at its springing line, a member's outer
  // corners above its blank's lower edge by the blank's width less the rise of its outer edge.
  Remplissage& cintre(double rayonInt, double rayonExt, double corde, double fleche, double naissance = 0) {
    LigneDebit& l = d.lignes.back();
    auto& c = l.cintre;
    c = {true, un(rayonInt), un(rayonExt), un(corde), un(fleche), un(naissance)};
    const double demi = std::min(corde / 2, rayonExt);
    const double cote = l.nature == Nature::Bois
                            ? largeurBrute - (rayonExt - std::sqrt(rayonExt * rayonExt - demi * demi))
                            : naissance;
    c.hauteurGauche = c.hauteurDroite = un(cote);
    if (naissance != 0) verifie(entier(naissance), naissance, "hauteur");
    return *this;
  }
  // A filling under the arch beside the axis: its sides are its own, and its mirror image may
  // share the row.
  Remplissage& cotes(double gauche, double droite, bool symetriques) {
    auto& c = d.lignes.back().cintre;
    c.hauteurGauche = un(gauche), c.hauteurDroite = un(droite), c.symetriques = symetriques;
    return *this;
  }
  // A straight bar with `bouts` ends cut to the arc of radius `rayon`, its sides `gauche` and
  // `droite` long (the row gives the one left of the axis when its mirror image shares it), and
  // `longue` at its long point: the rise of its cut is how far its short point stands below it.
  Remplissage& bout(int bouts, double rayon, double largeur, double gauche, double droite, double longue,
                    bool symetriques) {
    auto& c = d.lignes.back().cintre;
    c = {};
    c.bouts = bouts;
    c.rayonInt = c.rayonExt = un(rayon);
    c.corde = un(largeur);
    c.fleche = un(un(longue) - un(std::min(gauche, droite)));
    c.hauteurGauche = un(gauche), c.hauteurDroite = un(droite), c.symetriques = symetriques;
    return *this;
  }

  // Marks and volumes, once every row is known.
  void termine() {
    for (size_t i = 0; i < d.lignes.size(); ++i) {
      LigneDebit& l = d.lignes[i];
      l.repere = repere(i);
      if (l.nature == Nature::Bois && l.ep > 0) {
        // dm3, to the tenth as the sheet prints it, so that the total is the sum of the rows.
        const double v = double(l.nb) * l.debit * l.larg * l.ep / 1e6;
        l.volume = roundHalfEven(std::round(v * 1e6) / 1e5) / 10;
      }
    }
    if (!d.refus.empty()) d.lignes.clear();
  }

 private:
  // A piece of no length cannot be cut: the first one found refuses the whole list, naming it.
  void verifie(int16_t arrondi, double mm, const char* quoi) {
    if (!d.refus.empty() || (arrondi > 0 && !std::isnan(mm))) return;
    const std::string& nom = d.lignes.back().designation;
    // The length as it comes, not as a cell would hold it.
    const std::string mesure = std::isnan(mm) ? std::string() : " (" + formatNumber(roundHalfEven(mm)) + " mm)";
    d.refus = "La pièce « " + nom + " » aurait une " + quoi + (arrondi < 0 ? " négative" : " nulle") + mesure +
              " : corrigez les dimensions de la porte.";
  }
  Remplissage& colonne(int16_t LigneDebit::*c, double v) {
    d.lignes.back().*c = entier(v);
    verifie(entier(v), v, "longueur");
    return *this;
  }
  // A, B … Z, then AA, AB …
  // To the tenth, as the notes print it.
  static double un(double v) { return roundHalfEven(std::round(v * 1e6) / 1e5) / 10; }
  static std::string repere(size_t i) {
    std::string r;
    for (size_t n = i + 1; n > 0; n = (n - 1) / 26) r.insert(r.begin(), char('A' + (n - 1) % 26));
    return r;
  }

  Debits& d;
  // The last row's width as computed, before it is rounded to its cell.
  double largeurBrute = 0;
};

// The smallest rectangle that holds a ring segment of outer radius `ext` and inner radius `inter`
// whose outer edge spans `corde`: the chord by the rise across the piece plus the member.
struct Ebauche {
  double longueur, largeur, fleche;
};
Ebauche ebauche(double ext, double inter, double corde) {
  const double s = std::clamp(corde / (2 * ext), 0.0, 1.0);
  const double c = std::sqrt(1 - s * s);
  return {2 * ext * s, ext - inter * c, ext * (1 - c)};
}

}  // namespace

std::string refusDuDessin(int16_t etatDessin) {
  if (etatDessin == 1) return "Dimensions non valides : corrigez la porte dans la fenêtre DESSIN.";
  if (etatDessin == 2) return "Rayon trop petit : corrigez la porte dans la fenêtre DESSIN.";
  return {};
}

namespace {

// The rows of one door, assembly by assembly, from the values of one pass: each part adds its rows
// where the sheet lists them.
// The rows of one door, worked out from a pass at scale 1: the model's lengths, the geometry and the
// arcs are all in millimetres, measured from the frame's top left corner.
class Debit {
 public:
  explicit Debit(Program& p) : m(p.m), g(p.geo), c(p.coupes), a(p.arcs), d(p.debits), r(p.debits) {}

  // The frame's jambs and head, the side part's pilette, the leaf's stiles and rails.
  void cadreEtOuvrant() {
    // An arched door's jambs and stiles stop at the springing line of the arch above them.
    if (dormant) {
      if (cintre) {
        const double hd = c.YSeuil - a.YNaisDorm, ar = c.YSeuil - a.YNaisDormInt;
        r.ligne("MONTANTS DORMANTS", 2, hd + 34, MD, Nature::Bois, EP).fini(hd).ar(ar).arfp(ar + FV);
      } else {
        r.ligne("MONTANTS DORMANTS", 2, Hd + 34, MD, Nature::Bois, EP).fini(Hd).ar(Hd - TD).arfp(Hd - TD + FV);
      }
    }
    if (m.MOD_TIERCE == 1 && dormant)
      r.ligne("PILETTE DORMANTE", 1, Hd + 34, FXpil, Nature::Bois, EP).fini(Hd).ar(Hd - TD).arfp(Hd - TD + FV);
    else if (m.MOD_TIERCE == 1)
      // With no frame head above it and no threshold below, it runs the door's whole height, as the
      // elevation draws it, and has no tenon to shoulder.
      r.ligne("PILETTE DORMANTE", 1, g.HautDessin + 34, FXpil, Nature::Bois, EP).fini(g.HautDessin);
    if (dormant) {
      if (cintre) {
        // The arched head is cut from a board that holds the curve: in as many segments as it has
        // quarter turns, each its own blank.
        const double ext = m.Rayon, inter = a.RayonArc[4];
        const double demiAngle = pleinCintre ? kPi / 2 : std::asin(std::clamp(m.Larg / (2 * ext), 0.0, 1.0));
        const int segments = std::max(1, int(std::ceil(2 * demiAngle / (kPi / 2) - 1e-9)));
        const double corde = 2 * ext * std::sin(demiAngle / segments);
        Ebauche e = ebauche(ext, inter, corde);
        // In one piece, the head reaches down to where the elevation ends its arcs: the outer one
        // on the jambs' outer faces, the inner one drawn across the whole width, and the springing
        // on the jambs' inner faces.
        if (segments == 1)
          e.largeur = std::max({a.YNaisDorm - g.YDorm, TD + a.FlecheArc[4], a.YNaisDormInt - g.YDorm});
        // Each segment is described as it is cut: its own chord and rise, a quarter of a half ring.
        Remplissage& tete = r.ligne("TRAVERSE DORMANTE", segments, e.longueur + 40, e.largeur, Nature::Bois, EP);
        tete.fini(e.longueur);
        if (segments == 1)
          tete.cintre(inter, ext, m.Larg, a.FlecheArc[3]);
        else
          tete.cintre(inter, ext, corde, ext * (1 - std::cos(demiAngle / segments)));
      } else {
        r.ligne("TRAVERSE DORMANTE", 1, L + 40, TD, Nature::Bois, EP).fini(L);
      }
    }
    if (cintre) {
      const double hv = c.YBasOuv - a.YNaisBat;
      r.ligne("BATTANTS", 2, hv + 40, Bat, Nature::Bois, EP).fini(hv);
    } else {
      r.ligne("BATTANTS", 2, Hv + 40, Bat, Nature::Bois, EP).fini(Hv);
    }
    if (pleinCintre) {
      // A semicircular leaf has no straight top rail: its stiles go on as a half ring, cut in two.
      const double inter = a.RayonArc[7], ext = inter + Bat;
      const Ebauche e = ebauche(ext, inter, ext * std::sqrt(2.0));
      // Each of the two is a quarter ring: its chord and rise are its own.
      r.ligne("TRAVERSE OUVRANTE HAUTE", 2, e.longueur + 40, e.largeur, Nature::Bois, EP)
          .fini(e.longueur)
          .cintre(inter, ext, ext * std::sqrt(2.0), ext * (1 - std::sqrt(0.5)));
    } else if (cintre) {
      // The top rail's lower edge is the arc drawn between the stiles; its upper edge runs TOH above.
      const double inter = a.RayonArc[7], ext = inter + TOH;
      const double s = std::clamp(J / (2 * inter), 0.0, 1.0);
      const double largeur = ext - inter * std::sqrt(1 - s * s);
      r.ligne("TRAVERSE OUVRANTE HAUTE", 1, J + 180, largeur, Nature::Bois, EP)
          .fini(J + 150)
          .ar(J)
          .arfp(Jr)
          .cintre(inter, ext, J, a.FlecheArc[7]);
    } else {
      r.ligne("TRAVERSE OUVRANTE HAUTE", 1, J + 180, TOH, Nature::Bois, EP).fini(J + 150).ar(J).arfp(Jr);
    }
    // Stacked bottom rails share the bottom rail's height between them.
    const int rails = std::clamp<int>(m.NB_TRbas, 1, 10);
    r.ligne("TRAVERSE OUVRANTE BASSE", rails, J + 180, TOB / rails, Nature::Bois, EP).fini(J + 150).ar(J).arfp(Jr);
    // The frame moulding of a straight grand-jour leaf: four members mitred round its opening, Mb
    // wider than it on every side, finished at their long points.
    if (m.Check_Mb == 1 && !cintre && m.MOD_GJ == 1) {
      const double Mb = m.Mb, hauteur = Ho + 2 * Mb, largeur = J + 2 * Mb;
      r.ligne("MOULURES BATI VERTICALES", 2, hauteur + 40, Mb).fini(hauteur);
      r.ligne("MOULURES BATI HORIZONTALES", 2, largeur + 40, Mb).fini(largeur);
    }
  }

  // The middle rail and what it divides: the leaf's pilettes and panels, the side part's fixed
  // rails, the grand cadres and their mouldings.
  void milieuEtGrandsCadres() {
    if (m.CheckTOM == 1) {
      const bool sansVitrage = m.MOD_2P1V != 1 && m.MOD_1P1V != 1;
      if (central)
        // The central panel sits between two rails of their own width, where other doors have one.
        r.ligne("TRAVERSE OUVRANTE MILIEU", 2, J + 180, m.TRpanCentral, Nature::Bois, EP)
            .fini(J + 150)
            .ar(J)
            .arfp(Jr);
      else
        r.ligne("TRAVERSE OUVRANTE MILIEU", 1, J + 180, TOM, Nature::Bois, EP).fini(J + 150).ar(J).arfp(Jr);
      traversesFixes();
      if (m.CheckPilB == 1)
        r.ligne("PILETTE BASSE", 1, Hb + 180, PilB, Nature::Bois, EP).fini(Hb + 150).ar(Hb).arfp(Hb + 2 * FV);
      if (m.CheckPilH == 1)
        r.ligne("PILETTE HAUTE", 1, Hh + 180, PilB, Nature::Bois, EP).fini(Hh + 150).ar(Hh).arfp(Hh + 2 * FV);
      if (m.CheckPilB != 1 && !gcBas) r.ligne("PANNEAUX BAS FINIS A PLEIN", 1, Hb + 2 * FV, Jr, Nature::Panneau);
      if (gcHautDessine && gcVitre && m.CheckPilH != 1) {
        // The grille's glass is the grand cadre's: its inner opening, beside the pilette if it has
        // one, into its grooves as its panels are; under the arch, shaped to its inner arc.
        // Its height runs up to the crown of the curved head's inner arc, GCgrille below the outer
        // one, where the straight members' inner edge stands GCplein below it.
        const bool deux = piletteGCHaut;
        const char* nom = "VITRAGE ISOLANT A PLEIN";
        if (!cintre) {
          r.ligne(nom, deux ? 2 : 1, Ph + 2 * FV, (deux ? demiGC : largeurGC) + 2 * FV, Nature::Vitrage);
        } else if (!deux) {
          const double haut = PhCintre + 2 * FV;
          sousArc(r.ligne(nom, 1, haut, largeurGC + 2 * FV, Nature::Vitrage), haut, a.RayonArc[9] + FV,
                  largeurGC + 2 * FV);
        } else {
          // Either side of the pilette, each light lower at the straight member than at the pilette.
          lumieresSousArc(nom, Nature::Vitrage, g.XGCIntG - FV, g.XPilGCG + FV, g.YGCHautIntB + FV,
                          a.RayonArc[9] + FV);
        }
      } else if (sansVitrage && m.CheckPilH != 1 && !gcHautDessine) {
        const char* nom = "PANNEAUX HAUTS FINIS A PLEIN";
        const Nature n = Nature::Panneau;
        if (cintre) {
          const double naissance = g.YTOMh - naisOuv;
          const auto [haut, rayon] = hautCintre(naissance);
          sousArc(r.ligne(nom, 1, haut + 2 * FV, Jr, n), haut + 2 * FV, rayon + FV, Jr);
        } else {
          r.ligne(nom, 1, Hh + 2 * FV, Jr, n);
        }
      }
      if (m.CheckPilB == 1 && !gcBas) r.ligne("PANNEAUX BAS FINIS A PLEIN", 2, Hb + 2 * FV, Jp, Nature::Panneau);
      if (sansVitrage && m.CheckPilH == 1 && !gcHautDessine)
        r.ligne("PANNEAUX HAUTS FINIS A PLEIN", 2, Hh + 2 * FV, Jp, Nature::Panneau);
      // The grand cadres' members are drawn GCplein wide, above as below, and their pilettes
      // PilGCplein: the list gives the widths that are drawn.
      // Under an arch only the grille's grand cadre is drawn above, its head bent to the arch: its
      // stiles stop where the outer arc springs, and its top member is cut from a curved blank.
      const bool gcHaut = cintre ? gcGrille : (m.GCHP == 1 || m.GCHG == 1);
      const double gh = cintre ? Gh - a.FlecheArc[8] : Gh;
      if (m.GCBP == 1) r.ligne("MONTANTS GRAND CADRE BAS", 2, Gb + 40, GCplein).fini(Gb);
      if (gcHaut) r.ligne("MONTANTS GRAND CADRE HAUT", 2, gh + 40, GCplein).fini(gh);
      if (m.GCBP == 1) r.ligne("TRAVERSES GRAND CADRE BAS", 2, Gl + 40, GCplein).fini(Gl);
      if (gcHaut) r.ligne("TRAVERSES GRAND CADRE HAUT", cintre ? 1 : 2, Gl + 40, GCplein).fini(Gl);
      if (gcHaut && cintre) {
        const double ext = a.RayonArc[8], inter = a.RayonArc[9], corde = a.Corde[8];
        const Ebauche e = ebauche(ext, inter, corde);
        r.ligne("TRAVERSE CINTREE GRAND CADRE HAUT", 1, e.longueur + 40, e.largeur)
            .fini(e.longueur)
            .cintre(inter, ext, corde, a.FlecheArc[8]);
      }
      if (m.GCSansPil != 1 && m.GCBP == 1) r.ligne("PILETTE GRAND CADRE BAS", 1, Pb + 70, PilGCplein).ar(Pb);
      const bool pilGCHaut = m.GCSansPil != 1 && gcHaut && (m.GCHP == 1 || m.GCHGPil == 1);
      if (pilGCHaut && cintre) {
        // Under the arch the pilette runs up to the curved head's inner arc and is shouldered to it:
        // its shoulders where the arc crosses its edges, its blank long enough for the arc's crown.
        const double rayon = a.RayonArc[9], demi = std::min(m.PilGCplein / 2, rayon);
        const double epaule = a.YCentreCintre - std::sqrt(rayon * rayon - demi * demi);
        const double sommet = a.YCentreCintre - rayon;
        r.ligne("PILETTE GRAND CADRE HAUT", 1, (g.YGCHautIntB - sommet) + 70, PilGCplein)
            .ar(g.YGCHautIntB - epaule);
      } else if (pilGCHaut) {
        r.ligne("PILETTE GRAND CADRE HAUT", 1, Ph + 70, PilGCplein).ar(Ph);
      }
      // The moulding run round each grand cadre's opening, on its members: four mitred pieces each,
      // as wide as the moulding the elevation draws, finished at their long points where its line
      // is drawn, MoulGC outside the opening on every side. Under the arch the side pieces stop
      // where the bent one begins, and the foot is the only straight cross piece.
      const double moulure = g.MoulGC, longueurH = largeurGC + 2 * moulure;
      if (m.GCBP == 1) {
        const double hauteur = (g.YGCBasIntB - g.YGCBasIntH) + 2 * moulure;
        r.ligne("MOULURES VERT. GC BAS", 2, hauteur + 40, moulure).fini(hauteur);
        r.ligne("MOULURES HORIZ. GC BAS", 2, longueurH + 40, moulure).fini(longueurH);
      }
      if (gcHaut) {
        // Under the arch the side pieces run up to the moulding's arc.
        const double hauteur = cintre ? (g.YGCHautIntB + g.MoulGC - a.hauteurSur(10, g.XAxe, g.XGCIntG - g.MoulGC))
                                      : (g.YGCHautIntB - g.YGCHautIntH) + 2 * moulure;
        r.ligne("MOULURES VERT. GC HAUT", 2, hauteur + 40, moulure).fini(hauteur);
        r.ligne("MOULURES HORIZ. GC HAUT", cintre ? 1 : 2, longueurH + 40, moulure).fini(longueurH);
        if (cintre) {
          // Bent along the inner arc of the curved member, where the elevation draws it: between
          // the side pieces, MoulGC outside the straight members' inner edges.
          const double ext = a.RayonArc[10], inter = a.RayonArc[9], corde = longueurH;
          const double demi = std::min(corde / 2, ext);
          const Ebauche e = ebauche(ext, inter, corde);
          r.ligne("MOULURE CINTREE GC HAUT", 1, e.longueur + 40, e.largeur)
              .fini(e.longueur)
              .cintre(inter, ext, corde, ext - std::sqrt(ext * ext - demi * demi));
        }
      }
      // The pilette's moulding, one along each of its edges, runs from the moulding of the grand
      // cadre's foot to that of its head, MoulGC beyond the pilette's ends at each side.
      const double pilMoulure = 2 * moulure;
      if (m.GCSansPil != 1 && m.GCBP == 1)
        r.ligne("MOULURES PILETTE GC BAS", 2, Pb + pilMoulure + 40, moulure).fini(Pb + pilMoulure);
      if (pilGCHaut) {
        // Under the arch, up to the moulding's arc where each line meets it.
        const double fini = cintre ? (g.YGCHautIntB + g.MoulGC - a.hauteurSur(10, g.XAxe, g.XPilGCG + g.MoulGC))
                                   : Ph + pilMoulure;
        r.ligne("MOULURES PILETTE GC HAUT", 2, fini + 40, moulure).fini(fini);
      }
    } else {
      traversesFixes();
    }
  }

  // The transom's members.
  void imposteBois() {
    if (imposte) {
      r.ligne("MONTANTS IMPOSTE", 2, hImp + 180, mImp, Nature::Bois, EP).fini(hImp + 150).ar(hImp).arfp(hImp + 2 * FV);
      if (pilImposte)
        r.ligne("PILETTE IMPOSTE", 1, hImp + 180, pilImp, Nature::Bois, EP)
            .fini(hImp + 150)
            .ar(hImp)
            .arfp(hImp + 2 * FV);
      r.ligne("TRAVERSE BASSE IMPOSTE", 1, L + 40, m.TBimp, Nature::Bois, EP).fini(L);
      r.ligne("TRAVERSE HAUTE IMPOSTE", 1, L + 40, m.THimp, Nature::Bois, EP).fini(L);
    }
  }

  // The glass and the panels.
  void remplissages() {
    // The leaf's glass, over the whole opening or above the middle rail; under an arch, shaped.
    const auto vitrage = [&](double hauteur, double pied) {
      if (cintre) {
        const double naissance = pied - naisOuv;
        const auto [haut, rayon] = hautCintre(naissance);
        sousArc(r.ligne("VITRAGE ISOLANT A PLEIN", 1, haut + 2 * FV, J + 2 * FV, Nature::Vitrage), haut + 2 * FV,
                rayon + FV, J + 2 * FV);
      } else {
        r.ligne("VITRAGE ISOLANT A PLEIN", 1, hauteur + 2 * FV, J + 2 * FV, Nature::Vitrage);
      }
    };
    if (m.MOD_GJ == 1) vitrage(Ho, g.YTOB);
    if (m.MOD_1P1V == 1 || m.MOD_2P1V == 1) vitrage(Hh, g.YTOMh);

    // Fillings the elevation draws that have no row above.
    if (central && m.CheckTOM == 1)
      r.ligne("PANNEAU CENTRAL FINI A PLEIN", 1, m.PanneauCentral + 2 * FV, Jr, Nature::Panneau);
    if (m.CheckTOM == 1) {
      // A grand cadre's own panels fill its inner opening, into its grooves; a grille holds none.
      const auto panneauxGC = [&](const char* nom, double hauteur) {
        if (m.GCSansPil == 1)
          r.ligne(nom, 1, hauteur + 2 * FV, largeurGC + 2 * FV, Nature::Panneau);
        else
          r.ligne(nom, 2, hauteur + 2 * FV, demiGC + 2 * FV, Nature::Panneau);
      };
      if (m.GCBP == 1) panneauxGC("PANNEAUX GRAND CADRE BAS", Pb);
      if (m.GCHP == 1 && !cintre) {
        panneauxGC("PANNEAUX GRAND CADRE HAUT", Ph);
      } else if (gcPanneau) {
        // A grille's grand cadre may hold one panel instead of its pilette; under the arch the panel
        // takes the shape of the grand cadre's inner arc, into its grooves.
        if (cintre) {
          sousArc(r.ligne("PANNEAUX GRAND CADRE HAUT", 1, PhCintre + 2 * FV, largeurGC + 2 * FV, Nature::Panneau),
                  PhCintre + 2 * FV, a.RayonArc[9] + FV, largeurGC + 2 * FV);
        } else {
          panneauxGC("PANNEAUX GRAND CADRE HAUT", Ph);
        }
      }
    }
    if (tierce) {
      // The side part is glazed between its fixed rails and the frame head.
      const double haut = g.YDorm + m.TD;
      const double largeur = Jf + 2 * FV;
      if (m.Check_FXto == 1) {
        r.ligne("VITRAGE TIERCE HAUT", 1, g.YTOMh - haut + 2 * FV, largeur, Nature::Vitrage);
        r.ligne("VITRAGE TIERCE BAS", 1, Hb + 2 * FV, largeur, Nature::Vitrage);
      } else {
        r.ligne("VITRAGE TIERCE", 1, g.YTOB - haut + 2 * FV, largeur, Nature::Vitrage);
      }
    }
    if (imposte) {
      const double ouverture = L - 2 * mImp;
      if (pilImposte)
        r.ligne("VITRAGE IMPOSTE", 2, hImp + 2 * FV, (ouverture - pilImp) / 2 + 2 * FV, Nature::Vitrage);
      else
        r.ligne("VITRAGE IMPOSTE", 1, hImp + 2 * FV, ouverture + 2 * FV, Nature::Vitrage);
    }
  }

  // Frieze, weather bar, grille bars, glazing bars.
  void petitesPieces() {
    // Small pieces: frieze, weather bar, grille bars, glazing bars, glazing beads, threshold.
    if (m.Check_FriseDR == 1 || m.CheckFrise == 1) {
      const double longueur = J + 2 * m.rGC, frise = m.Frise;
      if (m.Check_FriseDR == 1) {
        r.ligne("FRISE", 1, longueur + 40, frise, Nature::Bois, 25).fini(longueur);
      } else {
        // The round cut-out parts the frieze in two, each stopping where the circle cuts its edges.
        const double rayon = m.Dfrise / 2;
        const double demi = longueur / 2 - std::sqrt(std::max(0.0, rayon * rayon - frise * frise / 4));
        r.ligne("FRISE", 2, demi + 40, frise, Nature::Bois, 25).fini(demi);
      }
    }
    if (m.CheckJetEau == 1) {
      const double longueur = g.XJetEauD - g.XJetEauG;
      r.ligne("JET D'EAU", 1, longueur + 40, m.JetEau, Nature::Bois, 36).fini(longueur);
    }
    if (m.Barreaudage == 1) {
      const double longueur = Ho + 2 * m.Rec_Barreaux;
      r.ligne("BARREAUX", 3, longueur + 40, m.Ep_barreaux).fini(longueur);
    }
    // The glazing bars: in the leaf's glass under its top rail's arc, in the grille's grand cadre
    // under its head's inner arc.
    if (m.Check_PetitsBois == 1 && (m.MOD_1P1V == 1 || m.MOD_2P1V == 1 || m.MOD_GJ == 1) && !gcGrille)
      petitsBois(g.XBatG, g.XBatD, g.YTOH, g.EspPBH, g.EspPBV, 7);
    if (gcGrille && m.GCHGPil == 0 && m.Check_PetitsBois == 1)
      petitsBois(g.XGCIntG, g.XGCIntD, cintre ? a.YCentreCintre - a.RayonArc[9] : g.YGCHautIntH, g.EspPBH_GC,
                 g.EspPBV_GC, 9);
  }

  // The glazing beads round every glazing unit.
  void parcloses() {
    {
      // Beads hold each straight glazing unit of the leaf in its rebate, round its opening.
      double hauteurs = 0;
      int vitrages = 0;
      if (!cintre) {
        if (m.MOD_GJ == 1) hauteurs = Ho, vitrages = 1;
        if (m.MOD_1P1V == 1 || m.MOD_2P1V == 1) hauteurs = Hh, vitrages = 1;
      }
      if (vitrages > 0) {
        r.ligne("PARCLOSES VERTICALES", 2 * vitrages, hauteurs + 40, FV).fini(hauteurs);
        r.ligne("PARCLOSES HORIZONTALES", 2 * vitrages, J + 40, FV).fini(J);
      }
      // Under an arch the glass of the leaf (or of the grille's grand cadre) is held by straight
      // beads up to its springing line and across its foot, and by one bead bent to the top rail's
      // arc, cut from a blank that holds the curve.
      double pied = 0;
      if (cintre) {
        if (m.MOD_GJ == 1) pied = g.YTOB;
        if (m.MOD_1P1V == 1 || m.MOD_2P1V == 1) pied = g.YTOMh;
      }
      if (pied != 0) {
        const double droite = pied - naisOuv, rayon = a.RayonArc[7];
        r.ligne("PARCLOSES VERTICALES", 2, droite + 40, FV).fini(droite);
        r.ligne("PARCLOSES HORIZONTALES", 1, J + 40, FV).fini(J);
        // Bent into the rebate of the arched rail as the straight ones lie in theirs: from the sight
        // line to the rebate's bottom, FV further out, over the rebate's width.
        const double corde = J + 2 * FV, demi = std::min(corde / 2, rayon + FV);
        const Ebauche e = ebauche(rayon + FV, rayon, corde);
        r.ligne("PARCLOSE CINTREE", 1, e.longueur + 40, e.largeur, Nature::Bois)
            .fini(e.longueur)
            .cintre(rayon, rayon + FV, corde, rayon + FV - std::sqrt((rayon + FV) * (rayon + FV) - demi * demi));
      }
    }
    // The side part's and the transom's glass are held the same way, round each opening.
    if (tierce) {
      const double haut = g.YDorm + m.TD;
      if (m.Check_FXto == 1) {
        r.ligne("PARCLOSES VERT. TIERCE HAUT", 2, g.YTOMh - haut + 40, FV).fini(g.YTOMh - haut);
        r.ligne("PARCLOSES VERT. TIERCE BAS", 2, Hb + 40, FV).fini(Hb);
        r.ligne("PARCLOSES HORIZ. TIERCE", 4, Jf + 40, FV).fini(Jf);
      } else {
        r.ligne("PARCLOSES VERT. TIERCE", 2, g.YTOB - haut + 40, FV).fini(g.YTOB - haut);
        r.ligne("PARCLOSES HORIZ. TIERCE", 2, Jf + 40, FV).fini(Jf);
      }
    }
    if (imposte) {
      const int n = pilImposte ? 2 : 1;
      const double ouverture = L - 2 * mImp, largeur = pilImposte ? (ouverture - pilImp) / 2 : ouverture;
      r.ligne("PARCLOSES VERT. IMPOSTE", 2 * n, hImp + 40, FV).fini(hImp);
      r.ligne("PARCLOSES HORIZ. IMPOSTE", 2 * n, largeur + 40, FV).fini(largeur);
    }
  }

  void seuil() {
    // The threshold lies under the leaf between the jambs, which the elevation runs down to the
    // floor; a side part stands on its own bottom rail.
    if (dormant) {
      const double seuil = m.Larg - 2 * MD;
      r.ligne("SEUIL", 1, seuil + 40, 39, Nature::Bois, 26).fini(seuil);
    }
  }

  // Every piece has its thickness. The rows the frame and leaf profiles do not give take the
  // profile value of their kind, known by their designation, so that a row added later is not
  // left without one; a panel takes the panels', a glazing unit its make-up's.
  void epaisseurs(const CompositionVitrage& vitrage, const std::string& intercalaire) {
    const auto contient = [](const std::string& t, const char* mot) { return t.find(mot) != std::string::npos; };
    for (LigneDebit& l : d.lignes) {
      if (l.nature == Nature::Vitrage) {
        l.ep = roundHalfEven(vitrage.epaisseur * 10) / 10;
        l.composition = vitrage.texte + (intercalaire.empty() ? "" : ", intercalaire " + intercalaire);
        continue;
      }
      if (l.ep > 0) continue;
      const std::string& n = l.designation;
      const double ep = l.nature == Nature::Panneau       ? m.EpPanneau
                        : contient(n, "MOULURE")          ? m.EpMoulure
                        : contient(n, "PARCLOSE")         ? m.EpParclose
                        : contient(n, "PETITS BOIS")      ? m.EpPetitsBois
                        : contient(n, "BARREAU")          ? m.EpBarreaux
                        : contient(n, "GRAND CADRE")      ? m.EpGC
                                                          : EP;
      l.ep = ep > 0 ? roundHalfEven(std::round(ep * 1e6) / 1e6) : 0;
    }
  }

  void termine() {
    r.termine();
    d.hauteurVantail = c.YBasOuv - c.YHautOuv;
    d.largeurVantail = g.XBatD - g.XBatG + 2 * Bat;
  }

 private:
  // The side part's fixed rails: it stands on the floor, where the leaf's bottom rail stands above
  // the gap under the door, as wide as the elevation draws it, from the leaf's rail line down to
  // the frame's foot.
  void traversesFixes() {
    if (!tierce) return;
    r.ligne("TRAVERSE FIXE BASSE", 1, Jf + 170, TOB + m.JeuSousPorte, Nature::Bois, EP)
        .fini(Jf + 130)
        .ar(Jf)
        .arfp(Jf + 2 * FV);
    if (m.Check_FXto == 1)
      r.ligne("TRAVERSE FIXE MILIEU", 1, Jf + 170, TOM, Nature::Bois, EP).fini(Jf + 130).ar(Jf).arfp(Jf + 2 * FV);
  }

  // The filling of the upper opening under an arch, with the shape of the arc that closes it:
  // `hauteur` runs from the springing of the top rail's inner arc down to the opening's foot.
  std::pair<double, double> hautCintre(double hauteur) const {
    const double rayon = a.RayonArc[7], fleche = a.FlecheArc[7];
    return std::pair{hauteur + fleche, rayon};
  }

  // A grid of glazing bars as the elevation draws it: the horizontal bars across from x0 to x1, and
  // rows espH high from y0, each with its upright pieces espV apart. Under the arch a bar that
  // reaches arc `arc` is cut to it: listed at its long point, with its short one in its note, in a
  // row of its own shared with its mirror image; the others keep the grid's lengths.
  void petitsBois(double x0, double x1, double y0, double espH, double espV, int arc) {
    const auto nombre = [](double n) { return int(roundHalfEven(std::clamp(n, 0.0, 200.0))); };
    const int horiz = nombre(m.NB_PB_Horiz), rangs = nombre(m.NB_PB_Horiz + 1), verti = nombre(m.NB_PB_Verti);
    const double lpb = m.Larg_PB, rayon = a.RayonArc[arc], cx = g.XAxe, cy = a.YCentreCintre;
    const bool sousArc = cintre && a.drawable[arc] && rayon > 0;
    // A bar cut to the arc: its two edges' lengths, as the left one of a pair gives them.
    struct Coupee {
      double gauche, droite, longue;
      int bouts, nb;
      bool aGauche, aDroite;
    };
    std::vector<Coupee> coupees[2];
    int entieres[2] = {0, 0};
    const auto ajoute = [&](int sens, double gauche, double droite, double longue, int bouts, bool aGauche) {
      // Mirror images (and a bar centred on the axis, its own) share a row, given as the left one.
      const double lg = aGauche ? gauche : droite, ld = aGauche ? droite : gauche;
      for (Coupee& c : coupees[sens])
        if (c.bouts == bouts && std::fabs(c.gauche - lg) < 0.05 && std::fabs(c.droite - ld) < 0.05) {
          ++c.nb, c.aGauche = c.aGauche || aGauche, c.aDroite = c.aDroite || !aGauche;
          return;
        }
      coupees[sens].push_back({lg, ld, longue, bouts, 1, aGauche, !aGauche});
    };
    // Where the glass's top is at x, for a bar whose top edge is at y: on the arc, or the bar's own.
    const auto dessus = [&](double x, double y) {
      const double dx = x - cx;
      return std::fabs(dx) < rayon ? std::max(y, cy - std::sqrt(rayon * rayon - dx * dx)) : y;
    };
    // The glass's half-width at height y about the axis.
    const auto demi = [&](double y) {
      if (y >= cy) return rayon;
      if (y <= cy - rayon) return 0.0;
      return std::sqrt(rayon * rayon - (cy - y) * (cy - y));
    };
    for (int k = 1; k <= horiz; ++k) {
      const double ya = y0 + k * espH + (k - 1) * lpb, yb = ya + lpb;
      const double haut = std::min(x1, cx + demi(ya)) - std::max(x0, cx - demi(ya));
      const double bas = std::min(x1, cx + demi(yb)) - std::max(x0, cx - demi(yb));
      if (!sousArc || (haut >= x1 - x0 && bas >= x1 - x0))
        ++entieres[0];
      else if (bas >= 0.5)
        ajoute(0, bas, std::max(0.0, haut), bas, 2, true);
    }
    for (int rang = 0; rang < rangs; ++rang) {
      const double ya = y0 + rang * (espH + lpb), yb = ya + espH;
      for (int c = 1; c <= verti; ++c) {
        const double xa = x0 + c * espV + (c - 1) * lpb, xb = xa + lpb;
        const double hg = sousArc ? dessus(xa, ya) : ya, hd = sousArc ? dessus(xb, ya) : ya;
        // Its long point is where it comes nearest the axis: at the crown for a bar across it.
        const double longue = yb - (sousArc ? dessus(std::min(std::max(cx, xa), xb), ya) : ya);
        if (hg <= ya && hd <= ya)
          ++entieres[1];
        else if (longue >= 0.5)  // a sliver the arc leaves of a bar is not a piece to cut
          ajoute(1, std::max(0.0, yb - hg), std::max(0.0, yb - hd), longue, 1, xa + xb < 2 * cx + 1e-9);
      }
    }
    const char* noms[2] = {"PETITS BOIS HORIZONTAUX", "PETITS BOIS VERTICAUX"};
    const double longueurs[2] = {x1 - x0, espH};
    for (int sens = 0; sens < 2; ++sens) {
      if (entieres[sens] > 0)
        r.ligne(noms[sens], entieres[sens], longueurs[sens] + 40, lpb).fini(longueurs[sens]);
      for (const Coupee& c : coupees[sens])
        r.ligne(noms[sens], c.nb, c.longue + 40, lpb)
            .fini(c.longue)
            .bout(c.bouts, rayon, lpb, c.gauche, c.droite, c.longue, c.aGauche && c.aDroite);
    }
  }

  // Two fillings under the arch either side of the axis, mirror images: the left one from `xg` to
  // `xd` (its edges in their grooves), its foot at `pied`, its top on the circle of radius `rayon`
  // about the arch's centre. Each side is as high as the circle where it crosses that side.
  void lumieresSousArc(const char* nom, Nature n, double xg, double xd, double pied, double rayon) {
    const auto cote = [&](double x) {
      const double dx = std::min(std::fabs(x - g.XAxe), rayon);
      return pied - (a.YCentreCintre - std::sqrt(rayon * rayon - dx * dx));
    };
    const double hg = cote(xg), hd = cote(xd);
    // Its arc spans from one top corner to the other.
    const double corde = std::hypot(xd - xg, hd - hg), demi = std::min(corde / 2, rayon);
    r.ligne(nom, 2, std::max(hg, hd), xd - xg, n)
        .cintre(rayon, rayon, corde, rayon - std::sqrt(rayon * rayon - demi * demi), std::min(hg, hd))
        .cotes(hg, hd, true);
  }

  // A glass or a panel under an arch, `hauteur` high to its crown, `corde` wide, its top an arc of
  // `rayon`: its rise and springing height are those of its own arc over its own width.
  static void sousArc(Remplissage& l, double hauteur, double rayon, double corde) {
    const double demi = std::min(corde / 2, rayon), fleche = rayon - std::sqrt(rayon * rayon - demi * demi);
    l.cintre(rayon, rayon, corde, fleche, hauteur - fleche);
  }

  const DoorModel& m;
  const Geometry& g;
  const Coupes& c;
  const Arcs& a;
  Debits& d;

  const double MD = m.MD, TD = m.TD, Bat = m.Bat, TOH = m.TOH, TOB = m.TOB, TOM = m.TOM;
  const double PilB = m.PilB, FXla = m.FXla, FXpil = m.FXpil, FV = m.FV, EP = m.EP;
  const double GCplein = m.GCplein, PilGCplein = m.PilGCplein;

  const double Hd = c.YSeuil - c.YCV;
  const double Hv = c.YBasOuv - c.YHautOuv;
  const double J = g.XBatD - g.XBatG;
  const double Jr = c.XFeuilBatD - c.XFeuilBatG;
  const double Jp = c.XFeuilPil - c.XFeuilBatG;
  const double Jf = FXla - MD - (FXpil - MD);
  const double Ho = g.YTOB - g.YTOH;
  const double Hh = g.YTOMh - g.YTOH;
  const double Hb = g.YTOB - g.YTOMb;
  const double Gb = g.YGCBasExtB - g.YGCBasExtH;
  const double Gh = g.YGCHautExtB - g.YGCHautExtH;
  const double Gl = g.XGCExtD - g.XGCExtG;
  const double Pb = g.YGCBasIntB - g.YGCBasIntH;
  const double Ph = g.YGCHautIntB - g.YGCHautIntH;
  // Under the arch, the upper grand cadre's opening runs up to the crown of its head's inner arc.
  const double PhCintre = g.YGCHautIntB - (a.YCentreCintre - a.RayonArc[9]);

  const bool dormant = m.DesDormNon != 1;
  const bool cintre = m.MOD_CINTRE == 1;
  const bool pleinCintre = cintre && a.PleinCintre == 1;
  const bool central = m.MOD_CENTRAL == 1;
  const bool gcGrille = m.GCHG == 1;
  // A grille's grand cadre that holds one panel in place of its pilette is drawn as a panelled
  // one: frame and panel, no glass to see. Its filling behind is a panel, as for a panelled one.
  const bool gcPanneau = gcGrille && m.GCHGPil == 1 && m.GCSansPil == 1;
  const bool gcVitre = gcGrille && !gcPanneau;
  // The grand cadres the elevation draws: below, and above unless an arch leaves room for the
  // grille's alone. Each is set in its opening of the leaf and holds its own filling there, in
  // place of the leaf's panel or glass.
  const bool gcBas = m.CheckTOM == 1 && m.GCBP == 1;
  const bool gcHautDessine = m.CheckTOM == 1 && (cintre ? gcGrille : (m.GCHP == 1 || m.GCHG == 1));
  const double largeurGC = g.XGCIntD - g.XGCIntG, demiGC = g.XPilGCG - g.XGCIntG;
  const bool piletteGCHaut = m.GCSansPil != 1 && (m.GCHP == 1 || m.GCHGPil == 1);
  const double L = m.Larg + FXla;
  const bool tierce = m.MOD_TIERCE == 1;
  // Where the top rail's inner arc springs, under an arch.
  const double naisOuv = cintre ? (a.YCentreCintre - a.RayonArc[7] + a.FlecheArc[7]) : 0;
  // The transom above the door: rails across the whole width, jambs and pilette between them.
  const bool imposte = m.Check_IMP == 1 && m.HaImp > 0;
  const double hImp = m.HaImp - m.TBimp - m.THimp, mImp = m.Mimp, pilImp = m.PILimp;
  const bool pilImposte = imposte && m.Check_PilIMP == 1;

  Remplissage r;
};

}  // namespace

void CalculDebits(Program& p) {
  Debit d(p);
  d.cadreEtOuvrant();
  d.milieuEtGrandsCadres();
  d.imposteBois();
  d.remplissages();
  d.petitesPieces();
  d.parcloses();
  d.seuil();
  // The glazing unit the workshop orders, as its settings keep it.
  const auto reglage = [&p](const char* cle, const char* defaut) {
    const std::string v = p.platform.setting(cle);
    return v.empty() ? std::string(defaut) : v;
  };
  // A make-up the settings hold but that does not read (edited by hand) gives way to the usual one.
  CompositionVitrage vitrage = compositionVitrage(reglage(kCleCompositionVitrage, kCompositionVitrageDefaut));
  if (!vitrage.lue) vitrage = compositionVitrage(kCompositionVitrageDefaut);
  d.epaisseurs(vitrage, reglage(kCleIntercalaire, kIntercalaireDefaut));
  d.termine();
}

TotalDebit totalDebit(const std::vector<LigneDebit>& lignes) {
  TotalDebit t;
  for (const LigneDebit& l : lignes) {
    t.boisDm3 += l.volume;
    if (l.nature == Nature::Vitrage) t.vitrageM2 += double(l.nb) * l.debit * l.larg / 1e6;
  }
  t.boisDm3 = roundHalfEven(std::round(t.boisDm3 * 1e6) / 1e5) / 10;
  t.vitrageM2 = roundHalfEven(t.vitrageM2 * 100) / 100;
  return t;
}

std::string texteEp(const LigneDebit& l) { return l.ep > 0 ? formatNumber(l.ep) : std::string(); }

std::string texteVolume(const LigneDebit& l, char decimal) {
  return l.volume > 0 ? formatNumber(l.volume, decimal) : std::string();
}

std::string texteTotal(const TotalDebit& t, char decimal) {
  // The timber's total in m3 keeps the tenths of dm3 of its rows, so that it is their exact sum.
  return "TOTAL : BOIS " + formatNumber(roundHalfEven(t.boisDm3 * 10) / 1e4, decimal) + " m3 - VITRAGE " +
         formatNumber(t.vitrageM2, decimal) + " m2";
}

std::string texteEssenceSens(const Program& p) {
  const DoorModel& m = p.m;
  return "ESSENCE : " + m.Essence + " - SENS : " + sensDessine(m);
}

std::string texteCintre(const LigneDebit& l, char decimal) {
  if (!l.cintre.decrit()) return {};
  const auto n = [decimal](double v) { return formatNumber(v, decimal); };
  const auto& c = l.cintre;
  std::string t = l.repere + " : ";
  // A row of mirror images gives the left piece of each pair; the note must fit the table's width.
  const std::string paires = !c.symetriques ? "" : l.nb > 2 ? ", PAIRES SYMETRIQUES" : ", PAIRE SYMETRIQUE";
  if (c.bouts > 0) {
    // A straight bar: how long it is at its long point, and where that is, and at its short one.
    const double courte = std::min(c.hauteurGauche, c.hauteurDroite), longue = courte + c.fleche;
    const char* ou = c.bouts == 2                           ? " EN BAS"
                     : c.hauteurDroite > c.hauteurGauche ? " A DROITE"
                     : c.hauteurGauche > c.hauteurDroite ? " A GAUCHE"
                                                          : "";
    return t + (c.bouts == 2 ? "2 BOUTS" : "BOUT") + " A L'ARC R " + n(c.rayonInt) + ", POINTES " + n(longue) + ou +
           " ET " + n(courte) + paires;
  }
  // A light beside the axis stands higher on one side than on the other.
  if (l.nature != Nature::Bois && c.hauteurGauche != c.hauteurDroite)
    return t + "CINTRE, RAYON " + n(c.rayonExt) + ", COTE GAUCHE " + n(c.hauteurGauche) + ", COTE DROIT " +
           n(c.hauteurDroite) + paires;
  if (l.nature == Nature::Bois)
    t += "CINTRE, RAYON INT. " + n(c.rayonInt) + ", RAYON EXT. " + n(c.rayonExt);
  else
    t += "CINTRE, NAISSANCE " + n(c.naissance) + ", RAYON " + n(c.rayonExt);
  return t + ", CORDE " + n(c.corde) + ", FLECHE " + n(c.fleche) + paires;
}

Debits piecesDeLaPorte(Program& p) {
  struct Garde {
    Program& p;
    const DoorModel m = p.m;
    const Geometry geo = p.geo;
    const Arcs arcs = p.arcs;
    const ModelCodes codes = p.codes;
    const Coupes coupes = p.coupes;
    const Debits debits = p.debits;
    explicit Garde(Program& p) : p(p) { ++p.quietRefusals; }
    ~Garde() {
      --p.quietRefusals;
      p.m = m, p.geo = geo, p.arcs = arcs, p.codes = codes, p.coupes = coupes, p.debits = debits;
    }
  } garde(p);
  DoorModel& m = p.m;
  m.Surface = nullptr;
  m.DessinEcran = kEnMillimetres;
  m.EtatDessin = 0;
  DefinitionParametres(p);
  DefinitionDessin(p);
  PorteCintre(p);
  DefinitionCoupes(p);
  if (m.EtatDessin == 0) {
    CalculDebits(p);
    return p.debits;
  }
  Debits refuse;
  refuse.refus = refusDuDessin(m.EtatDessin);
  return refuse;
}
