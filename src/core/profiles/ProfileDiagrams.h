// The two dimensioned cross-section sketches of the profile window.
#pragma once

class DrawingSurface;

// Draws the frame stile and the leaf stile with their dimensions on the profile canvas, scaled by
// the screen's ratio.
void DessinProfils(DrawingSurface& canvas, double ratioEcran);
