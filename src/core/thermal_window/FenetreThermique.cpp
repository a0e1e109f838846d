// The thermal estimate's line, window, settings dialog and declaration export.
#include "thermal_window/FenetreThermique.h"

#include <algorithm>
#include <filesystem>

#include "commands/Status.h"
#include "drawing/DrawingSurface.h"
#include "fabrication/Debits.h"
#include "program/Program.h"
#include "sheets/AtomicFile.h"
#include "sheets/SheetFile.h"
#include "thermal/DessinThermique.h"
#include "thermal/Thermique.h"
#include "util/Numbers.h"

namespace {

const Rgb kNoir{0, 0, 0};
const Rgb kBlanc{255, 255, 255};
const Rgb kFond{236, 233, 216};
// The window's client size in twips: the same pair sizes the window, places its buttons from the
// right edge and bounds the page drawn on its canvas.
constexpr double kLargeur = 15000, kHauteur = 10500;
constexpr const char* kTitre = "PERFORMANCE THERMIQUE";

// Creates the shared state on first use, so callers that go through it never see a null
// p.thermique; the closing functions test p.thermique themselves instead, so closing never creates
// it.
FenetreThermique& etat(Program& p) {
  if (!p.thermique) p.thermique = std::make_shared<FenetreThermique>();
  return *p.thermique;
}

// Every button of the window and of the dialog gets these same colours and font; only the name,
// caption and rectangle differ.
Control bouton(const std::string& name, const std::string& caption, Rect r) {
  Control c = placedControl(name, ControlKind::Button, r);
  c.caption = caption;
  c.fore = {128, 64, 0};
  c.back = {235, 195, 176};
  c.hover = {130, 240, 160};
  c.font = {"Rockwell", 10, true, false};
  return c;
}

// Right-aligned so each label's text ends near the box to its right: labels span 120 to 4320 twips
// and the boxes start at 4440.
Control etiquette(const std::string& name, const std::string& caption, Rect r) {
  Control c = placedControl(name, ControlKind::Label, r);
  c.caption = caption;
  c.fore = kNoir;
  c.back = kFond;
  c.transparent = true;
  c.align = Align::Right;
  c.font = {"MS Sans Serif", 8, true, false};
  return c;
}

// The dialog's boxes, in their order.
struct Champ {
  const char* nom;
  const char* libelle;
};
// The order here is the rows' order from top to bottom, and the count sets the dialog's height;
// each name must start with the three letters "Txt", which buildReglagesThermiques drops to name
// the label, "TxtUg" giving "LblUg".
constexpr Champ kChamps[] = {
    {"TxtUg", "Ug du vitrage (W/m²·K) :"},
    {"TxtIntercalaire", "Intercalaire (bord chaud ou aluminium) :"},
    {"TxtPsiG", "Ψg, bord des vitrages (W/m·K) :"},
    {"TxtPanneau", "Panneau, couches en mm (27 ; 6;24/0,035;6) :"},
    {"TxtUp", "Up imposé (W/m²·K ; vide : calculé) :"},
    {"TxtPsiP", "Ψp, bord des panneaux (W/m·K) :"},
    {"TxtUf", "Uf imposé (W/m²·K ; vide : tables) :"},
    {"TxtSeuil1", "Seuil 1, Ud au plus (W/m²·K) :"},
    {"TxtTexte1", "Ce que le seuil 1 permet :"},
    {"TxtSeuil2", "Seuil 2, Ud au plus (W/m²·K) :"},
    {"TxtTexte2", "Ce que le seuil 2 permet :"},
    {"TxtFabricant", "Fabricant (déclaration) :"},
    {"TxtAdresse", "Adresse du fabricant :"},
    {"TxtAir", "Perméabilité à l'air, classe (vide : NPD) :"},
    {"TxtEau", "Étanchéité à l'eau, classe (vide : NPD) :"},
    {"TxtVent", "Résistance au vent, classe (vide : NPD) :"},
};

// Written with the locale's decimal separator, the one litDialogue tries first when reading back.
std::string nombre(Program& p, double v) { return formatNumber(v, p.platform.locale().decimal); }

// The dialog has room for two thresholds; a threshold missing from the settings leaves both of its
// boxes blank.
void remplitDialogue(Program& p, Form& d, const ReglagesThermiques& r) {
  const char dec = p.platform.locale().decimal;
  d.setText("TxtUg", nombre(p, r.ug));
  d.setText("TxtIntercalaire", r.bordChaud ? "bord chaud" : "aluminium");
  d.setText("TxtPsiG", nombre(p, r.psiG));
  // The layers take a comma only when the locale's separator is one; any other locale gets them
  // with a point.
  d.setText("TxtPanneau", texteCouches(r.panneau, dec == ',' ? ',' : '.'));
  d.setText("TxtUp", r.up ? nombre(p, *r.up) : "");
  d.setText("TxtPsiP", nombre(p, r.psiP));
  d.setText("TxtUf", r.uf ? nombre(p, *r.uf) : "");
  for (size_t i = 0; i < 2; ++i) {
    const std::string k = std::to_string(i + 1);
    d.setText("TxtSeuil" + k, i < r.seuils.size() ? nombre(p, r.seuils[i].udMax) : "");
    d.setText("TxtTexte" + k, i < r.seuils.size() ? r.seuils[i].texte : "");
  }
  d.setText("TxtFabricant", r.fabricant);
  d.setText("TxtAdresse", r.adresse);
  d.setText("TxtAir", r.permeabiliteAir);
  d.setText("TxtEau", r.etancheiteEau);
  d.setText("TxtVent", r.resistanceVent);
}

// Trims spaces and tabs at both ends only: "  1,1\t" gives "1,1", and text made only of them gives
// "".
std::string sansBlancs(const std::string& t) {
  const size_t a = t.find_first_not_of(" \t");
  return a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(" \t") - a + 1);
}

