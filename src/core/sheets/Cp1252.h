// The sheets' 8-bit texts (Windows-1252) to and from the program's UTF-8, through iconv.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A byte that Windows-1252 leaves undefined becomes "?".
std::string cp1252ToUtf8(std::string_view bytes);
// A character that Windows-1252 cannot hold, or a byte that is not valid UTF-8, becomes "?".
std::string utf8ToCp1252(std::string_view text);
// The length of the well-formed UTF-8 sequence at the start of `s` (1 for ASCII), or 0 when it
// starts none (a stray byte, an overlong form, a surrogate, a value past U+10FFFF, a cut sequence).
size_t utf8SequenceLength(std::string_view s);
// True when every byte of `bytes` belongs to a well-formed UTF-8 sequence (no overlong forms,
// surrogates or values past U+10FFFF).
bool isUtf8(std::string_view bytes);
