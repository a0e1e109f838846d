// PNG pictures of the windows and pages, written with libpng.
#include "qt/Png.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <string>
#include <utility>
#include <vector>

namespace {

// libpng's write callback: every byte it produces is appended to the QByteArray given to
// png_set_write_fn.
void append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// There is nothing to flush, since the bytes only go into the array.
void noFlush(png_structp) {}

// libpng's warnings (none expected for a plain RGB picture) are not the user's concern.
void quiet(png_structp, png_const_charp) {}

}  // namespace

// The encoder's state behind PngBands; once `failed` is set, every later add and finish refuses.
struct PngBands::Encoder {
  png_structp png = nullptr;
  png_infop info = nullptr;
  QByteArray out;
  std::vector<png_byte> row;
  std::string title;  // kept until the file is written: the text chunk points into it
  int width = 0, height = 0, written = 0;
  bool grey = false, failed = false;
};

PngBands::PngBands(int width, int height, bool grey, int dotsPerMetre, bool runs, const std::string& title)
    : e_(std::make_unique<Encoder>()) {
  Encoder& e = *e_;
  e.title = title;
  e.width = width;
  e.height = height;
  e.grey = grey;
  // A scratch row of three bytes a pixel, used only for colour; grey rows go to libpng straight
  // from the band.
  e.row.resize(size_t(width) * (grey ? 1 : 3));
  e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quiet);
  e.info = e.png ? png_create_info_struct(e.png) : nullptr;
  if (!e.info || width <= 0 || height <= 0) {
    e.failed = true;
    return;
  }
  // On an error libpng jumps back here, and the encoder is marked failed.
  if (setjmp(png_jmpbuf(e.png))) {
    e.failed = true;
    return;
  }
  png_set_write_fn(e.png, &e.out, append, noFlush);
  png_set_IHDR(e.png, e.info, png_uint_32(width), png_uint_32(height), 8, grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (dotsPerMetre > 0)
    png_set_pHYs(e.png, e.info, png_uint_32(dotsPerMetre), png_uint_32(dotsPerMetre), PNG_RESOLUTION_METER);
  if (!e.title.empty()) {
    png_text text{};
    text.compression = PNG_ITXT_COMPRESSION_NONE;
    // With no compression, this is an international text chunk, so the UTF-8 title goes in as it
    // is.
    text.key = const_cast<png_charp>("Title");
    text.text = e.title.data();
    text.itxt_length = e.title.size();
    text.lang = const_cast<png_charp>("");
    text.lang_key = const_cast<png_charp>("");
    png_set_text(e.png, e.info, &text, 1);
  }
  // Each byte is stored minus the byte above it, so the rows of a plain area become zeros, which
  // deflate well.
  png_set_filter(e.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(e.png, 3);
  if (runs) png_set_compression_strategy(e.png, Z_RLE);
  png_write_info(e.png, e.info);
}

PngBands::~PngBands() { png_destroy_write_struct(&e_->png, &e_->info); }

bool PngBands::add(const QImage& band, int rows) {
  Encoder& e = *e_;
  // A band of the wrong width, too few rows or rows beyond the height marks the encoder failed:
  // with a height of 100 and 90 rows written, adding 20 fails.
  if (e.failed || band.width() != e.width || rows > band.height() || e.written + rows > e.height) return !(e.failed = true);
  // The jump target is set again on each call, because the one set in the constructor belongs to a
  // frame that has returned.
  if (setjmp(png_jmpbuf(e.png))) return !(e.failed = true);
  for (int y = 0; y < rows; ++y) {
    if (e.grey) {
      // Grey bands are Grayscale8, whose scan line already holds one byte a pixel.
      png_write_row(e.png, const_cast<png_bytep>(band.constScanLine(y)));
      continue;
    }
    // Opaque pictures: the colour of each pixel, its alpha dropped.
    const QRgb* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
    for (int x = 0; x < e.width; ++x) {
      e.row[3 * size_t(x)] = png_byte(qRed(pixels[x]));
      e.row[3 * size_t(x) + 1] = png_byte(qGreen(pixels[x]));
      e.row[3 * size_t(x) + 2] = png_byte(qBlue(pixels[x]));
    }
    png_write_row(e.png, e.row.data());
  }
  e.written += rows;
  return true;
}

QByteArray PngBands::finish() {
  Encoder& e = *e_;
  // A file short of its last rows is never finished.
  if (e.failed || e.written != e.height) return {};
  if (setjmp(png_jmpbuf(e.png))) return {};
  png_write_end(e.png, e.info);
  // The bytes are moved out, and the encoder is left with an empty array.
  return std::exchange(e.out, QByteArray());
}

QByteArray encodePng(const QImage& picture, const std::string& title) {
  if (picture.isNull()) return {};
  // Only the 32-bit formats can be read as QRgb pixels; every other format is converted first.
  const QImage image = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32 ||
                               picture.format() == QImage::Format_ARGB32_Premultiplied
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
  // Measured on an A4 page at 300 dpi, Qt's own PNG writer takes three times as long (for a file a
  // third of the size).
  PngBands png(image.width(), image.height(), false,
               image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0 ? image.dotsPerMeterX() : 0, false, title);
  // The whole picture goes in as a single band.
  if (!png.add(image, image.height())) return {};
  return png.finish();
}
