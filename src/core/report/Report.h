// The command-line report: a sheet opened headless, and what the program made of it, as JSON.
#pragma once

#include <ostream>
#include <string>

class JsonObject;
class Program;

// Starts a program on a scripted platform (shipped sheets from `programData`, no user folder,
// C locale), opens `file` as the Open command does and writes one JSON object to `out`:
// the file, NomModele, the 85 stored fields as read, the messages of the redraw that followed,
// EtatDessin, the arched top's rise and how the sheet was read ("lecture": values read, warnings,
// which also go to `err`). A file that cannot be opened: a French message on `err`,
// nothing on `out`, and 2.
int runReport(const std::string& file, const std::string& programData, std::ostream& out, std::ostream& err);

// Keys added after the redraw's own, from the program as the redraw left it.
void appendReportKeys(Program& p, JsonObject& report);
