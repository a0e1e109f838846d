// The elevation of the door on the current surface (window canvas or printer page).
#pragma once

// The title block's model code (texteCodeModele) comes with the elevation.
#include "elevation/Cartouche.h"

class Program;

void DessinPorte(Program& p);
