// The demonstration.
#include "main_window/Demo.h"

#include "main_window/Program.h"

void Demonstration(Program&) {}
