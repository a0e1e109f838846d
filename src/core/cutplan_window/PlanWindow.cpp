// The window "PLAN DE DEBIT": control tables, opening, sheets added, settings, printing, exports.
#include "cutplan_window/PlanWindow.h"

#include <algorithm>
#include <filesystem>

#include "cutplan/Etiquettes.h"
#include "cutplan_window/ChargeFiche.h"
#include "drawing/DrawingSurface.h"
#include "program/Program.h"
#include "sheets/AtomicFile.h"
#include "util/Numbers.h"

namespace {

// Colours shared by the window and the settings dialog: the band, black text, white boxes, and the
// grey-beige background of the dialog.
const Rgb kBande{60, 120, 255};
const Rgb kNoir{0, 0, 0};
const Rgb kBlanc{255, 255, 255};
const Rgb kFond{236, 233, 216};

// The window: the plan's page on the left, the buttons on a band at the right. At most this large;
// smaller on a smaller screen, never so small that the page cannot be read.
constexpr double kLargeur = 21000, kHauteur = 13500, kLargeurBande = 2700;
// The lower bounds of the clamp in AffichePlanDebit; even at the minimum width, 3300 twips of page
// remain left of the 2700-twip band.
constexpr double kLargeurMin = 6000, kHauteurMin = 4200;

// Every control starts from placedControl; the helpers below only add the style.
Control base(const std::string& name, ControlKind kind, Rect r) { return placedControl(name, kind, r); }

Control bouton(const std::string& name, const std::string& caption, Rect r) {
  Control c = base(name, ControlKind::Button, r);
  c.caption = caption;
  c.fore = {128, 64, 0};
  c.back = {235, 195, 176};
  c.hover = {130, 240, 160};
  c.font = {"Rockwell", 10, true, false};
  return c;
}

// An empty parent makes a top-level menu ("Mnu_Fichier", "Mnu_Exporter"); otherwise the item goes
// under the named menu.
Control menu(const std::string& name, const std::string& caption, const std::string& parent = {}) {
  return menuControl(name, caption, parent);
}

// Labels are transparent and wrap by default; the caller turns wrapping off where one line must
// stay one line ("LblFiches").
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

// Empty while the design has no file title. That empty path never matches in AjouteFichesPlan's
// duplicate test, so an unsaved current design is never taken for a file being added.
std::string cheminFicheCourante(const Program& p) {
  if (p.CMD.FileTitle.empty()) return {};
  return (std::filesystem::path(p.CMD.folder) / p.CMD.FileTitle).string();
}

// The name falls back from the file title to the model's file name, then to a fixed caption, so
// the plan always has a sheet name to print.
std::string nomFicheCourante(const Program& p) {
  if (!p.CMD.FileTitle.empty()) return p.CMD.FileTitle;
  if (!p.m.NomModele.empty()) return std::filesystem::path(p.m.NomModele).filename().string();
  return "Fiche en cours";
}

// The sheets of the plan in one line, "demo01.des, demo10.des", or their count when too long.
std::string listeFiches(const PlanDebitFenetre& w, bool sansExtension) {
  // When no sheet is in the plan the result is empty, which nomDuPlan and ExportePlanDebit test
  // for; past 110 characters the names give way to a count such as "14 fiches".
  std::string t;
  for (const FichePlan& f : w.fiches)
    t += (t.empty() ? "" : ", ") + (sansExtension ? std::filesystem::path(f.nom).stem().string() : f.nom);
  if (t.size() > 110) t = std::to_string(w.fiches.size()) + " fiches";
  return t;
}

// The header printed on every page: the sheets, the company of the design on screen and today's
// short date.
EnTetePlan enTete(const Program& p, const PlanDebitFenetre& w) {
  EnTetePlan e;
  e.fiches = listeFiches(w, false);
  e.entreprise = p.m.Entreprise;
  e.date = p.platform.shortDate();
  return e;
}

// The plan made again from the sheets and the settings, then its current page drawn.
void redessine(Program& p) {
  // The whole plan is recomputed on every call, so any change to the sheets or settings shows at
  // once. Without a canvas (window creation failed) only the plan is refreshed.
  PlanDebitFenetre& w = *p.planDebit;
  w.plan = calculePlan(w.fiches, w.reglages);
  if (!w.canvas) return;
  // The page count depends on the canvas height and the band's position. The clamp keeps the
  // current page valid after the plan shrinks: page index 4 of a plan now 3 pages long becomes 2.
  const int n = pagesPlan(w.plan, w.canvas->canvasHeightTw(), w.bandeX);
  w.page = std::clamp(w.page, 0, n - 1);
  w.canvas->Cls();
  dessinePagePlan(w.plan, *w.canvas, w.page, enTete(p, w), w.bandeX);
  w.PLAN.setCaption("LblPage", "Page " + std::to_string(w.page + 1) + " / " + std::to_string(n));
  w.PLAN.setEnabled("CmdPagePrecedente", w.page > 0);
  w.PLAN.setEnabled("CmdPageSuivante", w.page + 1 < n);
  // The doors as the page numbers them.
  std::vector<std::string> portes;
  // One row per door, e.g. "2  porte.des × 3"; RetireFichePlan reads the chosen row's index as a
  // position in w.fiches.
  for (const PortePlan& d : w.plan.portes)
    portes.push_back(std::to_string(d.numero) + "  " + d.fiche + (d.quantite > 1 ? " × " + std::to_string(d.quantite) : ""));
  // The selection is taken before setItems refills the list and is restored only while it still
  // points at a row.
  const int choisie = w.PLAN.at("LstFiches").listIndex;
  w.PLAN.setItems("LstFiches", portes);
  if (choisie >= 0 && choisie < static_cast<int>(portes.size())) w.PLAN.setListIndex("LstFiches", choisie);
  w.PLAN.setCaption("LblFiches", portes.empty() ? "Aucune fiche" : "Portes du plan :");
  w.PLAN.setEnabled("CmdRetirer", !portes.empty());
}

// The delta is not bounded here; redessine clamps the page it lands on.
void changePage(Program& p, int delta) {
  if (!p.planDebit) return;
  p.planDebit->page += delta;
  redessine(p);
}

// Each button and its menu item share one reaction. The lambdas hold `p` by reference, so the
// Program must outlive the form.
void cableFenetre(Program& p, Form& f) {
  f.on("CmdAjouter", [&p] { AjouteFichePlan(p); });
  f.on("Mnu_Ajouter", [&p] { AjouteFichePlan(p); });
  f.on("CmdRetirer", [&p] { RetireFichePlan(p); });
  f.on("Mnu_Retirer", [&p] { RetireFichePlan(p); });
  f.on("Mnu_Apercu", [&p] { ApercuPlanDebit(p); });
  f.on("CmdReglages", [&p] { ReglagesPlanDebit(p); });
  f.on("Mnu_Reglages", [&p] { ReglagesPlanDebit(p); });
  f.on("CmdPagePrecedente", [&p] { changePage(p, -1); });
  f.on("CmdPageSuivante", [&p] { changePage(p, 1); });
  f.on("CmdImpression", [&p] { ImprimePlanDebit(p); });
  f.on("Mnu_Imprimer", [&p] { ImprimePlanDebit(p); });
  f.on("CmdFermer", [&p] { FermePlanDebit(p); });
  f.on("Mnu_Fermer", [&p] { FermePlanDebit(p); });
  f.on("Mnu_ExportPdf", [&p] { ExportePlanDebit(p, ExportPlan::Pdf); });
  f.on("Mnu_ExportCsv", [&p] { ExportePlanDebit(p, ExportPlan::Csv); });
  f.on("Mnu_ExportVitrages", [&p] { ExportePlanDebit(p, ExportPlan::Vitrages); });
  f.on("Mnu_ExportEtiquettes", [&p] { ExportePlanDebit(p, ExportPlan::Etiquettes); });
}

void message(Program& p, const std::string& texte) { p.platform.message("PLAN DE DEBIT", texte, MessageStyle::Exclamation); }

// Numbers are shown with the user's decimal mark, the same one litDialogue hands to parseNumber,
// so a value shown in the dialog reads back unchanged.
std::string nombre(Program& p, double v) { return formatNumber(v, p.platform.locale().decimal); }

// The dialog's boxes: name, caption, and how the value is shown and read.
struct Champ {
  const char* nom;
  const char* libelle;
};
// The order here is the dialog's top-to-bottom order. Each name begins with "Txt", which
// buildReglagesPlan cuts off to name the label ("TxtTrait" gives "LblTrait"). The dialog's height
// is worked out from the count of entries.
constexpr Champ kChamps[] = {
    {"TxtLongueurs", "Longueurs en vente (mm, séparées par ;) :"},
    {"TxtTrait", "Trait de scie (mm) :"},
    {"TxtDelignage", "Éboutage à chaque bout (mm) :"},
    {"TxtChuteMin", "Chute gardée à partir de (mm) :"},
    {"TxtSurepaisseur", "Surépaisseur de rabotage (mm) :"},
    {"TxtPrixBois", "Prix du bois (€/m³, Essence=prix; …) :"},
    {"TxtPrixVitrage", "Prix du vitrage (€/m², vide : aucun) :"},
    {"TxtPrixPanneau", "Prix des panneaux (€/m², vide : aucun) :"},
    {"TxtChutes", "Chutes en stock (essence;ép.;larg.;long.;nb / …) :"},
    {"TxtPrixBarres", "Prix des barres (ess.;ép.;larg.;long.;prix;barre|m / …) :"},
    {"TxtObjectif", "Objectif (prix, longueur, barres ; vide : auto) :"},
};

// Fills every box from `r`: lengths and wood prices joined by "; ", with an absent glass or panel
// price left as an empty box.
void remplitDialogue(Program& p, Form& d, const ReglagesPlan& r) {
  std::string longueurs;
  for (double l : r.longueurs) longueurs += (longueurs.empty() ? "" : "; ") + nombre(p, l);
  d.setText("TxtLongueurs", longueurs);
  d.setText("TxtTrait", nombre(p, r.trait));
  d.setText("TxtDelignage", nombre(p, r.delignage));
  d.setText("TxtChuteMin", nombre(p, r.chuteMin));
  d.setText("TxtSurepaisseur", nombre(p, r.surepaisseur));
  std::string prix;
  for (const auto& [essence, v] : r.prixBois) prix += (prix.empty() ? "" : "; ") + essence + "=" + nombre(p, v);
  d.setText("TxtPrixBois", prix);
  d.setText("TxtPrixVitrage", r.prixVitrage ? nombre(p, *r.prixVitrage) : "");
  d.setText("TxtPrixPanneau", r.prixPanneau ? nombre(p, *r.prixPanneau) : "");
  // One offcut after the other in the box, "Chêne;68;70;1200;2 / Sapin;45;90;800;1".
  std::string chutes = ecritChutes(r.chutes);
  // The last character is dropped before each remaining line end becomes " / "; litDialogue turns
  // every '/' back into a line end for lireChutes.
  if (!chutes.empty()) chutes.pop_back();
  // `i` is not moved past the replacement, which is safe because " / " holds no line end for the
  // next search to find.
  for (size_t i = 0; (i = chutes.find('\n', i)) != std::string::npos;) chutes.replace(i, 1, " / ");
  d.setText("TxtChutes", chutes);
  // The bar prices as a price list's lines, one after the other, a decimal mark of the user's.
  std::string barres;
  // An absent thickness, width or length is written as an empty field, which lirePrix reads back
  // as "any".
  for (const ReglagesPlan::PrixBarre& b : r.prixBarres) {
    const auto taille = [&](const std::optional<double>& v) { return v ? nombre(p, *v) : std::string(); };
    barres += (barres.empty() ? "" : " / ") + b.essence + ";" + taille(b.ep) + ";" + taille(b.larg) + ";" +
              taille(b.longueur) + ";" + nombre(p, b.prix) + ";" + (b.parMetre ? "m" : "barre");
  }
  d.setText("TxtPrixBarres", barres);
  d.setText("TxtObjectif", r.objectif ? nomObjectif(*r.objectif) : "");
}

// Splits on `separateur` and trims spaces (not tabs) at both ends. Empty or all-space pieces are
// dropped: "2000; ;3000" gives {"2000", "3000"}. The separator appended to the text flushes the
// last piece.
std::vector<std::string> morceaux(const std::string& texte, char separateur) {
  std::vector<std::string> out;
  std::string courant;
  for (char c : texte + separateur) {
    if (c != separateur) {
      courant += c;
      continue;
    }
    const size_t a = courant.find_first_not_of(' '), b = courant.find_last_not_of(' ');
    if (a != std::string::npos) out.push_back(courant.substr(a, b - a + 1));
    courant.clear();
  }
  return out;
}

// The dialog's values read back; false with the French reason when one does not read.
bool litDialogue(Program& p, const Form& d, ReglagesPlan& r, std::string& erreur) {
  // Fills `r` field by field and stops at the first value that does not read, leaving `r` half
  // changed. ValideReglagesPlan therefore passes a copy.
  const char dec = p.platform.locale().decimal;
  const auto lit = [&](const char* nom, const char* quoi, double& v) {
    auto n = parseNumber(d.text(nom), dec);
    if (!n) {
      erreur = std::string("« ") + d.text(nom) + " » n'est pas un nombre (" + quoi + ").";
      return false;
    }
    v = *n;
    return true;
  };
  // An empty box leaves no lengths at all; verifieReglagesPlan judges that at the end.
  r.longueurs.clear();
  for (const std::string& m : morceaux(d.text("TxtLongueurs"), ';')) {
    auto n = parseNumber(m, dec);
    if (!n) {
      erreur = "« " + m + " » n'est pas une longueur de barre.";
      return false;
    }
    r.longueurs.push_back(*n);
  }
  if (!lit("TxtTrait", "trait de scie", r.trait) || !lit("TxtDelignage", "éboutage", r.delignage) ||
      !lit("TxtChuteMin", "chute gardée", r.chuteMin) || !lit("TxtSurepaisseur", "surépaisseur", r.surepaisseur))
    return false;
  r.prixBois.clear();
  for (const std::string& m : morceaux(d.text("TxtPrixBois"), ';')) {
    // The last '=' splits the name from the price, so a name may itself hold '='. An '=' at
    // position 0, meaning no species named, is refused.
    const size_t egal = m.rfind('=');
    auto n = egal == std::string::npos ? std::nullopt : parseNumber(m.substr(egal + 1), dec);
    if (!n || egal == 0) {
      erreur = "« " + m + " » : écrivez le prix du bois comme Chêne=1450.";
      return false;
    }
    std::string essence = m.substr(0, egal);
    while (!essence.empty() && essence.back() == ' ') essence.pop_back();
    r.prixBois[essence] = *n;
  }
  // A box left empty (or holding only spaces and semicolons) clears the price; otherwise the whole
  // box must read as one number of zero or more.
  for (auto [nom, cible] : {std::pair{"TxtPrixVitrage", &r.prixVitrage}, std::pair{"TxtPrixPanneau", &r.prixPanneau}}) {
    if (morceaux(d.text(nom), ';').empty()) {
      cible->reset();
      continue;
    }
    double v = 0;
    if (!lit(nom, "prix", v)) return false;
    if (v < 0) {
      erreur = "Un prix ne peut pas être négatif.";
      return false;
    }
    *cible = v;
  }
  std::string chutes = d.text("TxtChutes");
  // Each '/' becomes a line end so that the box reads as lireChutes's one offcut a line; for the
  // same reason no field can hold a '/'.
  std::replace(chutes.begin(), chutes.end(), '/', '\n');
  if (!lireChutes(chutes, r.chutes, erreur)) {
    erreur[0] = 'L';  // the sentence begins with the line it names
    return false;
  }
  std::string prix = d.text("TxtPrixBarres");
  std::replace(prix.begin(), prix.end(), '/', '\n');
  // The prices are read into fresh settings, so the box replaces the bar prices instead of adding
  // to them. Only prixBarres is kept: an "m3" or "m2" line written in this box is read and then
  // dropped.
  ReglagesPlan lus;
  if (!lirePrix(prix, lus, erreur)) {
    erreur[0] = 'L';
    return false;
  }
  r.prixBarres = lus.prixBarres;
  // Only the first ';'-separated piece counts. An empty box means no objective, which the test
  // below does not count as an error.
  const std::string objectif = morceaux(d.text("TxtObjectif"), ';').empty() ? "" : morceaux(d.text("TxtObjectif"), ';')[0];
  r.objectif = lireObjectif(objectif);
  if (!objectif.empty() && !r.objectif) {
    erreur = "« " + objectif + " » n'est pas un objectif : écrivez prix, longueur ou barres.";
    return false;
  }
  // Once every box reads, the settings as a whole are checked, and an empty reason means success.
  erreur = verifieReglagesPlan(r);
  return erreur.empty();
}

void fermeDialogue(Program& p) {
  if (!p.planDebit || !p.planDebit->dialogue) return;
  p.platform.destroyWindow(*p.planDebit->dialogue);
  // Last: the reaction running may belong to the dialog's form.
  p.planDebit->dialogue.reset();
}

}  // namespace

