// The cut list of the fabrication sheet: every piece and glazing unit with its sizes.
#pragma once

class Program;

// Fills p.debits rows 1 to NbLignes, in their fixed order, from the model and the coordinates of
// the pass (elevation and section sketches, in twips at the same Echelle). Sizes are whole
// millimetres; a row leaves 0 in the FINI, AR and AR_FP columns it does not define.
void CalculDebits(Program& p);
