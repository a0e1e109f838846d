// The command-line exports of a sheet's printed pages (PDF, SVG, PNG), its elevation as a CAD
// drawing (DXF) and the customer's dossier, without a window or a dialog.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "report/Export.h"

enum class ExportFormat { Pdf, Svg, Png, Dxf };
// The format a file's extension names, in any case; none for another extension.
std::optional<ExportFormat> exportFormat(const std::string& path);
// Its usual extension, with the dot.
std::string extensionOf(ExportFormat format);

// What is exported: a printed page, or the dossier (the elevation and the fabrication sheet in one
// PDF of two A4 pages, titled with the customer and authored by the company), or the pieces of the
// cut list at full size (DXF), or the draft declaration of performance (one A4 page of PDF).
enum class ExportedDocument { Elevation, Sheet, Dossier, Pieces, Declaration };

struct ExportJob {
  std::string sheet, output;
  // Why the output is not named after the sheet alone, said on the sheet's line.
  std::string note;
};

// Starts the headless application, then writes each job's output in the format its extension
// names. Each file goes to a temporary file beside it, renamed once complete: a failed export
// leaves no file and the previous one as it was. A failure writes a French reason on standard
// error and the next job goes on. With `linePerSheet`, one line per sheet on standard output says
// what became of it. 0 when every file was written, otherwise 2. With `withPlan`, a dossier ends
// with the pages of the sheet's cutting plan (default settings); with `withQuote`, with the pages of
// its quote, priced from the user's grid at 20 % and numbered (a quote that cannot be priced leaves
// the dossier unwritten).
// A file protected from writing (chmod 444) is refused unless `force`.
int runExport(int& argc, char** argv, const std::vector<ExportJob>& jobs, const std::string& programData,
              ExportedDocument what, bool linePerSheet = false, bool withPlan = false, bool force = false,
              bool withQuote = false);

// Writes one output of a command (PDF, PNG, any file made in memory) atomically, refusing the
// command's `inputs` and special files. 0 when written; otherwise "COMMAND : « PATH » n'a pas pu
// être écrit : reason" on standard error, 2, and the previous file unchanged.
int writeOutput(const char* command, const std::string& path, const std::string& bytes,
                const std::vector<std::string>& inputs, bool force = false);