// The dialog's values read back; false with the French reason, naming the value, when one does not
// read or is out of range.
bool litDialogue(Program& p, const Form& d, ReglagesThermiques& r, std::string& erreur) {
  const char dec = p.platform.locale().decimal;
  // Tries the locale's separator, then a point: with a comma locale "1.1" fails the first reading
  // and gives 1.1 on the second. On failure the reason names the trimmed text and the value.
  const auto lit = [&](const char* nom, const char* quoi) -> std::optional<double> {
    const std::string t = sansBlancs(d.text(nom));
    auto v = parseNumber(t, dec);
    if (!v && dec != '.') v = parseNumber(t, '.');
    if (!v) erreur = "« " + t + " » n'est pas un nombre (" + quoi + ").";
    return v;
  };
  // A blank box clears the optional value (Up then computed, Uf from the tables); false only when
  // text is there and does not read.
  const auto facultatif = [&](const char* nom, const char* quoi, std::optional<double>& cible) {
    if (sansBlancs(d.text(nom)).empty()) {
      cible.reset();
      return true;
    }
    cible = lit(nom, quoi);
    return cible.has_value();
  };
  // Boxes are read in the dialog's order and the first failure stops; r is a copy taken by
  // ValideReglagesThermiques, so values already read into it are never written.
  if (auto v = lit("TxtUg", "Ug")) r.ug = *v; else return false;
  const std::string intercalaire = sansBlancs(d.text("TxtIntercalaire"));
  // A blank box counts as a warm-edge spacer; the only other spelling accepted is "aluminium",
  // with a lower or capital first letter.
  const bool bordChaud = intercalaire.empty() || intercalaire == "bord chaud" || intercalaire == "Bord chaud";
  if (!bordChaud && intercalaire != "aluminium" && intercalaire != "Aluminium") {
    erreur = "« " + intercalaire + " » : l'intercalaire est « bord chaud » ou « aluminium ».";
    return false;
  }
  // Switching from warm edge to aluminium with the box still at exactly 0,06 stores 0,08; any
  // other value typed, such as 0,07, is kept.
  auto psi = lit("TxtPsiG", "Ψg");
  if (!psi) return false;
  // A spacer changed with its edge's Ψ left at the old spacer's value takes the new one's.
  if (bordChaud != r.bordChaud && *psi == (r.bordChaud ? kPsiBordChaud : kPsiAluminium))
    psi = bordChaud ? kPsiBordChaud : kPsiAluminium;
  r.bordChaud = bordChaud;
  r.psiG = *psi;
  // Read from the untrimmed text, which the error message then quotes as typed.
  auto couches = lireCouches(d.text("TxtPanneau"));
  if (!couches) {
    erreur = "« " + d.text("TxtPanneau") + " » ne se lit pas comme les couches du panneau (27, ou 6;24/0,035;6).";
    return false;
  }
  r.panneau = *couches;
  if (!facultatif("TxtUp", "Up", r.up)) return false;
  if (auto v = lit("TxtPsiP", "Ψp")) r.psiP = *v; else return false;
  if (!facultatif("TxtUf", "Uf", r.uf)) return false;
  // Thresholds are rebuilt from the boxes alone: a blank threshold box drops that row, its text
  // included, so a second threshold given alone becomes the first entry.
  r.seuils.clear();
  for (int i = 1; i <= 2; ++i) {
    const std::string k = std::to_string(i);
    if (sansBlancs(d.text("TxtSeuil" + k)).empty()) continue;
    const std::string quoi = "seuil " + k;
    auto v = lit(("TxtSeuil" + k).c_str(), quoi.c_str());
    if (!v) return false;
    r.seuils.push_back({*v, sansBlancs(d.text("TxtTexte" + k))});
  }
  r.fabricant = sansBlancs(d.text("TxtFabricant"));
  r.adresse = sansBlancs(d.text("TxtAdresse"));
  r.permeabiliteAir = sansBlancs(d.text("TxtAir"));
  r.etancheiteEau = sansBlancs(d.text("TxtEau"));
  r.resistanceVent = sansBlancs(d.text("TxtVent"));
  // Ranges are checked only once every box has read, on the settings as a whole; the reason, empty
  // when they pass, decides the answer.
  erreur = verifieReglagesThermiques(r);
  return erreur.empty();
}