// The band spans the full height at the right edge. The buttons sit 500 twips apart from y = 200,
// and the door list fills what is left down to 250 twips above the bottom, at least 900 high: 8830
// twips in a 13500-twip window.
void buildPlanDebit(Form& f, double largeur, double hauteur) {
  const double bandeX = largeur - kLargeurBande;
  Control bande = base("ShapeBande", ControlKind::Shape, {bandeX, 0, kLargeurBande, hauteur});
  bande.back = kBande;
  bande.border = kNoir;
  bande.borderWidth = 4;
  f.add(bande);
  // The buttons close together at the top, so that they show on a short screen; the doors below.
  const double x = bandeX + 250, l = kLargeurBande - 500;
  f.add(bouton("CmdAjouter", "Ajouter des fiches…", {x, 200, l, 400}));
  f.add(bouton("CmdRetirer", "Retirer la fiche", {x, 700, l, 400}));
  f.add(bouton("CmdReglages", "Réglages…", {x, 1200, l, 400}));
  f.add(bouton("CmdPagePrecedente", "Page précédente", {x, 1760, l, 400}));
  f.add(bouton("CmdPageSuivante", "Page suivante", {x, 2260, l, 400}));
  f.add(etiquette("LblPage", "", {x, 2720, l, 280}, kBande, Align::Center));
  f.add(bouton("CmdImpression", "IMPRESSION", {x, 3060, l, 400}));
  f.add(bouton("CmdFermer", "Fermer", {x, 3560, l, 400}));
  Control titre = etiquette("LblFiches", "", {x, 4120, l, 280}, kBande);
  titre.fore = kBlanc;
  titre.wrap = false;
  f.add(titre);
  Control portes = base("LstFiches", ControlKind::ListBox, {x, 4420, l, std::max(900.0, hauteur - 4420 - 250)});
  portes.fore = kNoir;
  portes.back = kBlanc;
  portes.font = {"MS Sans Serif", 8, false, false};
  portes.tip = "Choisissez une porte, puis « Retirer la fiche » pour l'enlever du plan.";
  f.add(portes);
  f.add(menu("Mnu_Fichier", "&Fichier"));
  f.add(menu("Mnu_Ajouter", "&Ajouter des fiches…", "Mnu_Fichier"));
  f.add(menu("Mnu_Retirer", "Re&tirer la fiche choisie", "Mnu_Fichier"));
  f.add(menu("Mnu_Reglages", "&Réglages…", "Mnu_Fichier"));
  f.add(menu("Mnu_Apercu", "Aperçu a&vant impression", "Mnu_Fichier"));
  Control imprimer = menu("Mnu_Imprimer", "&Imprimer…", "Mnu_Fichier");
  imprimer.shortcut = "Ctrl+P";
  f.add(imprimer);
  f.add(menu("Mnu_Fermer", "&Fermer", "Mnu_Fichier"));
  f.add(menu("Mnu_Exporter", "E&xporter"));
  f.add(menu("Mnu_ExportPdf", "Le plan en &PDF...", "Mnu_Exporter"));
  f.add(menu("Mnu_ExportCsv", "Le plan en &CSV...", "Mnu_Exporter"));
  f.add(menu("Mnu_ExportVitrages", "La commande de &vitrages (CSV)...", "Mnu_Exporter"));
  f.add(menu("Mnu_ExportEtiquettes", "Les &étiquettes des pièces (PDF)...", "Mnu_Exporter"));
}

