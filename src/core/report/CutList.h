// The cut list for the command line's report: its rows as JSON.
#pragma once

#include <string>
#include <vector>

#include "fabrication/ListeDebit.h"

// The rows as a JSON array of objects whose keys are the sheet's column headers.
std::string listeDebitJson(const std::vector<LigneDebit>& lignes);
