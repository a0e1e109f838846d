// The command line's arguments read one way for every command: options, their values, the operands.
#include "util/Arguments.h"

bool parseArguments(int argc, char** argv, int first, const std::vector<OptionSpec>& specs, Arguments& out,
                    std::string& error) {
  out = {};
  bool optionsEnded = false;
  for (int i = first; i < argc; ++i) {
    const std::string a = argv[i];
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      out.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    const size_t equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string name = a.substr(0, equals);
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : specs) {
      if (s.name == name) spec = &s;
      for (const std::string& alias : s.aliases)
        if (alias == name) spec = &s;
    }
    if (!spec) {
      error = "option inconnue : " + a;
      return false;
    }
    if (out.has(spec->name)) {
      error = spec->name + " est donnée deux fois ; une seule suffit.";
      return false;
    }
    std::string value;
    if (equals != std::string::npos) {
      if (spec->kind == OptionSpec::Flag) {
        error = spec->name + " ne prend pas de valeur (« " + a + " »).";
        return false;
      }
      value = a.substr(equals + 1);
    } else if (spec->kind == OptionSpec::Value) {
      if (i + 1 >= argc) {
        error = "indiquez après " + spec->name + " " + spec->value + ".";
        return false;
      }
      value = argv[++i];
    }
    if ((spec->kind == OptionSpec::Value || equals != std::string::npos) && value.empty()) {
      error = "indiquez après " + spec->name + " " + spec->value + " (l'argument donné est vide).";
      return false;
    }
    out.options[spec->name] = value;
  }
  return true;
}