// Rows are 450 twips apart from y = 240. With the eleven fields the buttons land at 5340, inside
// the 6090-twip height that ReglagesPlanDebit gives the dialog.
void buildReglagesPlan(Form& f) {
  double y = 240;
  for (const Champ& c : kChamps) {
    f.add(etiquette(std::string("Lbl") + (c.nom + 3), c.libelle, {120, y + 40, 3900, 300}, kFond, Align::Right));
    Control box = base(c.nom, ControlKind::TextBox, {4140, y, 3600, 330});
    box.back = kBlanc;
    box.font = {"MS Sans Serif", 8, false, false};
    f.add(box);
    y += 450;
  }
  f.add(bouton("CmdOK", "OK", {3000, y + 150, 1800, 420}));
  f.add(bouton("CmdAnnuler", "Annuler", {5000, y + 150, 1800, 420}));
}

// Only one plan window exists at a time: a second call brings the open one forward with its sheets
// unchanged.
void AffichePlanDebit(Program& p) {
  if (p.planDebit) {
    p.platform.showWindow(p.planDebit->PLAN, true);
    return;
  }
  auto w = std::make_shared<PlanDebitFenetre>();
  w->reglages = lireReglagesPlan(p.platform);
  // The sheet's pass runs on a canvas of its own; the window that asked goes on drawing where it drew.
  DrawingSurface* surface = p.m.Surface;
  // The surface is saved before fichePlan and put back after it. A refused current design only
  // brings a message, and the window still opens with no sheet.
  std::string refus;
  FichePlan courante = fichePlan(p, nomFicheCourante(p), &refus);
  courante.chemin = cheminFicheCourante(p);
  p.m.Surface = surface;
  if (refus.empty())
    w->fiches.push_back(std::move(courante));
  else
    message(p, "La fiche en cours n'entre pas dans le plan : " + refus);
  p.planDebit = w;
  // As large as the screen leaves room for, its frame, title, menu and a status line included.
  const ScreenMetrics ecran = p.platform.screen();
  // The screen's pixels, less room for the frame, become twips, and the clamp keeps the size
  // between the minimum and maximum constants.
  const double largeurEcran = (ecran.right - ecran.left - 16) * ecran.twipsPerPixelX;
  const double hauteurEcran = (ecran.top - ecran.chromePx - 32) * ecran.twipsPerPixelY;
  w->largeur = std::clamp(largeurEcran, kLargeurMin, kLargeur);
  w->hauteur = std::clamp(hauteurEcran, kHauteurMin, kHauteur);
  w->bandeX = w->largeur - kLargeurBande;
  Form& f = w->PLAN;
  buildPlanDebit(f, w->largeur, w->hauteur);
  cableFenetre(p, f);
  f.caption = "VANTORA  PLAN DE DEBIT";
  WindowSpec windowSpec;
  windowSpec.form = &f;
  windowSpec.background = kBlanc;
  windowSpec.maximised = false;
  windowSpec.widthTw = w->largeur;
  windowSpec.heightTw = w->hauteur;
  windowSpec.closeCommand = "CmdFermer";
  // createWindow may return no canvas; redessine then only computes the plan.
  w->canvas = p.platform.createWindow(windowSpec);
  if (w->canvas) w->canvas->locale = p.platform.locale();
  redessine(p);
  p.platform.showWindow(f, true);
}

