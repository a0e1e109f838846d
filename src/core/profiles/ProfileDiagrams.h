// The two dimensioned cross-section sketches of the profile window.
#pragma once

class Program;

// Draws the frame stile and the leaf stile with their dimensions on the profile canvas, scaled by
// RatioEcran; on the way it copies the main window's MDw and Batw into the profile window and
// fills the lock-axis list. Runs once, when the window is created.
void DessinProfils(Program& p);
