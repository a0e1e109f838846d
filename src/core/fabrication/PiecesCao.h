// The pieces of a cut list as a CAD drawing at full size, for a nesting or CAM program.
#pragma once

#include <string>
#include <vector>

#include "drawing/DxfDocument.h"
#include "fabrication/ListeDebit.h"

// The name of a row's block: its designation and mark (the row's number, from 1, when it has no
// mark), in the letters every CAD program accepts in a block name.
std::string nomBlocPiece(const LigneDebit& ligne, size_t numero);

// The outline of one piece of `ligne`, in mm about the piece's lower-left corner, on `calque`: the
// rectangle DEBIT x LARG of a straight piece; for a curved member the ring sector between its inner
// and outer radii whose outer chord is its chord, with radial ends; for a filling under an arch its
// width, its springing line and the arc that tops it at its height. Empty for a row without size.
std::vector<CadShape> contourPiece(const LigneDebit& ligne, const std::string& calque);

// Every piece of the rows, each its own block (one per row, placed once for each piece), laid side
// by side in shelves without touching, on the layers BOIS, PANNEAUX and VITRAGES.
DxfDocument planDesPieces(const std::vector<LigneDebit>& lignes);
