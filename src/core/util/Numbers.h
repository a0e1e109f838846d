// Number conversions shared by fields, surfaces and files: locale-aware text, half-to-even rounding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The user's number conventions; only the decimal separator matters to us.
struct NumberLocale {
  char decimal = '.';
};

// Rounds to the nearest integer, a half going to the even neighbour.
double roundHalfEven(double value);

// Rounds to `decimals` places, a half away from zero: the figures the cutting plan prints.
double roundToDecimals(double value, int decimals);

// Shortest text with at most 15 significant digits, no trailing zeros, `decimal` as separator.
std::string formatNumber(double value, char decimal = '.');
// The value rounded to `decimals` places (roundToDecimals), then as formatNumber writes it.
std::string formatRounded(double value, int decimals, char decimal = '.');

// Reads a whole text as a number written with `decimal` as separator ("12,5" in French).
// Leading and trailing blanks are allowed; anything else that is not part of the number fails.
std::optional<double> parseNumber(std::string_view text, char decimal = '.');
// True when `text` is written as a number (as parseNumber reads them) whose value is too large for
// the program to hold ("1E+309"): parseNumber refuses it, and the user is told why.
bool numberTooLarge(std::string_view text, char decimal = '.');

// True when the value can be drawn or shown (neither not-a-number nor infinite).
bool isFinite(double value);
