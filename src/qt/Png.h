// PNG pictures of the windows and pages, written with libpng.
#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>
#include <string>

// The picture as a PNG file's bytes (RGB, 8 bits, its resolution kept); empty when it cannot be
// encoded. Pictures of windows and pages are large plains of one colour with thin strokes: rows are
// filtered against the row above and deflated at a light level, several times faster than Qt's own
// writer for a file a quarter larger.
// With a `title`, the file says it (an international text chunk, UTF-8), as a page's SVG does.
QByteArray encodePng(const QImage& picture, const std::string& title = {});

// A PNG file written band by band: a page's picture never needs to be whole in memory. Grey pictures
// are written as grey (one byte a pixel), the others as RGB, both as encodePng writes them.
class PngBands {
 public:
  // `dotsPerMetre` 0 writes no resolution. `runs`: deflated as runs of repeated bytes only, which a
  // printed page (white but for strokes and letters, each row filtered against the one above) mostly
  // is: several times faster for a file about as small.
  // A `title` goes in as encodePng writes it.
  PngBands(int width, int height, bool grey, int dotsPerMetre, bool runs = false, const std::string& title = {});
  ~PngBands();
  PngBands(const PngBands&) = delete;
  PngBands& operator=(const PngBands&) = delete;
  // The first `rows` rows of `band` (RGB32 or ARGB32 for colour, Grayscale8 for grey) follow the
  // rows written so far. False once the encoder has failed.
  bool add(const QImage& band, int rows);
  // The file's bytes once every row is in; empty when it could not be encoded.
  QByteArray finish();

 private:
  struct Encoder;
  std::unique_ptr<Encoder> e_;
};
