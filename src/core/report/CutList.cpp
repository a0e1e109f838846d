// The cut list in the command line's report.
#include "report/CutList.h"

Json listeDebitJson(const std::vector<LigneDebit>& lignes) {
  Json out = Json::array();
  for (const LigneDebit& l : lignes) {
    Json ligne = {{"DESIGNATION", l.designation}, {"NB", l.nb},     {"DEBIT", l.debit}, {"LARG", l.larg},
                  {"FINI", l.fini},               {"AR", l.ar},     {"AR_FP", l.arfp},  {"EP", l.ep},
                  {"REPERE", l.repere},           {"VOLUME", l.volume}};
    // A glazing unit says what it is made of, as the glazier orders it.
    if (!l.composition.empty()) ligne["COMPOSITION"] = l.composition;
    // A curved piece says what its blank or its shape must hold, and a bar cut to an arch where
    // the arc cuts it.
    if (l.cintre.decrit()) {
      ligne["CINTRE"] = {{"rayon_int", l.cintre.rayonInt},
                         {"rayon_ext", l.cintre.rayonExt},
                         {"corde", l.cintre.corde},
                         {"fleche", l.cintre.fleche},
                         {"naissance", l.cintre.naissance},
                         {"hauteur_gauche", l.cintre.hauteurGauche},
                         {"hauteur_droite", l.cintre.hauteurDroite}};
      if (l.cintre.symetriques) ligne["CINTRE"]["symetriques"] = true;
      if (l.cintre.bouts > 0) ligne["CINTRE"]["bouts_coupes"] = l.cintre.bouts;
    }
    out.push_back(std::move(ligne));
  }
  return out;
}

Json quincaillerieJson(const std::vector<ArticleQuincaillerie>& articles) {
  Json out = Json::array();
  for (const ArticleQuincaillerie& a : articles) {
    Json o = {{"designation", a.designation}, {"nb", a.nb}};
    for (const auto& c : a.cotes) o[c.cle] = c.valeur;
    if (!a.regle.empty()) o["regle"] = a.regle;
    out.push_back(std::move(o));
  }
  return out;
}
