// PNG pictures of the windows and pages, written with libpng.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

// The picture as a PNG file's bytes (RGB, 8 bits, its resolution kept); empty when it cannot be
// encoded. Pictures of windows and pages are large plains of one colour with thin strokes: rows are
// filtered against the row above and deflated at a light level, several times faster than Qt's own
// writer for a file a quarter larger.
// With a `title`, the file says it (an international text chunk, UTF-8), as a page's SVG does.
QByteArray encodePng(const QImage& picture, const std::string& title = {});
