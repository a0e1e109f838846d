// The report's JSON: documents built as nlohmann ordered_json, printed on one line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Members keep the order they were added in: the report's keys read in the order they were written.
using Json = nlohmann::ordered_json;

// The JSON text of a string: quoted and escaped; bytes that are not UTF-8 become U+FFFD.
std::string jsonString(std::string_view text);
// A JSON number: integers without a decimal point, others as the shortest exact text.
std::string jsonNumber(double value);
// A document on one line, ", " between members and ": " after a key, strings and numbers as above.
std::string jsonText(const Json& value);
