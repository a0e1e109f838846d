// Feeds arbitrary bytes to the sheet reader. Besides crashes and sanitizer reports, it checks that
// whatever was read can be written and read back whole, and that writing is then stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sheets/SheetFormat.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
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
  check(formatSheet(back) == written);
  return 0;
}
