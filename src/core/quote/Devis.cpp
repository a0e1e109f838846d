// A door's quote: lines from its pieces and the grid, totals in cents, the VAT rule.
#include "quote/Devis.h"

#include <cmath>

#include "fabrication/Debits.h"
#include "geometry/Dessin.h"
#include "model/Essences.h"
#include "program/Program.h"
#include "util/Numbers.h"

namespace {

using Sorte = LigneDevis::Sorte;
using Nature = LigneDebit::Nature;

// The price named `nom` in `liste`, or the first when no name is given.
const std::pair<std::string, double>* choisi(const Tarifs::Prix& liste, const std::string& nom) {
  // An empty name takes the first price of the list, or null when the list is empty.
  if (nom.empty()) return liste.empty() ? nullptr : &liste.front();
  for (const auto& p : liste)
    if (p.first == nom) return &p;
  // A name that is not in the list gives null, so the caller records a missing price instead of
  // taking another entry.
  return nullptr;
}

// A door family: its code is matched against the grid's hours per family, its words go into the
// door's description, and the member pointer names the model flag that marks it.
struct Famille {
  const char* code;
  const char* nom;
  int16_t DoorModel::*drapeau;
};
// Order matters: familleDe returns the first entry whose flag is exactly 1, so a model with
// several flags set counts as the earliest family here.
const Famille kFamilles[] = {{"GC", "grand cadre", &DoorModel::MOD_GC},
                             {"GJ", "grand jour", &DoorModel::MOD_GJ},
                             {"1P1V", "1 panneau et 1 vitre", &DoorModel::MOD_1P1V},
                             {"CENTRAL", "panneau central", &DoorModel::MOD_CENTRAL},
                             {"4P", "pleine à 4 panneaux", &DoorModel::MOD_4P},
                             {"2P1V", "2 panneaux et 1 vitre", &DoorModel::MOD_2P1V}};

// Null when no flag equals 1; labour then starts from heuresBase and is labelled "porte", and the
// description carries no family.
const Famille* familleDe(const DoorModel& m) {
  for (const Famille& f : kFamilles)
    if (m.*f.drapeau == 1) return &f;
  return nullptr;
}

// The hinges of one leaf: a third pair of knuckles more on a tall, heavy door.
int paumelles(const DoorModel& m) { return m.Haut > 2250 ? 4 : 3; }

// Holds references to the grid and the quote, so both must outlive it; every line it makes is
// appended to that quote's lines or its missing prices.
class Chiffrage {
 public:
  Chiffrage(const Tarifs& t, Devis& d) : t_(t), d_(d) {}

  // A line from a cost in the grid: its unit price is the cost times the coefficient.
  void cout(Sorte s, const std::string& designation, double quantite, const std::string& unite, double prix) {
    // The coefficient is applied before the conversion to cents, so the unit price is rounded
    // once, e.g. a 40 € cost with a coefficient of 1.25 gives 50 €.
    ajoute(s, designation, quantite, unite, enCentimes(prix * t_.coefficient));
  }
  // A line at its selling price (delivery, fitting).
  void vente(Sorte s, const std::string& designation, double prix) { ajoute(s, designation, 1, "forfait", enCentimes(prix)); }
  // Only records the missing price; chiffre() stays false while any is recorded.
  void manque(const std::string& quoi) { d_.manquants.push_back(quoi); }

 private:
  // The line's total and VAT rate are left at their defaults here; appliqueRegleTva sets the rate
  // and totaliseDevis the total.
  void ajoute(Sorte s, const std::string& designation, double quantite, const std::string& unite, Centimes pu) {
    LigneDevis l;
    l.sorte = s;
    l.designation = designation;
    l.quantite = quantite;
    l.unite = unite;
    l.prixUnitaire = pu;
    d_.lignes.push_back(l);
  }
  const Tarifs& t_;
  Devis& d_;
};

std::string nombre(double v, int decimales) { return texteNombre(v, decimales); }

}  // namespace

