// The cutting plan of one or more sheets: the cut lists' rows grouped by section and planned.
#include "cutplan/PlanDebit.h"

#include <cmath>
#include <sstream>
#include <tuple>

#include "platform/Platform.h"
#include "program/Program.h"
#include "util/Csv.h"
#include "util/Numbers.h"

namespace {

constexpr const char* kLongueurs = "planDebit/longueurs";
constexpr const char* kTrait = "planDebit/trait";
constexpr const char* kDelignage = "planDebit/delignage";
constexpr const char* kChuteMin = "planDebit/chuteMin";
constexpr const char* kSurepaisseur = "planDebit/surepaisseur";
constexpr const char* kPrixBois = "planDebit/prixBois";
constexpr const char* kPrixVitrage = "planDebit/prixVitrage";
constexpr const char* kPrixPanneau = "planDebit/prixPanneau";

void lireNombre(Platform& platform, const char* cle, double& valeur) {
  if (auto v = parseNumber(platform.setting(cle))) valeur = *v;
}

}  // namespace

std::optional<std::vector<double>> lireLongueurs(const std::string& texte) {
  std::vector<double> l;
  std::stringstream in(texte);
  for (std::string morceau; std::getline(in, morceau, ',');) {
    auto v = parseNumber(morceau);
    if (!v) return std::nullopt;
    l.push_back(*v);
  }
  if (l.empty()) return std::nullopt;
  return l;
}

ReglagesPlan lireReglagesPlan(Platform& platform) {
  ReglagesPlan r;
  if (auto l = lireLongueurs(platform.setting(kLongueurs))) r.longueurs = *l;
  lireNombre(platform, kTrait, r.trait);
  lireNombre(platform, kDelignage, r.delignage);
  lireNombre(platform, kChuteMin, r.chuteMin);
  lireNombre(platform, kSurepaisseur, r.surepaisseur);
  // "Chêne=1450;Sapin=600": a price per m³ for each species named.
  std::stringstream in(platform.setting(kPrixBois));
  for (std::string paire; std::getline(in, paire, ';');) {
    const size_t egal = paire.rfind('=');
    if (egal == std::string::npos || egal == 0) continue;
    if (auto v = parseNumber(paire.substr(egal + 1)); v && *v >= 0) r.prixBois[paire.substr(0, egal)] = *v;
  }
  if (auto v = parseNumber(platform.setting(kPrixVitrage)); v && *v >= 0) r.prixVitrage = *v;
  if (auto v = parseNumber(platform.setting(kPrixPanneau)); v && *v >= 0) r.prixPanneau = *v;
  return r;
}

void ecrireReglagesPlan(Platform& platform, const ReglagesPlan& r) {
  std::string longueurs;
  for (double l : r.longueurs) longueurs += (longueurs.empty() ? "" : ",") + formatNumber(l);
  platform.setSetting(kLongueurs, longueurs);
  platform.setSetting(kTrait, formatNumber(r.trait));
  platform.setSetting(kDelignage, formatNumber(r.delignage));
  platform.setSetting(kChuteMin, formatNumber(r.chuteMin));
  platform.setSetting(kSurepaisseur, formatNumber(r.surepaisseur));
  std::string prix;
  for (const auto& [essence, p] : r.prixBois) prix += (prix.empty() ? "" : ";") + essence + "=" + formatNumber(p);
  platform.setSetting(kPrixBois, prix);
  platform.setSetting(kPrixVitrage, r.prixVitrage ? formatNumber(*r.prixVitrage) : "");
  platform.setSetting(kPrixPanneau, r.prixPanneau ? formatNumber(*r.prixPanneau) : "");
}

