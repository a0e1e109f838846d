// The window "DEVIS" and the dialog "Tarifs…": control tables, pricing, lines adjusted, printing, exports.
#include "quote_window/DevisWindow.h"

#include <algorithm>
#include <filesystem>

#include "drawing/DrawingSurface.h"
#include "program/Program.h"
#include "quote/Numerotation.h"
#include "sheets/AtomicFile.h"
#include "thermal/Thermique.h"
#include "util/Numbers.h"

namespace {

// kBande is the blue of the band on the right of the quote window and the background of its
// labels. kFond is the background of the Tarifs dialog.
const Rgb kBande{60, 120, 255};
const Rgb kNoir{0, 0, 0};
const Rgb kBlanc{255, 255, 255};
const Rgb kFond{236, 233, 216};

// Sizes in twips: the window's widest and tallest, the band's width, and the smallest size the
// window is clamped to on a small screen.
constexpr double kLargeur = 21000, kHauteur = 13500, kLargeurBande = 4200;
constexpr double kLargeurMin = 9000, kHauteurMin = 6000;
constexpr const char* kTitre = "DEVIS";

Control base(const std::string& name, ControlKind kind, Rect r) { return placedControl(name, kind, r); }

// Every button of both windows shares these colours and this font; only the name, caption and
// place vary.
Control bouton(const std::string& name, const std::string& caption, Rect r) {
  Control c = base(name, ControlKind::Button, r);
  c.caption = caption;
  c.fore = {128, 64, 0};
  c.back = {235, 195, 176};
  c.hover = {130, 240, 160};
  c.font = {"Rockwell", 9, true, false};
  return c;
}

Control etiquette(const std::string& name, const std::string& caption, Rect r, Rgb fond, Align align = Align::Left) {
  Control c = base(name, ControlKind::Label, r);
  c.caption = caption;
  c.fore = kNoir;
  c.back = fond;
  c.transparent = true;
  c.align = align;
  c.wrap = true;
  c.font = {"MS Sans Serif", 8, true, false};
  return c;
}

Control boite(const std::string& name, Rect r) {
  Control c = base(name, ControlKind::TextBox, r);
  c.back = kBlanc;
  c.font = {"MS Sans Serif", 8, false, false};
  return c;
}

// All three rate buttons share the group "tva", so choosing one clears the others.
Control option(const std::string& name, const std::string& caption, Rect r) {
  Control c = base(name, ControlKind::OptionButton, r);
  c.caption = caption;
  c.group = "tva";
  c.fore = kBlanc;
  c.back = kBande;
  c.font = {"MS Sans Serif", 8, true, false};
  return c;
}

void message(Program& p, const std::string& texte) { p.platform.message(kTitre, texte, MessageStyle::Exclamation); }

// The decimal separator of the user's locale, read again on each call.
char decimale(Program& p) { return p.platform.locale().decimal; }

// Removes the thousands spaces and uses the locale's separator, so the text box reads back through
// nombreLu. Worked example: 123456 cents gives "1 234,56", then "1234,56", or "1234.56" under a
// point locale.
std::string montant(Program& p, Centimes c) {
  std::string t = texteMontant(c);
  t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
  if (decimale(p) != ',') std::replace(t.begin(), t.end(), ',', decimale(p));
  return t;
}

std::string nombreTexte(Program& p, double v) { return formatNumber(v, decimale(p)); }

// Tries the locale's separator first and then the other one of comma and point. With any other
// locale separator, the second try uses a comma.
std::optional<double> nombreLu(Program& p, const std::string& t) {
  if (auto v = parseNumber(t, decimale(p))) return v;
  return parseNumber(t, decimale(p) == ',' ? '.' : ',');
}

// The text shown as the number until one is taken from the sequence. pretAPartir and ValideTarifs
// compare doc.numero with it to know whether the quote has been numbered yet.
const char* kNumeroAVenir = "(attribué à l'impression)";

// The quote drawn again on the window's page, and the list of its lines.
void redessine(Program& p) {
  DevisFenetre& w = *p.devis;
  const Devis& d = w.doc.devis;
  std::vector<std::string> lignes;
  for (const LigneDevis& l : d.lignes)
    lignes.push_back(l.designation + " : " + texteNombre(l.quantite, 4) + " " + l.unite + " × " +
                     texteMontant(l.prixUnitaire) + " = " + texteEuros(l.total));
  // The selection is read before the list is refilled, and it is set back only when it still
  // points at a line; after a deletion at the end it is left unset.
  const int choisie = w.DEVIS.at("LstLignes").listIndex;
  w.DEVIS.setItems("LstLignes", lignes);
  if (choisie >= 0 && choisie < static_cast<int>(lignes.size())) w.DEVIS.setListIndex("LstLignes", choisie);
  std::string etat;
  // The status shows a single reason, in this order of priority: a refusal of the quote, a refusal
  // of the rate, the first missing price, and only then the total with tax.
  if (!d.refus.empty()) etat = d.refus;
  else if (!d.refusTva.empty()) etat = d.refusTva;
  else if (!d.manquants.empty()) etat = "Prix manquant : " + d.manquants.front() + ".";
  else etat = "Total TTC : " + texteEuros(d.totalTtc);
  w.DEVIS.setCaption("LblEtat", etat);
  // createWindow may give no canvas, and in that case only the list and the status are updated.
  if (!w.canvas) return;
  const int n = pagesDevis(w.doc, *w.canvas);
  // The page may have been stepped past either end by changePage, or may lie beyond a quote that
  // got shorter; clamping brings it back within the page count.
  w.page = std::clamp(w.page, 0, n - 1);
  w.canvas->Cls();
  dessinePageDevis(w.doc, *w.canvas, w.page);
  w.DEVIS.setCaption("LblPage", "Page " + std::to_string(w.page + 1) + " / " + std::to_string(n));
  w.DEVIS.setEnabled("CmdPagePrecedente", w.page > 0);
  w.DEVIS.setEnabled("CmdPageSuivante", w.page + 1 < n);
}

// The door priced afresh from the grid, at the rate chosen; the adjustments are dropped.
void chiffre(Program& p) {
  DevisFenetre& w = *p.devis;
  // The door's Ud is its thermal estimate with the settings of the moment.
  w.ud.reset();
  // The estimate is made only when the thermal settings pass their own checks. Otherwise w.ud
  // stays empty after the reset above, so no stale Ud reaches the rate rule.
  if (const ReglagesThermiques r = lireReglagesThermiques(p.platform); verifieReglagesThermiques(r).empty()) {
    // The model is copied before the estimate and put back after it, so the estimate leaves p.m as
    // it was.
    const DoorModel avant = p.m;
    if (const std::optional<EstimationThermique> e = estimationThermique(p, r)) w.ud = e->Ud;
    p.m = avant;
  }
  DemandeDevis demande;
  demande.taux = w.taux;
  demande.ud = w.ud;
  // The current model is not to be disturbed by the pass that works out the pieces.
  DrawingSurface* surface = p.m.Surface;
  w.doc.devis = devisDeLaPorte(p, w.reglages, demande);
  p.m.Surface = surface;
  // The identity, the client and the file title are copied in when the door is priced, so a change
  // to any of them shows on the page only after the next pricing.
  w.doc.entreprise = w.reglages.entreprise;
  w.doc.client = p.m.Client;
  w.doc.fiche = p.CMD.FileTitle;
}

void totalise(Program& p) {
  DevisFenetre& w = *p.devis;
  // Unlike chiffre, this keeps the lines as they are, adjustments included. The rate rule comes
  // first and is told whether any line is a fitting line. The totals follow, and they use the
  // deposit percentage.
  appliqueRegleTva(w.doc.devis, w.taux, w.ud, w.reglages.tarifs.seuilUd,
                   std::any_of(w.doc.devis.lignes.begin(), w.doc.devis.lignes.end(),
                               [](const LigneDevis& l) { return l.sorte == LigneDevis::Sorte::Pose; }));
  totaliseDevis(w.doc.devis, w.reglages.entreprise.acompte);
}

void changeTaux(Program& p, TauxTva t) {
  if (!p.devis) return;
  p.devis->taux = t;
  totalise(p);
  redessine(p);
  // The rule may refuse the rate chosen. The page is redrawn with that refusal in the status line,
  // and then it is shown in a message too.
  if (!p.devis->doc.devis.refusTva.empty()) message(p, p.devis->doc.devis.refusTva);
}

void changePage(Program& p, int delta) {
  if (!p.devis) return;
  // No bound is applied here: redessine clamps the page, and it disables the buttons at either
  // end.
  p.devis->page += delta;
  redessine(p);
}

// The line typed in the boxes; false, with the reason told, when a number does not read.
bool ligneTapee(Program& p, LigneDevis& l) {
  // Both numbers are read first, but an empty designation is reported before them. l is written
  // only once every check has passed, so the line the caller holds is untouched on failure.
  Form& f = p.devis->DEVIS;
  const auto q = nombreLu(p, f.text("TxtQuantite"));
  const auto pu = nombreLu(p, f.text("TxtPrix"));
  if (f.text("TxtDesignation").empty()) {
    message(p, "Écrivez la désignation de la ligne.");
    return false;
  }
  if (!q || !pu) {
    message(p, "« " + f.text(!q ? "TxtQuantite" : "TxtPrix") + " » n'est pas un nombre (" +
                   (!q ? "quantité" : "prix unitaire HT") + ").");
    return false;
  }
  l.designation = f.text("TxtDesignation");
  l.quantite = *q;
  l.unite = f.text("TxtUnite");
  // The unit price is rounded to the cent at once: 12,345 typed gives 1235 cents. The quantity
  // stays a double.
  l.prixUnitaire = enCentimes(*pu);
  return true;
}

// Fills the boxes with the quantity and price in the locale's own form, so pressing Modifier
// without editing reads the same values back.
void choisitLigne(Program& p) {
  if (!p.devis) return;
  Form& f = p.devis->DEVIS;
  const int i = f.at("LstLignes").listIndex;
  const auto& lignes = p.devis->doc.devis.lignes;
  if (i < 0 || i >= static_cast<int>(lignes.size())) return;
  const LigneDevis& l = lignes[i];
  f.setText("TxtDesignation", l.designation);
  f.setText("TxtQuantite", nombreTexte(p, l.quantite));
  f.setText("TxtUnite", l.unite);
  f.setText("TxtPrix", montant(p, l.prixUnitaire));
}

// Each handler captures p by reference, so the Program must outlive both the form and its
// handlers.
void cableFenetre(Program& p, Form& f) {
  f.on("OptTva20", [&p] { changeTaux(p, TauxTva::Normal); });
  f.on("OptTva10", [&p] { changeTaux(p, TauxTva::Intermediaire); });
  f.on("OptTva55", [&p] { changeTaux(p, TauxTva::Reduit); });
  f.on("LstLignes", [&p] { choisitLigne(p); });
  f.on("CmdModifier", [&p] { ModifieLigneDevis(p); });
  f.on("CmdAjouter", [&p] { AjouteLigneDevis(p); });
  f.on("CmdSupprimer", [&p] { SupprimeLigneDevis(p); });
  f.on("CmdRemise", [&p] { RemiseDevis(p); });
  f.on("CmdRecalculer", [&p] { RecalculeDevis(p); });
  f.on("Mnu_Recalculer", [&p] { RecalculeDevis(p); });
  f.on("CmdTarifs", [&p] { AfficheTarifs(p); });
  f.on("Mnu_Tarifs", [&p] { AfficheTarifs(p); });
  f.on("CmdPagePrecedente", [&p] { changePage(p, -1); });
  f.on("CmdPageSuivante", [&p] { changePage(p, 1); });
  f.on("CmdImpression", [&p] { ImprimeDevis(p); });
  f.on("Mnu_Imprimer", [&p] { ImprimeDevis(p); });
  f.on("Mnu_Apercu", [&p] { ApercuDevis(p); });
  f.on("Mnu_ExportPdf", [&p] { ExporteDevisPdf(p); });
  f.on("CmdExportPdf", [&p] { ExporteDevisPdf(p); });
  f.on("CmdFermer", [&p] { FermeDevis(p); });
  f.on("Mnu_Fermer", [&p] { FermeDevis(p); });
  // Ending the edit of either address box copies both addresses and redraws; edits of other boxes
  // are ignored here.
  f.onEndEdit([&p](const std::string& nom, bool) {
    if (!p.devis || (nom != "TxtAdresse" && nom != "TxtChantier")) return;
    p.devis->doc.adresseClient = p.devis->DEVIS.text("TxtAdresse");
    p.devis->doc.adresseChantier = p.devis->DEVIS.text("TxtChantier");
    redessine(p);
  });
}

// Before the quote leaves the program: priced, a rate allowed, and numbered once.
bool pretAPartir(Program& p) {
  // The addresses are read again here, so text still in a box counts even when no end of edit has
  // been signalled.
  DevisFenetre& w = *p.devis;
  w.doc.adresseClient = w.DEVIS.text("TxtAdresse");
  w.doc.adresseChantier = w.DEVIS.text("TxtChantier");
  const Devis& d = w.doc.devis;
  // All reasons are listed together: the refusal (or else the rate's refusal), followed by every
  // missing price, one per line.
  if (!d.chiffre()) {
    std::string pourquoi = !d.refus.empty() ? d.refus : !d.refusTva.empty() ? d.refusTva : std::string();
    for (const std::string& m : d.manquants) pourquoi += (pourquoi.empty() ? "" : "\r\n") + ("Prix manquant : " + m + ".");
    message(p, "Le devis n'est pas chiffré :\r\n" + pourquoi);
    return false;
  }
  // The number is taken only on the first print or export. Later ones reuse it, so the sequence
  // never advances twice for one quote.
  if (w.doc.numero == kNumeroAVenir) {
    // The date and the end of validity are reset to the day the number is taken.
    const DateDevis date = aujourdhui();
    std::string erreur;
    auto numero = prochainNumeroDevis(fichierNumerosDevis(), date.annee, erreur);
    if (!numero) {
      message(p, "Le devis n'a pas de numéro : " + erreur);
      return false;
    }
    w.doc.numero = *numero;
    w.doc.date = texteDate(date);
    w.doc.finValidite = texteDate(finDeValidite(date, w.reglages.entreprise.validiteMois));
    w.DEVIS.caption = "VANTORA  DEVIS " + w.doc.numero;
  }
  redessine(p);
  return true;
}

// The dialog's boxes: the company's identity on the left, the prices on the right.
struct Champ {
  // The control's name and its label. The label control is named "Lbl" plus the name without its
  // first three letters.
  const char* nom;
  const char* libelle;
};
// The order must match the textes arrays of remplitTarifs and litTarifs index by index, fourteen
// entries in all.
constexpr Champ kIdentite[] = {
    {"TxtNom", "Raison sociale :"},         {"TxtForme", "Forme juridique :"},
    {"TxtAdresseEnt", "Adresse :"},          {"TxtTelephone", "Téléphone :"},
    {"TxtEmail", "E-mail :"},                {"TxtSiret", "SIRET (14 chiffres) :"},
    {"TxtRegistre", "RCS ou RM :"},          {"TxtNumeroTva", "N° de TVA :"},
    {"TxtCapital", "Capital social :"},      {"TxtAssureur", "Assureur décennale :"},
    {"TxtCouverture", "Couverture géographique :"}, {"TxtValidite", "Validité du devis (mois) :"},
    {"TxtAcompte", "Acompte (%) :"},         {"TxtPaiement", "Conditions de paiement :"},
};
// Fifteen rows, one more than kIdentite, which is why AfficheTarifs sizes the dialog from this
// column.
constexpr Champ kPrix[] = {
    {"TxtBois", "Bois, € HT/m³ (Essence=prix; …) :"},
    {"TxtChute", "Chute du bois (%) :"},
    {"TxtVitrages", "Vitrages, € HT/m² (composition=prix; …) :"},
    {"TxtCintre", "Supplément vitrage cintré (€) :"},
    {"TxtPanneaux", "Panneaux, € HT/m² (composition=prix; …) :"},
    {"TxtSerrures", "Serrures, € HT (type=prix; …) :"},
    {"TxtQuincaillerie", "Paumelle; poignée; bouton; seuil; jet d'eau (€) :"},
    {"TxtFinition", "Finition (€ HT/m² de porte) :"},
    {"TxtTaux", "Taux horaire (€ HT) :"},
    {"TxtHeures", "Heures par famille (GC=18; …; base=14) :"},
    {"TxtOptions", "Heures cintre; tierce; imposte; GC; petits bois :"},
    {"TxtLivraison", "Livraison (€ HT, vide : aucune) :"},
    {"TxtPose", "Pose (€ HT, vide : aucune) :"},
    {"TxtCoefficient", "Coefficient sur les coûts :"},
    {"TxtSeuilUd", "Ud maximal pour la TVA à 5,5 % :"},
};

// Splits at every separator and trims spaces only (not tabs). Empty pieces are kept, so positions
// hold: "a; ;b" gives "a", "", "b", and an empty text gives one empty piece. The separator
// appended to the text flushes the last piece.
std::vector<std::string> morceaux(const std::string& texte, char separateur) {
  std::vector<std::string> out;
  std::string courant;
  for (char c : texte + separateur) {
    if (c != separateur) {
      courant += c;
      continue;
    }
    const size_t a = courant.find_first_not_of(' '), b = courant.find_last_not_of(' ');
    out.push_back(a == std::string::npos ? std::string() : courant.substr(a, b - a + 1));
    courant.clear();
  }
  return out;
}

// Writes "A=1; B=2,5" in list order, with numbers in the locale's form, which litTarifs reads back
// through morceaux.
std::string listeTexte(Program& p, const Tarifs::Prix& l) {
  std::string t;
  for (const auto& [nom, v] : l) t += (t.empty() ? "" : "; ") + nom + "=" + nombreTexte(p, v);
  return t;
}

// An unpriced value shows as an empty box, which facultatif reads back as unpriced.
std::string optionnel(Program& p, const std::optional<double>& v) { return v ? nombreTexte(p, *v) : std::string(); }

void remplitTarifs(Program& p, Form& d, const ReglagesDevis& r) {
  const Entreprise& e = r.entreprise;
  const Tarifs& t = r.tarifs;
  const std::string textes[] = {e.nom,      e.formeJuridique, e.adresse,   e.telephone, e.email,
                                e.siret,    e.registre,       e.numeroTva, e.capital,   e.assureur,
                                e.couverture, std::to_string(e.validiteMois), nombreTexte(p, e.acompte), e.paiement};
  for (size_t i = 0; i < std::size(kIdentite); ++i) d.setText(kIdentite[i].nom, textes[i]);
  d.setText("TxtBois", listeTexte(p, t.bois));
  d.setText("TxtChute", nombreTexte(p, t.chuteBois));
  d.setText("TxtVitrages", listeTexte(p, t.vitrages));
  d.setText("TxtCintre", optionnel(p, t.supplementCintre));
  d.setText("TxtPanneaux", listeTexte(p, t.panneaux));
  d.setText("TxtSerrures", listeTexte(p, t.serrures));
  // The five hardware prices share one box by position. An unpriced one leaves an empty slot, as
  // in "18; 95; ; 65; 35", so the later ones keep their place.
  d.setText("TxtQuincaillerie", optionnel(p, t.paumelle) + "; " + optionnel(p, t.poignee) + "; " + optionnel(p, t.bouton) +
                                    "; " + optionnel(p, t.seuil) + "; " + optionnel(p, t.jetDEau));
  d.setText("TxtFinition", optionnel(p, t.finition));
  d.setText("TxtTaux", optionnel(p, t.tauxHoraire));
  Tarifs::Prix heures = t.heuresFamille;
  // The base hours are shown as one more family named "base", which litTarifs takes out again.
  heures.emplace_back("base", t.heuresBase);
  d.setText("TxtHeures", listeTexte(p, heures));
  d.setText("TxtOptions", nombreTexte(p, t.heuresCintre) + "; " + nombreTexte(p, t.heuresTierce) + "; " +
                              nombreTexte(p, t.heuresImposte) + "; " + nombreTexte(p, t.heuresGrandCadre) + "; " +
                              nombreTexte(p, t.heuresPetitsBois));
  d.setText("TxtLivraison", optionnel(p, t.livraison));
  d.setText("TxtPose", optionnel(p, t.pose));
  d.setText("TxtCoefficient", nombreTexte(p, t.coefficient));
  d.setText("TxtSeuilUd", nombreTexte(p, t.seuilUd));
}

// The dialog's values read back over `r`; false with the French reason when one does not read.
bool litTarifs(Program& p, const Form& d, ReglagesDevis& r, std::string& erreur) {
  // Values are written into r as they are read, so on failure r is partly changed. The caller only
  // saves r when this returns true.
  Entreprise& e = r.entreprise;
  // The two null slots are the validity and the deposit, which are numbers read separately below.
  std::string* textes[] = {&e.nom,     &e.formeJuridique, &e.adresse,   &e.telephone, &e.email,
                           &e.siret,   &e.registre,       &e.numeroTva, &e.capital,   &e.assureur,
                           &e.couverture, nullptr,        nullptr,      &e.paiement};
  for (size_t i = 0; i < std::size(kIdentite); ++i)
    if (textes[i]) *textes[i] = d.text(kIdentite[i].nom);
  const auto nombre = [&](const std::string& texte, const char* quoi, double& v) {
    auto n = nombreLu(p, texte);
    if (!n) {
      erreur = "« " + texte + " » n'est pas un nombre (" + quoi + ").";
      return false;
    }
    v = *n;
    return true;
  };
  const auto facultatif = [&](const std::string& texte, const char* quoi, std::optional<double>& v) {
    if (texte.empty()) {
      v.reset();
      return true;
    }
    double x = 0;
    if (!nombre(texte, quoi, x)) return false;
    v = x;
    return true;
  };
  const auto liste = [&](const char* nom, const char* quoi, Tarifs::Prix& l) {
    l.clear();
    for (const std::string& m : morceaux(d.text(nom), ';')) {
      if (m.empty()) continue;
      // The last '=' splits the piece, so a name may itself contain '='. A piece without '=', or
      // starting with one, is refused.
      const size_t egal = m.rfind('=');
      double v = 0;
      if (egal == std::string::npos || egal == 0) {
        erreur = "« " + m + " » : écrivez " + quoi + " comme nom=prix.";
        return false;
      }
      if (!nombre(m.substr(egal + 1), quoi, v)) return false;
      // morceaux has already trimmed the piece, but the spaces before '=' remain in the name, as
      // in "Pin = 650", so they are removed here.
      std::string cle = m.substr(0, egal);
      while (!cle.empty() && cle.back() == ' ') cle.pop_back();
      l.emplace_back(cle, v);
    }
    return true;
  };
  Tarifs& t = r.tarifs;
  double validite = 0;
  // The validity is truncated toward zero after it is read: 3,9 gives 3 months.
  if (!nombre(d.text("TxtValidite"), "validité", validite) || !nombre(d.text("TxtAcompte"), "acompte", e.acompte))
    return false;
  e.validiteMois = static_cast<int>(validite);
  if (!liste("TxtBois", "le prix du bois", t.bois) || !nombre(d.text("TxtChute"), "chute", t.chuteBois) ||
      !liste("TxtVitrages", "le prix du vitrage", t.vitrages) ||
      !facultatif(d.text("TxtCintre"), "supplément cintré", t.supplementCintre) ||
      !liste("TxtPanneaux", "le prix du panneau", t.panneaux) || !liste("TxtSerrures", "le prix de la serrure", t.serrures))
    return false;
  // A missing position or an empty slot leaves that hardware unpriced.
  const std::vector<std::string> q = morceaux(d.text("TxtQuincaillerie"), ';');
  std::optional<double>* pieces[] = {&t.paumelle, &t.poignee, &t.bouton, &t.seuil, &t.jetDEau};
  for (size_t i = 0; i < std::size(pieces); ++i)
    if (!facultatif(i < q.size() ? q[i] : std::string(), "quincaillerie", *pieces[i])) return false;
  if (!facultatif(d.text("TxtFinition"), "finition", t.finition) ||
      !facultatif(d.text("TxtTaux"), "taux horaire", t.tauxHoraire))
    return false;
  Tarifs::Prix heures;
  if (!liste("TxtHeures", "les heures d'une famille", heures)) return false;
  t.heuresFamille.clear();
  // A "base" entry sets heuresBase; without one, heuresBase keeps the value r already held. Every
  // other name becomes a family.
  for (const auto& [famille, h] : heures)
    if (famille == "base") t.heuresBase = h;
    else t.heuresFamille.emplace_back(famille, h);
  const std::vector<std::string> o = morceaux(d.text("TxtOptions"), ';');
  double* options[] = {&t.heuresCintre, &t.heuresTierce, &t.heuresImposte, &t.heuresGrandCadre, &t.heuresPetitsBois};
  // A missing or empty option reads as 0 hours, not as an error.
  for (size_t i = 0; i < std::size(options); ++i)
    if (!nombre(i < o.size() && !o[i].empty() ? o[i] : "0", "heures des options", *options[i])) return false;
  if (!facultatif(d.text("TxtLivraison"), "livraison", t.livraison) || !facultatif(d.text("TxtPose"), "pose", t.pose) ||
      !nombre(d.text("TxtCoefficient"), "coefficient", t.coefficient) ||
      !nombre(d.text("TxtSeuilUd"), "seuil Ud", t.seuilUd))
    return false;
  // Values the joiner typed himself are his own from now on.
  t.exemple = false;
  e.exemple = false;
  // The checks run on the whole result, exemple flags already cleared. Only the first refusal is
  // reported.
  const std::vector<std::string> refus = verifieReglagesDevis(r);
  if (!refus.empty()) {
    erreur = refus.front();
    return false;
  }
  return true;
}

// Destroys the dialog and drops it, so the next AfficheTarifs builds it again.
void fermeTarifs(Program& p) {
  if (!p.tarifs) return;
  p.platform.destroyWindow(*p.tarifs);
  p.tarifs.reset();
}

}  // namespace

