// The elevation of the door on the current surface (window canvas or printer page).
#pragma once

// The title block's model code (texteCodeModele) comes with the elevation.
#include "elevation/Cartouche.h"

class Program;

void DessinPorte(Program& p);
// The whole elevation pass on the surface the model names (m.Surface, m.DessinEcran): the family
// rules on the model, then the geometry and the drawing on the pass's own copy of the door.
void PasseElevation(Program& p);
// The design checked as the window's redraw checks it, with nothing drawn: the family rules on
// the model, the geometry and the arcs at the screen's scale, the model code; a refusal is told
// and left in m.EtatDessin.
void VerifieLaPorte(Program& p);
// The elevation printed on p.exportPage, else the platform's printer page; a design refused
// again says why.
void ImprimePorte(Program& p);
// The model code's last pieces (frieze, weather bar, grille bars, glazing bars) as the elevation
// completes them when it draws the door: the fabrication sheet, which draws no elevation, names the
// door as the elevation's page does.
void CodesDessin(Program& p);