std::string verifieReglagesPlan(const ReglagesPlan& r) {
  if (!(r.trait > 0)) return "Le trait de scie doit être positif (" + formatRounded(r.trait, 2, ',') + " mm).";
  if (!(r.delignage >= 0))
    return "Le délignage ne peut pas être négatif (" + formatRounded(r.delignage, 2, ',') + " mm).";
  if (!(r.chuteMin >= 0) || !std::isfinite(r.chuteMin))
    return "La chute minimale ne peut pas être négative (" + formatRounded(r.chuteMin, 2, ',') + " mm).";
  if (!(r.surepaisseur >= 0) || !std::isfinite(r.surepaisseur))
    return "La surépaisseur ne peut pas être négative (" + formatRounded(r.surepaisseur, 2, ',') + " mm).";
  // A few millimetres are planed off each face; more is no allowance but another section.
  constexpr double kSurepaisseurMax = 50;
  if (!(r.surepaisseur <= kSurepaisseurMax))
    return "La surépaisseur ne peut pas dépasser " + formatNumber(kSurepaisseurMax) + " mm (" +
           formatNumber(r.surepaisseur, ',') + " mm).";
  if (!(r.trait < kBarreMax) || !(r.delignage < kBarreMax))
    return "Le trait de scie et le délignage doivent rester sous la longueur d'une barre.";
  if (r.longueurs.empty()) return "Aucune longueur de barre n'est donnée.";
  for (double l : r.longueurs)
    if (!(l > 0))
      return "Une longueur de barre doit être positive (" + formatRounded(l, 2, ',') + " mm).";
    else if (!(l <= kBarreMax))
      return "Une barre de " + formatNumber(l, ',') + " mm est plus longue que " + formatRounded(kBarreMax, 0, ',') +
             " mm : elle n'est pas prise.";
  for (const auto& [essence, p] : r.prixBois)
    if (!(p >= 0)) return "Le prix du " + essence + " ne peut pas être négatif.";
  return {};
}

FichePlan fichePlan(Program& p, const std::string& nom, std::string* refus) {
  FichePlan f;
  f.lignes = listeDebitFiche(p, refus);
  f.nom = nom;
  f.essence = p.m.Essence;
  return f;
}

PlanDebit calculePlan(const std::vector<FichePlan>& fiches, const ReglagesPlan& reglages) {
  PlanDebit plan;
  plan.reglages = reglages;
  if (std::string e = verifieReglagesPlan(reglages); !e.empty()) {
    plan.erreurs.push_back(e);
    return plan;
  }
  // The wooden pieces, one by one, by section (species, thickness, width), in the order first met.
  using Cle = std::tuple<std::string, double, double>;
  std::vector<Cle> ordre;
  std::map<Cle, std::vector<PiecePlan>> pieces;
  std::map<double, PanneauPlan> panneaux;
  for (const FichePlan& f : fiches) {
    for (const LigneDebit& l : f.lignes) {
      if (l.nb <= 0) continue;
      switch (l.nature) {
        case LigneDebit::Nature::Bois: {
          const Cle cle{f.essence, l.ep, static_cast<double>(l.larg)};
          auto [it, nouveau] = pieces.try_emplace(cle);
          if (nouveau) ordre.push_back(cle);
          for (int k = 0; k < l.nb; ++k) it->second.push_back({f.nom, l.designation, l.repere, double(l.debit), l.cintre.cintre});
          break;
        }
        case LigneDebit::Nature::Panneau: {
          PanneauPlan& p = panneaux[l.ep];
          p.ep = l.ep;
          p.nb += l.nb;
          p.surface += l.nb * double(l.debit) * l.larg / 1e6;
          break;
        }
        case LigneDebit::Nature::Vitrage: {
          VitragePlan v{f.nom, l.designation, l.repere, l.nb, double(l.larg), double(l.debit), l.cintre,
                        double(l.larg) * l.debit / 1e6};
          plan.surfaceVitrage += v.nb * v.surface;
          plan.vitrages.push_back(std::move(v));
          break;
        }
      }
    }
  }

  const ReglagesCoupe coupe{reglages.longueurs, reglages.trait, reglages.delignage};
  double achete = 0, perdu = 0;
  bool prixBoisPartout = true;
  for (const Cle& cle : ordre) {
    const std::vector<PiecePlan>& ps = pieces[cle];
    SectionPlan s;
    std::tie(s.essence, s.ep, s.larg) = cle;
    s.epBrut = s.ep > 0 ? s.ep + reglages.surepaisseur : 0;
    s.largBrut = s.larg + reglages.surepaisseur;
    std::vector<double> longueurs;
    std::vector<std::string> noms;
    for (const PiecePlan& p : ps) {
      longueurs.push_back(p.longueur);
      noms.push_back(p.designation);
    }
    PlanCoupe c = planifieCoupe(longueurs, coupe, noms);
    if (!c.erreur.empty()) {
      s.erreur = c.erreur;
      plan.erreurs.push_back(c.erreur);
      plan.sections.push_back(std::move(s));
      continue;
    }
    s.borne = c.borne;
    s.optimal = c.optimal;
    double total = 0;
    for (const BarreCoupee& b : c.barres) {
      BarrePlan bp{b.longueur, {}, b.chute};
      for (int i : b.pieces) {
        bp.pieces.push_back(ps[i]);
        s.longueurPieces += ps[i].longueur;
      }
      if (b.chute >= reglages.chuteMin) s.chutesGardees += b.chute;
      total += b.longueur;
      s.barres.push_back(std::move(bp));
    }
    s.lineaire = total / 1000;
    s.volume = total * s.epBrut * s.largBrut / 1e9;
    const double perte = total - s.longueurPieces - s.chutesGardees;
    s.chutePourcent = total > 0 ? 100 * perte / total : 0;
    if (auto it = reglages.prixBois.find(s.essence); it != reglages.prixBois.end())
      s.cout = s.volume * it->second;
    else
      prixBoisPartout = false;
    plan.barres += static_cast<int>(s.barres.size());
    plan.lineaire += s.lineaire;
    plan.volume += s.volume;
    achete += total;
    perdu += perte;
    if (s.cout) plan.coutBois = plan.coutBois.value_or(0) + *s.cout;
    plan.sections.push_back(std::move(s));
  }
  // A total of the timber is given only when every species bought has its price.
  if (!prixBoisPartout) plan.coutBois.reset();
  plan.chutePourcent = achete > 0 ? 100 * perdu / achete : 0;
  if (reglages.prixVitrage && !plan.vitrages.empty()) plan.coutVitrage = plan.surfaceVitrage * *reglages.prixVitrage;
  for (auto& [ep, p] : panneaux) {
    if (reglages.prixPanneau) {
      p.cout = p.surface * *reglages.prixPanneau;
      plan.coutPanneaux = plan.coutPanneaux.value_or(0) + *p.cout;
    }
    plan.panneaux.push_back(p);
  }
  return plan;
}

