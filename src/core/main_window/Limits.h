// The eight fields that redraw by themselves while the user types, and their limits.
#pragma once

class Program;

void wireLimits(Program& p);