// Lays out the right-hand band top to bottom, y growing by each row's height plus its gap. Worked
// example: with the 4200 band, l is 3800 and demi is 1850, two buttons side by side 100 apart.
void buildDevis(Form& f, double largeur, double hauteur) {
  const double bandeX = largeur - kLargeurBande;
  Control bande = base("ShapeBande", ControlKind::Shape, {bandeX, 0, kLargeurBande, hauteur});
  bande.back = kBande;
  bande.border = kNoir;
  bande.borderWidth = 4;
  f.add(bande);
  const double x = bandeX + 200, l = kLargeurBande - 400, demi = (l - 100) / 2;
  double y = 150;
  Control titreTva = etiquette("LblTva", "Taux de TVA :", {x, y, l, 260}, kBande);
  titreTva.fore = kBlanc;
  f.add(titreTva);
  y += 280;
  f.add(option("OptTva20", "20 %", {x, y, 1100, 260}));
  f.add(option("OptTva10", "10 %", {x + 1200, y, 1100, 260}));
  f.add(option("OptTva55", "5,5 %", {x + 2400, y, 1200, 260}));
  y += 360;
  for (auto [nom, libelle] : {std::pair{"TxtAdresse", "Adresse du client :"}, std::pair{"TxtChantier", "Adresse du chantier :"}}) {
    // nom + 3 skips "Txt": "TxtAdresse" gives the label "LblAdresse".
    Control e = etiquette(std::string("Lbl") + (nom + 3), libelle, {x, y, l, 240}, kBande);
    e.fore = kBlanc;
    f.add(e);
    f.add(boite(nom, {x, y + 250, l, 320}));
    y += 640;
  }
  Control lignes = base("LstLignes", ControlKind::ListBox, {x, y, l, 2400});
  lignes.back = kBlanc;
  lignes.font = {"MS Sans Serif", 8, false, false};
  lignes.tip = "Choisissez une ligne pour la modifier ou la supprimer.";
  f.add(lignes);
  y += 2480;
  for (auto [nom, libelle] : {std::pair{"TxtDesignation", "Désignation :"}, std::pair{"TxtQuantite", "Quantité :"},
                              std::pair{"TxtUnite", "Unité :"}, std::pair{"TxtPrix", "P.U. HT (€) :"}}) {
    Control e = etiquette(std::string("Lbl") + (nom + 3), libelle, {x, y + 40, 1300, 260}, kBande);
    e.fore = kBlanc;
    f.add(e);
    f.add(boite(nom, {x + 1350, y, l - 1350, 320}));
    y += 380;
  }
  f.add(bouton("CmdModifier", "Modifier la ligne", {x, y, demi, 380}));
  f.add(bouton("CmdAjouter", "Ajouter la ligne", {x + demi + 100, y, demi, 380}));
  y += 440;
  f.add(bouton("CmdSupprimer", "Supprimer la ligne", {x, y, demi, 380}));
  f.add(bouton("CmdRecalculer", "Recalculer", {x + demi + 100, y, demi, 380}));
  y += 440;
  Control e = etiquette("LblRemise", "Remise (%) :", {x, y + 40, 1300, 260}, kBande);
  e.fore = kBlanc;
  f.add(e);
  f.add(boite("TxtRemise", {x + 1350, y, 900, 320}));
  f.add(bouton("CmdRemise", "Remise", {x + 2350, y, l - 2350, 380}));
  y += 500;
  Control etat = etiquette("LblEtat", "", {x, y, l, 560}, kBande);
  etat.fore = kBlanc;
  f.add(etat);
  y += 600;
  f.add(bouton("CmdTarifs", "Tarifs…", {x, y, demi, 380}));
  f.add(bouton("CmdExportPdf", "Exporter en PDF", {x + demi + 100, y, demi, 380}));
  y += 440;
  f.add(bouton("CmdImpression", "IMPRESSION", {x, y, demi, 380}));
  f.add(bouton("CmdFermer", "Fermer", {x + demi + 100, y, demi, 380}));
  y += 440;
  f.add(bouton("CmdPagePrecedente", "Page préc.", {x, y, demi, 380}));
  f.add(bouton("CmdPageSuivante", "Page suiv.", {x + demi + 100, y, demi, 380}));
  y += 420;
  Control page = etiquette("LblPage", "", {x, y, l, 260}, kBande, Align::Center);
  page.fore = kBlanc;
  f.add(page);
  f.add(menuControl("Mnu_Fichier", "&Fichier"));
  f.add(menuControl("Mnu_Recalculer", "&Recalculer le devis", "Mnu_Fichier"));
  f.add(menuControl("Mnu_Tarifs", "&Tarifs…", "Mnu_Fichier"));
  f.add(menuControl("Mnu_Apercu", "Aperçu a&vant impression", "Mnu_Fichier"));
  Control imprimer = menuControl("Mnu_Imprimer", "&Imprimer…", "Mnu_Fichier");
  imprimer.shortcut = "Ctrl+P";
  f.add(imprimer);
  f.add(menuControl("Mnu_Fermer", "&Fermer", "Mnu_Fichier"));
  f.add(menuControl("Mnu_Exporter", "E&xporter"));
  f.add(menuControl("Mnu_ExportPdf", "Le devis en &PDF...", "Mnu_Exporter"));
}

