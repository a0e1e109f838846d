// The command line: the desktop program by default, a sheet to open, a screenshot, a report, an export.
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "help/LigneDeCommande.h"
#include "qt/Application.h"
#include "qt/CutPlanPdf.h"
#include "qt/Export.h"
#include "qt/QtPlatform.h"
#include "qt/QuotePdf.h"
#include "report/BatchNames.h"
#include "report/CutPlan.h"
#include "report/QuoteCommand.h"
#include "report/Report.h"
#include "report/ThermiqueCommande.h"
#include "sheets/AtomicFile.h"
#include "sheets/SettingsFile.h"
#include "util/Arguments.h"
#include "util/Numbers.h"

namespace {

void usage(std::ostream& out) { out << aideTerminal(); }

// A command asked for its own help among its options (not after "--", where it is a file's name).
bool asksHelp(int argc, char** argv, int first) {
  for (int i = first; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  return false;
}

// The arguments of `command` from argv[first] on, read by the one parser; false, with the reason
// on standard error, when they do not read.
bool readArguments(const char* command, int argc, char** argv, int first, const std::vector<OptionRule>& rules,
                   Arguments& args) {
  std::string error;
  if (parseArguments(argc, argv, first, rules, args, error)) return true;
  std::cerr << "vantora " << command << " : " << error << "\n";
  return false;
}

// The one sheet a command reads: none or a second one is refused.
bool oneSheet(const char* command, const Arguments& args) {
  if (args.operands.empty()) {
    std::cerr << "vantora " << command << " : indiquez la fiche à lire.\n";
    return false;
  }
  if (args.operands.size() > 1) {
    std::cerr << "vantora " << command << " : une seule fiche à la fois (" << args.operands[1] << " en trop).\n";
    return false;
  }
  return true;
}

// The folder of the shipped sheets: beside the executable, or share/vantora when installed.
std::string programDataFolder(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  fs::path dir = exe.parent_path();
  if (fs::exists(dir / "ParamQMB01.des")) return dir.string();
  fs::path installed = dir / ".." / "share" / "vantora";
  if (fs::exists(installed / "ParamQMB01.des")) return fs::weakly_canonical(installed).string();
  return dir.string();
}

// `cutlist FICHE.des [--csv | --csv=tableur]`, in any order.
int cutListCommand(int argc, char** argv, int first) {
  Arguments args;
  if (!readArguments("cutlist", argc, argv, first, {{"--csv", OptionRule::OptionalValue, "tableur"}}, args)) return 2;
  const std::string csv = args.value("--csv");
  if (!csv.empty() && csv != "tableur") {
    std::cerr << "vantora cutlist : --csv=" << csv << " n'est pas une forme connue (--csv ou --csv=tableur).\n";
    return 2;
  }
  if (!oneSheet("cutlist", args)) return 2;
  // The spreadsheet's form, as the windows export it, in this system's locale.
  std::optional<Tableur> tableur;
  if (csv == "tableur") tableur = Tableur{systemNumberLocale().decimal, systemShortDate()};
  return runCutList(args.operands[0], programDataFolder(argv[0]), args.has("--csv"), std::cout, std::cerr,
                    tableur ? &*tableur : nullptr);
}

// The user's settings, as the program keeps them; none when the file is missing or cannot be trusted
// (the window says why at its start).
std::map<std::string, std::string> userSettings() {
  std::string text, error;
  if (!readOwnFile(settingsFilePath(), text, error) || !settingsTextProblem(text).empty()) return {};
  return parseSettings(text);
}

// `thermique FICHE.des [--ug U] [--psi-g PSI] [--up U] [--json]`: the values given replace the
// settings for this run.
int thermiqueCommand(int argc, char** argv, int first) {
  Arguments args;
  if (!readArguments("thermique", argc, argv, first,
                     {{"--ug", OptionRule::Value, "Ug en W/m²·K"},
                      {"--psi-g", OptionRule::Value, "Ψg en W/m·K"},
                      {"--up", OptionRule::Value, "Up en W/m²·K"},
                      {"--json"}},
                     args) ||
      !oneSheet("thermique", args))
    return 2;
  CommandeThermique c;
  c.fiche = args.operands[0];
  c.json = args.has("--json");
  for (auto [option, valeur] : {std::pair{"--ug", &c.ug}, std::pair{"--psi-g", &c.psiG}, std::pair{"--up", &c.up}}) {
    if (!args.has(option)) continue;
    std::string texte = args.value(option);
    std::replace(texte.begin(), texte.end(), ',', '.');
    *valeur = parseNumber(texte);
    if (!*valeur) {
      std::cerr << "vantora thermique : " << option << " " << args.value(option) << " n'est pas un nombre.\n";
      return 2;
    }
  }
  c.reglages = userSettings();
  return runThermique(c, programDataFolder(argv[0]), std::cout, std::cerr);
}

// `export FICHE.des --elevation|--sheet|--dossier SORTIE`, the sheet and the option in either
// order; or `export --elevation-dir|--sheet-dir|--dossier-dir DOSSIER [--format F] A.des B.des …`,
// one file per sheet in that folder, named after the sheet.
int exportCommand(int& argc, char** argv, int first) {
  struct Kind {
    const char* option;
    ExportedDocument what;
    bool folder;
  };
  static const Kind kinds[] = {{"--elevation", ExportedDocument::Elevation, false},
                               {"--sheet", ExportedDocument::Sheet, false},
                               {"--dossier", ExportedDocument::Dossier, false},
                               {"--pieces", ExportedDocument::Pieces, false},
                               {"--dop", ExportedDocument::Declaration, false},
                               {"--elevation-dir", ExportedDocument::Elevation, true},
                               {"--sheet-dir", ExportedDocument::Sheet, true},
                               {"--dossier-dir", ExportedDocument::Dossier, true}};
  std::vector<OptionRule> rules = {
      {"--format", OptionRule::Value, "pdf, svg, png ou dxf"}, {"--avec-plan"}, {"--avec-devis"}, {"--force"}};
  for (const Kind& k : kinds)
    rules.push_back({k.option, OptionRule::Value, k.folder ? "le dossier à écrire" : "le fichier à écrire"});
  Arguments args;
  if (!readArguments("export", argc, argv, first, rules, args)) return 2;
  const Kind* kind = nullptr;
  for (const Kind& k : kinds) {
    if (!args.has(k.option)) continue;
    if (kind) {
      std::cerr << "vantora export : une seule sorte d'export à la fois (" << kind->option << " et " << k.option
                << ").\n";
      return 2;
    }
    kind = &k;
  }
  const std::vector<std::string>& sheets = args.operands;
  const std::string target = kind ? args.value(kind->option) : std::string();
  std::string format = args.value("--format");
  const bool withPlan = args.has("--avec-plan");
  const bool withQuote = args.has("--avec-devis");
  const bool force = args.has("--force");
  if (!kind) {
    std::cerr << "vantora export : indiquez ce qu'il faut écrire : --elevation, --sheet, --dossier, --pieces ou --dop SORTIE, "
                 "ou --elevation-dir, --sheet-dir ou --dossier-dir DOSSIER\n";
    return 2;
  }
  if (sheets.empty()) {
    std::cerr << "vantora export : indiquez la fiche à lire.\n";
    return 2;
  }
  for (const char* option : {"--avec-plan", "--avec-devis"})
    if (args.has(option) && kind->what != ExportedDocument::Dossier) {
      std::cerr << "vantora export : " << option << " ne sert qu'avec --dossier ou --dossier-dir.\n";
      return 2;
    }
  std::vector<ExportJob> jobs;
  if (!kind->folder) {
    if (sheets.size() > 1) {
      std::cerr << "vantora export : une seule fiche à la fois (" << sheets[1]
                << " en trop) ; pour plusieurs fiches, utilisez " << kind->option << "-dir DOSSIER.\n";
      return 2;
    }
    if (args.has("--format")) {
      std::cerr << "vantora export : --format ne sert qu'avec un dossier ; le format vient de l'extension de "
                << target << ".\n";
      return 2;
    }
    jobs.push_back({sheets[0], target, {}});
  } else {
    if (format.empty()) format = "pdf";
    // A format is one word the command writes, not a name of its own ("x.pdf", "a/b.pdf").
    const bool word =
        std::all_of(format.begin(), format.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    if (!word || !exportFormat("x." + format)) {
      std::cerr << "vantora export : format inconnu : " << format << " (pdf, svg, png ou dxf).\n";
      return 2;
    }
    // The folder is made when missing, as an archive of exports usually is.
    std::filesystem::path folder(target);
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
      std::cerr << "vantora export : impossible de créer le dossier « " << target << " » : "
                << fileErrorReason(made.value()) << ".\n";
      return 2;
    }
    // A batch killed outright before left its temporary files; they go now.
    removeStaleTemporaryFiles(folder.string());
    // Every name the batch writes is reserved, the following pages of an SVG or PNG sheet included.
    const bool pagesContinue = format == "svg" || format == "png";
    for (BatchName& n : batchNames(sheets, folder.string(), "." + format, pagesContinue))
      jobs.push_back({n.sheet, n.output, n.note});
  }
  return runExport(argc, argv, jobs, programDataFolder(argv[0]), kind->what, kind->folder, withPlan, force, withQuote);
}

// What went to standard output must have reached it: a full disk or a file-size limit is an
// error like any other failed write.
int checkedStandardOutput(int code) {
  // Told once: a command that checks on its way (cutplan before its PDF) is checked again at the end.
  static bool told = false;
  std::string error;
  if (flushStandardOutput(std::cout, error)) return code;
  if (!told) std::cerr << "vantora : la sortie standard n'a pas pu être écrite : " << error << ".\n";
  told = true;
  return 2;
}

// `cutplan A.des [B.des …] [options]`: the plan of the sheets together.
int cutPlanCommand(int& argc, char** argv, int first) {
  CutPlanCommand command;
  std::string error;
  if (!parseCutPlan(argc, argv, first, command, error)) {
    std::cerr << "vantora cutplan : " << error << "\n";
    return 2;
  }
  PlanDebit plan;
  int code = checkedStandardOutput(runCutPlan(command, programDataFolder(argv[0]), std::cout, std::cerr, plan));
  if (command.pdf.empty() && command.etiquettes.empty()) return code;
  std::string sheets;
  for (const std::string& s : command.sheets) sheets += (sheets.empty() ? "" : ", ") + std::filesystem::path(s).filename().string();
  if (command.sheets.size() > 6) sheets = std::to_string(command.sheets.size()) + " fiches";
  return std::max(code, writeCutPlanPdf(argc, argv, plan, sheets, command.pdf, command.sheets, command.force,
                                        command.etiquettes));
}

// `devis FICHE.des [--tva 20|10|5.5] [--json] [--pdf SORTIE.pdf]`: the sheet's quote, numbered.
int quoteCommand(int& argc, char** argv, int first) {
  QuoteCommand command;
  std::string error;
  if (!parseQuote(argc, argv, first, command, error)) {
    std::cerr << "vantora devis : " << error << "\n";
    return 2;
  }
  command.reglages = userSettings();
  DocumentDevis doc;
  const int code = checkedStandardOutput(runQuote(command, programDataFolder(argv[0]), std::cout, std::cerr, doc));
  if (code != 0 || command.pdf.empty()) return code;
  return writeQuotePdf(argc, argv, doc, command.pdf);
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit a write then fails with EFBIG, which is told, instead of the signal
  // ending the program in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  // Interrupted (Ctrl+C, a shutdown), the program leaves no half-written temporary file behind.
  removeTemporaryFilesOnSignals();
  // A command is named among the program's options; after "--" is only the sheet to open.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(std::cout);
      return checkedStandardOutput(0);
    }
    if (a == "--version" || a == "-V") {
      std::cout << VANTORA_VERSION << "\n";
      return checkedStandardOutput(0);
    }
    if ((a == "report" || a == "cutlist" || a == "cutplan" || a == "export" || a == "thermique" ||
         a == "devis") &&
        asksHelp(argc, argv, i + 1)) {
      std::cout << aideTerminal(a);
      return checkedStandardOutput(0);
    }
    if (a == "report") {
      Arguments args;
      if (!readArguments("report", argc, argv, i + 1, {}, args) || !oneSheet("report", args)) return 2;
      return checkedStandardOutput(
          runReport(args.operands[0], programDataFolder(argv[0]), std::cout, std::cerr, userSettings()));
    }
    if (a == "thermique") return checkedStandardOutput(thermiqueCommand(argc, argv, i + 1));
    if (a == "cutlist") return checkedStandardOutput(cutListCommand(argc, argv, i + 1));
    if (a == "cutplan") return checkedStandardOutput(cutPlanCommand(argc, argv, i + 1));
    if (a == "export") return checkedStandardOutput(exportCommand(argc, argv, i + 1));
    if (a == "devis") return checkedStandardOutput(quoteCommand(argc, argv, i + 1));
    // The picture's name is no command, whatever it is called.
    if (a == "--screenshot") ++i;
  }
  Arguments args;
  std::string error;
  if (!parseArguments(
          argc, argv, 1,
          {{"--screenshot", OptionRule::Value, "le fichier PNG à écrire"},
           {"--fiche-de-fabrication"},
           {"--plan-de-debit"},
           {"--force"}},
          args, error)) {
    std::cerr << "vantora : " << error << "\n";
    if (error.rfind("option inconnue", 0) == 0) usage(std::cerr);
    return 2;
  }
  // The cutting plan takes several sheets: the first opened, the others added to its plan.
  const bool cutPlan = args.has("--plan-de-debit");
  if (args.operands.size() > 1 && !cutPlan) {
    std::cerr << "vantora : une seule fiche à la fois (" << args.operands[1] << " en trop).\n";
    return 2;
  }
  RunOptions options;
  if (!args.operands.empty()) options.sheet = args.operands[0];
  options.cutPlan = cutPlan;
  if (args.operands.size() > 1) options.planSheets.assign(args.operands.begin() + 1, args.operands.end());
  options.screenshot = args.value("--screenshot");
  options.fabricationSheet = args.has("--fiche-de-fabrication");
  options.force = args.has("--force");
  if (args.has("--screenshot") && exportFormat(options.screenshot) != ExportFormat::Png) {
    std::cerr << "vantora --screenshot : l'image s'écrit en PNG ; nommez-la .png (« " << options.screenshot << " »).\n";
    return 2;
  }
  if (options.force && options.screenshot.empty()) {
    std::cerr << "vantora : --force ne sert qu'avec --screenshot.\n";
    return 2;
  }
  return runDesktop(argc, argv, options);
}