std::string planCsv(const PlanDebit& plan) {
  std::string out = "ESSENCE,EP,LARG,EP_BRUT,LARG_BRUT,BARRE,LONGUEUR_BARRE,FICHE,DESIGNATION,REPERE,LONGUEUR,CHUTE\n";
  for (const SectionPlan& s : plan.sections)
    for (size_t b = 0; b < s.barres.size(); ++b)
      for (const PiecePlan& p : s.barres[b].pieces)
        out += csvQuoted(s.essence) + "," + formatNumber(s.ep) + "," + formatNumber(s.larg) + "," +
               formatNumber(s.epBrut) + "," + formatNumber(s.largBrut) + "," + std::to_string(b + 1) + "," +
               formatNumber(s.barres[b].longueur) + "," + csvQuoted(p.fiche) + "," + csvQuoted(p.designation) + "," +
               csvQuoted(p.repere) + "," + formatNumber(p.longueur) + "," + formatNumber(s.barres[b].chute) + "\n";
  return out;
}

std::string vitragesCsv(const PlanDebit& plan) {
  std::string out = "FICHE,DESIGNATION,REPERE,NB,LARGEUR,HAUTEUR,CINTRE,NAISSANCE,FLECHE,RAYON,SURFACE_M2,SURFACE_TOTALE_M2\n";
  for (const VitragePlan& v : plan.vitrages) {
    out += csvQuoted(v.fiche) + "," + csvQuoted(v.designation) + "," + csvQuoted(v.repere) + "," +
           std::to_string(v.nb) + "," + formatNumber(v.largeur) + "," + formatNumber(v.hauteur) + ",";
    if (v.cintre.cintre)
      out += "oui," + formatNumber(v.cintre.naissance) + "," + formatNumber(v.cintre.fleche) + "," +
             formatNumber(v.cintre.rayonInt);
    else
      out += "non,,,";
    out += "," + formatRounded(v.surface, 4) + "," + formatRounded(v.nb * v.surface, 4) + "\n";
  }
  return out;
}