// The dialog is closed first because it lives inside the PlanDebitFenetre that the reset destroys.
void FermePlanDebit(Program& p) {
  if (!p.planDebit) return;
  fermeDialogue(p);
  p.platform.destroyWindow(p.planDebit->PLAN);
  // Last: the reaction running now belongs to this window's form.
  p.planDebit.reset();
}

// The folder of the first chosen file is remembered for the next time, even if every file is then
// refused.
void AjouteFichePlan(Program& p) {
  if (!p.planDebit) return;
  constexpr const char* kDossier = "planDebit/dossierFiches";
  FileDialogSettings d;
  d.DialogTitle = "Ajouter des fiches au plan de débit";
  d.Filter = "Fiche client (*.des)|*.des";
  d.several = true;
  // Where sheets were last added from, else where the last sheet was opened, else the documents.
  std::error_code ec;
  const std::string dernier = p.platform.setting(kDossier);
  d.InitDir = !dernier.empty() && std::filesystem::is_directory(dernier, ec) ? dernier
              : !p.CMD.folder.empty()                                          ? p.CMD.folder
                                                                               : p.platform.folders().documents;
  std::optional<FileChoice> choix = p.platform.openDialog(d);
  if (!choix) return;
  std::vector<std::string> chemins = choix->paths;
  // A single choice may come back in `path` alone, with `paths` empty.
  if (chemins.empty()) chemins.push_back(choix->path);
  p.platform.setSetting(kDossier, std::filesystem::path(chemins.front()).parent_path().string());
  AjouteFichesPlan(p, chemins);
}

