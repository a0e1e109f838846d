// Reactions of the model choices.
#include "main_window/Models.h"

#include "main_window/Program.h"

void wireModels(Program&) {}
