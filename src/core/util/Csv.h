// CSV cells: the one way the program's CSV files quote a text.
#pragma once

#include <string>

// The text between double quotes, a quote inside it doubled: a spreadsheet reads it as one cell
// of text whatever separators, quotes or digits it holds.
std::string csvQuoted(const std::string& text);