// Cancel on a duplicate stops the remaining files, but the sheets added so far stay and the plan
// is still redrawn; No skips that file alone. Refusals are gathered one per line and shown in a
// single message after the redraw.
void AjouteFichesPlan(Program& p, const std::vector<std::string>& chemins) {
  if (!p.planDebit) return;
  PlanDebitFenetre& w = *p.planDebit;
  std::string refusees;
  for (const std::string& chemin : chemins) {
    // The same file again (through another spelling of its path too) is asked about, never doubled
    // silently: it may be a second door made to the same sheet.
    const auto meme = [&](const FichePlan& f) {
      // The error_code overload of equivalent does not throw; a path that no longer exists just
      // counts as a different file.
      if (f.chemin.empty()) return false;
      std::error_code e;
      return std::filesystem::equivalent(f.chemin, chemin, e);
    };
    auto deja = std::find_if(w.fiches.begin(), w.fiches.end(), meme);
    if (deja != w.fiches.end()) {
      const std::string nom = std::filesystem::path(chemin).filename().string();
      const Answer a = p.platform.ask("PLAN DE DEBIT",
                                      "La fiche « " + nom + " » est déjà dans le plan (" + std::to_string(deja->quantite) +
                                          (deja->quantite > 1 ? " portes" : " porte") +
                                          ").\r\nAjouter une porte de plus faite sur cette fiche ?",
                                      true);
      if (a == Answer::Cancel) break;
      if (a == Answer::Yes) ++deja->quantite;
      continue;
    }
    FichePlan f;
    std::string erreur;
    if (!chargeFichePlan(p, chemin, f, erreur)) {
      refusees += (refusees.empty() ? "" : "\r\n") + erreur;
      continue;
    }
    w.fiches.push_back(std::move(f));
  }
  redessine(p);
  if (!refusees.empty()) message(p, refusees);
}

