// The command line: the desktop program by default, a sheet to open, a screenshot, a report, an export.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "qt/Application.h"
#include "qt/Export.h"
#include "qt/QtPlatform.h"
#include "report/Report.h"
#include "sheets/AtomicFile.h"

namespace {

void usage(std::ostream& out) {
  out << "Usage : vantora [OPTIONS] [FICHE.des]\n"
         "        vantora report FICHE.des\n"
         "        vantora cutlist FICHE.des [--csv]\n"
         "        vantora export FICHE.des --elevation|--sheet|--dossier SORTIE\n"
         "        vantora export --elevation-dir|--sheet-dir|--dossier-dir DOSSIER [--format F] A.des B.des ...\n\n"
         "VANTORA dessine des portes d'entrée en bois massif.\n\n"
         "  FICHE.des               ouvre cette fiche client au démarrage\n"
         "  --screenshot SORTIE.png [FICHE.des]\n"
         "                          dessine la fenêtre principale hors écran, l'enregistre en PNG et quitte\n"
         "  --fiche-de-fabrication   ouvre aussi la fiche de fabrication (avec --screenshot : sa fenêtre)\n"
         "  report FICHE.des        affiche en JSON les valeurs de la fiche et le résultat du dessin\n"
         "  cutlist FICHE.des [--csv]\n"
         "                          affiche la liste de débit de la fiche de fabrication (DESIGNATION, NB, DEBIT,\n"
         "                          LARG, FINI, AR, AR_FP) en colonnes alignées, ou en CSV avec --csv\n"
         "                          (--csv=tableur : le CSV des menus, séparé selon la langue du système)\n"
         "  export FICHE.des --elevation SORTIE.pdf|.svg|.png|.dxf\n"
         "                          écrit la page que la commande IMPRESSION imprime (A4 en PDF, SVG ou PNG à\n"
         "                          300 dpi), ou en DXF la porte en vraie grandeur (millimètres), sans dialogue\n"
         "  export FICHE.des --sheet SORTIE.pdf|.svg|.png\n"
         "                          écrit la fiche de fabrication imprimée, sans dialogue\n"
         "  export FICHE.des --dossier SORTIE.pdf\n"
         "                          écrit le dossier client : l'élévation et la fiche de fabrication, deux pages A4\n"
         "  export --elevation-dir DOSSIER [--format pdf|svg|png|dxf] A.des B.des ...\n"
         "                          une sortie par fiche, nommée d'après elle (aussi --sheet-dir, --dossier-dir) ;\n"
         "                          une ligne par fiche, et un code non nul si l'une a échoué\n"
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
  std::optional<Tableur> tableur;
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--csv") {
      csv = true;
    } else if (a == "--csv=tableur") {
      // The spreadsheet's form, as the windows export it, in this system's locale.
      csv = true;
      tableur = Tableur{systemNumberLocale().decimal, systemShortDate()};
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
                               {"--elevation-dir", ExportedDocument::Elevation, true},
                               {"--sheet-dir", ExportedDocument::Sheet, true},
                               {"--dossier-dir", ExportedDocument::Dossier, true}};
  std::vector<std::string> sheets;
  std::string target, format;
  const Kind* kind = nullptr;
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    const Kind* named = nullptr;
    for (const Kind& k : kinds)
      if (a == k.option) named = &k;
    if (named) {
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
    std::cerr << "vantora export : indiquez ce qu'il faut écrire : --elevation, --sheet ou --dossier SORTIE, "
                 "ou --elevation-dir, --sheet-dir ou --dossier-dir DOSSIER\n";
    return 2;
  }
  if (sheets.empty()) {
    std::cerr << "vantora export : indiquez la fiche à lire.\n";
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
    jobs.push_back({sheets[0], target});
  } else {
    if (format.empty()) format = "pdf";
    if (!exportFormat("x." + format)) {
      std::cerr << "vantora export : format inconnu : " << format << " (pdf, svg, png ou dxf).\n";
      return 2;
    }
    // The folder is made when missing, as an archive of exports usually is.
    std::filesystem::path folder(target);
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
      std::cerr << "vantora export : impossible de créer le dossier « " << target << " » : " << made.message()
                << "\n";
      return 2;
    }
    for (const std::string& sheet : sheets)
      jobs.push_back({sheet, (folder / std::filesystem::path(sheet).stem()).string() + "." + format});
  }
  return runExport(argc, argv, jobs, programDataFolder(argv[0]), kind->what, kind->folder);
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
