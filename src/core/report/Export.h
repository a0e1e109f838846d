// The command-line export: a sheet opened headless and its elevation printed on a given page.
#pragma once

#include <map>
#include <ostream>
#include <string>

#include "drawing/DrawingSurface.h"
#include "drawing/DxfSurface.h"
#include "util/Numbers.h"

struct ExportSettings {
  std::string programData;   // where the shipped sheets are
  NumberLocale locale{'.'};  // decimal separator of the numbers printed on the page
  std::string today;         // the date the page shows; empty keeps the scripted platform's
  // The user's settings, for what a page takes from them (a dossier's thermal estimate).
  std::map<std::string, std::string> reglages{};
};

// The printed pages a sheet has; a dossier's sheet carries the thermal estimate too.
enum class ExportedPage { Elevation, Sheet, DossierSheet };

// What the pass knew of the design, for the exports that need more than the page's picture.
struct ExportedDoor {
  double twipsPerMm = 0;    // the printed elevation's scale: twips of the page per mm of the door
  PointTw frameBottomLeft;  // the frame's bottom-left corner on the page, in twips
  std::string client, company;
  // The dimensions and title block a CAD drawing of the elevation shows beside the door.
  DxfSurface::Notes cadNotes;
};

// Starts a program on a scripted platform (no user folder), opens `file` as the Open command does,
// then runs the print command of the elevation or of the fabrication sheet on `page` with its
// dialog answered "yes". 0 when the page was
// printed. Otherwise 2, with a French reason on `err`: the sheet cannot be opened, the design is
// refused by the redraw after the load or by the print (the messages the user would have seen; the
// page then receives nothing), or the page reports a printing failure. Messages shown from the load
// on (the reader's warnings included) are written to `err` in any case, and a warning when the
// drawing ran off the page.
// When `door` is given, it receives what the pass knew of the design.
int exportPage(const std::string& file, const ExportSettings& settings, DrawingSurface& page, std::ostream& err,
               ExportedPage what = ExportedPage::Elevation, ExportedDoor* door = nullptr);

// The elevation as a CAD drawing at full size, in millimetres from the bottom-left corner of the
// frame, written to `dxf` (a temporary file beside it, renamed once complete): the printed
// elevation's pass, without its page frame and title block. 0 when written; otherwise 2 with a
// French reason on `err`, and `dxf` as it was.
int exportDxf(const std::string& file, const ExportSettings& settings, const std::string& dxf, std::ostream& err);
