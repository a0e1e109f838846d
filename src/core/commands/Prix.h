// The rough price estimate computed after every screen redraw.
#pragma once

class Program;

void CalculPrix(Program& p);
