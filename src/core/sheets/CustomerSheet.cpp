// Customer sheets: loading and saving.
#include "sheets/CustomerSheet.h"

#include "main_window/Program.h"

void ChargeFiche(Program&) {}
void EnregistreFiche(Program&) {}
