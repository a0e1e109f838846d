// Window layout shared by the working windows: controls moved and sized by the two layout ratios.
#pragma once

class Form;
struct Control;
struct DoorModel;

// Moves and sizes a window's controls by the two layout ratios; text boxes get an 8-point font and
// keep their height, but for a ratio under 1, where their rows come closer than that height: there
// they are pressed with them. The three working windows share it.
void rescaleControls(Form& f, const DoorModel& m);
// Where the bottom of a control comes at the height ratio given, in twips.
double laidOutBottom(const Control& c, double ratio);
