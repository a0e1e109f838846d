// Number conversions shared by fields, surfaces and files.
#include "util/Numbers.h"

#include <charconv>
#include <cmath>

double roundHalfEven(double value) { return std::nearbyint(value); }

double roundToDecimals(double value, int decimals) {
  const double f = std::pow(10.0, decimals);
  // std::round takes halves away from zero: 1.25 at one decimal is 12.5, rounded to 13, giving
  // 1.3.
  return std::round(value * f) / f;
}

std::string formatNumber(double value, char decimal) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) value = 0;  // no "-0"
  char buf[64];
  // Fifteen significant digits, so 0.1 + 0.2 writes "0.3" rather than the binary value's tail;
  // large values take an exponent.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string out(buf, res.ptr);
  // to_chars writes exponents as "e+20"; keep the usual "E+20" look.
  for (char& c : out) {
    if (c == '.') c = decimal;
    else if (c == 'e') c = 'E';
  }
  return out;
}

std::string formatRounded(double value, int decimals, char decimal) {
  return formatNumber(roundToDecimals(value, decimals), decimal);
}

namespace {

enum class Reading { Number, NotANumber, TooLarge };

Reading readNumber(std::string_view text, char decimal, double& v) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return Reading::NotANumber;
  std::string s(text);
  // One leading "+" is dropped; "++1" and "+-1" are then refused below.
  bool plus = s[0] == '+';
  if (plus) s.erase(0, 1);
  for (char& c : s) {
    // With a comma separator a point is refused, so "1.5" does not read; with a point separator a
    // comma stays and fails the character check.
    if (c == decimal) c = '.';
    else if (c == '.' && decimal != '.') return Reading::NotANumber;
    else if (c == 'E') c = 'e';
  }
  if (s.empty() || s[0] == '+' || (plus && s[0] == '-')) return Reading::NotANumber;
  // from_chars takes neither "inf" nor "nan" as we want them refused here.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'e' || c == '+'))
      return Reading::NotANumber;
  v = 0;
  // The whole text must be consumed: "1,5x" is refused.
  auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (res.ptr != s.data() + s.size()) return Reading::NotANumber;
  // Out of range with a negative exponent is too small to hold, which stays refused as before.
  if (res.ec == std::errc::result_out_of_range) {
    // "1e400" gives TooLarge, "1e-400" NotANumber.
    const size_t e = s.find('e');
    const bool negativeExponent = e != std::string::npos && e + 1 < s.size() && s[e + 1] == '-';
    return negativeExponent ? Reading::NotANumber : Reading::TooLarge;
  }
  if (res.ec != std::errc() || !std::isfinite(v)) return Reading::NotANumber;
  return Reading::Number;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text, char decimal) {
  double v = 0;
  if (readNumber(text, decimal, v) == Reading::Number) return v;
  return std::nullopt;
}

// Lets a caller tell a number too large to hold from text that is not a number at all.
bool numberTooLarge(std::string_view text, char decimal) {
  double v = 0;
  return readNumber(text, decimal, v) == Reading::TooLarge;
}

bool isFinite(double value) { return std::isfinite(value); }
