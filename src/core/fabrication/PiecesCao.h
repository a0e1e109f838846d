// The pieces of a cut list as a CAD drawing at full size, for a nesting or CAM program.
#pragma once

#include <string>
#include <vector>

#include "drawing/DxfDocument.h"
#include "fabrication/ListeDebit.h"

// The name of a row's block: its designation and mark (the row's number, from 1, when it has no
// mark), in the letters every CAD program accepts in a block name.
std::string nomBlocPiece(const LigneDebit& ligne, size_t numero);

// The layers of a piece: the blank it is cut from, and its finished outline inside it.
inline constexpr const char* kCalqueDebit = "DEBIT";
inline constexpr const char* kCalqueFini = "FINI";

// One piece of `ligne` as the row lists it, in mm from its blank's lower-left corner. On the layer
// DEBIT its blank: DEBIT x LARG for a member, width x height at the crown for a filling. On the
// layer FINI, inside it, the piece as finished: a straight member its FINI along the blank, centred
// (horns and allowances at both ends); a curved member the ring sector between its inner and outer
// radii whose outer chord is the row's chord, with radial ends, and level tenons out to its FINI
// when that is longer; a filling under an arch its width, its springing line and the arc that tops
// it at its height. A piece cut to its size (a straight filling, a member with no shorter FINI) is
// its finished outline alone. Empty for a row without size.
std::vector<CadShape> contourPiece(const LigneDebit& ligne);

// Every piece of the rows, each its own block (one per row, placed once for each piece), laid side
// by side in shelves without touching; each placed on the layer of its nature (BOIS, PANNEAUX,
// VITRAGES), its lines on DEBIT and FINI.
DxfDocument planDesPieces(const std::vector<LigneDebit>& lignes);
