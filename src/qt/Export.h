// The command-line export of a sheet's printed page as a PDF, without a window or a dialog.
#pragma once

#include <string>
#include <vector>

#include "report/Export.h"

// Writes to `pdf` the page a print command sends to the printer for `sheet` (the elevation's or the
// fabrication sheet's): A4, 300 dpi, vector PDF. 0 when written; otherwise a French message on standard error, 2, and no half-written
// file left behind.
int runExport(int& argc, char** argv, const std::string& sheet, const std::string& pdf, const std::string& programData,
              ExportedPage what = ExportedPage::Elevation);

// Writes one output of a command (PDF, PNG, any file made in memory) atomically, refusing the
// command's `inputs` and special files. 0 when written; otherwise "COMMAND : « PATH » n'a pas pu
// être écrit : reason" on standard error, 2, and the previous file unchanged.
int writeOutput(const char* command, const std::string& path, const std::string& bytes,
                const std::vector<std::string>& inputs);
