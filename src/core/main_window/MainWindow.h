// The main window DESSIN: its controls, start-up, layout, redraw and print sequences, commands.
#pragma once

class Form;
class Program;
struct DoorModel;

// The control table of the main window, in the window's control order.
void buildDessin(Form& f);
// Connects every button, menu entry and control reaction of the main window.
void wireDessin(Program& p);

// Start-up layout: window size from the usable screen, the two ratios, controls rescaled.
void DispositionEcran(Program& p);
// Moves and sizes a window's controls by the two layout ratios; text boxes keep their height
// and get an 8-point font. The three working windows share it.
void rescaleControls(Form& f, const DoorModel& m);
// "REDESSINE", "+" and start-up: canvas user scale, then the screen redraw.
void Cmd_Redessine_Click(Program& p);
// The screen redraw that almost every action ends in.
void Routine_Dessin_Ecran(Program& p);
// Prints the elevation on the printer page.
void Impression(Program& p);
// "-": the whole printed page, reduced on the canvas.
void CmdVueReduite_Click(Program& p);
// "OPTIONS PLUS" shows the options panel; MasqueOptions hides it.
void Cmd_Options_Click(Program& p);
void MasqueOptions(Program& p);
// Resets the check boxes and option buttons before a sheet is loaded.
void INITIALISE(Program& p);
// Ends the program at once.
void Quitter(Program& p);
