// The profile parameters window.
#include "profiles/ProfileWindow.h"

#include "main_window/Program.h"

ProfileWindow& profileWindow(Program& p) {
  // Made only on the first call; every later call returns the window p.config already owns.
  if (!p.config) p.config = std::make_unique<ProfileWindow>();
  return *p.config;
}

void AfficheConfig(Program& p) { profileWindow(p); }
