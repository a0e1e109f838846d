// PNG pictures of the windows and pages, written with libpng.
#pragma once

#include <QByteArray>
#include <QImage>

// The picture as a PNG file's bytes (RGB, 8 bits, its resolution kept); empty when it cannot be
// encoded. Pictures of windows and pages are large plains of one colour with thin strokes: rows are
// filtered against the row above and deflated at a light level, several times faster than Qt's own
// writer for a file a quarter larger.
QByteArray encodePng(const QImage& picture);
