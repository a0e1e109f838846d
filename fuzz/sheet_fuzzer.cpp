// Feeds arbitrary bytes to the sheet reader. Besides crashes and sanitizer reports, it checks that
// whatever was read can be written and read back whole, and that writing is then stable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sheets/Cp1252.h"
#include "sheets/SheetFormat.h"
#include "util/Numbers.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// A saved sheet the reader takes for UTF-8: valid UTF-8 throughout, with non-ASCII bytes.
bool readsAsUtf8(const std::string& bytes) {
  bool ascii = true;
  for (unsigned char c : bytes) ascii = ascii && c < 0x80;
  return !ascii && isUtf8(bytes);
}

// A text as the writer puts it between its quotes, before the conversion to Windows-1252.
std::string asWritten(std::string text) {
  for (char& c : text) {
    if (c == '"') c = '\'';
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SheetValues values = parseSheet(bytes);
  check(values.valuesRead <= size);

  DoorModel m;
  applySheet(values, m);
  const std::string written = formatSheet(m);

  // A saved sheet is 21 lines, each ended by CR LF, with no other line break.
  size_t lines = 0;
  for (size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '\n') {
      check(i > 0 && written[i - 1] == '\r');
      ++lines;
    } else if (written[i] == '\r') {
      check(i + 1 < written.size() && written[i + 1] == '\n');
    }
  }
  check(lines == kSheetLineCount);

  SheetValues again = parseSheet(written);
  check(again.error.empty() && again.valuesRead == kSheetFieldCount);
  DoorModel back;
  applySheet(again, back);
  if (!readsAsUtf8(written)) {
    check(formatSheet(back) == written);
    return 0;
  }
  // Windows-1252 bytes that happen to be valid UTF-8 (a "Ã©" written as C3 A9) read as the UTF-8
  // a modern editor would have saved: each text is then exactly the bytes written, read as UTF-8,
  // and every number and flag reads back as it was written.
  for (const SheetField& f : sheetFields()) {
    switch (f.kind) {
      case SheetKind::Text:
        check(back.*f.text == utf8ToCp1252(asWritten(m.*f.text)));
        break;
      case SheetKind::Number:
        // As written: a number of more than 15 significant digits is saved rounded to 15.
        check(formatNumber(back.*f.number, '.') == formatNumber(m.*f.number, '.'));
        break;
      case SheetKind::Integer:
        check(back.*f.integer == m.*f.integer);
        break;
    }
  }
  return 0;
}
