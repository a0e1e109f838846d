// Transfers between the main window's controls (and the profile window's) and the door model.
#pragma once

class Program;

// Controls into the model. False when a numeric field cannot be read: the user was told which,
// and the model keeps its previous values.
bool INI_Variable(Program& p);
// The model into the controls (after a sheet load).
void INI_TextBox(Program& p);
