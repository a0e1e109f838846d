// What the main window's open/save dialog keeps from one use to the next.
#pragma once

#include <string>

struct CommonDialogState {
  // The name of the file last chosen in the open or save dialog (empty before the first choice).
  std::string FileTitle;
  // The folder of that file: where the next dialog starts.
  std::string folder;
};
