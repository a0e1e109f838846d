// The parts' weights from the piece list, and the hardware of the door as drawn.
#include "fabrication/Quincaillerie.h"

#include <algorithm>
#include <cmath>

#include "geometry/Dessin.h"
#include "model/DoorModel.h"
#include "model/Essences.h"
#include "model/Vitrage.h"
#include "util/Numbers.h"

namespace {

using Nature = LigneDebit::Nature;

bool contient(const std::string& t, const char* mot) { return t.find(mot) != std::string::npos; }

// Which part a row belongs to, by its designation.
double PoidsPorte::*partie(const std::string& n) {
  if (contient(n, "IMPOSTE")) return &PoidsPorte::imposte;
  if (contient(n, "TIERCE") || contient(n, "FIXE")) return &PoidsPorte::tierce;
  if (contient(n, "DORMANT") || contient(n, "SEUIL")) return &PoidsPorte::dormant;
  return &PoidsPorte::vantail;
}

// The face of a filling (mm²): its rectangle, or under an arch the rectangle to its springing and
// the circle's segment above it.
double surface(const LigneDebit& l) {
  const auto& c = l.cintre;
  if (!c.cintre || c.rayonExt <= 0) return double(l.debit) * l.larg;
  const double r = c.rayonExt, f = std::clamp(c.fleche, 0.0, r);
  const double segment = r * r * std::acos((r - f) / r) - (r - f) * std::sqrt(std::max(0.0, 2 * r * f - f * f));
  return c.corde * c.naissance + segment;
}

// A member's finished volume (mm³): its length by its section, a curved one the ring it is cut to.
double volumeBois(const LigneDebit& l) {
  const auto& c = l.cintre;
  if (c.cintre && c.rayonExt > 0) {
    const double angle = 2 * std::asin(std::clamp(c.corde / (2 * c.rayonExt), 0.0, 1.0));
    return angle / 2 * (c.rayonExt * c.rayonExt - c.rayonInt * c.rayonInt) * l.ep;
  }
  return double(l.fini > 0 ? l.fini : l.debit) * l.larg * l.ep;
}

// The panes' own thickness of a unit, its spacer left aside.
double epaisseurVerre(const std::string& composition) {
  return compositionVitrage(composition.substr(0, composition.find(", intercalaire"))).verre;
}

std::string nombre(double v, char decimal) { return formatNumber(roundHalfEven(v * 10) / 10, decimal); }

}  // namespace

PoidsPorte poidsDesPieces(const std::vector<LigneDebit>& lignes, double masseVolumique) {
  PoidsPorte p;
  for (const LigneDebit& l : lignes) {
    double kg = 0;
    if (l.nature == Nature::Vitrage)
      kg = surface(l) / 1e6 * kMasseVerreKgM2Mm * epaisseurVerre(l.composition);
    else if (l.nature == Nature::Panneau)
      kg = surface(l) * l.ep / 1e9 * masseVolumique;
    else
      kg = volumeBois(l) / 1e9 * masseVolumique;
    p.*partie(l.designation) += l.nb * kg;
  }
  for (double PoidsPorte::*k : {&PoidsPorte::vantail, &PoidsPorte::dormant, &PoidsPorte::tierce, &PoidsPorte::imposte})
    p.*k = roundHalfEven(p.*k * 10) / 10;
  return p;
}

PoidsPorte poidsDeLaPorte(const Debits& d, const DoorModel& m) {
  return poidsDesPieces(d.lignes, essenceNommee(m.Essence).masseVolumique);
}

int nombrePaumelles(double hauteurVantail, double poidsVantail) {
  int n = 3;
  if (hauteurVantail > 2250) ++n;
  if (poidsVantail > 80) n += int(std::ceil((poidsVantail - 80) / 40 - 1e-9));
  return std::min(n, 6);
}

std::vector<ArticleQuincaillerie> quincaillerie(const DoorModel& m, const Debits& d, double poidsVantail) {
  std::vector<ArticleQuincaillerie> q;
  const std::string sens = sensDessine(m);
  if (m.FER_FX != 1) {
    // The lock's axis from the leaf's foot, as the elevation draws the handle; its backset from the
    // stile's edge (65 where none is given, as the elevation draws it).
    q.push_back({"SERRURE A CYLINDRE, MAIN " + sens, 1,
                 {{"hauteur_axe_mm", "AXE A", m.AxePoignee, "MM DU BAS"},
                  {"axe_horizontal_mm", "ENTREE", m.AxHorizRBloc > 0 ? m.AxHorizRBloc : 65, "MM"}},
                 {}});
    // Its length follows the leaf's thickness, which the ironmonger needs.
    q.push_back({"CYLINDRE EUROPEEN", 1, {{"epaisseur_vantail_mm", "POUR VANTAIL DE", m.EP, "MM"}}, {}});
    q.push_back({"BEQUILLES DOUBLES SUR PLAQUES", 1,
                 {{"hauteur_axe_mm", "AXE A", m.AxePoignee, "MM"}, {"largeur_plaque_mm", "PLAQUE", m.Larg_Rivebloc, "MM"}},
                 {}});
  }
  // The round frieze holds a knob at its centre, outside.
  if (m.CheckTOM == 1 && m.CheckFrise == 1 && m.Check_FriseDR != 1 && m.Pommeau > 0)
    q.push_back({"POMMEAU", 1, {{"diametre_mm", "DIAMETRE", m.Pommeau, "MM"}}, {}});
  if (m.FER_FX != 1) {
    const int n = nombrePaumelles(d.hauteurVantail, poidsVantail);
    q.push_back({"PAUMELLES", n,
                 {{"hauteur_vantail_mm", "VANTAIL", std::round(d.hauteurVantail), "MM"},
                  {"poids_vantail_kg", "", poidsVantail, "KG"}},
                 kReglePaumelles});
  }
  for (const LigneDebit& l : d.lignes)
    if (l.designation == "SEUIL")
      q.push_back({"PROFIL DE SEUIL ALUMINIUM", 1, {{"longueur_mm", "LONGUEUR", double(l.fini), "MM"}}, {}});
  return q;
}

std::string texteArticle(const ArticleQuincaillerie& a, char decimal) {
  std::string t = a.designation + " : " + std::to_string(a.nb);
  for (size_t i = 0; i < a.cotes.size(); ++i) {
    const auto& c = a.cotes[i];
    t += (i == 0 ? " - " : ", ") + (c.libelle.empty() ? std::string() : c.libelle + " ") + nombre(c.valeur, decimal) +
         " " + c.unite;
  }
  return t;
}

std::string textePoids(const PoidsPorte& p, char decimal) {
  std::string t = "POIDS DU VANTAIL : " + nombre(p.vantail, decimal) + " KG";
  if (p.tierce > 0) t += " - TIERCE " + nombre(p.tierce, decimal) + " KG";
  if (p.imposte > 0) t += " - IMPOSTE " + nombre(p.imposte, decimal) + " KG";
  if (p.dormant > 0) t += " - DORMANT " + nombre(p.dormant, decimal) + " KG";
  return t;
}
