// Another customer sheet read for the cutting plan, without touching the design on screen.
#pragma once

#include <string>

#include "cutplan/PlanDebit.h"

class Program;

// Reads `file` in a program of its own, with no window, as the Open command reads it, and its
// cut list into `fiche`, named after the file. False with a French reason in `erreur`
// when the sheet cannot be opened or when its own rules refuse the design.
bool chargeFichePlan(Program& p, const std::string& file, FichePlan& fiche, std::string& erreur);
