// The cut list of the fabrication sheet: every piece and glazing unit with its sizes.
#pragma once

#include <string>
#include <vector>

#include "program/GeometryState.h"
#include "program/LigneDebit.h"

class Program;

// Fills p.debits in its fixed order from the pass's copy of the model and its coordinates
// (elevation and section sketches, at the same Echelle). Sizes are whole millimetres; a row leaves
// 0 in the FINI, AR and AR_FP columns it does not define. A piece that would have no length or
// width refuses the list: p.debits.refus names it and no row is kept.
void CalculDebits(Program& p);

// The door's pieces, from the model alone: the family rules, the geometry and the sections are
// worked out on a copy in millimetres, nothing is drawn and no window is touched. Every list,
// plan and file of the pieces reads this. A design the geometry refuses has no rows, and `refus`
// says why, as the fabrication sheet does; the program (model, derived values of the last pass)
// is left as it was, and nothing is told to the user.
Debits piecesDeLaPorte(Program& p);
// Why the geometry refused a design (its EtatDessin), as the sheet tells it; empty when it did not.
std::string refusDuDessin(int16_t etatDessin);

// What the rows add up to: the timber's rough volume (the sum of the rows' volumes, dm3) and the
// glass's area (m2).
struct TotalDebit {
  double boisDm3 = 0, vitrageM2 = 0;
};
TotalDebit totalDebit(const std::vector<LigneDebit>& lignes);

// The cells after AR_FP as the sheet prints them, with `decimal` as separator: EP in whole
// millimetres (blank when unknown), the mark, the volume in dm3 to the tenth (blank for glass).
std::string texteEp(const LigneDebit& l);
std::string texteVolume(const LigneDebit& l, char decimal);
// "TOTAL : BOIS 0,0579 m3 - VITRAGE 1,23 m2", the total line's words.
std::string texteTotal(const TotalDebit& t, char decimal);
// What a curved row's blank or shape must hold, after its mark: "B : CINTRE, RAYON INT. 1230,
// RAYON EXT. 1300, CORDE 1000, FLECHE 102" (a filling gives its springing height and radius, or
// the heights of its two sides when they differ); for a bar cut to an arch, its long and short
// points; whether the row's pieces are mirror images in pairs. Empty for a straight piece.
std::string texteCintre(const LigneDebit& l, char decimal);
// The species and the hand of the door, for the table's header: "ESSENCE : CHENE - SENS : DP".
std::string texteEssenceSens(const Program& p);
