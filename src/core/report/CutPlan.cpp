// The command line's cutting plan.
#include "report/CutPlan.h"

#include <cmath>

#include "cutplan_window/ChargeFiche.h"
#include "desktop/Vantora.h"
#include "platform/ScriptedPlatform.h"
#include "report/Json.h"
#include "util/Numbers.h"

namespace {

constexpr const char* kPrefix = "vantora cutplan : ";

double arrondi(double v, int decimales) {
  const double f = std::pow(10.0, decimales);
  return std::round(v * f) / f;
}

std::string sectionJson(const SectionPlan& s) {
  std::string barres = "[";
  for (size_t b = 0; b < s.barres.size(); ++b) {
    std::string pieces = "[";
    for (size_t k = 0; k < s.barres[b].pieces.size(); ++k) {
      const PiecePlan& p = s.barres[b].pieces[k];
      pieces += (k ? ", " : "") + JsonObject()
                                      .text("sheet", p.fiche)
                                      .text("designation", p.designation)
                                      .text("repere", p.repere)
                                      .number("length", p.longueur)
                                      .str();
    }
    barres += (b ? ", " : "") + JsonObject()
                                    .number("length", s.barres[b].longueur)
                                    .raw("pieces", pieces + "]")
                                    .number("offcut", s.barres[b].chute)
                                    .str();
  }
  JsonObject o;
  o.text("essence", s.essence).number("ep", s.ep).number("larg", s.larg);
  o.number("ep_rough", s.epBrut).number("larg_rough", s.largBrut);
  o.raw("bars", barres + "]");
  o.integer("bars_total", static_cast<int64_t>(s.barres.size()));
  o.integer("lower_bound", s.borne);
  o.raw("optimal", s.optimal ? "true" : "false");
  o.number("linear_m", arrondi(s.lineaire, 3));
  o.number("volume_m3", arrondi(s.volume, 6));
  o.number("waste_percent", arrondi(s.chutePourcent, 2));
  if (s.cout) o.number("cost", arrondi(*s.cout, 2));
  return o.str();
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
  std::string sections = "[";
  bool premiere = true;
  for (const SectionPlan& s : plan.sections) {
    if (!s.erreur.empty()) continue;
    sections += (premiere ? "" : ", ") + sectionJson(s);
    premiere = false;
  }
  std::string verres = "[";
  for (size_t k = 0; k < plan.vitrages.size(); ++k) {
    const VitragePlan& v = plan.vitrages[k];
    JsonObject o;
    o.text("sheet", v.fiche).text("designation", v.designation).text("repere", v.repere);
    o.integer("count", v.nb).number("width", v.largeur).number("height", v.hauteur);
    if (v.cintre.cintre)
      o.raw("arch", JsonObject()
                        .number("springing", v.cintre.naissance)
                        .number("rise", v.cintre.fleche)
                        .number("radius", v.cintre.rayonInt)
                        .str());
    o.number("area_m2", arrondi(v.surface, 4));
    verres += (k ? ", " : "") + o.str();
  }
  std::string panneaux = "[";
  for (size_t k = 0; k < plan.panneaux.size(); ++k) {
    const PanneauPlan& p = plan.panneaux[k];
    JsonObject o;
    o.number("ep", p.ep).integer("count", p.nb).number("area_m2", arrondi(p.surface, 4));
    if (p.cout) o.number("cost", arrondi(*p.cout, 2));
    panneaux += (k ? ", " : "") + o.str();
  }
  std::string erreurs = "[";
  for (size_t k = 0; k < plan.erreurs.size(); ++k) erreurs += (k ? ", " : "") + jsonString(plan.erreurs[k]);
  JsonObject o;
  o.raw("sections", sections + "]").raw("glass", verres + "]").raw("panels", panneaux + "]");
  o.integer("bars_total", plan.barres).number("linear_m", arrondi(plan.lineaire, 3));
  o.number("volume_m3", arrondi(plan.volume, 6)).number("waste_percent", arrondi(plan.chutePourcent, 2));
  o.number("glass_area_m2", arrondi(plan.surfaceVitrage, 4));
  // Costs only from the prices the joiner gave: none is invented.
  JsonObject couts;
  bool prix = false;
  if (plan.coutBois) couts.number("timber", arrondi(*plan.coutBois, 2)), prix = true;
  if (plan.coutVitrage) couts.number("glass", arrondi(*plan.coutVitrage, 2)), prix = true;
  if (plan.coutPanneaux) couts.number("panels", arrondi(*plan.coutPanneaux, 2)), prix = true;
  if (prix) o.raw("costs", couts.str());
  o.raw("errors", erreurs + "]");
  return o.str();
}

int runCutPlan(const CutPlanCommand& command, const std::string& programData, std::ostream& out,
               std::ostream& err, PlanDebit& plan) {
  // Each sheet is read in a program of its own, which this one opens.
  ScriptedPlatform platform(programData);
  platform.dirs.userData.clear();
  Vantora hote(platform);
  std::vector<FichePlan> fiches;
  int code = 0;
  for (const std::string& sheet : command.sheets) {
    FichePlan f;
    std::string erreur;
    if (chargeFichePlan(hote, sheet, f, erreur)) {
      fiches.push_back(std::move(f));
    } else {
      err << kPrefix << sheet << " : " << erreur << "\n";
      code = 2;
    }
  }
  plan = calculePlan(fiches, command.reglages);
  for (const std::string& e : plan.erreurs) {
    err << kPrefix << e << "\n";
    code = 2;
  }
  switch (command.format) {
    case CutPlanCommand::Format::Json: out << planJson(plan) << "\n"; break;
    case CutPlanCommand::Format::Csv: out << planCsv(plan); break;
    case CutPlanCommand::Format::Text: out << planTexte(plan); break;
  }
  return code;
}