// Two columns of label and box, identity on the left and prices on the right. The OK and Annuler
// buttons go 100 below the taller column.
void buildTarifs(Form& f) {
  const auto colonne = [&f](const Champ* champs, size_t n, double x, double largeurLibelle, double largeurBoite) {
    double y = 200;
    for (size_t i = 0; i < n; ++i) {
      f.add(etiquette(std::string("Lbl") + (champs[i].nom + 3), champs[i].libelle, {x, y + 40, largeurLibelle, 300}, kFond,
                      Align::Right));
      f.add(boite(champs[i].nom, {x + largeurLibelle + 120, y, largeurBoite, 330}));
      y += 420;
    }
    return y;
  };
  // Worked example: the price column ends at 200 + 15 × 420 = 6500, past the identity column's
  // 6080, so the buttons sit at 6600.
  const double y1 = colonne(kIdentite, std::size(kIdentite), 120, 2400, 3600);
  const double y2 = colonne(kPrix, std::size(kPrix), 6500, 4300, 3900);
  const double y = std::max(y1, y2) + 100;
  f.add(bouton("CmdOK", "OK", {5400, y, 1800, 420}));
  f.add(bouton("CmdAnnuler", "Annuler", {7400, y, 1800, 420}));
}

// An open quote window is only shown again, keeping its lines, adjustments and number.
void AfficheDevis(Program& p) {
  if (p.devis) {
    p.platform.showWindow(p.devis->DEVIS, true);
    return;
  }
  auto w = std::make_shared<DevisFenetre>();
  std::vector<std::string> erreurs;
  // A settings file that reads badly does not stop the window from opening; the message names
  // every fault.
  if (!chargeReglagesDevis(w->reglages, erreurs)) {
    std::string t;
    for (const std::string& e : erreurs) t += (t.empty() ? "" : "\r\n") + e;
    // What was read is kept, so that correcting it in "Tarifs…" loses nothing else of the file.
    message(p, "Les tarifs ne sont pas tous lus :\r\n" + t + "\r\nCorrigez-les dans « Tarifs… ».");
  }
  // p.devis must be set before chiffre, which works through *p.devis.
  p.devis = w;
  w->doc.numero = kNumeroAVenir;
  w->doc.date = texteDate(aujourdhui());
  w->doc.finValidite = texteDate(finDeValidite(aujourdhui(), w->reglages.entreprise.validiteMois));
  chiffre(p);
  const ScreenMetrics ecran = p.platform.screen();
  // Pixel sizes from the screen metrics, less margins and the window chrome, turned into twips
  // before the clamp.
  const double largeurEcran = (ecran.right - ecran.left - 16) * ecran.twipsPerPixelX;
  const double hauteurEcran = (ecran.top - ecran.chromePx - 32) * ecran.twipsPerPixelY;
  w->largeur = std::clamp(largeurEcran, kLargeurMin, kLargeur);
  w->hauteur = std::clamp(hauteurEcran, kHauteurMin, kHauteur);
  w->bandeX = w->largeur - kLargeurBande;
  Form& f = w->DEVIS;
  buildDevis(f, w->largeur, w->hauteur);
  cableFenetre(p, f);
  // Selected without firing its handler, so no repricing or message runs while the window is
  // built.
  f.selectQuietly("OptTva20");
  f.caption = "VANTORA  DEVIS";
  WindowSpec windowSpec;
  windowSpec.form = &f;
  windowSpec.background = kBlanc;
  windowSpec.maximised = false;
  windowSpec.widthTw = w->largeur;
  windowSpec.heightTw = w->hauteur;
  windowSpec.closeCommand = "CmdFermer";
  // The page keeps its own layout, and is shown smaller where it runs under the band.
  windowSpec.roomEdge = "ShapeBande";
  w->canvas = p.platform.createWindow(windowSpec);
  if (w->canvas) w->canvas->locale = p.platform.locale();
  redessine(p);
  p.platform.showWindow(f, true);
}

