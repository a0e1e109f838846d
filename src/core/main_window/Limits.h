// The eight fields that redraw by themselves while the user types, and their limits.
#pragma once

#include <string>

class Program;

// The message above a field's maximum: the maximum, then the value put back in its place.
std::string limitMessage(const std::string& maximum, const std::string& putBack);

void wireLimits(Program& p);
