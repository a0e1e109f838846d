// The profile parameters window CONFIG: its form, canvas and commands.
#pragma once

#include "form/Form.h"

class DrawingSurface;
class Program;

struct ProfileWindow {
  Form CONFIG{"CONFIG"};
  DrawingSurface* canvas = nullptr;
};

// The profile window, created hidden on its first touch.
ProfileWindow& profileWindow(Program& p);
// "CONCEPTION": shows the profile window.
void AfficheConfig(Program& p);
