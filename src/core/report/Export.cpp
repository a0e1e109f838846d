// The command-line export of the printed elevation.
#include "report/Export.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "design/SheetLoad.h"
#include "drawing/DrawingSurface.h"
#include "drawing/DxfSurface.h"
#include "elevation/Cotes.h"
#include "elevation/Elevation.h"
#include "fabrication/Fiche.h"
#include "main_window/DessinControls.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"
#include "report/Report.h"
#include "sheets/AtomicFile.h"
#include "sheets/SheetFormat.h"
#include "thermal/DessinThermique.h"

namespace {

constexpr const char* kPrefix = "vantora export : ";

// A message box as one line of the terminal.
std::string oneLine(const ScriptedPlatform::Message& m) {
  std::string text = m.text;
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  // A line break written as CR LF leaves two spaces.
  for (size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
  return m.title.empty() ? text : m.title + " : " + text;
}

}  // namespace

int exportPage(const std::string& file, const ExportSettings& settings, DrawingSurface& page, std::ostream& err,
               ExportedPage what, ExportedDoor* door) {
  ScriptedPlatform platform(settings.programData);
  platform.dirs.userData.clear();
  platform.numberLocale = settings.locale;
  if (!settings.today.empty()) platform.today = settings.today;
  platform.printerSurface = &page;
  platform.settings = settings.reglages;
  page.locale = settings.locale;
  Program p(platform);
  // The messages name the fields with the main window's words.
  Form dessin{"DESSIN"};
  buildDessin(dessin);
  p.hooks.fieldLabel = [&dessin](const std::string& field) { return fieldLabel(dessin, field); };
  loadStartingDesign(p);

  // The reader's warnings are told as the sheet is read; they are written like the rest.
  const size_t firstMessage = platform.messages.size();
  std::string why;
  if (!loadSheet(p, file, why)) {
    err << kPrefix << why << "\n";
    return 2;
  }
  if (const std::string reserves = reservesDeLecture(p, "La fiche « " + p.CMD.FileTitle + " »"); !reserves.empty())
    platform.message("Lecture de la fiche", reserves, MessageStyle::Exclamation);
  // The fabrication sheet is a workshop document: its cut list would be that of values the file
  // does not hold. The elevation is drawn, with the warning.
  const bool fiche = what != ExportedPage::Elevation;
  if (fiche && p.CMD.valuesRead < kSheetFieldCount) {
    for (size_t i = firstMessage; i < platform.messages.size(); ++i)
      err << kPrefix << oneLine(platform.messages[i]) << "\n";
    refuseSheetReadPartly(kPrefix, file, err);
    return 2;
  }
  // A value the window refuses as it is typed is refused from a file too.
  if (std::string refus = valeurRefusee(p); !refus.empty()) {
    for (size_t i = firstMessage; i < platform.messages.size(); ++i)
      err << kPrefix << oneLine(platform.messages[i]) << "\n";
    err << kPrefix << file << " : " << refus << "\n";
    return 2;
  }
  VerifieLaPorte(p);

  // A design the window refuses is not printed either, even where the page's own scale could
  // place it: its page would show a door the joiner cannot have meant.
  const bool refusedOnScreen = p.m.EtatDessin != 0;
  if (!refusedOnScreen) {
    platform.printAnswers.push_back(true);
    if (what == ExportedPage::DossierSheet) p.blocFiche = blocDossierThermique(p);
    if (fiche)
      FicheImpression(p);
    else
      ImprimePorte(p);
  }

  // What the redraw after the load and the print showed; a refusal shown twice is written once.
  std::vector<std::string> shown;
  for (size_t i = firstMessage; i < platform.messages.size(); ++i) {
    std::string line = oneLine(platform.messages[i]);
    if (std::find(shown.begin(), shown.end(), line) != shown.end()) continue;
    err << kPrefix << line << "\n";
    shown.push_back(line);
  }

  // The print pass hands the program back to the window once its page is sent; a refused design
  // stops before, with DessinEcran still 0.
  // A design the drawing found invalid ("Dimensions non valides") is drawn with its error on the
  // page, which is no document to hand over.
  const bool invalid =
      std::any_of(platform.messages.begin() + firstMessage, platform.messages.end(),
                  [](const ScriptedPlatform::Message& m) { return m.title == "Dimensions non valides"; });
  bool printed = !refusedOnScreen && !invalid && p.m.DessinEcran == 1 && p.m.EtatDessin == 0;
  if (!printed) {
    err << kPrefix << "le dessin de « " << file << " » a été refusé, rien n'a été imprimé.\n";
    return 2;
  }
  if (door) {
    const Vue& vue = p.geo.vue;
    door->twipsPerMm = vue.echelle;
    door->frameBottomLeft = {vue.x(0), vue.y(p.geo.HautDessin)};
    door->client = p.m.Client;
    door->company = p.m.Entreprise;
    door->cadNotes = notesCao(p);
  }
  if (std::string failure = page.printFailure(); !failure.empty()) {
    // The print command tells the user itself; the reason is written once.
    bool told = std::any_of(platform.messages.begin() + firstMessage, platform.messages.end(),
                            [&](const ScriptedPlatform::Message& m) { return m.text == failure; });
    if (!told) err << kPrefix << failure << "\n";
    return 2;
  }
  if (page.beyondCanvas()) err << kPrefix << "attention : le dessin dépasse la page ; la page est écrite telle quelle.\n";
  return 0;
}

int exportDxf(const std::string& file, const ExportSettings& settings, const std::string& dxf, std::ostream& err) {
  // The folder is checked before the sheet is read: a drawing that cannot be written is not drawn.
  OutputFile out(dxf);
  if (!out.ok()) {
    err << kPrefix << out.error() << "\n";
    return 2;
  }
  DxfSurface drawing;
  ExportedDoor door;
  if (int code = exportPage(file, settings, drawing, err, ExportedPage::Elevation, &door); code != 0) return code;
  if (!out.commit(drawing.write(out.temporary(), door.frameBottomLeft, door.twipsPerMm, door.cadNotes))) {
    err << kPrefix << out.error() << "\n";
    return 2;
  }
  return 0;
}
