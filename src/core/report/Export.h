// The command-line export: a sheet opened headless and its elevation printed on a given page.
#pragma once

#include <ostream>
#include <string>

#include "util/Numbers.h"

class DrawingSurface;

struct ExportSettings {
  std::string programData;   // where the shipped sheets are
  NumberLocale locale{'.'};  // decimal separator of the numbers printed on the page
  std::string today;         // the date the page shows; empty keeps the scripted platform's
};

// The printed pages a sheet has.
enum class ExportedPage { Elevation, Sheet };

// Starts a program on a scripted platform (no user folder), opens `file` as the Open command does,
// then runs the print command of the elevation or of the fabrication sheet on `page` with its
// dialog answered "yes". 0 when the page was
// printed. Otherwise 2, with a French reason on `err`: the sheet cannot be opened, the design is
// refused by the redraw after the load or by the print (the messages the user would have seen; the
// page then receives nothing), or the page reports a printing failure. Messages shown from the load
// on (the reader's warnings included) are written to `err` in any case, and a warning when the
// drawing ran off the page.
int exportPage(const std::string& file, const ExportSettings& settings, DrawingSurface& page, std::ostream& err,
               ExportedPage what = ExportedPage::Elevation);
