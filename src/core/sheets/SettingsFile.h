// The text of the program's settings file: the INI layout of the desktop's settings, one section.
#pragma once

#include <map>
#include <string>
#include <string_view>

// The keys and values of a settings file ("[General]", then "key=value" lines; a value may be
// quoted and holds escapes such as "\n"). The lines it does not understand (other sections, written
// by another version of the program) go to `kept`, when given, as they were.
std::map<std::string, std::string> parseSettings(std::string_view text, std::string* kept = nullptr);
// The file that parseSettings reads back as `values`, followed by the lines `kept` from the file read.
std::string formatSettings(const std::map<std::string, std::string>& values, const std::string& kept = {});
// Why `text` cannot be a settings file (bytes that are no text: a binary or damaged file); empty
// when it can.
std::string settingsTextProblem(std::string_view text);
