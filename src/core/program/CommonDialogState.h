// What the main window's open/save dialog keeps from one use to the next.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CommonDialogState {
  // The name of the file last chosen in the open or save dialog (empty before the first choice).
  std::string FileTitle;
  // The folder of that file: where the next dialog starts.
  std::string folder;
  // The file the design shown was opened from or last saved to, which "Enregistrer" writes again;
  // empty for the default design, a demonstration's or a recovered one, which have no file of the
  // user's.
  std::string sheetPath;
  // What the last sheet read gave: its number of values and the reader's warnings (French).
  size_t valuesRead = 0;
  std::vector<std::string> readWarnings;
};
