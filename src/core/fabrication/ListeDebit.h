// The cut list of a design as the fabrication sheet shows it: its rows, and as text or CSV.
#pragma once

#include <string>
#include <vector>

#include "program/GeometryState.h"
#include "program/LigneDebit.h"

class Program;
struct DoorModel;

// The rows of the door's pieces in order, as the fabrication sheet lists them; none when the
// geometry refused the design (`refus` then says why).
std::vector<LigneDebit> listeDebitFiche(Program& p, std::string* refus = nullptr);

// What the sheet writes under its table after the curved pieces, a line each: the glazing units'
// make-up by their marks, the hardware of the door as drawn, the weight of its parts.
std::vector<std::string> notesSousLaListe(const Debits& d, const DoorModel& m, char decimal);

// The rows as text under the sheet's column headers: aligned columns, or CSV (comma-separated,
// designations quoted). As on the sheet, a FINI, AR or AR_FP of 0 is left blank; the text ends
// with the lines `notes` (the CSV, a table, has none).
std::string listeDebitTexte(const std::vector<LigneDebit>& lignes, bool csv,
                            const std::vector<std::string>& notes = {});

// What heads a cut list written for a spreadsheet: the customer, the sheet, today's date.
struct EnteteTableur {
  std::string client, fiche, date;
};
// The CSV of listeDebitTexte, every column and row of it, made to open in columns when
// double-clicked in a spreadsheet of the user's locale (`decimal`): a UTF-8 byte-order mark, a
// first line naming the customer, the sheet and the date, then the table with a semicolon between
// cells and a decimal comma where the locale writes a comma (a comma and a period elsewhere), the
// total line's figures too; a cell holding a comma, a semicolon, a tab or a quote is quoted, so that
// a spreadsheet splitting at all three still reads it as one cell (and "21,9" as a number); lines
// end in CR LF.
std::string listeDebitTableur(const std::vector<LigneDebit>& lignes, const EnteteTableur& entete, char decimal);
