// The exports of the windows' menus: printed pages as files, the DXF drawing, the cut list.
#include "commands/Exports.h"

#include <filesystem>
#include <memory>

#include "commands/Redessin.h"
#include "commands/Status.h"
#include "drawing/DxfSurface.h"
#include "drawing/RecordingSurface.h"
#include "elevation/Cotes.h"
#include "fabrication/Fiche.h"
#include "fabrication/ListeDebit.h"
#include "program/Program.h"
#include "program/Transfer.h"
#include "sheets/AtomicFile.h"
#include "sheets/SheetFile.h"

namespace {

struct Sorte {
  const char* titre;
  const char* filtre;
  const char* extension;
  const char* suffixe;  // after the customer's name in the proposed file name
};

Sorte sorte(Exportation what) {
  switch (what) {
    case Exportation::ElevationPdf: return {"Exporter l'élévation en PDF", "Document PDF (*.pdf)|*.pdf", "pdf", ""};
    case Exportation::ElevationSvg: return {"Exporter l'élévation en SVG", "Dessin SVG (*.svg)|*.svg", "svg", ""};
    case Exportation::ElevationPng: return {"Exporter l'élévation en PNG", "Image PNG (*.png)|*.png", "png", ""};
    case Exportation::ElevationDxf:
      return {"Exporter l'élévation en DXF", "Dessin DXF (*.dxf)|*.dxf", "dxf", ""};
    case Exportation::Dossier:
      return {"Exporter le dossier client", "Document PDF (*.pdf)|*.pdf", "pdf", " - dossier"};
    case Exportation::ListeDebitCsv:
      return {"Exporter la liste de débit", "Tableau CSV pour tableur (*.csv)|*.csv", "csv", " - liste de débit"};
    case Exportation::FichePdf:
      return {"Exporter la fiche de fabrication en PDF", "Document PDF (*.pdf)|*.pdf", "pdf", " - fiche"};
    case Exportation::FicheSvg:
      return {"Exporter la fiche de fabrication en SVG", "Dessin SVG (*.svg)|*.svg", "svg", " - fiche"};
    case Exportation::FichePng:
      return {"Exporter la fiche de fabrication en PNG", "Image PNG (*.png)|*.png", "png", " - fiche"};
  }
  return {"Exporter", "", "", ""};
}

// The customer's name as a file name: what a file name cannot hold becomes a blank. Without a
// customer, the sheet's own name; without either, "porte".
std::string nomPropose(const Program& p) { return nomDeFichierClient(p.m.Client, p.m.NomModele); }

}  // namespace

bool imprimeSur(Program& p, DrawingSurface& page, bool fiche) {
  DrawingSurface* avant = p.exportPage;
  DrawingSurface* ecran = p.m.Surface;
  p.exportPage = &page;
  if (fiche) MasqueOptions(p);
  if (!fiche)
    Impression(p);
  else if (INI_Variable(p))
    FicheImpression(p);
  else
    p.m.EtatDessin = 1;
  p.exportPage = avant;
  // The window the menu belongs to goes on drawing where it drew.
  if (p.m.Surface != ecran && ecran) p.m.Surface = ecran;
  return p.m.DessinEcran == 1 && p.m.EtatDessin == 0;
}

