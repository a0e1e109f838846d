// The command-line export of a sheet's printed page as a PDF, without a window or a dialog.
#pragma once

#include <string>

#include "report/Export.h"

// Writes to `pdf` the page a print command sends to the printer for `sheet` (the elevation's or the
// fabrication sheet's): A4, 300 dpi, vector PDF. 0 when written; otherwise a French message on standard error, 2, and no half-written
// file left behind.
int runExport(int& argc, char** argv, const std::string& sheet, const std::string& pdf, const std::string& programData,
              ExportedPage what = ExportedPage::Elevation);
