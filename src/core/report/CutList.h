// The cut list for the command line's report: its rows as JSON.
#pragma once

#include <vector>

#include "fabrication/ListeDebit.h"
#include "report/Json.h"

// The rows as a JSON array of objects whose keys are the sheet's column headers.
Json listeDebitJson(const std::vector<LigneDebit>& lignes);