// Dropping the state means the next opening prices the door afresh with a new, unnumbered quote;
// adjusted lines are lost.
void FermeDevis(Program& p) {
  if (!p.devis) return;
  p.platform.destroyWindow(p.devis->DEVIS);
  p.devis.reset();
}

// Repricing replaces every line, the typed and discount ones included.
void RecalculeDevis(Program& p) {
  if (!p.devis) return;
  chiffre(p);
  redessine(p);
}

void ModifieLigneDevis(Program& p) {
  if (!p.devis) return;
  auto& lignes = p.devis->doc.devis.lignes;
  const int i = p.devis->DEVIS.at("LstLignes").listIndex;
  if (i < 0 || i >= static_cast<int>(lignes.size())) {
    message(p, "Choisissez dans la liste la ligne à modifier.");
    return;
  }
  // The line is edited on a copy, so a refused entry leaves it as it was. Its kind is kept, so a
  // priced line stays of its kind.
  LigneDevis l = lignes[i];
  if (!ligneTapee(p, l)) return;
  lignes[i] = l;
  totalise(p);
  redessine(p);
}

void AjouteLigneDevis(Program& p) {
  if (!p.devis) return;
  LigneDevis l;
  l.sorte = LigneDevis::Sorte::Libre;
  if (!ligneTapee(p, l)) return;
  p.devis->doc.devis.lignes.push_back(l);
  totalise(p);
  redessine(p);
}

