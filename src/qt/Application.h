// Runs the program on the desktop: the main window, an optional sheet, an optional screenshot.
#pragma once

#include <string>
#include <vector>

struct RunOptions {
  std::string sheet;       // a sheet to open after start-up, as the Open command would
  std::string screenshot;  // write a PNG of the main window and exit
  bool fabricationSheet = false;  // open the fabrication sheet too; the screenshot shows it
  // Open the cutting plan of `sheet` and of these sheets too; the screenshot shows it.
  bool cutPlan = false;
  std::vector<std::string> planSheets;
  bool force = false;             // the screenshot replaces a file protected from writing
};

int runDesktop(int& argc, char** argv, const RunOptions& options);
