// The command line's cutting plan.
#include "report/CutPlan.h"

#include <cmath>

#include "cutplan_window/ChargeFiche.h"
#include "program/Program.h"
#include "platform/ScriptedPlatform.h"
#include "report/Json.h"
#include "report/Report.h"
#include "util/Numbers.h"

namespace {

constexpr const char* kPrefix = "vantora cutplan : ";

Json sectionJson(const SectionPlan& s) {
  Json barres = Json::array();
  for (const BarrePlan& b : s.barres) {
    Json pieces = Json::array();
    for (const PiecePlan& p : b.pieces)
      pieces.push_back(
          {{"sheet", p.fiche}, {"designation", p.designation}, {"repere", p.repere}, {"length", p.longueur}});
    barres.push_back({{"length", b.longueur}, {"pieces", std::move(pieces)}, {"offcut", b.chute}});
  }
  Json o = {{"essence", s.essence},  {"ep", s.ep}, {"larg", s.larg}, {"ep_rough", s.epBrut},
            {"larg_rough", s.largBrut}, {"bars", std::move(barres)}};
  o["bars_total"] = s.barres.size();
  o["lower_bound"] = s.borne;
  o["optimal"] = s.optimal;
  o["linear_m"] = roundToDecimals(s.lineaire, 3);
  o["volume_m3"] = roundToDecimals(s.volume, 6);
  o["waste_percent"] = roundToDecimals(s.chutePourcent, 2);
  if (s.cout) o["cost"] = roundToDecimals(*s.cout, 2);
  return o;
}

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

bool parseCutPlan(int argc, char** argv, int first, CutPlanCommand& c, std::string& erreur) {
  for (int i = first; i < argc; ++i) {
    const std::string a = argv[i];
    const bool avecValeur = a == "--stock" || a == "--kerf" || a == "--trim" || a == "--allowance" || a == "--pdf";
    if (avecValeur && i + 1 >= argc) {
      erreur = "indiquez une valeur après " + a + ".";
      return false;
    }
    if (a == "--stock") {
      auto l = lireLongueurs(argv[++i]);
      if (!l) {
        erreur = std::string("« ") + argv[i] + " » n'est pas une liste de longueurs (--stock 2400,3000,4000).";
        return false;
      }
      c.reglages.longueurs = *l;
    } else if (a == "--kerf") {
      if (!nombre("--kerf", argv[++i], c.reglages.trait, erreur)) return false;
    } else if (a == "--trim") {
      if (!nombre("--trim", argv[++i], c.reglages.delignage, erreur)) return false;
    } else if (a == "--allowance") {
      if (!nombre("--allowance", argv[++i], c.reglages.surepaisseur, erreur)) return false;
    } else if (a == "--pdf") {
      c.pdf = argv[++i];
    } else if (a == "--json" || a == "--csv") {
      const auto f = a == "--json" ? CutPlanCommand::Format::Json : CutPlanCommand::Format::Csv;
      if (c.format != CutPlanCommand::Format::Text && c.format != f) {
        erreur = "--json et --csv ne vont pas ensemble.";
        return false;
      }
      c.format = f;
    } else if (!a.empty() && a[0] == '-') {
      erreur = "option inconnue : " + a;
      return false;
    } else {
      c.sheets.push_back(a);
    }
  }
  if (c.sheets.empty()) {
    erreur = "indiquez la ou les fiches à planifier.";
    return false;
  }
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
      o["arch"] = {{"springing", v.cintre.naissance}, {"rise", v.cintre.fleche}, {"radius", v.cintre.rayonInt}};
    o["area_m2"] = roundToDecimals(v.surface, 4);
    verres.push_back(std::move(o));
  }
  Json panneaux = Json::array();
  for (const PanneauPlan& p : plan.panneaux) {
    Json o = {{"ep", p.ep}, {"count", p.nb}, {"area_m2", roundToDecimals(p.surface, 4)}};
    if (p.cout) o["cost"] = roundToDecimals(*p.cout, 2);
    panneaux.push_back(std::move(o));
  }
  Json o = {{"sections", std::move(sections)},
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
  if (!couts.empty()) o["costs"] = std::move(couts);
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
  for (const std::string& sheet : command.sheets) {
    FichePlan f;
    std::string erreur;
    // A sheet read only in part is not planned: its pieces would be those of values it does not hold.
    const SheetReading reading = sheetReading(sheet, programData);
    tellReadWarnings(kPrefix, sheet, reading.warnings, err);
    if (!reading.whole) {
      refuseSheetReadPartly(kPrefix, sheet, err);
      refusees.push_back(sheet + " : la fiche n'a pas été lue en entier");
      code = 2;
    } else if (chargeFichePlan(hote, sheet, f, erreur)) {
      fiches.push_back(std::move(f));
    } else {
      err << kPrefix << sheet << " : " << erreur << "\n";
      refusees.push_back(sheet + " : " + erreur);
      code = 2;
    }
  }
  plan = calculePlan(fiches, command.reglages);
  for (const std::string& e : plan.erreurs) {
    err << kPrefix << e << "\n";
    code = 2;
  }
  plan.erreurs.insert(plan.erreurs.begin(), refusees.begin(), refusees.end());
  switch (command.format) {
    case CutPlanCommand::Format::Json: out << planJson(plan) << "\n"; break;
    case CutPlanCommand::Format::Csv: out << planCsv(plan); break;
    case CutPlanCommand::Format::Text: out << planTexte(plan); break;
  }
  return code;
}
