// Window layout shared by the working windows: controls moved and sized by the two layout ratios.
#pragma once

class Form;
struct DoorModel;

// Moves and sizes a window's controls by the two layout ratios; text boxes keep their height
// and get an 8-point font. The three working windows share it.
void rescaleControls(Form& f, const DoorModel& m);
