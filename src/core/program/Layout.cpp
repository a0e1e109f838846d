// Window layout shared by the working windows.
#include "program/Layout.h"

#include "form/Form.h"
#include "model/DoorModel.h"

#include <algorithm>

namespace {

// A text box's height: its own on a tall screen, pressed with its row on a short one, so that it
// never reaches over the row below.
double boxHeight(const Control& c, double ratio) { return c.design.height * std::min(1.0, ratio); }

}  // namespace

double laidOutBottom(const Control& c, double ratio) {
  return c.design.top * ratio + (c.kind == ControlKind::TextBox ? boxHeight(c, ratio) : c.design.height * ratio);
}

void rescaleControls(Form& f, const DoorModel& m) {
  for (Control& c : f.controls()) {
    if (c.kind == ControlKind::Menu) continue;
    Rect r{c.design.left * m.RatioLargeur, c.design.top * m.RatioEcran, c.design.width * m.RatioLargeur,
           c.design.height * m.RatioEcran};
    if (c.kind == ControlKind::TextBox) {
      f.setFontSize(c.name, 8);
      r.height = boxHeight(c, m.RatioEcran);
    }
    f.setPlace(c.name, r);
  }
}
