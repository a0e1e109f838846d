// CSV cells.
#include "util/Csv.h"

std::string csvQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Doubling the quote: a"b gives "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}
