// The main window DESSIN: wiring of its commands, and the program built with its windows.
#include "desktop/Vantora.h"

#include "about/About.h"
#include "drawing/DrawingSurface.h"
#include "cutplan_window/PlanWindow.h"
#include "quote_window/DevisWindow.h"
#include "fabrication_window/Cotations.h"
#include "commands/CustomerSheet.h"
#include "main_window/Demo.h"
#include "main_window/DessinControls.h"
#include "commands/FileCommands.h"
#include "commands/Exports.h"
#include "main_window/Limits.h"
#include "main_window/Models.h"
#include "commands/Redessin.h"
#include "commands/Status.h"
#include "commands/Undo.h"
#include "profile_window/ProfileWindow.h"
#include "thermal/DessinThermique.h"
#include "thermal_window/FenetreThermique.h"

Vantora::Vantora(Platform& platform_) : Program(platform_) {
  buildDessin(DESSIN);
  wireDessin(*this);
  ScreenMetrics s = platform.screen();
  WindowSpec windowSpec;
  windowSpec.form = &DESSIN;
  windowSpec.background = {255, 255, 255};
  windowSpec.maximised = true;
  windowSpec.widthTw = (s.right - s.left) * s.twipsPerPixelX;
  windowSpec.heightTw = s.top * s.twipsPerPixelY;
  // Closing the main window through its frame ends the program, as "QUITTER" does.
  windowSpec.closeCommand = "Cmd_Quitter";
  canvas = platform.createWindow(windowSpec);
  canvas->locale = platform.locale();
  // Changes not saved are written aside now and then, so that a crash loses little.
  std::weak_ptr<bool> alive = alive_;
  platform.every(kRecoverySeconds, [this, alive] {
    if (!alive.expired()) writeRecovery(*this);
  });
}

Vantora::~Vantora() {
  alive_.reset();
  // The other windows' views let go of their forms before the forms go: a field of theirs that
  // loses the focus later must find nothing to tell.
  if (config) platform.destroyWindow(config->CONFIG);
  if (COTATIONS) platform.destroyWindow(*COTATIONS);
  if (about) platform.destroyWindow(about->frmAbout);
  FermePlanDebit(*this);
  FermePerformanceThermique(*this);
  if (thermique && thermique->dialogue) platform.destroyWindow(*thermique->dialogue);
  FermeDevis(*this);
  if (tarifs) platform.destroyWindow(*tarifs);
}

void Vantora::start() {
  DispositionEcran(*this);
  // Both panel backgrounds reach the bottom of the screen.
  double screenTw = platform.screen().screenHeightPx * platform.screen().twipsPerPixelY;
  for (const char* shape : {"ShapePrincipale", "ShapeOptions"}) {
    Rect r = DESSIN.at(shape).place;
    r.height = screenTw;
    DESSIN.setPlace(shape, r);
  }
  History::Pause quiet(history);
  m.Chargement = 1;
  m.ModeOuverture = 0;
  ChargeFiche(*this);
  // A design started afresh takes the profiles the user last confirmed; a sheet opened after keeps
  // its own.
  const std::string profils = repriseDesProfilsConfirmes(*this);
  Cmd_Redessine_Click(*this);
  m.Chargement = 0;
  showRecentSheets(*this);
  updateTitle(*this);
  if (!profils.empty()) setStatus(*this, profils);
}

void NouvellePorte(Program& p) {
  if (!askToSave(p)) return;
  std::string profils;
  // One step, as an Open is: undo gives the design back.
  asOneStep(p, [&p, &profils] {
    History::Pause quiet(p.history);
    p.m.Chargement = 1;
    p.m.ModeOuverture = 0;
    ChargeFiche(p);
    profils = repriseDesProfilsConfirmes(p);
    Cmd_Redessine_Click(p);
    p.m.Chargement = 0;
  });
  // A design of no sheet yet: saving it asks for a name.
  p.CMD.sheetPath.clear();
  p.CMD.FileTitle.clear();
  setSaved(p, "");
  removeRecovery(p);
  setStatus(p, "Nouvelle porte, partie de la fiche par défaut." + (profils.empty() ? std::string() : " " + profils));
}

