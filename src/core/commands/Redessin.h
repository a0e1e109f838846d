// The main window's procedures: layout, redraw and print sequences, views, options panel, reset.
#pragma once

class Program;

// Start-up layout: window size from the usable screen, the two ratios, controls rescaled.
void DispositionEcran(Program& p);
// "REDESSINE", "+" and start-up: canvas user scale, then the screen redraw.
void Cmd_Redessine_Click(Program& p);
// The screen redraw that almost every action ends in.
void Routine_Dessin_Ecran(Program& p);
// The window was resized: the door or the reduced view it shows is drawn again to fit it.
void RedessineALaTaille(Program& p);
// Prints the elevation on the printer page.
void Impression(Program& p);
// The window shows what the last pass made of the model: the boxes the family rules changed, a
// frieze brought under its cut-out, the arch's rise and the family's button.
void MontreLeModele(Program& p);
// "-": the whole printed page, reduced on the canvas.
void CmdVueReduite_Click(Program& p);
// "OPTIONS PLUS" shows the options panel; MasqueOptions hides it.
void Cmd_Options_Click(Program& p);
void MasqueOptions(Program& p);
// Resets the check boxes and option buttons before a sheet is loaded.
void INITIALISE(Program& p);
// Ends the program at once.
void Quitter(Program& p);
