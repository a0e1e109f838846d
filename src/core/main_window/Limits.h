// The eight fields that redraw by themselves while the user types, and their limits.
#pragma once

#include <span>
#include <string>

#include "model/DoorModel.h"

class Program;

// A field above `maxi` is refused with `message` and given back `remis`, its usual value; from
// `mini` to `maxi` it redraws the door; below `mini` it waits for the next redraw.
struct Limite {
  const char* control;
  double DoorModel::*champ;
  double maxi;
  const char* message;
  const char* remis;
  double mini;
};

// The table the reactions use; the help quotes it.
std::span<const Limite> limitesChamps();

// The first limited field whose value in `m` is above its maximum, as a sheet may give it; none
// when every one is within. The window refuses such a value as it is typed.
const Limite* limiteDepassee(const DoorModel& m);

// The message above a field's maximum: the maximum, then the value put back in its place.
std::string limitMessage(const std::string& maximum, const std::string& putBack);

void wireLimits(Program& p);
