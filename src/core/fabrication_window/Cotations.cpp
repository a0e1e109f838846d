// The fabrication sheet window: control table, loading, layout, printing and return.
#include "fabrication_window/Cotations.h"

#include <memory>

#include "commands/Aide.h"
#include "commands/Exports.h"
#include "commands/FileCommands.h"
#include "commands/Redessin.h"
#include "commands/Status.h"
#include "drawing/DrawingSurface.h"
#include "fabrication/Fiche.h"
#include "program/Layout.h"
#include "program/Program.h"
#include "program/Transfer.h"

namespace {

const Rgb kBand{60, 120, 255};
const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};

Control base(const std::string& name, ControlKind kind, Rect r) { return placedControl(name, kind, r); }

Control button(const std::string& name, const std::string& caption, Rect r) {
  Control c = base(name, ControlKind::Button, r);
  c.caption = caption;
  c.fore = {128, 64, 0};
  c.back = {235, 195, 176};
  c.hover = {130, 240, 160};
  c.font = {"Rockwell", 12, true, false};
  return c;
}

Control menu(const std::string& name, const std::string& caption, const std::string& parent = {}) {
  return menuControl(name, caption, parent);
}

void wireCotations(Program& p, Form& f) {
  f.on("CmdDessinImpression", [&p] { CmdDessinImpression_Click(p); });
  f.on("Command1", [&p] { Command1_Click(p); });
  f.on("mnu_Dessin", [&p] { p.platform.showWindow(p.DESSIN, true); });
  f.on("Mnu_Impression", [&p] { CmdDessinImpression_Click(p); });
  f.on("Mnu_Apercu", [&p] { Apercu(p, true); });
  // Every way out of the program asks before unsaved changes are lost.
  f.on("Mnu_Quitter", [&p] { QuitterApresQuestion(p); });
  f.on("Mnu_Fermer", [&p] { Command1_Click(p); });
  f.on("Mnu_PlanDebit", [&p] {
    if (p.hooks.showCutPlan) p.hooks.showCutPlan();
  });
  // F1: the topic of the control that has the focus.
  f.help = [&p, &f] { AideContextuelle(p, f); };
  f.on("Mnu_ExportPdf", [&p] { Exporter(p, Exportation::FichePdf); });
  f.on("Mnu_ExportSvg", [&p] { Exporter(p, Exportation::FicheSvg); });
  f.on("Mnu_ExportPng", [&p] { Exporter(p, Exportation::FichePng); });
  f.on("Mnu_ExportCsv", [&p] { Exporter(p, Exportation::ListeDebitCsv); });
}

// The opening sequence: the window comes into existence, then the sheet is computed and drawn on it.
void chargeCotations(Program& p) {
  p.COTATIONS = std::make_unique<Form>("COTATIONS");
  Form& f = *p.COTATIONS;
  buildCotations(f);
  wireCotations(p, f);
  // The customer's sheet in the caption, so that two sheets side by side are told apart.
  f.caption = "VANTORA  Fiche de fabrication";
  if (!p.m.NomModele.empty()) f.caption += " - " + p.m.NomModele;

  WindowSpec windowSpec;
  windowSpec.form = &f;
  windowSpec.background = kWhite;
  windowSpec.maximised = true;
  windowSpec.widthTw = p.m.LargFenetre;
  windowSpec.heightTw = p.m.HautFenetre;
  // Closing through the frame unloads the window as "Retour DESSIN" does.
  windowSpec.closeCommand = "Command1";
  // On a small screen the band of buttons would hide the table's last columns: the fitted view
  // shows the sheet smaller beside it.
  windowSpec.roomEdge = "Shape2";
  windowSpec.scrollsDown = true;
  p.cotationsCanvas = p.platform.createWindow(windowSpec);
  if (p.cotationsCanvas) p.cotationsCanvas->locale = p.platform.locale();
  // The main window's fields as they stand.
  if (p.hooks.hideOptions) p.hooks.hideOptions();
  const bool lisible = INI_Variable(p, false);
  FicheEcran(p, [&p] { AjusteFenetre(p); }, lisible);
}

}  // namespace

