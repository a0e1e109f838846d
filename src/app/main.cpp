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
#include "report/BatchNames.h"
#include "report/CutPlan.h"
#include "qt/QtPlatform.h"
#include "report/Report.h"
#include "sheets/AtomicFile.h"

namespace {

void usage(std::ostream& out) { out << aideTerminal(); }

// A command asked for its own help anywhere among its arguments.
bool asksHelp(int argc, char** argv, int first) {
  for (int i = first; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  return false;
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

// `cutlist FICHE.des [--csv]`, the two in either order.
int cutListCommand(int argc, char** argv, int first) {
  std::string sheet;
  bool csv = false;
  bool optionsEnded = false;
  std::optional<Tableur> tableur;
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    if (!optionsEnded && a == "--") {
      optionsEnded = true;  // what follows is a file name, even "-x.des"
    } else if (!optionsEnded && a == "--csv") {
      csv = true;
    } else if (a == "--csv=tableur") {
      // The spreadsheet's form, as the windows export it, in this system's locale.
      csv = true;
      tableur = Tableur{systemNumberLocale().decimal, systemShortDate()};
    } else if (!optionsEnded && !a.empty() && a[0] == '-') {
      std::cerr << "vantora cutlist : option inconnue : " << a << "\n";
      return 2;
    } else if (sheet.empty()) {
      sheet = a;
    } else {
      std::cerr << "vantora cutlist : une seule fiche à la fois (" << a << " en trop).\n";
      return 2;
    }
  }
  if (sheet.empty()) {
    std::cerr << "vantora cutlist : indiquez la fiche à lire.\n";
    return 2;
  }
  return runCutList(sheet, programDataFolder(argv[0]), csv, std::cout, std::cerr, tableur ? &*tableur : nullptr);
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
                               {"--elevation-dir", ExportedDocument::Elevation, true},
                               {"--sheet-dir", ExportedDocument::Sheet, true},
                               {"--dossier-dir", ExportedDocument::Dossier, true}};
  std::vector<std::string> sheets;
  std::string target, format;
  const Kind* kind = nullptr;
  bool optionsEnded = false;
  bool withPlan = false;
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    const Kind* named = nullptr;
    for (const Kind& k : kinds)
      if (!optionsEnded && a == k.option) named = &k;
    if (optionsEnded) {
      sheets.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;  // what follows is a file name, even "-x.des"
    } else if (named) {
      if (kind) {
        std::cerr << "vantora export : une seule sorte d'export à la fois (" << a << " en trop).\n";
        return 2;
      }
      if (i + 1 >= argc) {
        std::cerr << "vantora export : indiquez après " << a << (named->folder ? " le dossier" : " le fichier")
                  << " à écrire.\n";
        return 2;
      }
      kind = named;
      target = argv[++i];
    } else if (a == "--avec-plan") {
      withPlan = true;
    } else if (a == "--format") {
      if (i + 1 >= argc) {
        std::cerr << "vantora export : indiquez après --format pdf, svg, png ou dxf.\n";
        return 2;
      }
      format = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      std::cerr << "vantora export : option inconnue : " << a << "\n";
      return 2;
    } else {
      sheets.push_back(a);
    }
  }
  if (!kind) {
    std::cerr << "vantora export : indiquez ce qu'il faut écrire : --elevation, --sheet, --dossier ou --pieces SORTIE, "
                 "ou --elevation-dir, --sheet-dir ou --dossier-dir DOSSIER\n";
    return 2;
  }
  if (sheets.empty()) {
    std::cerr << "vantora export : indiquez la fiche à lire.\n";
    return 2;
  }
  if (withPlan && kind->what != ExportedDocument::Dossier) {
    std::cerr << "vantora export : --avec-plan ne sert qu'avec --dossier ou --dossier-dir.\n";
    return 2;
  }
  std::vector<ExportJob> jobs;
  if (!kind->folder) {
    if (sheets.size() > 1) {
      std::cerr << "vantora export : une seule fiche à la fois (" << sheets[1]
                << " en trop) ; pour plusieurs fiches, utilisez " << kind->option << "-dir DOSSIER.\n";
      return 2;
    }
    if (!format.empty()) {
      std::cerr << "vantora export : --format ne sert qu'avec un dossier ; le format vient de l'extension de "
                << target << ".\n";
      return 2;
    }
    jobs.push_back({sheets[0], target, {}});
  } else {
    if (format.empty()) format = "pdf";
    // A format is one word the command writes, not a name of its own ("x.pdf", "a/b.pdf").
    const bool word = std::all_of(format.begin(), format.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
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
    // Every name the batch writes is reserved, the following pages of an SVG or PNG sheet included.
    const bool pagesContinue = format == "svg" || format == "png";
    for (BatchName& n : batchNames(sheets, folder.string(), "." + format, pagesContinue))
      jobs.push_back({n.sheet, n.output, n.note});
  }
  return runExport(argc, argv, jobs, programDataFolder(argv[0]), kind->what, kind->folder, withPlan);
}

// What went to standard output must have reached it: a full disk or a file-size limit is an
// error like any other failed write.
int checkedStandardOutput(int code) {
  std::string error;
  if (flushStandardOutput(std::cout, error)) return code;
  std::cerr << "vantora : la sortie standard n'a pas pu être écrite : " << error << ".\n";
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
  if (command.pdf.empty()) return code;
  std::string sheets;
  for (const std::string& s : command.sheets) sheets += (sheets.empty() ? "" : ", ") + std::filesystem::path(s).filename().string();
  if (command.sheets.size() > 6) sheets = std::to_string(command.sheets.size()) + " fiches";
  return std::max(code, writeCutPlanPdf(argc, argv, plan, sheets, command.pdf, command.sheets));
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit a write then fails with EFBIG, which is told, instead of the signal
  // ending the program in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  RunOptions options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (optionsEnded) {
      if (!options.sheet.empty()) {
        std::cerr << "vantora : une seule fiche à la fois (" << a << " en trop).\n";
        return 2;
      }
      options.sheet = a;
      continue;
    }
    if (a == "--help" || a == "-h") {
      usage(std::cout);
      return checkedStandardOutput(0);
    }
    if (a == "--version" || a == "-V") {
      std::cout << VANTORA_VERSION << "\n";
      return checkedStandardOutput(0);
    }
    if ((a == "report" || a == "cutlist" || a == "cutplan" || a == "export") && asksHelp(argc, argv, i + 1)) {
      std::cout << aideTerminal(a);
      return checkedStandardOutput(0);
    }
    if (a == "report") {
      const int named = i + 1 < argc && std::strcmp(argv[i + 1], "--") == 0 ? i + 2 : i + 1;
      if (named >= argc) {
        std::cerr << "vantora report : indiquez la fiche à lire.\n";
        return 2;
      }
      if (named + 1 < argc) {
        std::cerr << "vantora report : une seule fiche à la fois (" << argv[named + 1] << " en trop).\n";
        return 2;
      }
      return checkedStandardOutput(runReport(argv[named], programDataFolder(argv[0]), std::cout, std::cerr));
    }
    if (a == "cutlist") return checkedStandardOutput(cutListCommand(argc, argv, i + 1));
    if (a == "cutplan") return checkedStandardOutput(cutPlanCommand(argc, argv, i + 1));
    if (a == "export") return checkedStandardOutput(exportCommand(argc, argv, i + 1));
    if (a == "--screenshot") {
      // An empty name would start the window for good instead of drawing it.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        std::cerr << "vantora --screenshot : indiquez le fichier PNG à écrire.\n";
        return 2;
      }
      if (!options.screenshot.empty()) {
        std::cerr << "vantora --screenshot : une seule image à la fois (" << argv[i + 1] << " en trop).\n";
        return 2;
      }
      options.screenshot = argv[++i];
      if (exportFormat(options.screenshot) != ExportFormat::Png) {
        std::cerr << "vantora --screenshot : l'image s'écrit en PNG ; nommez-la .png (« " << options.screenshot
                  << " »).\n";
        return 2;
      }
      continue;
    }
    if (a == "--fiche-de-fabrication" && !optionsEnded) {
      options.fabricationSheet = true;
      continue;
    }
    if (a == "--" && !optionsEnded) {
      // What follows is the sheet to open, whatever its name begins with.
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && !a.empty() && a[0] == '-') {
      std::cerr << "Option inconnue : " << a << "\n";
      usage(std::cerr);
      return 2;
    }
    if (!options.sheet.empty()) {
      std::cerr << "vantora : une seule fiche à la fois (" << a << " en trop).\n";
      return 2;
    }
    options.sheet = a;
  }
  return runDesktop(argc, argv, options);
}
