// Customer sheets (*.des): loading into the model and controls, saving from them.
#pragma once

class Program;

// Loads a sheet as `ModeOuverture` says: 1 open dialog, 2 demonstration sheet, else the default sheet.
void ChargeFiche(Program& p);
// Saves the design: under the customer's name when `ModeSauvegarde` is 1, else as the default sheet.
void EnregistreFiche(Program& p);