void fermeDialogue(Program& p) {
  // Nothing to do when the dialog was never opened or is already closed.
  if (!p.thermique || !p.thermique->dialogue) return;
  p.platform.destroyWindow(*p.thermique->dialogue);
  // Last: the reaction running may belong to the dialog's form.
  p.thermique->dialogue.reset();
}

// The window's page drawn again from the design as it stands.
void redessineFenetre(Program& p, const std::optional<EstimationThermique>& e) {
  // Draws only while the window is shown and has a canvas; a window whose creation gave no canvas
  // stays blank.
  FenetreThermique& w = etat(p);
  if (!w.fenetre || !w.canvas) return;
  w.canvas->Cls();
  // Settings out of range (written by hand in the settings file) say so rather than blame the door.
  const std::string reglages = verifieReglagesThermiques(lireReglagesThermiques(p.platform));
  // What the door weighs, from its pieces (the hinges are chosen by it).
  std::string poids;
  if (e) {
    // piecesDeLaPorte runs a pass on the program; the current surface is kept and put back so
    // later drawing resumes on it, as in estimation.
    DrawingSurface* surface = p.m.Surface;
    const Debits pieces = piecesDeLaPorte(p);
    p.m.Surface = surface;
    // The weight line stays empty when the pieces are refused or there are none, and when there is
    // no estimate at all.
    if (pieces.refus.empty() && !pieces.lignes.empty())
      poids = lignePoids(poidsDeLaPorte(pieces, p.m), p.platform.locale().decimal);
  }
  dessineFenetreThermique(e, *w.canvas, kLargeur, kHauteur, p.platform.locale().decimal, reglages, poids);
}

// The estimate of the design shown; the window that asked goes on drawing where it drew.
std::optional<EstimationThermique> estimation(Program& p) {
  DrawingSurface* surface = p.m.Surface;
  std::optional<EstimationThermique> e = estimationThermique(p, lireReglagesThermiques(p.platform));
  p.m.Surface = surface;
  return e;
}

}  // namespace

// Réglages spans largeur − 4400 to largeur − 2400 and Fermer largeur − 2250 to largeur − 250,
// leaving 150 twips between them; the height is not used.
void buildFenetreThermique(Form& f, double largeur, double) {
  f.add(bouton("CmdReglages", "Réglages…", {largeur - 4400, 150, 2000, 400}));
  f.add(bouton("CmdFermer", "Fermer", {largeur - 2250, 150, 2000, 400}));
}

