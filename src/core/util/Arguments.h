// The command line's arguments read one way for every command: options, their values, the operands.
#pragma once

#include <map>
#include <string>
#include <vector>

struct OptionRule {
  enum Kind {
    Flag,          // "--json"
    Value,         // "--pdf OUT.pdf" or "--pdf=OUT.pdf"
    OptionalValue  // "--csv" or "--csv=tableur", the value only after "="
  };
  std::string name;
  Kind kind = Flag;
  // What the value is, for the message when it is missing: "le fichier à écrire".
  std::string value = "une valeur";
  // Other names of the same option ("-h" for "--help").
  std::vector<std::string> aliases = {};
};

struct Arguments {
  // Each option given, under its name, with its value (empty for a flag).
  std::map<std::string, std::string> options;
  std::vector<std::string> operands;
  bool has(const std::string& name) const { return options.count(name) != 0; }
  std::string value(const std::string& name) const {
    auto it = options.find(name);
    return it == options.end() ? std::string() : it->second;
  }
};

// Reads argv[first] to argv[argc - 1] by the options `rules`. "--" ends the options: what follows
// is an operand, even "-x.des" or "--help". An argument that begins with "-" (but "-" alone) is an
// option. False, with the French reason in `error`, for an unknown option, an option given twice,
// a value missing or empty, or a value given to a flag.
bool parseArguments(int argc, char** argv, int first, const std::vector<OptionRule>& rules, Arguments& out,
                    std::string& error);
