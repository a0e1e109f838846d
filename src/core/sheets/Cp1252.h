// The sheets' 8-bit texts (Windows-1252) to and from the program's UTF-8, through iconv.
#pragma once

#include <string>
#include <string_view>

// A byte that Windows-1252 leaves undefined becomes "?".
std::string cp1252ToUtf8(std::string_view bytes);
// A character that Windows-1252 cannot hold, or a byte that is not valid UTF-8, becomes "?".
std::string utf8ToCp1252(std::string_view text);
