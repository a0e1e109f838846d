// The cut list: which rows a door has, and the rough, finished and shoulder lengths of each.
#include "fabrication/Debits.h"

#include <cmath>
#include <string>

#include "program/Program.h"
#include "util/Numbers.h"

namespace {

// A length in whole millimetres for a 16-bit cell. The value comes back from twips, so it is first
// cleaned of the scale's rounding, which would otherwise turn 737.5 into 737.4999999 and decide
// the half-way case by accident. Absurd values stop at the cell's bounds instead of wrapping.
int16_t entier(double mm) {
  if (std::isnan(mm)) return 0;
  const double propre = std::round(mm * 1e6) / 1e6;
  const double r = roundHalfEven(propre);
  if (r > 32767) return 32767;
  if (r < -32768) return -32768;
  return static_cast<int16_t>(r);
}

class Remplissage {
 public:
  explicit Remplissage(Debits& d) : d(d) {}

  // The next row: its designation, quantity, rough length and width; FINI, AR and AR_FP blank.
  Remplissage& ligne(const char* designation, int nb, double debit, double larg) {
    ++cpt;
    d.TabDesignation[cpt] = designation;
    d.TabNB[cpt] = static_cast<int16_t>(nb);
    d.TabFini[cpt] = 0;
    d.TabAR[cpt] = 0;
    d.TabARFP[cpt] = 0;
    d.TabDebit[cpt] = entier(debit);
    d.TabLarg[cpt] = entier(larg);
    return *this;
  }
  Remplissage& fini(double v) {
    d.TabFini[cpt] = entier(v);
    return *this;
  }
  Remplissage& ar(double v) {
    d.TabAR[cpt] = entier(v);
    return *this;
  }
  Remplissage& arfp(double v) {
    d.TabARFP[cpt] = entier(v);
    return *this;
  }
  int16_t lignes() const { return cpt; }

 private:
  Debits& d;
  int16_t cpt = 0;
};

}  // namespace

