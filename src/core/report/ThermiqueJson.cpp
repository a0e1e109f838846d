// The thermal estimate as JSON.
#include "report/ThermiqueJson.h"

#include "report/Json.h"
#include "util/Numbers.h"

namespace {

double arrondi(double v, int decimales) { return roundToDecimals(v, decimales); }

}  // namespace

Json thermiqueJson(const std::optional<EstimationThermique>& e) {
  // With no estimate, the result is JSON null, as the report's "thermique" key shows for a design
  // that has none.
  if (!e) return nullptr;
  const GeometrieThermique& g = e->geometrie;
  Json seuils = Json::array();
  for (const EstimationThermique::Constat& c : e->seuils)
    seuils.push_back({{"Ud_max", c.seuil.udMax}, {"texte", c.seuil.texte}, {"atteint", c.respecte}});
  Json termes = Json::array();
  // A linear term gives "longueur_m" and "psi"; any other gives "surface_m2" and "U". Quantities
  // keep 6 decimals, coefficients and W/K keep 4, and the share keeps 1.
  for (const TermeThermique& t : e->termes)
    termes.push_back({{"terme", t.nom},
                      {t.lineique ? "longueur_m" : "surface_m2", arrondi(t.quantite, 6)},
                      {t.lineique ? "psi" : "U", arrondi(t.coefficient, 4)},
                      {"W_K", arrondi(t.flux, 4)},
                      {"part_pourcent", arrondi(t.part, 1)}});
  std::string methode;
  // The method lines, with a point as decimal mark, are joined by single spaces: lines "A" and "B"
  // give "A B".
  for (const std::string& l : lignesMethode(*e, '.')) methode += (methode.empty() ? "" : " ") + l;
  // U and Ψ values keep 4 decimals, areas and lengths keep 6.
  return {{"Ud", arrondi(e->Ud, 4)},
          {"A", arrondi(g.A, 6)},
          {"Af", arrondi(g.Af, 6)},
          {"Ag", arrondi(g.Ag, 6)},
          {"Ap", arrondi(g.Ap, 6)},
          {"lg", arrondi(g.lg, 6)},
          {"lp", arrondi(g.lp, 6)},
          {"Uf", arrondi(e->Uf, 4)},
          {"Ug", arrondi(e->Ug, 4)},
          {"Up", arrondi(e->Up, 4)},
          {"psi_g", arrondi(e->psiG, 4)},
          {"psi_p", arrondi(e->psiP, 4)},
          {"seuils", seuils},
          {"termes", termes},
          {"methode", methode}};
}

