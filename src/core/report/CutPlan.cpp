// The command line's cutting plan.
#include "report/CutPlan.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include "cutplan_window/ChargeFiche.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"
#include "report/Json.h"
#include "report/Report.h"
#include "util/Arguments.h"
#include "util/Numbers.h"

namespace {

// Every line this command writes on `err` begins with this prefix, so its messages can be told
// from those of other commands.
constexpr const char* kPrefix = "vantora cutplan : ";

// One object per bar, with its pieces in the bar's own order and its offcut last; sectionJson uses
// it both for the bars planned and for the stock offcuts used.
Json barresJson(const std::vector<BarrePlan>& liste) {
  Json barres = Json::array();
  for (const BarrePlan& b : liste) {
    Json pieces = Json::array();
    for (const PiecePlan& p : b.pieces)
      pieces.push_back({{"sheet", p.fiche},
                        {"door", p.porte},
                        {"designation", p.designation},
                        {"repere", repereEcrit(p)},
                        {"length", p.longueur}});
    barres.push_back({{"number", b.numero}, {"length", b.longueur}, {"pieces", std::move(pieces)}, {"offcut", b.chute}});
  }
  return barres;
}

Json sectionJson(const SectionPlan& s) {
  Json barres = barresJson(s.barres);
  Json o = {{"essence", s.essence},  {"ep", s.ep}, {"larg", s.larg}, {"ep_rough", s.epBrut},
            {"larg_rough", s.largBrut}, {"bars", std::move(barres)}};
  // Counts only the planned bars; the stock offcuts used are listed apart under
  // "stock_offcuts_used" and are not in this total.
  o["bars_total"] = s.barres.size();
  Json achats = Json::array();
  // One purchase entry per bar length the section buys; the price fields appear only when the
  // price file gave that length. For example, 3 bars at 12.5 per bar give a "cost" of 37.5,
  // rounded to 2 decimals.
  for (const auto& [longueur, nb] : s.achats) {
    Json a = {{"length", longueur}, {"count", nb}};
    if (auto prix = s.prix.find(longueur); prix != s.prix.end()) {
      a["bar_price"] = roundToDecimals(prix->second.barre, 2);
      if (prix->second.metre) a["price_per_m"] = prix->second.metre.value();
      a["cost"] = roundToDecimals(nb * prix->second.barre, 2);
    }
    achats.push_back(std::move(a));
  }
  o["purchase"] = std::move(achats);
  if (!s.chutesStock.empty()) o["stock_offcuts_used"] = barresJson(s.chutesStock);
  o["offcuts_to_keep"] = s.aGarder;
  o["lower_bound"] = s.borne;
  // What the plan makes least, its value and the bound no plan goes below, in bars, mm or €.
  o["objective"] = nomObjectif(s.objectif);
  // The objective's numbers are written in its own unit. A bar count is truncated to an int (7.0
  // gives 7), a price is rounded to 2 decimals, and a length is left as computed.
  const auto valeur = [&](double v) -> Json {
    if (s.objectif == Objectif::Barres) return static_cast<int>(v);
    return s.objectif == Objectif::Prix ? roundToDecimals(v, 2) : v;
  };
  o["objective_value"] = valeur(s.valeur);
  o["objective_bound"] = valeur(s.borneObjectif);
  o["optimal"] = s.optimal;
  o["length_optimal"] = s.longueurOptimale;
  o["linear_m"] = roundToDecimals(s.lineaire, 3);
  o["volume_m3"] = roundToDecimals(s.volume, 6);
  o["waste_percent"] = roundToDecimals(s.chutePourcent, 2);
  if (s.cout) o["cost"] = roundToDecimals(*s.cout, 2);
  return o;
}

// The decimal mark of the user's locale, as the environment (LC_ALL, LC_NUMERIC, LANG) gives it;
// when the system lacks that locale's tables, from its language (a comma for French and most of
// Europe's).
char virguleDuSysteme() {
  // Only the first non-empty variable counts, in that order, so LC_ALL wins over LC_NUMERIC and
  // LANG; its name is needed only if the C++ library cannot build the locale.
  std::string nom;
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
    if (const char* v = std::getenv(variable); v && *v) {
      nom = v;
      break;
    }
  // std::locale("") throws when the environment names a locale the system has no tables for. The
  // catch then falls through to the language list below.
  try {
    const char c = std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    if (c) return c;
  } catch (const std::exception&) {
  }
  static const char* const kVirgule[] = {"fr", "de", "es", "it", "pt", "nl", "pl", "ru", "sv", "da",
                                         "fi", "nb", "nn", "cs", "sk", "ca", "ro", "tr", "el", "hu"};
  for (const char* langue : kVirgule)
    if (nom.rfind(langue, 0) == 0 && (nom.size() == 2 || nom[2] == '_' || nom[2] == '.')) return ',';
  return '.';
}

std::string dateDuJour() {
  // Floors system_clock to whole days, which gives the calendar day in UTC rather than local time;
  // the day is written as dd/mm/yyyy.
  const auto jour = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  char t[16];
  std::snprintf(t, sizeof t, "%02u/%02u/%04d", unsigned(jour.day()), unsigned(jour.month()), int(jour.year()));
  return t;
}

// Refuses text that parseNumber cannot read, and any infinite or NaN value. The message names the
// option, so the user knows which value to correct.
bool nombre(const char* option, const char* texte, double& valeur, std::string& erreur) {
  auto v = parseNumber(texte);
  if (!v || !std::isfinite(*v)) {
    erreur = std::string("« ") + texte + " » n'est pas un nombre (" + option + ").";
    return false;
  }
  valeur = *v;
  return true;
}

}  // namespace