// A sheet made several times loses one door per click and keeps its selection, so repeated clicks
// go on counting down. Only the last door removes the sheet and clears the choice.
void RetireFichePlan(Program& p) {
  if (!p.planDebit) return;
  PlanDebitFenetre& w = *p.planDebit;
  const int i = w.PLAN.at("LstFiches").listIndex;
  if (i < 0 || i >= static_cast<int>(w.fiches.size())) {
    message(p, "Choisissez dans la liste la porte à retirer du plan.");
    return;
  }
  if (w.fiches[i].quantite > 1) {
    --w.fiches[i].quantite;
  } else {
    w.fiches.erase(w.fiches.begin() + i);
    w.PLAN.setListIndex("LstFiches", -1);
  }
  redessine(p);
}

// The dialog is built once and kept. It is refilled from the window's settings each time it is
// shown, so edits abandoned with Annuler do not come back.
void ReglagesPlanDebit(Program& p) {
  if (!p.planDebit) return;
  PlanDebitFenetre& w = *p.planDebit;
  if (!w.dialogue) {
    w.dialogue = std::make_unique<Form>("REGLAGESPLAN");
    Form& d = *w.dialogue;
    buildReglagesPlan(d);
    d.caption = "Réglages du plan de débit";
    d.on("CmdOK", [&p] { ValideReglagesPlan(p); });
    d.on("CmdAnnuler", [&p] { fermeDialogue(p); });
    WindowSpec windowSpec;
    windowSpec.form = &d;
    windowSpec.background = kFond;
    windowSpec.maximised = false;
    windowSpec.dialog = true;
    windowSpec.widthTw = 7980;
    // Top margin, one 450-twip row per field, then room for the buttons: 240 + 450 × 11 + 900 =
    // 6090 twips.
    windowSpec.heightTw = 240 + 450 * std::size(kChamps) + 900;
    windowSpec.closeCommand = "CmdAnnuler";
    windowSpec.defaultButton = "CmdOK";
    windowSpec.cancelButton = "CmdAnnuler";
    p.platform.createWindow(windowSpec);
  }
  remplitDialogue(p, *w.dialogue, w.reglages);
  p.platform.showWindow(*w.dialogue, true);
}