double valeurTaux(TauxTva t) {
  switch (t) {
    case TauxTva::Normal: return 20;
    case TauxTva::Intermediaire: return 10;
    case TauxTva::Reduit: return 5.5;
  }
  // Reached only for a value outside the three enumerators, which falls back to 20.
  return 20;
}

std::string texteTaux(double taux) { return texteNombre(taux, 2) + " %"; }

std::optional<TauxTva> tauxNomme(const std::string& texte) {
  std::string t = texte;
  // One trailing '%' is dropped, so "20%" reads like "20".
  if (!t.empty() && t.back() == '%') t.pop_back();
  // A comma decimal is tried first, then a dot, so "5,5" and "5.5" both parse.
  const auto v = parseNumber(t, ',') ? parseNumber(t, ',') : parseNumber(t, '.');
  if (!v) return std::nullopt;
  // Exact comparisons: 5.5 is exact in binary, so the parsed text matches it; any other value,
  // such as "7", gives no rate.
  if (*v == 20) return TauxTva::Normal;
  if (*v == 10) return TauxTva::Intermediaire;
  if (*v == 5.5) return TauxTva::Reduit;
  return std::nullopt;
}

Devis calculeDevis(const DoorModel& m, const std::vector<LigneDebit>& pieces, const Tarifs& t, const DemandeDevis& d,
                   double acomptePourcent) {
  Devis devis;
  Chiffrage c(t, devis);
  if (t.exemple) devis.avertissements.push_back("les prix sont ceux d'exemple : remplacez-les par les vôtres (Tarifs…).");

  // Timber: the rough volume of the rows, one species for the door, plus the waste bought with it.
  double dm3 = 0;
  std::string sansVolume;
  for (const LigneDebit& l : pieces) {
    // Only timber rows count toward the volume; glass and panels are priced by area below.
    if (l.nature != Nature::Bois) continue;
    if (l.volume > 0)
      dm3 += l.volume;
    else
      sansVolume += (sansVolume.empty() ? "" : ", ") + l.designation + (l.repere.empty() ? "" : " (" + l.repere + ")");
  }
  if (!sansVolume.empty())
    devis.avertissements.push_back("pièces de bois sans volume connu, non chiffrées : " + sansVolume + ".");
  // Resolved once and reused for the price lookup, the line's designation and the door's
  // description.
  const Essence essence = essenceNommee(m.Essence);
  if (dm3 > 0) {
    const std::pair<std::string, double>* prix = nullptr;
    for (const auto& p : t.bois) {
      const Essence e = essenceNommee(p.first);
      // A grid entry matches by the known species name or by the same raw text; the first match
      // wins.
      if ((essence.connue && e.connue && e.nom == essence.nom) || p.first == m.Essence) prix = &p;
      if (prix) break;
    }
    // dm³ to m³, plus the waste, rounded to 4 places: 85 dm³ with 15 % waste gives 0.085 × 1.15 =
    // 0.09775 m³.
    const double m3 = arrondi(dm3 / 1000 * (1 + t.chuteBois / 100), 4);
    const std::string designation = "Bois " + essence.nom + " (" + nombre(dm3 / 1000, 4) + " m³ débités + " +
                                    nombre(t.chuteBois, 2) + " % de chute)";
    // An empty species is checked before a missing price, so only one of the two reasons is
    // recorded.
    if (m.Essence.empty())
      c.manque("l'essence de la porte n'est pas précisée : le bois ne peut pas être chiffré");
    else if (!prix)
      c.manque("prix du bois « " + essence.nom + " » (€ HT le m³)");
    else
      c.cout(Sorte::Bois, designation, m3, "m³", prix->second);
  }

  // Glass and panels by area; arched glass costs more a unit.
  double vitrage = 0, panneau = 0;
  int cintres = 0;
  for (const LigneDebit& l : pieces) {
    // Millimetres to m²: 2 units of 600 × 400 give 2 × 240000 / 1e6 = 0.48 m².
    const double a = double(l.nb) * l.debit * l.larg / 1e6;
    if (l.nature == Nature::Vitrage) {
      vitrage += a;
      // Counts units, not rows: one arched row with nb 2 adds 2 supplements.
      if (l.cintre.cintre) cintres += l.nb;
    } else if (l.nature == Nature::Panneau) {
      panneau += a;
    }
  }
  if (vitrage > 0) {
    if (const auto* v = choisi(t.vitrages, t.vitrageRetenu))
      c.cout(Sorte::Vitrage, "Vitrage " + v->first, arrondi(vitrage, 3), "m²", v->second);
    else
      c.manque(t.vitrageRetenu.empty() ? std::string("prix du vitrage (€ HT le m²)")
                                       : "prix du vitrage « " + t.vitrageRetenu + " » (€ HT le m²)");
    // The arched supplement is only considered when the door has glass.
    if (cintres > 0) {
      if (t.supplementCintre)
        c.cout(Sorte::Cintre, "Supplément vitrage cintré", cintres, "u", *t.supplementCintre);
      else
        c.manque("supplément du vitrage cintré (€ HT l'unité)");
    }
  }
  if (panneau > 0) {
    if (const auto* p = choisi(t.panneaux, t.panneauRetenu))
      c.cout(Sorte::Panneau, "Panneau " + p->first, arrondi(panneau, 3), "m²", p->second);
    else
      c.manque(t.panneauRetenu.empty() ? std::string("prix du panneau (€ HT le m²)")
                                       : "prix du panneau « " + t.panneauRetenu + " » (€ HT le m²)");
  }

  // Hardware: a fixed door has no lock, hinges or handle.
  const bool fixe = std::string(sensDessine(m)) == "FX";
  // An unpriced article that is not required, such as the knob, is left out without a
  // missing-price entry.
  const auto piece = [&](const std::string& nom, int n, const std::optional<double>& prix, bool requis) {
    if (prix)
      c.cout(Sorte::Quincaillerie, nom, n, "u", *prix);
    else if (requis)
      c.manque("prix de l'article « " + nom + " » (€ HT l'unité)");
  };
  // A fixed door gets no lock, hinges, handle or knob, but still gets the sill and the drip below.
  if (!fixe) {
    if (const auto* s = choisi(t.serrures, t.serrureRetenue))
      c.cout(Sorte::Quincaillerie, s->first, 1, "u", s->second);
    else
      c.manque(t.serrureRetenue.empty() ? std::string("prix de la serrure (€ HT l'unité)")
                                        : "prix de la serrure « " + t.serrureRetenue + " » (€ HT l'unité)");
    piece("Paumelles", paumelles(m), t.paumelle, true);
    piece("Poignée", 1, t.poignee, true);
    piece("Bouton", 1, t.bouton, false);
  }
  piece("Seuil", 1, t.seuil, true);
  if (m.CheckJetEau == 1) piece("Jet d'eau", 1, t.jetDEau, true);

  // Finishing by the door's face.
  if (t.finition) c.cout(Sorte::Finition, "Finition", arrondi(m.Haut * m.Larg / 1e6, 3), "m²", *t.finition);

  // Labour: the family's hours and what each option adds.
  const Famille* f = familleDe(m);
  // The family's hours replace the base hours rather than add to them; with several entries for
  // the same code, the last wins.
  double heures = t.heuresBase;
  std::string detail;
  if (f)
    for (const auto& [code, h] : t.heuresFamille)
      if (code == f->code) heures = h;
  detail = (f ? std::string(f->code) : std::string("porte")) + " " + nombre(heures, 2) + " h";
  const auto option = [&](bool oui, const char* nom, double h) {
    // An option with zero hours is left out of both the sum and the line's detail.
    if (!oui || h == 0) return;
    heures += h;
    detail += std::string(", ") + nom + " " + nombre(h, 2) + " h";
  };
  option(m.MOD_CINTRE != 0, "cintre", t.heuresCintre);
  option(m.MOD_TIERCE != 0, "tierce", t.heuresTierce);
  option(m.Check_IMP != 0, "imposte", t.heuresImposte);
  // A grand-cadre door gets both its family hours and this addition, since the same flag marks the
  // family.
  option(m.MOD_GC != 0, "grand cadre", t.heuresGrandCadre);
  option(m.Check_PetitsBois != 0, "petits bois", t.heuresPetitsBois);
  // With no hours at all, neither a labour line nor a missing hourly rate is recorded.
  if (heures > 0) {
    if (t.tauxHoraire)
      c.cout(Sorte::MainOeuvre, "Main-d'œuvre d'atelier (" + detail + ")", arrondi(heures, 2), "h", *t.tauxHoraire);
    else
      c.manque("taux horaire de la main-d'œuvre (€ HT l'heure)");
  }

  // Delivery and fitting that are asked for but not priced are skipped silently, not listed as
  // missing.
  if (d.livraison && t.livraison) c.vente(Sorte::Livraison, "Livraison", *t.livraison);
  if (d.pose && t.pose) c.vente(Sorte::Pose, "Pose de la porte", *t.pose);

  // The door in words.
  std::string modele = "Porte d'entrée";
  if (f) modele += std::string(" ") + f->nom;
  if (m.MOD_CINTRE != 0) modele += ", cintrée";
  if (m.MOD_TIERCE != 0) modele += ", avec tierce";
  if (m.Check_IMP != 0) modele += ", avec imposte";
  if (m.Check_PetitsBois != 0) modele += ", petits bois";
  if (m.Barreaudage != 0) modele += ", barreaudage";
  if (m.CheckJetEau == 1) modele += ", jet d'eau";
  devis.porte.push_back(modele);
  devis.porte.push_back("Dimensions : hauteur " + nombre(m.Haut, 1) + " mm × largeur " + nombre(m.Larg, 1) + " mm");
  devis.porte.push_back("Essence : " + essence.nom);
  const std::string sens = sensDessine(m);
  // Any hand other than DP or GP is described as fixed.
  devis.porte.push_back("Sens d'ouverture : " + sens +
                        (sens == "DP" ? " (droite poussant)" : sens == "GP" ? " (gauche poussant)" : " (fixe)"));
  if (vitrage > 0) {
    // When no glass price is found, the name asked for is shown, even though the glass is
    // unpriced.
    const auto* v = choisi(t.vitrages, t.vitrageRetenu);
    devis.porte.push_back("Vitrage : " + (v ? v->first : t.vitrageRetenu) + ", " + nombre(arrondi(vitrage, 3), 3) + " m²" +
                          (cintres > 0 ? " dont " + std::to_string(cintres) + " cintré" + (cintres > 1 ? "s" : "") : ""));
  }
  devis.porte.push_back(d.ud ? "Ud estimé : " + nombre(*d.ud, 2) + " W/m².K"
                             : std::string("Ud : estimation thermique non disponible"));

  // The fitting counts only when it is both asked for and priced, as for the Pose line above. The
  // rule runs first because it sets each line's rate, which totaliseDevis groups by.
  appliqueRegleTva(devis, d.taux, d.ud, t.seuilUd, d.pose && t.pose.has_value());
  totaliseDevis(devis, acomptePourcent);
  return devis;
}