void buildReglagesThermiques(Form& f) {
  // Rows are 420 twips apart from y = 240, each label 40 below its box's top; with 16 boxes the
  // buttons sit at 240 + 16 × 420 + 150 = 7110, inside the dialog's 7860.
  double y = 240;
  for (const Champ& c : kChamps) {
    // Skips the name's first three characters: "TxtAir" gives the label "LblAir".
    f.add(etiquette(std::string("Lbl") + (c.nom + 3), c.libelle, {120, y + 40, 4200, 300}));
    Control box = placedControl(c.nom, ControlKind::TextBox, {4440, y, 4200, 330});
    box.back = kBlanc;
    box.font = {"MS Sans Serif", 8, false, false};
    f.add(box);
    y += 420;
  }
  f.add(bouton("CmdOK", "OK", {3300, y + 150, 1800, 420}));
  f.add(bouton("CmdAnnuler", "Annuler", {5300, y + 150, 1800, 420}));
}

// The estimate runs only when the redraw was accepted; otherwise e stays empty and both the line
// and the window show no figure. One estimate serves both.
void AfficheUd(Program& p, bool dessine) {
  std::optional<EstimationThermique> e;
  if (dessine) e = estimation(p);
  if (p.DESSIN.has("LblUd")) p.DESSIN.setCaption("LblUd", ligneUd(e, p.platform.locale().decimal));
  if (p.thermique && p.thermique->fenetre) redessineFenetre(p, e);
}

void AffichePerformanceThermique(Program& p) {
  FenetreThermique& w = etat(p);
  // An open window is redrawn from the current design and brought forward rather than built again.
  if (w.fenetre) {
    redessineFenetre(p, estimation(p));
    p.platform.showWindow(*w.fenetre, true);
    return;
  }
  w.fenetre = std::make_unique<Form>("THERMIQUE");
  Form& f = *w.fenetre;
  buildFenetreThermique(f, kLargeur, kHauteur);
  f.caption = std::string("VANTORA  ") + kTitre;
  // The reactions capture the program by reference, so it must outlive the form.
  f.on("CmdReglages", [&p] { ReglagesThermiquesDialogue(p); });
  f.on("CmdFermer", [&p] { FermePerformanceThermique(p); });
  WindowSpec windowSpec;
  windowSpec.form = &f;
  windowSpec.background = kBlanc;
  windowSpec.maximised = false;
  windowSpec.widthTw = kLargeur;
  windowSpec.heightTw = kHauteur;
  // Closing the window by its frame runs the same command as the Fermer button.
  windowSpec.closeCommand = "CmdFermer";
  w.canvas = p.platform.createWindow(windowSpec);
  if (w.canvas) w.canvas->locale = p.platform.locale();
  redessineFenetre(p, estimation(p));
  p.platform.showWindow(f, true);
}

void FermePerformanceThermique(Program& p) {
  if (!p.thermique || !p.thermique->fenetre) return;
  p.platform.destroyWindow(*p.thermique->fenetre);
  // The canvas pointer is cleared before the form goes, so a redraw after closing finds no canvas
  // and stops.
  p.thermique->canvas = nullptr;
  // Last: the reaction running now belongs to this window's form.
  p.thermique->fenetre.reset();
}

void ReglagesThermiquesDialogue(Program& p) {
  FenetreThermique& w = etat(p);
  // The dialog is built once and kept until closed; each call, even on an open dialog, refills
  // every box from the stored settings, dropping values typed but not validated.
  if (!w.dialogue) {
    w.dialogue = std::make_unique<Form>("REGLAGESTHERMIQUES");
    Form& d = *w.dialogue;
    buildReglagesThermiques(d);
    d.caption = "Réglages de l'estimation thermique";
    d.on("CmdOK", [&p] { ValideReglagesThermiques(p); });
    d.on("CmdAnnuler", [&p] { fermeDialogue(p); });
    WindowSpec windowSpec;
    windowSpec.form = &d;
    windowSpec.background = kFond;
    windowSpec.maximised = false;
    windowSpec.dialog = true;
    windowSpec.widthTw = 8880;
    windowSpec.heightTw = 240 + 420 * std::size(kChamps) + 900;
    windowSpec.closeCommand = "CmdAnnuler";
    windowSpec.defaultButton = "CmdOK";
    windowSpec.cancelButton = "CmdAnnuler";
    // The returned canvas is not kept: the dialog draws nothing itself.
    p.platform.createWindow(windowSpec);
  }
  remplitDialogue(p, *w.dialogue, lireReglagesThermiques(p.platform));
  p.platform.showWindow(*w.dialogue, true);
}

