// The command-line report: a sheet opened headless, and what the program made of it, as JSON.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string>
#include <vector>

class Program;

// Starts a program on a scripted platform (shipped sheets from `programData`, no user folder,
// C locale), opens `file` as the Open command does and writes one JSON object to `out`:
// the file, NomModele, the 85 stored fields as read, the messages of the redraw that followed,
// EtatDessin, the arched top's rise, how the sheet was read ("lecture": values read, warnings,
// which also go to `err`), the print scale, the model code, the price, the fabrication sheet's
// cut list and the thermal estimate (with the settings `reglages`). A file that cannot be opened: a
// French message on `err`, nothing on `out`, and 2.
int runReport(const std::string& file, const std::string& programData, std::ostream& out, std::ostream& err,
              const std::map<std::string, std::string>& reglages = {});

// The same start and opening, then the cut list of the fabrication sheet on `out`: an aligned
// table, or CSV when `csv`. A file that cannot be opened or a design the geometry refuses: a
// French message on `err`, nothing on `out`, and 2.
// With `tableur`, the CSV is the spreadsheet's form of the windows' export, in the locale and with the
// date given.
struct Tableur {
  char decimal = ',';
  std::string date;
};
int runCutList(const std::string& file, const std::string& programData, bool csv, std::ostream& out,
               std::ostream& err, const Tableur* tableur = nullptr);

// The same start and opening, then every piece of the fabrication sheet's cut list drawn at full
// size in a DXF file, `dxf` (a temporary file beside it, renamed once complete). 0 when written;
// otherwise 2, a French reason on `err` and `dxf` as it was.
int runPieces(const std::string& file, const std::string& programData, const std::string& dxf, std::ostream& err);

// How the sheet `file` reads, read as the other commands read it: what the reader warns of (values
// missing, bytes that are no text, a value that does not read), and whether every value was read.
// A sheet that cannot be opened at all reads as whole: its opening says why.
struct SheetReading {
  std::vector<std::string> warnings;
  bool whole = true;
  std::string refused;  // a value the window refuses (valeurRefusee)
};
SheetReading sheetReading(const std::string& file, const std::string& programData);

// Writes each of `warnings` on `err` as "PREFIX FILE : warning", as the report does.
void tellReadWarnings(const std::string& prefix, const std::string& file, const std::vector<std::string>& warnings,
                      std::ostream& err);
// Why no workshop document (cut list, plan, pieces, sheet, dossier) is made from a sheet whose
// values were not all read: they would be those of the design shown before, under its customer.
void refuseSheetReadPartly(const std::string& prefix, const std::string& file, std::ostream& err);

// Why the window would not take the values read into `p` (a field above the maximum the window
// refuses as it is typed: "LARGEUR : Valeur maxi: 1600 (la fiche donne 1601)"); empty when it
// would. No document is made from such a sheet.
std::string valeurRefusee(const Program& p);

// Keys added after the redraw's own, from the program as the redraw left it.
void appendReportKeys(Program& p, nlohmann::ordered_json& report);