// Everything is cleared first, so calling this again after the lines change does not add to the
// old sums.
void totaliseDevis(Devis& devis, double acomptePourcent) {
  devis.baseParTaux.clear();
  devis.tvaParTaux.clear();
  devis.totalHt = devis.totalTva = 0;
  for (LigneDevis& l : devis.lignes) {
    // Quantity times the unit price in euros, back to cents once: 3.5 h at 45.00 € gives 157.50 €.
    l.total = enCentimes(l.quantite * enEuros(l.prixUnitaire));
    devis.baseParTaux[l.tauxTva] += l.total;
    devis.totalHt += l.total;
  }
  // The VAT of each rate is worked out once, on that rate's total before tax.
  for (const auto& [taux, base] : devis.baseParTaux) {
    // VAT is taken on each rate's summed base, not line by line: a 1000.00 € base at 20 gives
    // 200.00 € once.
    const Centimes tva = enCentimes(enEuros(base) * taux / 100);
    devis.tvaParTaux[taux] = tva;
    devis.totalTva += tva;
  }
  devis.totalTtc = devis.totalHt + devis.totalTva;
  // The deposit is a share of the total with tax: 30 % of 1200.00 € gives 360.00 €.
  devis.acompte = enCentimes(enEuros(devis.totalTtc) * acomptePourcent / 100);
}

