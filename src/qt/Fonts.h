// The program's faces on the installed fonts.
#pragma once

#include <QFont>
#include <QStringList>
#include <string>

#include "drawing/DrawingSurface.h"

// Maps the program's face names to installed faces of the same kind.
QFont qtFont(const FontSpec& wanted);
// True for the outlined title face, which we draw as an outlined bold sans.
bool isOutlineFace(const std::string& face);
// Tells Qt which installed faces stand for the program's face names; once, before any text is measured.
void installFontSubstitutes();