void SupprimeLigneDevis(Program& p) {
  if (!p.devis) return;
  auto& lignes = p.devis->doc.devis.lignes;
  const int i = p.devis->DEVIS.at("LstLignes").listIndex;
  if (i < 0 || i >= static_cast<int>(lignes.size())) {
    message(p, "Choisissez dans la liste la ligne à supprimer.");
    return;
  }
  lignes.erase(lignes.begin() + i);
  // The selection is cleared so that redessine does not leave the following line selected.
  p.devis->DEVIS.setListIndex("LstLignes", -1);
  totalise(p);
  redessine(p);
}

void RemiseDevis(Program& p) {
  if (!p.devis) return;
  const std::string texte = p.devis->DEVIS.text("TxtRemise");
  const auto pct = nombreLu(p, texte);
  // Accepted values are above 0 and at most 100.
  if (!pct || *pct <= 0 || *pct > 100) {
    message(p, "La remise est un pourcentage de 0 à 100 (« " + texte + " »).");
    return;
  }
  auto& lignes = p.devis->doc.devis.lignes;
  // The base is the sum of every line, earlier discounts included, so a second discount applies to
  // the already reduced amount.
  Centimes base = 0;
  for (const LigneDevis& l : lignes) base += l.total;
  LigneDevis remise;
  remise.sorte = LigneDevis::Sorte::Remise;
  remise.designation = "Remise de " + texteNombre(*pct, 2) + " %";
  remise.quantite = 1;
  remise.unite = "forfait";
  // Worked example: lines worth 123456 cents at 10 % give 1234,56 × 10 / 100 = 123,456 €, which
  // enCentimes rounds to 12346 cents, so the unit price is -123,46 €.
  remise.prixUnitaire = -enCentimes(enEuros(base) * *pct / 100);
  lignes.push_back(remise);
  totalise(p);
  redessine(p);
}

