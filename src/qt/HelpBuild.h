// Writes the help as it is shipped: pages filled from the program's tables, and the models drawn.
#pragma once

#include <string>

// Writes into `dest` the pages of `source` with their marks filled, their style sheet and a picture
// of every model family and predefined model, drawn by the program from the default sheet found in
// `programData`. 0 when everything was written; otherwise a French message on standard error and 1.
int buildHelp(int& argc, char** argv, const std::string& source, const std::string& dest,
              const std::string& programData);