void appliqueRegleTva(Devis& devis, TauxTva taux, std::optional<double> ud, double seuilUd, bool pose) {
  // Earlier rule texts are cleared, so the rule can be applied again with another rate.
  devis.refusTva.clear();
  devis.attestation.clear();
  const std::string refus = "Le taux de TVA de 5,5 % ne s'applique pas : ";
  // A refusal does not change the rate: the lines still get 5.5 %, and chiffre() reports the quote
  // as unpriced through refusTva.
  if (taux == TauxTva::Reduit) {
    if (!ud)
      devis.refusTva = refus + "l'estimation thermique de la porte n'est pas disponible, son Ud n'est pas connu.";
    else if (*ud > seuilUd + 1e-9)
      devis.refusTva = refus + "le Ud de la porte (" + texteNombre(*ud, 2) + " W/m².K) dépasse le seuil de " +
                       texteNombre(seuilUd, 2) + " W/m².K.";
    else if (!pose)
      devis.refusTva = refus + "la porte doit être fournie et posée par l'entreprise (le devis n'a pas de pose).";
  }
  devis.taux = valeurTaux(taux);
  // Every line gets the one rate asked for, so baseParTaux ends up with a single entry.
  for (LigneDevis& l : devis.lignes) l.tauxTva = devis.taux;
  switch (taux) {
    case TauxTva::Normal: devis.regleTva = "TVA au taux normal de 20 %."; break;
    case TauxTva::Intermediaire:
      devis.regleTva =
          "TVA au taux intermédiaire de 10 % : travaux d'amélioration, de transformation, d'aménagement ou "
          "d'entretien d'un local à usage d'habitation achevé depuis plus de deux ans (article 279-0 bis du CGI).";
      devis.attestation =
          "Le client atteste que les travaux portent sur un local à usage d'habitation achevé depuis plus de deux "
          "ans, qu'ils ne concourent pas à la production d'un immeuble neuf et n'augmentent pas la surface de "
          "plancher de plus de 10 %.";
      break;
    case TauxTva::Reduit:
      devis.regleTva = "TVA au taux réduit de 5,5 % : travaux d'amélioration de la qualité énergétique d'un local à "
                       "usage d'habitation achevé depuis plus de deux ans, porte d'entrée donnant sur l'extérieur de Ud "
                       "≤ " + texteNombre(seuilUd, 2) + " W/m².K fournie et posée par l'entreprise (article 278-0 bis A du CGI).";
      devis.attestation =
          "Le client atteste que les travaux portent sur un local à usage d'habitation achevé depuis plus de deux "
          "ans et qu'ils visent à en améliorer la qualité énergétique.";
      break;
  }
}

Devis devisDeLaPorte(Program& p, const ReglagesDevis& r, const DemandeDevis& d) {
  const Debits pieces = piecesDeLaPorte(p);
  // A door the geometry refuses gives an empty quote carrying only the reason, with no lines,
  // totals or warnings.
  if (!pieces.refus.empty()) {
    Devis devis;
    devis.refus = pieces.refus;
    return devis;
  }
  // The deposit percentage comes from the company's settings, not from the request.
  Devis devis = calculeDevis(p.m, pieces.lignes, r.tarifs, d, r.entreprise.acompte);
  // Added after the totals, as it changes no amount.
  if (r.entreprise.exemple)
    devis.avertissements.push_back("l'identité de l'entreprise est celle d'exemple : remplacez-la par la vôtre (Tarifs…).");
  return devis;
}
