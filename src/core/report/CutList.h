// The cut list for the command line's report: its rows and the hardware as JSON.
#pragma once

#include <vector>

#include "fabrication/ListeDebit.h"
#include "fabrication/Quincaillerie.h"
#include "report/Json.h"

// The rows as a JSON array of objects whose keys are the sheet's column headers.
Json listeDebitJson(const std::vector<LigneDebit>& lignes);
// The hardware as a JSON array: each article's designation, count, defining sizes and rule.
Json quincaillerieJson(const std::vector<ArticleQuincaillerie>& articles);
