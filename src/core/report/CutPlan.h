// The command line's cutting plan: its options, the sheets read, the plan as text, JSON or CSV.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cutplan/PlanDebit.h"

struct CutPlanCommand {
  std::vector<std::string> sheets;
  ReglagesPlan reglages;
  enum class Format { Text, Json, Csv } format = Format::Text;
  // --csv=tableur: the CSV for a spreadsheet, in the locale's decimal mark (0: the system's, as the
  // C++ library reads it) with the date given (empty: today).
  bool tableur = false;
  bool vitrages = false;  // --vitrages: the glass order's table rather than the plan's
  char decimal = 0;
  std::string date;
  std::string pdf;  // the printed plan's pages, when asked
  std::string etiquettes;  // the pieces' labels, when asked
  bool force = false;  // the PDFs replace files protected from writing
};

// `A.des [B.des …] [--stock 2400,3000] [--kerf 4] [--trim 20] [--allowance 5] [--chutes STOCK.csv]
// [--prix PRIX.csv] [--objectif longueur|barres|prix] [--json | --csv | --csv=tableur [--vitrages]]
// [--pdf OUT.pdf] [--etiquettes LABELS.pdf] [--force]`, from argv[first] on, read as every command's
// options are. False with a French reason in `erreur` for an unknown or repeated option, a value or
// a file that does not read or is out of range, a PDF not named .pdf, or no sheet.
bool parseCutPlan(int argc, char** argv, int first, CutPlanCommand& command, std::string& erreur);

// Reads every sheet (a sheet that cannot be opened or whose rules refuse it is named on `err`, the
// others are planned), plans them together and writes the plan on `out` in the command's format.
// 0 when every sheet and every section was planned, otherwise 2. `plan` receives the plan.
int runCutPlan(const CutPlanCommand& command, const std::string& programData, std::ostream& out,
               std::ostream& err, PlanDebit& plan);

// The plan as one JSON object; every length in mm.
std::string planJson(const PlanDebit& plan);