void ApercuDevis(Program& p) {
  if (!p.devis) return;
  // The preview does not number the quote, so it shows the text set in kNumeroAVenir. The callback
  // checks p.devis again because the preview calls it itself.
  p.platform.printPreview("Aperçu du devis", [&p](DrawingSurface& page) {
    if (!p.devis) return;
    page.locale = p.platform.locale();
    imprimeDevis(p.devis->doc, page);
  });
}

void ImprimeDevis(Program& p) {
  // The number is taken before the printer dialog, so a cancelled dialog still leaves the quote
  // numbered, and the next print reuses that number.
  if (!p.devis || !pretAPartir(p)) return;
  PrintDialogSettings d;
  d.DocName = "Devis " + p.devis->doc.numero;
  if (!p.platform.showPrinter(d)) return;
  DrawingSurface& page = p.platform.printer();
  page.locale = p.platform.locale();
  imprimeDevis(p.devis->doc, page);
  if (std::string why = page.printFailure(); !why.empty()) message(p, why);
}

void ExporteDevisPdf(Program& p) {
  if (!p.devis || !pretAPartir(p)) return;
  const DocumentDevis& doc = p.devis->doc;
  FileDialogSettings d;
  d.DialogTitle = "Exporter le devis en PDF";
  d.Filter = "Document PDF (*.pdf)|*.pdf";
  d.DefaultExt = "pdf";
  d.OverwritePrompt = true;
  // The start folder is the last export folder if there is one, then the drawing's folder, then
  // the user's documents.
  d.InitDir = !p.exportFolder.empty() ? p.exportFolder : !p.CMD.folder.empty() ? p.CMD.folder : p.platform.folders().documents;
  d.FileName = doc.numero + (doc.client.empty() ? "" : " " + doc.client) + ".pdf";
  std::optional<FileChoice> choix = p.platform.saveDialog(d);
  if (!choix) return;
  // A write-protected target is replaced only on an explicit Yes; the default answer is No.
  if (writeProtected(choix->path) && p.platform.ask("Exportation",
                                                    "« " + std::filesystem::path(choix->path).filename().string() +
                                                        " » est protégé en écriture. Le remplacer quand même ?",
                                                    false) != Answer::Yes)
    return;
  // The folder is remembered as soon as a file is chosen, before it is written.
  p.exportFolder = std::filesystem::path(choix->path).parent_path().string();
  OutputFile out(choix->path);
  if (!out.ok()) {
    message(p, out.error());
    return;
  }
  PageFileSettings s;
  s.format = PageFileSettings::Pdf;
  s.path = out.temporary();
  s.shownPath = choix->path;
  s.title = "Devis " + doc.numero;
  s.author = doc.entreprise.nom;
  s.subject = "Devis " + doc.numero + " pour " + doc.client;
  // A first surface made from the same settings only counts the pages and is destroyed at the end
  // of the statement. The count goes into s.pages before the surface that draws is made.
  s.pages = pagesDevis(doc, *p.platform.pageFile(s));
  std::unique_ptr<DrawingSurface> page = p.platform.pageFile(s);
  imprimeDevis(doc, *page);
  if (std::string why = page->printFailure(); !why.empty()) {
    out.abandon(why);
    message(p, why);
    return;
  }
  // The surface is released before commit, so all it writes is in the temporary file when that
  // file replaces the target. A drawing failure abandons the temporary file and leaves the target
  // as it was.
  page.reset();
  if (!out.commit()) message(p, out.error());
}

