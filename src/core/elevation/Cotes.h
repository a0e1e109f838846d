// The notes of the elevation's CAD drawing: its dimensions and title block.
#pragma once

#include "drawing/DxfSurface.h"

class Program;

// The dimensions of the elevation a CAD user checks first, and the title block's lines (customer,
// model code, species, date, sheet), in millimetres from the frame's bottom-left corner, of the
// door the last pass drew: the door's overall size, the leaf's between the frame's inner edges,
// and the widths of its members, each measured between lines of the drawing.
DxfSurface::Notes notesCao(const Program& p);
