// The program's faces on the installed fonts.
#include "qt/Fonts.h"

void installFontSubstitutes() {
  QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
  QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("Rockwell", {"Roboto Slab", "Liberation Serif"});
  QFont::insertSubstitutions("Swis721 BlkOul BT", {"Liberation Sans", "DejaVu Sans"});
}

// rfind from position 0 can only match at the start, so this is a prefix test: "Swis721 BlkOul BT"
// gives true, "Arial" false.
bool isOutlineFace(const std::string& face) { return face.rfind("Swis721", 0) == 0; }

QFont qtFont(const FontSpec& wanted) {
  QFont f(QString::fromStdString(wanted.face));
  // A size of zero or less falls back to 8 points.
  f.setPointSizeF(wanted.size > 0 ? wanted.size : 8);
  // The outlined face is always set bold, whatever the spec asks.
  f.setBold(wanted.bold || isOutlineFace(wanted.face));
  f.setItalic(wanted.italic);
  f.setUnderline(wanted.underline);
  return f;
}
