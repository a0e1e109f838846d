// The fabrication sheet's two section sketches: their coordinates and their drawing.
#pragma once

class Program;
struct Coupes;
struct DoorModel;

// The lengths the section sketches draw, at the pass's scale: the profile's thickness (EP) and
// rebate (FV), the members' widths and overlaps, the side part's and the transom's.
struct MesuresCroquis {
  double EP, FV, MD, TD, Bat, RecBatDorm, RecTOTD, TOH, TOB, PilB, FXpil, FXla, HaImp, THimp, TBimp, Frise;
};
MesuresCroquis mesuresCroquis(const DoorModel& m, double echelle);

// The sketches' coordinates (p.coupes) from the elevation's coordinates of the same pass. Scales
// FV and EP in place, like the rest of the model, until INI_Variable reads them again. A pass the
// geometry refused leaves everything as it was.
void DefinitionCoupes(Program& p);
// Draws on the current surface the vertical section (frame head, rails, threshold) with its rail
// chain and heights, then the horizontal section (jambs, stiles, pilette) with its widths. A
// section too long for its page is interrupted by breaks. Given the top-left corner of the cut
// list's table (twips), the figures keep clear of the part of the page below and right of it.
void DessinCoupes(Program& p, double xTableau = 0, double yTableau = 0);
// Where a true x of the horizontal section is drawn: the parts its breaks leave out are taken away
// and the section moved left as it was drawn. The marks of the pieces follow the pieces with it.
double xDessineCoupeH(const Coupes& c, double x);
