// The command-line report on one sheet.
#include "report/Report.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "elevation/Elevation.h"
#include "fabrication/Debits.h"
#include "fabrication/PiecesCao.h"
#include "geometry/Dessin.h"
#include "commands/Prix.h"
#include "design/SheetLoad.h"
#include "geometry/Cintre.h"
#include "main_window/DessinControls.h"
#include "program/Program.h"
#include "platform/ScriptedPlatform.h"
#include "report/CutList.h"
#include "report/Json.h"
#include "sheets/AtomicFile.h"
#include "sheets/SheetFormat.h"
#include "util/Numbers.h"

namespace {

std::string sheetJson(const DoorModel& m) {
  JsonObject sheet;
  for (const SheetField& field : sheetFields()) {
    SheetValue v = fieldValue(m, field);
    if (auto* t = std::get_if<std::string>(&v))
      sheet.text(field.name, *t);
    else if (auto* d = std::get_if<double>(&v))
      sheet.number(field.name, *d);
    else
      sheet.integer(field.name, std::get<int16_t>(v));
  }
  return sheet.str();
}

std::string messagesJson(const std::vector<ScriptedPlatform::Message>& messages, size_t from) {
  std::string out = "[";
  for (size_t i = from; i < messages.size(); ++i) {
    if (i > from) out += ", ";
    out += JsonObject().text("title", messages[i].title).text("text", messages[i].text).str();
  }
  return out + "]";
}

// How the sheet was read: its values and the reader's warnings.
std::string readingJson(size_t values, const std::vector<std::string>& warnings) {
  std::string list = "[";
  for (size_t i = 0; i < warnings.size(); ++i) list += (i ? ", " : "") + jsonString(warnings[i]);
  return JsonObject().integer("valeurs", static_cast<int64_t>(values)).raw("avertissements", list + "]").str();
}

}  // namespace

// Each further key of the report is appended here, after EtatDessin and Flechew.
void appendReportKeys(Program& p, JsonObject& report) {
  // The scale a print of this design would use, and the denominator its title block would show.
  EchellesImpression e = echellesImpression(p.m);
  report.raw("print", JsonObject().number("Echelle", e.Echelle).number("EchelleTitre", e.EchelleTitre).str());
  // The code the page shows after "MODELE DE PORTE : ", and the price estimate, as the redraw left them.
  report.text("model_code", texteCodeModele(p.codes));
  report.integer("price", p.m.PX_total);
  // Last, because the sheet's pass runs the rules again and rebuilds the model code: the rows the
  // fabrication sheet shows when it is opened now.
  std::string refus;
  const std::vector<LigneDebit> lignes = listeDebitFiche(p, &refus);
  report.raw("cut_list", listeDebitJson(lignes));
  // What the rows add up to, and why a design's list is refused (a piece of no length).
  const TotalDebit total = totalDebit(lignes);
  report.raw("cut_list_total",
             JsonObject().number("bois_m3", roundHalfEven(total.boisDm3 * 10) / 1e4).number("vitrage_m2", total.vitrageM2).str());
  if (!refus.empty()) report.text("refus", refus);
}

namespace {

// A program with no window on the shipped sheets, with `file` read as the Open command reads it
// and checked as the window's redraw checks it.
struct Headless {
  ScriptedPlatform platform;
  Program p;
  // The messages name the fields with the main window's words.
  Form dessin{"DESSIN"};
  DoorModel loaded;
  size_t firstMessage = 0;
  bool opened = false;
  std::string raison;

  Headless(const std::string& file, const std::string& programData) : platform(programData), p(platform) {
    platform.dirs.userData.clear();
    platform.numberLocale = NumberLocale{'.'};
    buildDessin(dessin);
    p.hooks.fieldLabel = [this](const std::string& field) { return fieldLabel(dessin, field); };
    loadStartingDesign(p);
    opened = loadSheet(p, file, raison, &loaded);
    if (!opened) return;
    firstMessage = platform.messages.size();
    VerifieLaPorte(p);
    CalculPrix(p);
  }
  const std::string& why() const { return raison; }
};

}  // namespace

int runReport(const std::string& file, const std::string& programData, std::ostream& out, std::ostream& err) {
  Headless h(file, programData);
  if (!h.opened) {
    err << "vantora report : " << h.why() << "\n";
    return 2;
  }
  ScriptedPlatform& platform = h.platform;
  Program& p = h.p;
  const DoorModel& loaded = h.loaded;
  const size_t firstMessage = h.firstMessage;

  JsonObject report;
  report.text("file", file)
      .text("NomModele", p.m.NomModele)
      .raw("sheet", sheetJson(loaded))
      .raw("messages", messagesJson(platform.messages, firstMessage))
      .integer("EtatDessin", p.m.EtatDessin);
  if (p.m.MOD_CINTRE != 0)
    report.text("Flechew", texteFleche(p.arcs, '.'));
  else
    report.null("Flechew");
  // A sheet read as UTF-8 may hold what a save, in Windows-1252, cannot keep: said like the window says it.
  std::vector<std::string> warnings = p.CMD.readWarnings;
  if (std::vector<CharacterNotKept> lost = charactersNotKept(loaded); !lost.empty())
    warnings.push_back("enregistrée, la fiche ne gardera pas tous ses caractères (Windows-1252) : " +
                       describeCharactersNotKept(lost));
  report.raw("lecture", readingJson(p.CMD.valuesRead, warnings));
  for (const std::string& w : warnings) err << "vantora report : " << file << " : " << w << "\n";
  appendReportKeys(p, report);
  out << report.str() << "\n";
  return 0;
}

int runCutList(const std::string& file, const std::string& programData, bool csv, std::ostream& out,
               std::ostream& err, const Tableur* tableur) {
  Headless h(file, programData);
  if (!h.opened) {
    err << "vantora cutlist : " << h.why() << "\n";
    return 2;
  }
  std::string refus;
  const std::vector<LigneDebit> lignes = listeDebitFiche(h.p, &refus);
  if (!refus.empty()) {
    err << "vantora cutlist : " << refus << "\n";
    return 2;
  }
  if (tableur)
    out << listeDebitTableur(lignes, {h.p.m.Client, h.p.m.NomModele, tableur->date}, tableur->decimal);
  else
    out << listeDebitTexte(lignes, csv);
  return 0;
}

int runPieces(const std::string& file, const std::string& programData, const std::string& dxf, std::ostream& err) {
  constexpr const char* kPrefix = "vantora export : ";
  // The folder is checked before the sheet is read: pieces that cannot be written are not drawn.
  OutputFile out(dxf);
  if (!out.ok()) {
    err << kPrefix << out.error() << "\n";
    return 2;
  }
  Headless h(file, programData);
  if (!h.opened) {
    err << kPrefix << h.why() << "\n";
    return 2;
  }
  std::string refus;
  const std::vector<LigneDebit> lignes = listeDebitFiche(h.p, &refus);
  if (!refus.empty() || lignes.empty()) {
    err << kPrefix << (refus.empty() ? "la liste de débit est vide." : refus) << "\n";
    return 2;
  }
  const DxfDocument pieces = planDesPieces(lignes);
  if (!out.commit(pieces.write(out.temporary()))) {
    err << kPrefix << out.error() << "\n";
    return 2;
  }
  return 0;
}
