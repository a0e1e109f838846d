// Reactions of the model-family buttons, the predefined models and the redraw-only controls.
#pragma once

class Program;

void wireModels(Program& p);
