// A small writer of one JSON object, its keys in the order they are added.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The JSON text of a string: quoted and escaped; bytes that are not UTF-8 become U+FFFD.
std::string jsonString(std::string_view text);
// A JSON number: integers without a decimal point, others as the shortest exact text.
std::string jsonNumber(double value);

class JsonObject {
 public:
  JsonObject& raw(std::string_view key, std::string_view json);
  JsonObject& text(std::string_view key, std::string_view value) { return raw(key, jsonString(value)); }
  JsonObject& number(std::string_view key, double value) { return raw(key, jsonNumber(value)); }
  JsonObject& integer(std::string_view key, int64_t value) { return raw(key, std::to_string(value)); }
  JsonObject& null(std::string_view key) { return raw(key, "null"); }
  // The object's text: {"key": value, ...}.
  std::string str() const { return "{" + body_ + "}"; }

 private:
  std::string body_;
};