// The checks run in this order and the first one that fails sets `erreur` and returns false. By
// then `c` may already hold the settings read before the failure.
bool parseCutPlan(int argc, char** argv, int first, CutPlanCommand& c, std::string& erreur) {
  Arguments args;
  if (!parseArguments(argc, argv, first,
                      {{"--stock", OptionRule::Value, "les longueurs de barre (2400,3000,4000)"},
                       {"--kerf", OptionRule::Value, "le trait de scie en mm"},
                       {"--trim", OptionRule::Value, "l'éboutage en mm"},
                       {"--allowance", OptionRule::Value, "la surépaisseur en mm"},
                       {"--pdf", OptionRule::Value, "le fichier PDF à écrire"},
                       {"--chutes", OptionRule::Value, "le fichier des chutes en stock"},
                       {"--prix", OptionRule::Value, "le fichier des prix"},
                       {"--objectif", OptionRule::Value, "longueur, barres ou prix"},
                       {"--etiquettes", OptionRule::Value, "le fichier PDF des étiquettes"},
                       {"--vitrages"},
                       {"--json"},
                       {"--csv", OptionRule::OptionalValue, "la forme du CSV"},
                       {"--force"}},
                      args, erreur))
    return false;
  // A given --stock list replaces the bar lengths wholesale; it is not merged with them.
  if (args.has("--stock")) {
    auto l = lireLongueurs(args.value("--stock"));
    if (!l) {
      erreur = "« " + args.value("--stock") + " » n'est pas une liste de longueurs (--stock 2400,3000,4000).";
      return false;
    }
    c.reglages.longueurs = *l;
  }
  // Each option is paired with the setting it fills, so one loop reads all three numbers; the
  // first value that is not a number stops the parse.
  for (auto [option, valeur] : {std::pair{"--kerf", &c.reglages.trait}, std::pair{"--trim", &c.reglages.delignage},
                                std::pair{"--allowance", &c.reglages.surepaisseur}})
    if (args.has(option) && !nombre(option, args.value(option).c_str(), *valeur, erreur)) return false;
  if (args.has("--json") && args.has("--csv")) {
    erreur = "--json et --csv ne vont pas ensemble.";
    return false;
  }
  if (args.has("--json")) c.format = CutPlanCommand::Format::Json;
  if (args.has("--csv")) c.format = CutPlanCommand::Format::Csv;
  // Plain --csv gives an empty value, so only an explicit form is checked. "tableur" is the only
  // one accepted.
  if (const std::string forme = args.value("--csv"); !forme.empty()) {
    if (forme != "tableur") {
      erreur = "--csv=" + forme + " n'est pas une forme connue (--csv ou --csv=tableur).";
      return false;
    }
    c.tableur = true;
  }
  // A small text file given with `option`, whole; false with the reason when it cannot be read.
  const auto lisFichier = [&](const char* option, std::string& texte) {
    const std::string fichier = args.value(option);
    std::ifstream in(fichier, std::ios::binary);
    std::stringstream lu;
    lu << in.rdbuf();
    // The read fails when the file cannot be opened or read, or when it is larger than 1 MiB (1 <<
    // 20 = 1,048,576 bytes).
    if (!in || lu.str().size() > (1 << 20)) {
      erreur = "« " + fichier + " » ne peut pas être lu (" + option + ").";
      return false;
    }
    texte = lu.str();
    return true;
  };
  // Both files are read into the same buffers one after the other; each parse runs before the next
  // read overwrites them.
  std::string texte, pourquoi;
  // The glass order's table instead of the plan's, for the glazier.
  c.vitrages = args.has("--vitrages");
  // The glass table exists only as CSV, so --vitrages is refused with the text or JSON output.
  if (c.vitrages && !args.has("--csv")) {
    erreur = "--vitrages ne sert qu'avec --csv ou --csv=tableur.";
    return false;
  }
  if (args.has("--chutes")) {
    // The offcuts the workshop keeps, one a line: essence;ep;larg;longueur;nb.
    if (!lisFichier("--chutes", texte)) return false;
    if (!lireChutes(texte, c.reglages.chutes, pourquoi)) {
      erreur = args.value("--chutes") + " : " + pourquoi;
      return false;
    }
  }
  if (args.has("--prix")) {
    // The prices, one a line: essence;ep;larg;longueur;prix;unité.
    if (!lisFichier("--prix", texte)) return false;
    if (!lirePrix(texte, c.reglages, pourquoi)) {
      erreur = args.value("--prix") + " : " + pourquoi;
      return false;
    }
  }
  if (args.has("--objectif")) {
    // An objective name lireObjectif does not know leaves the setting empty, and that empty value
    // is the test below.
    c.reglages.objectif = lireObjectif(args.value("--objectif"));
    if (!c.reglages.objectif) {
      erreur = "--objectif " + args.value("--objectif") + " n'est pas un objectif connu (longueur, barres ou prix).";
      return false;
    }
  }
  c.pdf = args.value("--pdf");
  c.etiquettes = args.value("--etiquettes");
  // The plan and the labels are printed as PDF; a file named otherwise would not be what its name says.
  const auto enPdf = [](const std::string& f) {
    return f.size() >= 4 && std::equal(f.end() - 4, f.end(), ".pdf", [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  };
  if (args.has("--pdf") && !enPdf(c.pdf)) {
    erreur = "le plan s'écrit en PDF ; nommez le fichier .pdf (« " + c.pdf + " »).";
    return false;
  }
  if (args.has("--etiquettes") && !enPdf(c.etiquettes)) {
    erreur = "les étiquettes s'écrivent en PDF ; nommez le fichier .pdf (« " + c.etiquettes + " »).";
    return false;
  }
  if (args.has("--pdf") && args.has("--etiquettes") && c.pdf == c.etiquettes) {
    erreur = "le plan et les étiquettes ne peuvent pas aller dans le même fichier (« " + c.pdf + " »).";
    return false;
  }
  c.force = args.has("--force");
  // --force only governs how the PDFs are written, so it makes no sense without a PDF to write.
  if (c.force && c.pdf.empty() && c.etiquettes.empty()) {
    erreur = "--force ne sert qu'avec --pdf ou --etiquettes.";
    return false;
  }
  c.sheets = args.operands;
  if (c.sheets.empty()) {
    erreur = "indiquez la ou les fiches à planifier.";
    return false;
  }
  // The settings are checked last, once every option and file has filled them; an empty string
  // means they hold.
  if (std::string e = verifieReglagesPlan(c.reglages); !e.empty()) {
    erreur = e;
    return false;
  }
  return true;
}

std::string planJson(const PlanDebit& plan) {
  Json sections = Json::array();
  for (const SectionPlan& s : plan.sections)
    if (s.erreur.empty()) sections.push_back(sectionJson(s));
  Json verres = Json::array();
  for (const VitragePlan& v : plan.vitrages) {
    Json o = {{"sheet", v.fiche}, {"designation", v.designation}, {"repere", v.repere},
              {"count", v.nb},    {"width", v.largeur},           {"height", v.hauteur}};
    if (v.cintre.cintre)
      o["arch"] = {{"springing", v.cintre.naissance}, {"rise", v.cintre.fleche}, {"radius", v.cintre.rayonInt},
                   {"left_height", v.cintre.hauteurGauche}, {"right_height", v.cintre.hauteurDroite}};
    if (v.cintre.cintre && v.cintre.symetriques) o["arch"]["mirrored_pair"] = true;
    o["area_m2"] = roundToDecimals(v.surface, 4);
    o["ep"] = v.ep;
    o["composition"] = v.composition;
    verres.push_back(std::move(o));
  }
  Json panneaux = Json::array();
  for (const PanneauPlan& p : plan.panneaux) {
    Json o = {{"ep", p.ep}, {"count", p.nb}, {"area_m2", roundToDecimals(p.surface, 4)}};
    if (p.cout) o["cost"] = roundToDecimals(*p.cout, 2);
    panneaux.push_back(std::move(o));
  }
  Json portes = Json::array();
  for (const PortePlan& d : plan.portes) {
    Json o = {{"numero", d.numero}, {"fiche", d.fiche}, {"client", d.client}, {"quantite", d.quantite}};
    if (!d.dossier.empty()) o["dossier"] = d.dossier;
    portes.push_back(std::move(o));
  }
  Json o = {{"portes", std::move(portes)},
            {"sections", std::move(sections)},
            {"glass", std::move(verres)},
            {"panels", std::move(panneaux)},
            {"bars_total", plan.barres},
            {"linear_m", roundToDecimals(plan.lineaire, 3)},
            {"volume_m3", roundToDecimals(plan.volume, 6)},
            {"waste_percent", roundToDecimals(plan.chutePourcent, 2)},
            {"glass_area_m2", roundToDecimals(plan.surfaceVitrage, 4)}};
  // Costs only from the prices the joiner gave: none is invented.
  Json couts = Json::object();
  if (plan.coutBois) couts["timber"] = roundToDecimals(*plan.coutBois, 2);
  if (plan.coutVitrage) couts["glass"] = roundToDecimals(*plan.coutVitrage, 2);
  if (plan.coutPanneaux) couts["panels"] = roundToDecimals(*plan.coutPanneaux, 2);
  // The "costs" key is written only when at least one cost is known; otherwise it is absent rather
  // than an empty object.
  if (!couts.empty()) o["costs"] = std::move(couts);
  // By the time the JSON is written, runCutPlan has placed the refused sheets at the front of this
  // list.
  o["errors"] = plan.erreurs;
  return jsonText(o);
}

int runCutPlan(const CutPlanCommand& command, const std::string& programData, std::ostream& out,
               std::ostream& err, PlanDebit& plan) {
  // Each sheet is read in a program of its own, which this one opens.
  ScriptedPlatform platform(programData);
  platform.dirs.userData.clear();
  Program hote(platform);
  std::vector<FichePlan> fiches;
  int code = 0;
  // The sheets left out, which the plan's errors name first.
  std::vector<std::string> refusees;
  for (const std::string& argument : command.sheets) {
    // "porte.des:3": three doors made to one sheet, unless a file has that very name.
    std::string sheet = argument;
    int quantite = 1;
    std::error_code ec;
    // A sheet is split off its quantity only when all of these hold: the last ':' has something
    // after it, the whole argument is not an existing file, and everything after the ':' is
    // digits. For example, "porte.des:3" gives "porte.des" made 3 times, while "porte.des:" and
    // "C:\x" are taken whole.
    if (const size_t deuxPoints = argument.rfind(':');
        deuxPoints != std::string::npos && deuxPoints + 1 < argument.size() && !std::filesystem::exists(argument, ec) &&
        argument.find_first_not_of("0123456789", deuxPoints + 1) == std::string::npos) {
      const std::string n = argument.substr(deuxPoints + 1);
      // The length is checked before std::stoi, so stoi cannot overflow. "10000" is refused by its
      // length, "0" and "0000" by the value, and "0003" gives 3.
      if (n.size() > 4 || std::stoi(n) < 1) {
        err << kPrefix << argument << " : la quantité doit aller de 1 à 9999.\n";
        refusees.push_back(argument + " : la quantité doit aller de 1 à 9999");
        code = 2;
        continue;
      }
      sheet = argument.substr(0, deuxPoints);
      quantite = std::stoi(n);
    }
    FichePlan f;
    std::string erreur;
    // A sheet read only in part is not planned: its pieces would be those of values it does not hold.
    const SheetReading reading = sheetReading(sheet, programData);
    tellReadWarnings(kPrefix, sheet, reading.warnings, err);
    // Each refusal is written on `err`, kept for the plan's errors and sets the code to 2. The
    // loop goes on, so one run reports every bad sheet.
    if (!reading.whole) {
      refuseSheetReadPartly(kPrefix, sheet, err);
      refusees.push_back(sheet + " : la fiche n'a pas été lue en entier");
      code = 2;
    } else if (!reading.refused.empty()) {
      err << kPrefix << sheet << " : " << reading.refused << "\n";
      refusees.push_back(sheet + " : " + reading.refused);
      code = 2;
    } else if (chargeFichePlan(hote, sheet, f, erreur)) {
      f.quantite = quantite;
      fiches.push_back(std::move(f));
    } else {
      err << kPrefix << sheet << " : " << erreur << "\n";
      refusees.push_back(sheet + " : " + erreur);
      code = 2;
    }
  }
  // The plan is computed even when every sheet was refused; it then plans from no sheets at all.
  plan = calculePlan(fiches, command.reglages);
  for (const std::string& e : plan.erreurs) {
    err << kPrefix << e << "\n";
    code = 2;
  }
  // The refusals are added only after the plan's own errors have been written, so those already
  // printed in the loop are not written on `err` a second time.
  plan.erreurs.insert(plan.erreurs.begin(), refusees.begin(), refusees.end());
  switch (command.format) {
    case CutPlanCommand::Format::Json: out << planJson(plan) << "\n"; break;
    case CutPlanCommand::Format::Csv:
      if (command.tableur) {
        EnTeteCsv e;
        // The header names the sheets from the plan's doors, in the plan's order and joined by ",
        // ", for example "A.des, B.des".
        for (const PortePlan& d : plan.portes) e.fiches += (e.fiches.empty() ? "" : ", ") + d.fiche;
        e.date = command.date.empty() ? dateDuJour() : command.date;
        // A date or decimal mark set in the command wins; empty or 0 falls back to today's date
        // and to the decimal mark of the user's locale.
        const char decimal = command.decimal ? command.decimal : virguleDuSysteme();
        out << (command.vitrages ? vitragesTableur(plan, e, decimal) : planTableur(plan, e, decimal));
      } else {
        out << (command.vitrages ? vitragesCsv(plan) : planCsv(plan));
      }
      break;
    case CutPlanCommand::Format::Text:
      // With --pdf or --etiquettes the plan goes to its files; the text table only when nothing
      // else was asked.
      if (command.pdf.empty() && command.etiquettes.empty()) out << planTexte(plan);
      break;
  }
  return code;
}
