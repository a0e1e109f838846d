// The command line: the desktop program by default, a sheet to open, a screenshot, a report, an export.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "qt/Application.h"
#include "qt/Export.h"
#include "report/Report.h"
#include "sheets/AtomicFile.h"

namespace {

void usage(std::ostream& out) {
  out << "Usage : vantora [OPTIONS] [FICHE.des]\n"
         "        vantora report FICHE.des\n"
         "        vantora cutlist FICHE.des [--csv]\n"
         "        vantora export FICHE.des --elevation SORTIE.pdf\n"
         "        vantora export FICHE.des --sheet SORTIE.pdf\n\n"
         "VANTORA dessine des portes d'entrée en bois massif.\n\n"
         "  FICHE.des               ouvre cette fiche client au démarrage\n"
         "  --screenshot SORTIE.png [FICHE.des]\n"
         "                          dessine la fenêtre principale hors écran, l'enregistre en PNG et quitte\n"
         "  --fiche-de-fabrication   ouvre aussi la fiche de fabrication (avec --screenshot : sa fenêtre)\n"
         "  report FICHE.des        affiche en JSON les valeurs de la fiche et le résultat du dessin\n"
         "  cutlist FICHE.des [--csv]\n"
         "                          affiche la liste de débit de la fiche de fabrication (DESIGNATION, NB, DEBIT,\n"
         "                          LARG, FINI, AR, AR_FP) en colonnes alignées, ou en CSV avec --csv\n"
         "  export FICHE.des --elevation SORTIE.pdf\n"
         "                          écrit en PDF (A4) la page que la commande IMPRESSION imprime, sans dialogue\n"
         "  export FICHE.des --sheet SORTIE.pdf\n"
         "                          écrit en PDF (A4) la fiche de fabrication imprimée, sans dialogue\n"
         "  --version               affiche la version\n"
         "  --help                  affiche cette aide\n";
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
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--csv") {
      csv = true;
    } else if (!a.empty() && a[0] == '-') {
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
  return runCutList(sheet, programDataFolder(argv[0]), csv, std::cout, std::cerr);
}

// `export FICHE.des --elevation SORTIE.pdf` or `--sheet SORTIE.pdf`, the sheet and the option in
// either order.
int exportCommand(int& argc, char** argv, int first) {
  std::string sheet, pdf;
  ExportedPage what = ExportedPage::Elevation;
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--elevation" || a == "--sheet") {
      if (!pdf.empty()) {
        std::cerr << "vantora export : une seule page à la fois (" << a << " en trop).\n";
        return 2;
      }
      if (i + 1 >= argc) {
        std::cerr << "vantora export : indiquez après " << a << " le fichier PDF à écrire.\n";
        return 2;
      }
      what = a == "--sheet" ? ExportedPage::Sheet : ExportedPage::Elevation;
      pdf = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      std::cerr << "vantora export : option inconnue : " << a << "\n";
      return 2;
    } else if (sheet.empty()) {
      sheet = a;
    } else {
      std::cerr << "vantora export : une seule fiche à la fois (" << a << " en trop).\n";
      return 2;
    }
  }
  if (sheet.empty()) {
    std::cerr << "vantora export : indiquez la fiche à lire.\n";
    return 2;
  }
  if (pdf.empty()) {
    std::cerr << "vantora export : indiquez le fichier PDF à écrire : --elevation SORTIE.pdf ou --sheet SORTIE.pdf\n";
    return 2;
  }
  return runExport(argc, argv, sheet, pdf, programDataFolder(argv[0]), what);
}

// What went to standard output must have reached it: a full disk or a file-size limit is an
// error like any other failed write.
int checkedStandardOutput(int code) {
  std::string error;
  if (flushStandardOutput(std::cout, error)) return code;
  std::cerr << "vantora : la sortie standard n'a pas pu être écrite : " << error << ".\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit a write then fails with EFBIG, which is told, instead of the signal
  // ending the program in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  RunOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(std::cout);
      return checkedStandardOutput(0);
    }
    if (a == "--version") {
      std::cout << VANTORA_VERSION << "\n";
      return checkedStandardOutput(0);
    }
    if (a == "report") {
      if (i + 1 >= argc) {
        std::cerr << "vantora report : indiquez la fiche à lire.\n";
        return 2;
      }
      return checkedStandardOutput(runReport(argv[i + 1], programDataFolder(argv[0]), std::cout, std::cerr));
    }
    if (a == "cutlist") return cutListCommand(argc, argv, i + 1);
    if (a == "export") return exportCommand(argc, argv, i + 1);
    if (a == "--screenshot") {
      if (i + 1 >= argc) {
        std::cerr << "vantora --screenshot : indiquez le fichier PNG à écrire.\n";
        return 2;
      }
      options.screenshot = argv[++i];
      continue;
    }
    if (a == "--fiche-de-fabrication") {
      options.fabricationSheet = true;
      continue;
    }
    if (!a.empty() && a[0] == '-') {
      std::cerr << "Option inconnue : " << a << "\n";
      usage(std::cerr);
      return 2;
    }
    options.sheet = a;
  }
  return runDesktop(argc, argv, options);
}
