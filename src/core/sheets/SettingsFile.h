// The text of the program's settings file: the INI layout of the desktop's settings, one section.
#pragma once

#include <map>
#include <string>
#include <string_view>

// The keys and values of a settings file ("[General]", then "key=value" lines; a value may be
// quoted and holds escapes such as "\n"). Lines it does not understand are left out.
std::map<std::string, std::string> parseSettings(std::string_view text);
// The file that parseSettings reads back as `values`.
std::string formatSettings(const std::map<std::string, std::string>& values);
