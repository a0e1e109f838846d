// The cut list of a design as the fabrication sheet shows it: its rows, and as text or CSV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Program;

struct LigneDebit {
  std::string designation;
  int16_t nb = 0, debit = 0, larg = 0, fini = 0, ar = 0, arfp = 0;

  // What the row is: a member cut from a bar of timber, a panel, or a glazing unit.
  enum class Nature { Bois, Panneau, Vitrage } nature = Nature::Bois;
  // Thickness in mm (the profile's for frame and leaf members), 0 where the program does not know it.
  double ep = 0;
  // The short mark (A, B, C…) written beside the piece on the section sketches.
  std::string repere;
  // Rough volume of the row's timber in dm3 (NB x DEBIT x LARG x EP), 0 for glass.
  double volume = 0;
  // A curved piece (arched head or top rail, glass or panel under an arch). For a member, DEBIT x
  // LARG is its blank; for glass and panels, DEBIT is the height at the crown and LARG the width.
  struct Cintre {
    bool cintre = false;
    double rayonInt = 0, rayonExt = 0;  // radii of the inner and outer edges (fillings: the arc's radius)
    double corde = 0, fleche = 0;       // chord and rise of the arc
    double naissance = 0;               // fillings: height at the springing line
  } cintre;
};

// Opens the sheet's window pass on a canvas of its own, as the window would on opening, and
// returns its rows in order; none when the geometry refused the design (`refus` then says why).
// The model is back in millimetres afterwards.
std::vector<LigneDebit> listeDebitFiche(Program& p, std::string* refus = nullptr);

// The rows as text under the sheet's column headers: aligned columns, or CSV (comma-separated,
// designations quoted). As on the sheet, a FINI, AR or AR_FP of 0 is left blank.
std::string listeDebitTexte(const std::vector<LigneDebit>& lignes, bool csv);

// What heads a cut list written for a spreadsheet: the customer, the sheet, today's date.
struct EnteteTableur {
  std::string client, fiche, date;
};
// The CSV of listeDebitTexte, every column and row of it, made to open in columns when
// double-clicked in a spreadsheet of the user's locale (`decimal`): a UTF-8 byte-order mark, a
// first line naming the customer, the sheet and the date, then the table with a semicolon between
// cells and a decimal comma where the locale writes a comma (a comma and a period elsewhere);
// lines end in CR LF.
std::string listeDebitTableur(const std::vector<LigneDebit>& lignes, const EnteteTableur& entete, char decimal);
