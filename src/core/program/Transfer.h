// Transfers between the main window's controls (and the profile window's) and the door model.
#pragma once

class Program;

// Controls into the model. False when a numeric field cannot be read: the user was told which
// (unless `tell` is false), and the model keeps its previous values. An empty or unreadable height
// or width is not refused here: it becomes 0 and the geometry's dimension check refuses it.
bool INI_Variable(Program& p, bool tell = true);
// The model into the controls (after a sheet load).
void INI_TextBox(Program& p);