void ValideReglagesThermiques(Program& p) {
  if (!p.thermique || !p.thermique->dialogue) return;
  // Starts from the stored settings, which litDialogue overwrites box by box; on a refusal nothing
  // is written and the dialog stays open behind the message.
  ReglagesThermiques r = lireReglagesThermiques(p.platform);
  std::string erreur;
  if (!litDialogue(p, *p.thermique->dialogue, r, erreur)) {
    p.platform.message("Réglages thermiques", erreur, MessageStyle::Exclamation);
    return;
  }
  ecrireReglagesThermiques(p.platform, r);
  fermeDialogue(p);
  // The figure is recomputed only when p.m.EtatDessin is 0; any other value blanks the line.
  AfficheUd(p, p.m.EtatDessin == 0);
}

void ExporteDeclaration(Program& p) {
  const ReglagesThermiques r = lireReglagesThermiques(p.platform);
  // Checked before the file dialog, so a refused design asks for no file.
  const std::optional<EstimationThermique> e = estimation(p);
  if (!e) {
    p.platform.message("Exportation impossible",
                       "La porte n'a pas d'estimation thermique (dessin refusé) : corrigez-la dans la fenêtre DESSIN.",
                       MessageStyle::Exclamation);
    return;
  }
  FileDialogSettings d;
  d.DialogTitle = "Exporter le projet de déclaration de performance";
  d.Filter = "Document PDF (*.pdf)|*.pdf";
  d.DefaultExt = "pdf";
  d.OverwritePrompt = true;
  // The last export's folder first, then p.CMD.folder, then the user's documents.
  d.InitDir = !p.exportFolder.empty() ? p.exportFolder
              : !p.CMD.folder.empty() ? p.CMD.folder
                                      : p.platform.folders().documents;
  const std::string nom = nomDeFichierClient(p.m.Client, p.m.NomModele);
  d.FileName = nom + " - declaration de performance.pdf";
  std::optional<FileChoice> choix = p.platform.saveDialog(d);
  if (!choix) return;
  // A write-protected file is replaced only after a yes, the question defaulting to no.
  if (writeProtected(choix->path) && p.platform.ask("Exportation",
                                                    "« " + std::filesystem::path(choix->path).filename().string() +
                                                        " » est protégé en écriture. Le remplacer quand même ?",
                                                    false) != Answer::Yes)
    return;
  // The folder is remembered as soon as the file is chosen, even if writing it then fails.
  p.exportFolder = std::filesystem::path(choix->path).parent_path().string();
  OutputFile out(choix->path);
  std::string erreur;
  if (out.ok()) {
    PageFileSettings s;
    s.format = PageFileSettings::Pdf;
    // The page goes to the temporary file, while the chosen path is the name shown on it.
    s.path = out.temporary();
    s.shownPath = choix->path;
    s.title = "Projet de déclaration des performances - " + nom;
    // The settings' manufacturer when given, otherwise p.m.Entreprise.
    s.author = r.fabricant.empty() ? p.m.Entreprise : r.fabricant;
    s.subject = "Déclaration des performances (projet), transmission thermique estimée";
    std::unique_ptr<DrawingSurface> page = p.platform.pageFile(s);
    dessineDeclaration(*e, declarationDe(p, r, p.platform.shortDate()), *page);
    page->EndDoc();
    // A print failure abandons the temporary with its reason, which is also the message shown.
    if (std::string why = page->printFailure(); !why.empty()) {
      out.abandon(why);
      erreur = why;
    } else {
      // The page surface is released before the commit puts the temporary in the chosen file's
      // place.
      page.reset();
      if (!out.commit()) erreur = out.error();
    }
  } else {
    erreur = out.error();
  }
  if (!erreur.empty()) {
    p.platform.message("Exportation impossible", erreur, MessageStyle::Exclamation);
    return;
  }
  setStatus(p, "Exporté dans « " + std::filesystem::path(choix->path).filename().string() + " ».");
}