// Works on a copy: a value that does not read leaves the window's settings as they were and keeps
// the dialog open behind the message.
void ValideReglagesPlan(Program& p) {
  if (!p.planDebit || !p.planDebit->dialogue) return;
  ReglagesPlan r = p.planDebit->reglages;
  std::string erreur;
  if (!litDialogue(p, *p.planDebit->dialogue, r, erreur)) {
    message(p, erreur);
    return;
  }
  p.planDebit->reglages = r;
  // The accepted settings are saved for later sessions, the plan is redrawn with them, and only
  // then is the dialog destroyed.
  ecrireReglagesPlan(p.platform, r);
  redessine(p);
  fermeDialogue(p);
}

std::string nomDuPlan(const PlanDebitFenetre& w) {
  const std::string fiches = listeFiches(w, true);
  return fiches.empty() ? std::string("Plan de débit") : "Plan de débit " + fiches;
}

// The drawing reaction checks the window again, because the preview may call it after the plan
// window has been closed.
void ApercuPlanDebit(Program& p) {
  if (!p.planDebit) return;
  p.platform.printPreview("Aperçu du plan de débit", [&p](DrawingSurface& page) {
    if (!p.planDebit) return;
    page.locale = p.platform.locale();
    imprimePlan(p.planDebit->plan, page, enTete(p, *p.planDebit));
  });
}

void ImprimePlanDebit(Program& p) {
  if (!p.planDebit) return;
  PrintDialogSettings d;
  // Printed to a file, the job is named after the plan's sheets.
  d.DocName = nomDuPlan(*p.planDebit);
  if (!p.platform.showPrinter(d)) return;
  DrawingSurface& page = p.platform.printer();
  page.locale = p.platform.locale();
  imprimePlan(p.planDebit->plan, page, enTete(p, *p.planDebit));
  if (std::string why = page.printFailure(); !why.empty()) message(p, why);
}

