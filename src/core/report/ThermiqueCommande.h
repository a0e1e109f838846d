// The thermal estimate on the command line: `vantora thermique` and `export --dop`.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "thermal/Thermique.h"

struct CommandeThermique {
  std::string fiche;
  // Values given on the command line, over the settings for this run.
  std::optional<double> ug, psiG, up;
  bool json = false;
  // The user's settings as the settings file keeps them.
  std::map<std::string, std::string> reglages;
};

// Opens the sheet as the other commands do and writes its estimate on `out`: the figure, the table
// of terms, the thresholds and the inputs used (or the JSON). A sheet that cannot be read, a design
// refused or settings out of range: a French message on `err`, nothing on `out`, and 2.
int runThermique(const CommandeThermique& c, const std::string& programData, std::ostream& out, std::ostream& err);

class DrawingSurface;

// The draft declaration of performance of the sheet `fiche`, drawn on `page` (which the caller
// ends), with the settings `reglages` and the date `date`; the document's title and author set.
// 0 when drawn; otherwise 2 with the French reason on `err` (a sheet not read whole, a design
// refused, settings out of range), and nothing drawn.
int dessineDeclarationFiche(const std::string& fiche, const std::string& programData,
                            const std::map<std::string, std::string>& reglages, const std::string& date,
                            DrawingSurface& page, std::ostream& err);