namespace {

// Writes the export to `path`; false with `erreur` set when it failed. A design the drawing
// refused leaves `erreur` empty: the user has already been told why.
// A picture of a sheet of several pages writes the pages after the first beside it: `suites`.
bool ecrit(Program& p, Exportation what, const std::string& path, std::string& erreur,
           std::vector<std::string>& suites) {
  if (what == Exportation::ListeDebitCsv) {
    DrawingSurface* surface = p.m.Surface;
    std::string refus;
    std::vector<LigneDebit> lignes = listeDebitFiche(p, &refus);
    p.m.Surface = surface;
    if (lignes.empty()) {
      erreur = refus.empty() ? "La liste de débit est vide." : refus;
      return false;
    }
    // The file is opened by a double-click in the joiner's spreadsheet: its form follows his locale.
    const EnteteTableur entete{p.m.Client, p.m.NomModele, p.platform.shortDate()};
    if (!writeFileAtomically(path, listeDebitTableur(lignes, entete, p.platform.locale().decimal), erreur)) {
      erreur = "Impossible d'écrire le fichier « " + path + " » : " + erreur + ".";
      return false;
    }
    return true;
  }

  OutputFile out(path);
  if (!out.ok()) {
    erreur = out.error();
    return false;
  }
  if (what == Exportation::ElevationDxf) {
    DxfSurface dessin;
    if (!imprimeSur(p, dessin, false)) return false;
    const Vue& vue = p.geo.vue;
    const PointTw coin{vue.x(0), vue.y(p.geo.HautDessin)};
    if (!out.commit(dessin.write(out.temporary(), coin, vue.echelle, notesCao(p)))) {
      erreur = out.error();
      return false;
    }
    return true;
  }

  PageFileSettings s;
  s.path = out.temporary();
  s.shownPath = path;
  switch (what) {
    case Exportation::ElevationSvg:
    case Exportation::FicheSvg: s.format = PageFileSettings::Svg; break;
    case Exportation::ElevationPng:
    case Exportation::FichePng: s.format = PageFileSettings::Png; break;
    default: s.format = PageFileSettings::Pdf; break;
  }
  s.title = nomPropose(p);
  if (what == Exportation::Dossier) {
    s.pages = 2;
    s.title = "Dossier " + s.title;
    s.author = p.m.Entreprise;
  }
  std::unique_ptr<DrawingSurface> page = p.platform.pageFile(s);
  const bool fiche = what == Exportation::FichePdf || what == Exportation::FicheSvg || what == Exportation::FichePng;
  bool dessine = imprimeSur(p, *page, fiche);
  if (dessine && what == Exportation::Dossier) {
    if (p.hooks.blocDossier) p.blocFiche = p.hooks.blocDossier();
    dessine = imprimeSur(p, *page, true);
    p.blocFiche = {};
  }
  // A document left open by a refusal is closed; its file goes with the temporary one.
  page->EndDoc();
  if (!dessine) return false;
  if (std::string why = page->printFailure(); !why.empty()) {
    out.abandon(why);
    // The print pass has told the user already.
    return false;
  }
  // The pages of a sheet are put in place together: the first one ready, those that follow, then
  // the first one.
  if (!out.ready()) {
    erreur = out.error();
    return false;
  }
  if (!page->publishFollowing()) {
    erreur = page->printFailure();
    return false;
  }
  suites = page->followingFiles();
  page.reset();
  if (!out.commit()) {
    erreur = out.error();
    return false;
  }
  return true;
}

}  // namespace

void Exporter(Program& p, Exportation what) {
  const Sorte s = sorte(what);
  FileDialogSettings d;
  d.DialogTitle = s.titre;
  d.Filter = s.filtre;
  d.DefaultExt = s.extension;
  d.OverwritePrompt = true;
  d.InitDir = !p.exportFolder.empty() ? p.exportFolder
              : !p.CMD.folder.empty() ? p.CMD.folder
                                      : p.platform.folders().documents;
  d.FileName = nomPropose(p) + s.suffixe + "." + s.extension;
  std::optional<FileChoice> choix = p.platform.saveDialog(d);
  if (!choix) return;
  // A file its owner protected from writing is replaced only once the user says so, as cp asks.
  if (writeProtected(choix->path) && p.platform.ask("Exportation",
                                                    "« " + std::filesystem::path(choix->path).filename().string() +
                                                        " » est protégé en écriture. Le remplacer quand même ?",
                                                    false) != Answer::Yes)
    return;
  p.exportFolder = std::filesystem::path(choix->path).parent_path().string();
  std::string erreur;
  std::vector<std::string> suites;
  if (ecrit(p, what, choix->path, erreur, suites)) {
    std::string dans = "« " + std::filesystem::path(choix->path).filename().string() + " »";
    for (const std::string& suite : suites) dans += " et « " + std::filesystem::path(suite).filename().string() + " »";
    setStatus(p, "Exporté dans " + dans + ".");
  }
  else if (!erreur.empty())
    p.platform.message("Exportation impossible", erreur, MessageStyle::Exclamation);
}

void Apercu(Program& p, bool fiche) {
  // A refused design says why once, here, rather than from inside the preview each time it
  // draws its page; and no empty page is shown.
  RecordingSurface essai(11906, 16838);
  if (!imprimeSur(p, essai, fiche)) {
    setStatus(p, "Aperçu impossible : la porte est refusée, corrigez-la dans la fenêtre DESSIN.");
    return;
  }
  p.platform.printPreview(fiche ? "Aperçu de la fiche de fabrication" : "Aperçu avant impression",
                          [&p, fiche](DrawingSurface& page) { imprimeSur(p, page, fiche); });
}
