// Reactions of the limited fields.
#include "main_window/Limits.h"

#include "main_window/Program.h"

void wireLimits(Program&) {}
