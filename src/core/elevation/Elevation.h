// The elevation of the door on the current surface (window canvas or printer page).
#pragma once

// The title block's model code (texteCodeModele) comes with the elevation.
#include "elevation/Cartouche.h"

class Program;

void DessinPorte(Program& p);
// The model code's last pieces (frieze, weather bar, grille bars, glazing bars) as the elevation
// completes them when it draws the door: the fabrication sheet, which draws no elevation, names the
// door as the elevation's page does.
void CodesDessin(Program& p);