void wireDessin(Program& p) {
  Form& f = p.DESSIN;
  auto open = [&p] { Ouvrir(p); };
  auto saveAs = [&p] { SauvegarderSous(p); };
  auto print = [&p] {
    Impression(p);
    // A pass that reached its end with the printer content: the page went out. A cancelled
    // dialog, a refused design or a printer failure each leave their own trace instead.
    if (p.m.DessinEcran == 1 && p.platform.printer().printFailure().empty())
      setStatus(p, "Porte envoyée à l'imprimante.");
  };
  auto redraw = [&p] { Routine_Dessin_Ecran(p); };
  auto cotations = [&p] { AfficheCotations(p); };
  // A second press stops the demonstration running; the first one asks about unsaved changes,
  // which the demonstration's sheets would replace.
  auto demo = [&p] {
    if (p.demonstrations > 0) {
      p.stopDemonstration = true;
      return;
    }
    if (!askToSave(p)) return;
    removeRecovery(p);
    // The demonstration's sheets are the program's: saving afterwards asks for a name.
    p.CMD.sheetPath.clear();
    setSaved(p, "démonstration");
    asOneStep(p, [&p] {
      History::Pause quiet(p.history);
      Demonstration(p);
    });
    if (p.quitting) return;
    setSaved(p, p.m.FichierDemo);
    setStatus(p, "Démonstration terminée : la porte de « " + p.m.FichierDemo + " » reste affichée.");
  };
  auto quit = [&p] { QuitterApresQuestion(p); };

  f.on("Mnu_Nouveau", [&p] { NouvellePorte(p); });
  f.on("Mnu_Ouvrir", open);
  f.on("Mnu_Enregistrer", [&p] { Enregistrer(p); });
  f.on("Mnu_EnregistreSous", saveAs);
  f.on("Mnu_EnregistreConfig", [&p] {
    if (EnregistreFiche(p)) setStatus(p, "Modèle enregistré : le programme démarrera avec cette porte.");
  });
  f.on("Mnu_PlanDebit", [&p] { AffichePlanDebit(p); });
  f.on("Mnu_Thermique", [&p] { AffichePerformanceThermique(p); });
  f.on("Mnu_ReglagesThermiques", [&p] { ReglagesThermiquesDialogue(p); });
  f.on("Mnu_ExportDop", [&p] { ExporteDeclaration(p); });
  f.on("Mnu_Devis", [&p] { AfficheDevis(p); });
  f.on("Mnu_Tarifs", [&p] { AfficheTarifs(p); });
  f.on("Mnu_Apercu", [&p] { Apercu(p, false); });
  f.on("Mnu_Demo", demo);
  f.on("Mnu_ArretDemo", [&p] {
    if (p.demonstrations > 0) p.stopDemonstration = true;
  });
  for (int i = 0; i < kRecents; ++i) f.on("Mnu_Recent" + std::to_string(i + 1), [&p, i] { openRecent(p, i); });
  f.on("Mnu_Annuler", [&p] { Annuler(p); });
  f.on("Mnu_Retablir", [&p] { Retablir(p); });
  f.on("Mnu_Quitter", quit);
  f.on("Mnu_Fabrication", cotations);
  f.on("Mnu_Impression", print);
  f.on("Mnu_dessin", redraw);
  f.on("Mnu_Cotation", cotations);
  f.on("Mnu_apropos_de", [&p] { AfficheAPropos(p); });
  f.on("Mnu_apropos_aide", [&p] { AfficheAPropos(p); });
  f.on("Mnu_ExportPdf", [&p] { Exporter(p, Exportation::ElevationPdf); });
  f.on("Mnu_ExportSvg", [&p] { Exporter(p, Exportation::ElevationSvg); });
  f.on("Mnu_ExportDxf", [&p] { Exporter(p, Exportation::ElevationDxf); });
  f.on("Mnu_ExportPng", [&p] { Exporter(p, Exportation::ElevationPng); });
  f.on("Mnu_ExportDossier", [&p] { Exporter(p, Exportation::Dossier); });
  f.on("Mnu_ExportCsv", [&p] { Exporter(p, Exportation::ListeDebitCsv); });
  f.on("Mnu_aidechm", [&p] { AideGlobale(p); });
  f.on("Mnu_VisiteWeb", [&p] { VisiteWeb(p); });
  f.on("Mnu_Email", [&p] { ContactEmail(p); });
  f.on("Cmd_Redessine", [&p] { Cmd_Redessine_Click(p); });
  f.onResize([&p] { RedessineALaTaille(p); });
  f.on("Cmd_Options", [&p] { Cmd_Options_Click(p); });
  f.on("Cmd_FermeOptions", [&p] {
    MasqueOptions(p);
    Routine_Dessin_Ecran(p);
  });
  f.on("Cmd_Impression", print);
  f.on("Cmd_Ouvrir", open);
  f.on("Cmd_Config", [&p] { AfficheConfig(p); });
  f.on("Cmd_Cotations", cotations);
  f.on("CmdVueReduite", [&p] { CmdVueReduite_Click(p); });
  f.on("CmdVueNormal", [&p] { Cmd_Redessine_Click(p); });
  f.on("Cmd_Sauvegarder", saveAs);
  f.on("Cmd_Demo", demo);
  f.on("Cmd_Quitter", quit);
  wireModels(p);
  wireLimits(p);
  wireUndo(p);
  p.hooks.createProfileWindow = [&p] { profileWindow(p); };
  p.hooks.hideOptions = [&p] { MasqueOptions(p); };
  p.hooks.fieldLabel = [&p](const std::string& field) { return fieldLabel(p.DESSIN, field); };
  p.hooks.showCutPlan = [&p] { AffichePlanDebit(p); };
  p.hooks.afterRedraw = [&p](bool dessine) { AfficheUd(p, dessine); };
  p.hooks.blocDossier = [&p] { return blocDossierThermique(p); };
}