void buildCotations(Form& f) {
  // The band first: the buttons stand on it.
  Control band = base("Shape2", ControlKind::Shape, {11820, 8, 3555, 15360});
  band.back = kBand;
  band.border = kBlack;
  band.borderWidth = 4;
  f.add(band);
  f.add(button("CmdDessinImpression", "IMPRESSION", {12480, 2940, 1995, 405}));
  f.add(button("Command1", "Retour DESSIN", {12480, 4200, 1995, 405}));
  f.add(menu("Mnu_Fichier", "&Fichier"));
  Control print = menu("Mnu_Impression", "&Impression", "Mnu_Fichier");
  print.shortcut = "Ctrl+P";
  f.add(print);
  f.add(menu("Mnu_Apercu", "&Aperçu avant impression", "Mnu_Fichier"));
  f.add(menu("Mnu_PlanDebit", "Plan de &débit…", "Mnu_Fichier"));
  // Closing this window is not leaving the program: each says which it does.
  Control close = menu("Mnu_Fermer", "&Fermer la fiche de fabrication", "Mnu_Fichier");
  close.shortcut = "Ctrl+W";
  f.add(close);
  Control quit = menu("Mnu_Quitter", "&Quitter", "Mnu_Fichier");
  quit.shortcut = "Ctrl+Q";
  f.add(quit);
  f.add(menu("mnu_Edition", "&Edition"));
  f.add(menu("mnu_Dessin", "&Fiche de dessin", "mnu_Edition"));
  f.add(menu("Mnu_Exporter", "E&xporter"));
  f.add(menu("Mnu_ExportPdf", "La fiche en &PDF...", "Mnu_Exporter"));
  f.add(menu("Mnu_ExportSvg", "La fiche en &SVG...", "Mnu_Exporter"));
  f.add(menu("Mnu_ExportPng", "La fiche en P&NG...", "Mnu_Exporter"));
  f.add(menu("Mnu_ExportCsv", "La &liste de débit (CSV)...", "Mnu_Exporter"));
  // Exports, prints and refusals are confirmed here as in the main window.
  Control status = base(kStatusLine, ControlKind::StatusLine, {});
  status.font = {"Arial", 9, false, false};
  f.add(status);
}

void AjusteFenetre(Program& p) {
  if (!p.COTATIONS) return;
  // The window itself was made maximised at LargFenetre x HautFenetre; its controls follow the
  // same ratios as those of the main window.
  rescaleControls(*p.COTATIONS, p.m);
}

void AfficheCotations(Program& p) {
  if (!p.COTATIONS) chargeCotations(p);
  if (p.COTATIONS) p.platform.showWindow(*p.COTATIONS, true);
}

void CmdDessinImpression_Click(Program& p) {
  if (p.hooks.hideOptions) p.hooks.hideOptions();
  if (!INI_Variable(p)) return;
  FicheImpression(p);
  // A cancelled dialog leaves the printer page selected and says nothing.
  if (p.m.DessinEcran != 1) return;
  if (const std::string refus = refusFiche(p); !refus.empty()) setStatus(p, refus);
  else if (const std::string why = p.platform.printer().printFailure(); !why.empty()) setStatus(p, why);
  else setStatus(p, "Fiche de fabrication envoyée à l'imprimante.");
}

void Command1_Click(Program& p) {
  if (!p.COTATIONS) return;
  // Nothing may keep drawing on a canvas that is about to go.
  if (p.m.Surface == p.cotationsCanvas) {
    p.m.Surface = p.canvas;
    p.m.DessinEcran = 1;
  }
  p.cotationsCanvas = nullptr;
  p.platform.destroyWindow(*p.COTATIONS);
  p.platform.showWindow(p.DESSIN, true);
  // Last: the reaction running now belongs to this window's form.
  p.COTATIONS.reset();
}