void CalculDebits(Program& p) {
  const DoorModel& m = p.m;
  const Geometry& g = p.geo;
  const Coupes& c = p.coupes;
  const double E = m.Echelle;
  const auto mm = [E](double twips) { return twips / E; };

  const double MD = mm(m.MD), TD = mm(m.TD), Bat = mm(m.Bat), TOH = mm(m.TOH), TOB = mm(m.TOB), TOM = mm(m.TOM);
  const double PilB = mm(m.PilB), FXla = mm(m.FXla), FXpil = mm(m.FXpil), FV = mm(m.FV);
  const double GCplein = mm(m.GCplein), GCgrille = mm(m.GCgrille);
  const double PilGCplein = mm(m.PilGCplein), PilGCgrille = mm(m.PilGCgrille);

  const double Hd = mm(c.YSeuil - c.YCV);
  const double Hv = mm(c.YBasOuv - c.YHautOuv);
  const double J = mm(g.XBatD - g.XBatG);
  const double Jr = mm(c.XFeuilBatD - c.XFeuilBatG);
  const double Jp = mm(c.XFeuilPil - c.XFeuilBatG);
  const double Jf = FXla - MD - (FXpil - MD);
  const double Ho = mm(g.YTOB - g.YTOH);
  const double Hh = mm(g.YTOMh - g.YTOH);
  const double Hb = mm(g.YTOB - g.YTOMb);
  const double Gb = mm(g.YGCBasExtB - g.YGCBasExtH);
  const double Gh = mm(g.YGCHautExtB - g.YGCHautExtH);
  const double Gl = mm(g.XGCExtD - g.XGCExtG);
  const double Pb = mm(g.YGCBasIntB - g.YGCBasIntH);
  const double Ph = mm(g.YGCHautIntB - g.YGCHautIntH);

  Remplissage r(p.debits);
  r.ligne("MONTANTS DORMANTS", 2, Hd + 34, MD).fini(Hd).ar(Hd - TD).arfp(Hd - TD + FV);
  if (m.MOD_TIERCE == 1) r.ligne("PILETTE DORMANTE", 1, Hd + 34, FXpil).fini(Hd).ar(Hd - TD).arfp(Hd - TD + FV);
  r.ligne("TRAVERSE DORMANTE", 1, m.Larg + FXla + 40, TD).fini(m.Larg + FXla);
  r.ligne("BATTANTS", 2, Hv + 40, Bat).fini(Hv);
  r.ligne("TRAVERSE OUVRANTE HAUTE", 1, J + 180, TOH).fini(J + 150).ar(J).arfp(Jr);
  r.ligne("TRAVERSE OUVRANTE BASSE", 1, J + 180, TOB).fini(J + 150).ar(J).arfp(Jr);

  if (m.CheckTOM == 1) {
    const bool sansVitrage = m.MOD_2P1V != 1 && m.MOD_1P1V != 1;
    r.ligne("TRAVERSE OUVRANTE MILIEU", 1, J + 180, TOM).fini(J + 150).ar(J).arfp(Jr);
    if (m.CheckPilB == 1 && m.MOD_TIERCE == 1) {
      r.ligne("TRAVERSE FIXE BASSE", 1, Jf + 170, TOB).fini(Jf + 130).ar(Jf).arfp(Jf + 2 * FV);
      if (m.Check_FXto == 1)
        r.ligne("TRAVERSE FIXE MILIEU", 1, Jf + 170, TOM).fini(Jf + 130).ar(Jf).arfp(Jf + 2 * FV);
    }
    if (m.CheckPilB == 1) r.ligne("PILETTE BASSE", 1, Hb + 180, PilB).fini(Hb + 150).ar(Hb).arfp(Hb + 2 * FV);
    if (m.CheckPilH == 1) r.ligne("PILETTE HAUTE", 1, Hh + 180, PilB).fini(Hh + 150).ar(Hh).arfp(Hh + 2 * FV);
    if (m.CheckPilB != 1) r.ligne("PANNEAUX BAS FINIS A PLEIN", 1, Hb + 2 * FV, Jr);
    if (sansVitrage && m.CheckPilH != 1) r.ligne("PANNEAUX HAUTS FINIS A PLEIN", 1, Hh + 2 * FV, Jr);
    if (m.CheckPilB == 1) r.ligne("PANNEAUX BAS FINIS A PLEIN", 2, Hb + 2 * FV, Jp);
    if (sansVitrage && m.CheckPilH == 1) r.ligne("PANNEAUX HAUTS FINIS A PLEIN", 2, Hh + 2 * FV, Jp);
    if (m.GCBP == 1) r.ligne("MONTANTS GRAND CADRE BAS", 2, Gb + 40, GCplein).fini(Gb);
    if (m.GCHP == 1 || m.GCHG == 1) r.ligne("MONTANTS GRAND CADRE HAUT", 2, Gh + 40, GCgrille).fini(Gh);
    if (m.GCBP == 1) r.ligne("TRAVERSES GRAND CADRE BAS", 2, Gl + 40, GCplein).fini(Gl);
    if (m.GCHP == 1 || m.GCHG == 1) r.ligne("TRAVERSES GRAND CADRE HAUT", 2, Gl + 40, GCgrille).fini(Gl);
    if (m.GCSansPil != 1 && m.GCBP == 1) r.ligne("PILETTE GRAND CADRE BAS", 1, Pb + 70, PilGCplein).ar(Pb);
    if (m.GCSansPil != 1 && (m.GCHP == 1 || (m.GCHG == 1 && m.GCHGPil == 1)))
      r.ligne("PILETTE GRAND CADRE HAUT", 1, Ph + 70, PilGCgrille).ar(Ph);
  }
  if (m.MOD_GJ == 1) r.ligne("VITRAGE ISOLANT A PLEIN", 1, Ho + 2 * FV, J + 2 * FV);
  if (m.MOD_1P1V == 1 || m.MOD_2P1V == 1) r.ligne("VITRAGE ISOLANT A PLEIN", 1, Hh + 2 * FV, J + 2 * FV);

  p.debits.NbLignes = r.lignes();
}
