// The settings file's INI text, written and read the way Qt's settings read and write it, so that a
// file written by an earlier version of the program keeps its folder and recent sheets.
#include "sheets/SettingsFile.h"

#include <cctype>

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

std::string unescaped(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == '"') continue;  // quotes only keep commas and spaces as they are
    if (c != '\\' || i + 1 == v.size()) {
      out += c;
      continue;
    }
    const char d = v[++i];
    switch (d) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '0': out += '\0'; break;
      case 'x': {
        unsigned value = 0;
        while (i + 1 < v.size() && isHex(v[i + 1])) value = value * 16 + std::stoul(std::string(1, v[++i]), nullptr, 16);
        // A character past ASCII is written by Qt as UTF-8 itself; an escape is a control character.
        if (value < 0x80) out += static_cast<char>(value);
        break;
      }
      default: out += d; break;
    }
  }
  // A value that begins with "@" is doubled, the single "@" marking Qt's typed values.
  if (out.rfind("@@", 0) == 0) out.erase(0, 1);
  return out;
}

}  // namespace

std::map<std::string, std::string> parseSettings(std::string_view text, std::string* kept) {
  std::map<std::string, std::string> values;
  std::string section;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string l = trimmed(line);
    if (!l.empty() && l[0] == '[') section = l;
    const size_t eq = l.find('=');
    if (section == "[General]" && !l.empty() && l[0] != '[' && eq != std::string::npos && l[0] != ';' && l[0] != '#') {
      values[trimmed(std::string_view(l).substr(0, eq))] = unescaped(trimmed(std::string_view(l).substr(eq + 1)));
      continue;
    }
    // The program's own section header is written again; blank lines between sections are its own.
    if (l == "[General]" || l.empty() || !kept) continue;
    *kept += std::string(trimmed(line)) + "\n";
  }
  return values;
}

std::string settingsTextProblem(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return "des octets qui ne sont pas du texte";
    size_t n = c < 0x80                        ? 1
               : (c >> 5) == 0x6 && c >= 0xC2  ? 2
               : (c >> 4) == 0xE               ? 3
               : (c >> 3) == 0x1E && c <= 0xF4 ? 4
                                               : 0;
    if (n == 0 || i + n > text.size()) return "des octets qui ne sont pas du texte UTF-8";
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return "des octets qui ne sont pas du texte UTF-8";
    i += n;
  }
  return {};
}

std::string formatSettings(const std::map<std::string, std::string>& values, const std::string& kept) {
  std::string out = "[General]\n";
  for (const auto& [key, value] : values) {
    std::string v = value.rfind('@', 0) == 0 ? "@" + value : value;
    std::string escaped;
    bool hexBefore = false;
    for (char c : v) {
      const bool wasHex = hexBefore;
      hexBefore = false;
      switch (c) {
        case '\\': escaped += "\\\\"; continue;
        case '"': escaped += "\\\""; continue;
        case '\n': escaped += "\\n"; continue;
        case '\r': escaped += "\\r"; continue;
        case '\t': escaped += "\\t"; continue;
        default: break;
      }
      // After a hexadecimal escape a hexadecimal digit would be read as part of it.
      if (static_cast<unsigned char>(c) < 0x20 || (wasHex && isHex(c))) {
        static const char* digits = "0123456789abcdef";
        escaped += "\\x";
        if (static_cast<unsigned char>(c) >= 16) escaped += digits[static_cast<unsigned char>(c) / 16];
        escaped += digits[static_cast<unsigned char>(c) % 16];
        hexBefore = true;
      } else {
        escaped += c;
      }
    }
    out += key + "=\"" + escaped + "\"\n";
  }
  if (!kept.empty()) out += "\n" + kept;
  return out;
}
