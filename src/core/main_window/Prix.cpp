// The rough price estimate.
#include "main_window/Prix.h"

#include "main_window/Program.h"

void CalculPrix(Program&) {}