std::string dimensionsSection(const SectionPlan& s) {
  if (s.ep > 0)
    return formatRounded(s.ep, 1, ',') + " x " + formatRounded(s.larg, 1, ',') + " (brut " +
           formatRounded(s.epBrut, 1, ',') + " x " + formatRounded(s.largBrut, 1, ',') + ")";
  return "épaisseur à préciser x " + formatRounded(s.larg, 1, ',') + " (brut ? x " + formatRounded(s.largBrut, 1, ',') +
         ")";
}

std::string planTexte(const PlanDebit& plan) {
  std::string out;
  for (const SectionPlan& s : plan.sections) {
    out += s.essence + " " + dimensionsSection(s);
    if (!s.erreur.empty()) {
      out += " : " + s.erreur + "\n";
      continue;
    }
    out += " : " + std::to_string(s.barres.size()) + " barre(s), borne " + std::to_string(s.borne) +
           (s.optimal ? " (optimum prouvé)" : "") + ", " + formatRounded(s.lineaire, 2, ',') + " m, " +
           formatRounded(s.volume, 4, ',') + " m³, chute " + formatRounded(s.chutePourcent, 1, ',') + " %";
    if (s.cout) out += ", " + formatRounded(*s.cout, 2, ',') + " €";
    out += "\n";
    for (const BarrePlan& b : s.barres) {
      out += "  " + formatRounded(b.longueur, 1, ',') + " :";
      for (const PiecePlan& p : b.pieces)
        out += " [" + p.designation + (p.repere.empty() ? "" : " " + p.repere) + " " +
               formatRounded(p.longueur, 1, ',') + "]";
      out += " chute " + formatRounded(b.chute, 1, ',') + "\n";
    }
  }
  for (const PanneauPlan& p : plan.panneaux) {
    out += "Panneaux " + (p.ep > 0 ? formatRounded(p.ep, 1, ',') + " mm" : std::string("(épaisseur non précisée)")) +
           " : " + std::to_string(p.nb) + ", " + formatRounded(p.surface, 3, ',') + " m²";
    if (p.cout) out += ", " + formatRounded(*p.cout, 2, ',') + " €";
    out += "\n";
  }
  if (!plan.vitrages.empty()) {
    out += "Commande de vitrages :\n";
    for (const VitragePlan& v : plan.vitrages) {
      out += "  " + std::to_string(v.nb) + " x " + formatRounded(v.largeur, 1, ',') + " x " +
             formatRounded(v.hauteur, 1, ',');
      if (v.cintre.cintre)
        out += " cintré (naissance " + formatRounded(v.cintre.naissance, 1, ',') + ", flèche " +
               formatRounded(v.cintre.fleche, 1, ',') + ", rayon " + formatRounded(v.cintre.rayonInt, 1, ',') + ")";
      out += ", " + formatRounded(v.surface, 3, ',') + " m², " + v.fiche + ", " + v.designation +
             (v.repere.empty() ? "" : " " + v.repere) + "\n";
    }
  }
  out += "Total : " + std::to_string(plan.barres) + " barre(s), " + formatRounded(plan.lineaire, 2, ',') + " m, " +
         formatRounded(plan.volume, 4, ',') + " m³, chute " + formatRounded(plan.chutePourcent, 1, ',') + " %";
  if (!plan.vitrages.empty()) out += ", vitrage " + formatRounded(plan.surfaceVitrage, 3, ',') + " m²";
  out += "\n";
  if (plan.coutBois) out += "Bois : " + formatRounded(*plan.coutBois, 2, ',') + " €\n";
  if (plan.coutVitrage) out += "Vitrage : " + formatRounded(*plan.coutVitrage, 2, ',') + " €\n";
  if (plan.coutPanneaux) out += "Panneaux : " + formatRounded(*plan.coutPanneaux, 2, ',') + " €\n";
  return out;
}
