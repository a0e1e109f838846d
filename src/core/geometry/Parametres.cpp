// The model rules of each family.
#include "geometry/Parametres.h"

#include "main_window/MainWindow.h"
#include "main_window/Program.h"

void DefinitionParametres(Program& p) { MasqueOptions(p); }
