// The demonstration: fifteen sample sheets, two seconds apart.
#pragma once

class Program;

// Shows demo01.des to demo15.des in the main window, each after a two-second pause during which the
// window stays usable; the last sheet stays loaded as the current design.
void Demonstration(Program& p);
