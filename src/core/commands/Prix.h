// The rough price estimate computed after every screen redraw.
#pragma once

class Program;

// The estimate from the model and the last pass (PX_total and its parts); no window is touched.
void CalculPrix(Program& p);
// The main window shows it.
void AffichePrix(Program& p);
