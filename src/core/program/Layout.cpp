// Window layout shared by the working windows.
#include "program/Layout.h"

#include "form/Form.h"
#include "model/DoorModel.h"

void rescaleControls(Form& f, const DoorModel& m) {
  for (Control& c : f.controls()) {
    if (c.kind == ControlKind::Menu) continue;
    Rect r{c.design.left * m.RatioLargeur, c.design.top * m.RatioEcran, c.design.width * m.RatioLargeur,
           c.design.height * m.RatioEcran};
    if (c.kind == ControlKind::TextBox) {
      f.setFontSize(c.name, 8);
      r.height = c.design.height;
    }
    f.setPlace(c.name, r);
  }
}
