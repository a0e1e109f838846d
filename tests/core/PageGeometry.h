// The door's coordinates of the last pass placed where its view put them: the twips a recorded
// drawing holds, for tests that find the drawn strokes of a member.
#pragma once

#include <string_view>

#include "program/GeometryState.h"

inline Geometry surLaPage(const Geometry& g) {
  Geometry page = g;
  const Vue& v = g.vue;
  forEachValue(page, [&](std::string_view nom, double& val) {
    if (nom == "echelle" || nom == "x0" || nom == "y0" || nom.starts_with("XPage") || nom.starts_with("YPage") ||
        nom.starts_with("Echelle"))
      return;
    if (nom[0] == 'X') val = v.x(val);
    else if (nom[0] == 'Y') val = v.y(val);
    else val = v.l(val);
  });
  return page;
}

inline Arcs surLaPage(const Arcs& a, const Vue& v) {
  Arcs page = a;
  forEachValue(page, [&](std::string_view nom, double& val) {
    if (nom.starts_with("Ang") || nom == "SinDemiAngle" || nom == "DemiAngle") return;
    if (nom[0] == 'Y') val = v.y(val);
    else val = v.l(val);
  });
  return page;
}