// Labels export as PDF like the plan; only the plan CSV and the glass order go through the
// spreadsheet writers. The suggested name is made from the sheets' stems, e.g. "Plan de débit
// demo01, demo10.pdf".
void ExportePlanDebit(Program& p, ExportPlan what) {
  if (!p.planDebit) return;
  const PlanDebitFenetre& w = *p.planDebit;
  FileDialogSettings d;
  const bool pdf = what == ExportPlan::Pdf || what == ExportPlan::Etiquettes;
  d.DialogTitle = what == ExportPlan::Pdf          ? "Exporter le plan de débit en PDF"
                  : what == ExportPlan::Csv        ? "Exporter le plan de débit en CSV"
                  : what == ExportPlan::Etiquettes ? "Exporter les étiquettes des pièces"
                                                   : "Exporter la commande de vitrages";
  d.Filter = pdf ? "Document PDF (*.pdf)|*.pdf" : "Tableau CSV (*.csv)|*.csv";
  d.DefaultExt = pdf ? "pdf" : "csv";
  d.OverwritePrompt = true;
  d.InitDir = !p.exportFolder.empty() ? p.exportFolder : !p.CMD.folder.empty() ? p.CMD.folder : p.platform.folders().documents;
  const std::string fiches = listeFiches(w, true);
  d.FileName = std::string(what == ExportPlan::Vitrages     ? "Commande de vitrages"
                           : what == ExportPlan::Etiquettes ? "Étiquettes"
                                                            : "Plan de débit") +
               (fiches.empty() ? "" : " " + fiches) + "." + d.DefaultExt;
  std::optional<FileChoice> choix = p.platform.saveDialog(d);
  if (!choix) return;
  // A file its owner protected from writing is replaced only once the user says so, as cp asks.
  if (writeProtected(choix->path) && p.platform.ask("Exportation",
                                                    "« " + std::filesystem::path(choix->path).filename().string() +
                                                        " » est protégé en écriture. Le remplacer quand même ?",
                                                    false) != Answer::Yes)
    return;
  // The export folder is remembered only once the user has gone past the write-protection
  // question.
  p.exportFolder = std::filesystem::path(choix->path).parent_path().string();
  std::string erreur;
  if (!pdf) {
    // For the spreadsheet a double-click opens it in, as the cut list's export.
    const EnTeteCsv entete{listeFiches(w, false), p.platform.shortDate()};
    const char decimal = p.platform.locale().decimal;
    const std::string texte =
        what == ExportPlan::Csv ? planTableur(w.plan, entete, decimal) : vitragesTableur(w.plan, entete, decimal);
    // The CSV is written in one go through an atomic write; on failure the reason and the full
    // path are shown.
    if (!writeFileAtomically(choix->path, texte, erreur))
      message(p, "Impossible d'écrire le fichier « " + choix->path + " » : " + erreur + ".");
    return;
  }
  // The PDF is drawn into the output's temporary file, then committed under the chosen name or
  // abandoned.
  OutputFile out(choix->path);
  if (!out.ok()) {
    message(p, out.error());
    return;
  }
  PageFileSettings s;
  s.format = PageFileSettings::Pdf;
  s.path = out.temporary();
  s.shownPath = choix->path;
  s.title = what == ExportPlan::Etiquettes ? "Étiquettes - " + nomDuPlan(w) : nomDuPlan(w);
  s.author = p.m.Entreprise;
  s.subject = what == ExportPlan::Etiquettes ? "Étiquettes du plan de débit" : "Plan de débit et commande de vitrages";
  // The labels are placed on the sheet's die-cuts: from the paper's corner.
  s.fullPage = what == ExportPlan::Etiquettes;
  // The page's size tells how many pages the plan takes; the document is then made with them all.
  s.pages = what == ExportPlan::Etiquettes ? pagesEtiquettes(w.plan)
                                           : pagesPlan(w.plan, p.platform.pageFile(s)->canvasHeightTw());
  std::unique_ptr<DrawingSurface> page = p.platform.pageFile(s);
  if (what == ExportPlan::Etiquettes)
    imprimeEtiquettes(w.plan, *page);
  else
    imprimePlan(w.plan, *page, enTete(p, w));
  // On a drawing failure the temporary file is abandoned, so a file already at the chosen path is
  // not replaced by an incomplete document.
  if (std::string why = page->printFailure(); !why.empty()) {
    out.abandon(why);
    message(p, why);
    return;
  }
  // The surface is released before the commit, so the drawing is done with the temporary file
  // before it takes the chosen name.
  page.reset();
  if (!out.commit()) message(p, out.error());
}
