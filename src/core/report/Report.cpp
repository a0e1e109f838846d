// The command-line report on one sheet.
#include "report/Report.h"

#include <cstddef>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "commands/Prix.h"
#include "design/SheetLoad.h"
#include "elevation/Elevation.h"
#include "fabrication/Debits.h"
#include "fabrication/PiecesCao.h"
#include "fabrication/Quincaillerie.h"
#include "geometry/Cintre.h"
#include "geometry/Dessin.h"
#include "main_window/DessinControls.h"
#include "main_window/Limits.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"
#include "report/CutList.h"
#include "report/Json.h"
#include "report/ThermiqueJson.h"
#include "sheets/AtomicFile.h"
#include "sheets/SheetFormat.h"
#include "util/Numbers.h"

namespace {

Json sheetJson(const DoorModel& m) {
  Json sheet = Json::object();
  for (const SheetField& field : sheetFields())
    std::visit([&](const auto& value) { sheet[field.name] = value; }, fieldValue(m, field));
  return sheet;
}

Json messagesJson(const std::vector<ScriptedPlatform::Message>& messages, size_t from) {
  Json out = Json::array();
  for (size_t i = from; i < messages.size(); ++i)
    out.push_back({{"title", messages[i].title}, {"text", messages[i].text}});
  return out;
}

}  // namespace