void AfficheTarifs(Program& p) {
  if (!p.tarifs) {
    // The dialog is built once and kept until fermeTarifs. Later calls only refill and show it.
    p.tarifs = std::make_shared<Form>("TARIFS");
    Form& d = *p.tarifs;
    buildTarifs(d);
    d.caption = "Tarifs et identité de l'entreprise";
    d.on("CmdOK", [&p] { ValideTarifs(p); });
    d.on("CmdAnnuler", [&p] { fermeTarifs(p); });
    WindowSpec windowSpec;
    windowSpec.form = &d;
    windowSpec.background = kFond;
    windowSpec.maximised = false;
    windowSpec.dialog = true;
    windowSpec.widthTw = 14900;
    // Worked example: 200 + 420 × 15 + 800 = 7300 twips, sized on the longer price column.
    windowSpec.heightTw = 200 + 420 * std::size(kPrix) + 800;
    windowSpec.closeCommand = "CmdAnnuler";
    windowSpec.defaultButton = "CmdOK";
    windowSpec.cancelButton = "CmdAnnuler";
    p.platform.createWindow(windowSpec);
  }
  ReglagesDevis r;
  std::vector<std::string> erreurs;
  // The open quote's settings take priority over the file. A value refused by the file is loaded
  // anyway and shown, so it can be corrected.
  if (p.devis) r = p.devis->reglages;
  else chargeReglagesDevis(r, erreurs);  // a value refused is shown, to be corrected
  remplitTarifs(p, *p.tarifs, r);
  p.platform.showWindow(*p.tarifs, true);
}

void ValideTarifs(Program& p) {
  if (!p.tarifs) return;
  ReglagesDevis r;
  std::vector<std::string> erreurs;
  // Starts from the same source as AfficheTarifs, so values the dialog does not show (the chosen
  // glazing, panel and lock) are kept.
  if (p.devis) r = p.devis->reglages;
  else chargeReglagesDevis(r, erreurs);
  std::string erreur;
  if (!litTarifs(p, *p.tarifs, r, erreur)) {
    p.platform.message("Tarifs", erreur, MessageStyle::Exclamation);
    return;
  }
  if (!enregistreReglagesDevis(r, erreur)) {
    p.platform.message("Tarifs", "Les tarifs ne sont pas enregistrés : " + erreur, MessageStyle::Exclamation);
    return;
  }
  fermeTarifs(p);
  if (p.devis) {
    p.devis->reglages = r;
    // Only an unnumbered quote gets its end of validity moved. A numbered one keeps the dates it
    // was issued with. RecalculeDevis then reprices, dropping adjusted lines.
    if (p.devis->doc.numero == kNumeroAVenir)
      p.devis->doc.finValidite = texteDate(finDeValidite(aujourdhui(), r.entreprise.validiteMois));
    RecalculeDevis(p);
  }
}
