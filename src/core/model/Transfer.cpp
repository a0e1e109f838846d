// Transfers between the controls and the door model.
#include "model/Transfer.h"

#include "main_window/Program.h"

bool INI_Variable(Program&) { return true; }
void INI_TextBox(Program&) {}