// Each further key of the report is appended here, after EtatDessin and Flechew.
void appendReportKeys(Program& p, Json& report) {
  // The scale a print of this design would use, and the denominator its title block would show.
  EchellesImpression e = echellesImpression(p.m);
  report["print"] = {{"Echelle", e.Echelle}, {"EchelleTitre", e.EchelleTitre}};
  // The code the page shows after "MODELE DE PORTE : ", and the price estimate, as the redraw left them.
  report["model_code"] = texteCodeModele(p.codes);
  report["price"] = p.m.PX_total;
  // The hand drawn, as the fabrication sheet prints it after "SENS : ".
  report["sens"] = sensDessine(p.m);
  // Last, because the sheet's pass runs the rules again and rebuilds the model code: the rows the
  // fabrication sheet shows when it is opened now.
  const Debits pieces = piecesDeLaPorte(p);
  const std::vector<LigneDebit>& lignes = pieces.lignes;
  const std::string& refus = pieces.refus;
  report["cut_list"] = listeDebitJson(lignes);
  // What the rows add up to, and why a design's list is refused (a piece of no length).
  const TotalDebit total = totalDebit(lignes);
  report["cut_list_total"] = {{"bois_m3", roundHalfEven(total.boisDm3 * 10) / 1e4}, {"vitrage_m2", total.vitrageM2}};
  if (!refus.empty()) report["refus"] = refus;
  // The thermal estimate with the user's settings; null for a design that has none.
  report["thermique"] = thermiqueJson(estimationThermique(p, lireReglagesThermiques(p.platform)));
  // The hardware to order for the door as drawn, and what its parts weigh; nothing for a refused list.
  const PoidsPorte poids = poidsDeLaPorte(pieces, p.m);
  report["quincaillerie"] = lignes.empty() ? Json::array() : quincaillerieJson(quincaillerie(p.m, pieces, poids.vantail));
  report["poids_vantail_kg"] = lignes.empty() ? Json(nullptr) : Json(poids.vantail);
  report["poids_kg"] = lignes.empty() ? Json(nullptr)
                                      : Json{{"vantail", poids.vantail},
                                             {"dormant", poids.dormant},
                                             {"tierce", poids.tierce},
                                             {"imposte", poids.imposte}};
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

  Headless(const std::string& file, const std::string& programData,
           const std::map<std::string, std::string>& reglages = {})
      : platform(programData), p(platform) {
    platform.dirs.userData.clear();
    platform.settings = reglages;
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

int runReport(const std::string& file, const std::string& programData, std::ostream& out, std::ostream& err,
              const std::map<std::string, std::string>& reglages) {
  Headless h(file, programData, reglages);
  if (!h.opened) {
    err << "vantora report : " << h.why() << "\n";
    return 2;
  }
  ScriptedPlatform& platform = h.platform;
  Program& p = h.p;
  const DoorModel& loaded = h.loaded;
  const size_t firstMessage = h.firstMessage;

  Json report = {{"file", file},
                 {"NomModele", p.m.NomModele},
                 {"sheet", sheetJson(loaded)},
                 {"messages", messagesJson(platform.messages, firstMessage)},
                 {"EtatDessin", p.m.EtatDessin}};
  report["Flechew"] = p.m.MOD_CINTRE != 0 ? Json(texteFleche(p.arcs, '.')) : Json(nullptr);
  // A sheet read as UTF-8 may hold what a save, in Windows-1252, cannot keep: said like the window says it.
  std::vector<std::string> warnings = p.CMD.readWarnings;
  if (std::vector<CharacterNotKept> lost = charactersNotKept(loaded); !lost.empty())
    warnings.push_back("enregistrée, la fiche ne gardera pas tous ses caractères (Windows-1252) : " +
                       describeCharactersNotKept(lost));
  // How the sheet was read: its values and the reader's warnings.
  report["lecture"] = {{"valeurs", p.CMD.valuesRead}, {"avertissements", warnings}};
  for (const std::string& w : warnings) err << "vantora report : " << file << " : " << w << "\n";
  appendReportKeys(p, report);
  out << jsonText(report) << "\n";
  return 0;
}

SheetReading sheetReading(const std::string& file, const std::string& programData) {
  ScriptedPlatform platform(programData);
  platform.dirs.userData.clear();
  Program p(platform);
  loadStartingDesign(p);
  std::string why;
  if (!loadSheet(p, file, why)) return {};
  return {p.CMD.readWarnings, p.CMD.valuesRead >= kSheetFieldCount, valeurRefusee(p)};
}

std::string valeurRefusee(const Program& p) {
  const Limite* l = limiteDepassee(p.m);
  if (!l) return {};
  Form dessin{"DESSIN"};
  buildDessin(dessin);
  std::string champ = l->control;
  champ = champ.substr(0, champ.size() - 1);  // "Hautw" is the field "Haut"
  const std::string label = fieldLabel(dessin, champ);
  return (label.empty() ? champ : label) + " : " + l->message + " (la fiche donne " + formatNumber(p.m.*l->champ) +
         ").";
}

void tellReadWarnings(const std::string& prefix, const std::string& file, const std::vector<std::string>& warnings,
                      std::ostream& err) {
  for (const std::string& w : warnings) err << prefix << file << " : " << w << "\n";
}

void refuseSheetReadPartly(const std::string& prefix, const std::string& file, std::ostream& err) {
  err << prefix << "« " << file << " » n'a pas été lue en entier : aucun document d'atelier n'est tiré d'une fiche "
      << "incomplète ou illisible.\n";
}

int runCutList(const std::string& file, const std::string& programData, bool csv, std::ostream& out,
               std::ostream& err, const Tableur* tableur) {
  Headless h(file, programData);
  if (!h.opened) {
    err << "vantora cutlist : " << h.why() << "\n";
    return 2;
  }
  tellReadWarnings("vantora cutlist : ", file, h.p.CMD.readWarnings, err);
  if (h.p.CMD.valuesRead < kSheetFieldCount) {
    refuseSheetReadPartly("vantora cutlist : ", file, err);
    return 2;
  }
  if (std::string refus = valeurRefusee(h.p); !refus.empty()) {
    err << "vantora cutlist : " << file << " : " << refus << "\n";
    return 2;
  }
  const Debits pieces = piecesDeLaPorte(h.p);
  const std::vector<LigneDebit>& lignes = pieces.lignes;
  if (!pieces.refus.empty()) {
    err << "vantora cutlist : " << pieces.refus << "\n";
    return 2;
  }
  if (tableur)
    out << listeDebitTableur(lignes, {h.p.m.Client, h.p.m.NomModele, tableur->date}, tableur->decimal);
  else
    out << listeDebitTexte(lignes, csv, notesSousLaListe(pieces, h.p.m, '.'));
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
  tellReadWarnings(kPrefix, file, h.p.CMD.readWarnings, err);
  if (h.p.CMD.valuesRead < kSheetFieldCount) {
    refuseSheetReadPartly(kPrefix, file, err);
    return 2;
  }
  if (std::string refus = valeurRefusee(h.p); !refus.empty()) {
    err << kPrefix << file << " : " << refus << "\n";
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
