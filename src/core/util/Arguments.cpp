// The command line's arguments read one way for every command: options, their values, the operands.
#include "util/Arguments.h"

bool parseArguments(int argc, char** argv, int first, const std::vector<OptionRule>& rules, Arguments& out,
                    std::string& error) {
  // out is cleared first, so a failed parse leaves in it only what this call had read.
  out = {};
  bool optionsEnded = false;
  for (int i = first; i < argc; ++i) {
    const std::string a = argv[i];
    // A lone "-" and anything not starting with "-" are operands, as is every argument after "--".
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      out.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // Only a "--" option splits, at its first "=": "--pdf=a=b" gives the name "--pdf" and the
    // value "a=b", while "-x=1" is looked up whole.
    const size_t equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string name = a.substr(0, equals);
    const OptionRule* rule = nullptr;
    // Names and aliases of every rule are searched; the last match wins.
    for (const OptionRule& s : rules) {
      if (s.name == name) rule = &s;
      for (const std::string& alias : s.aliases)
        if (alias == name) rule = &s;
    }
    if (!rule) {
      error = "option inconnue : " + a;
      return false;
    }
    // Checked by the rule's main name, so "-h" after "--help" counts as given twice.
    if (out.has(rule->name)) {
      error = rule->name + " est donnée deux fois ; une seule suffit.";
      return false;
    }
    std::string value;
    if (equals != std::string::npos) {
      if (rule->kind == OptionRule::Flag) {
        error = rule->name + " ne prend pas de valeur (« " + a + " »).";
        return false;
      }
      value = a.substr(equals + 1);
    } else if (rule->kind == OptionRule::Value) {
      if (i + 1 >= argc) {
        error = "indiquez après " + rule->name + " " + rule->value + ".";
        return false;
      }
      value = argv[++i];
    }
    // "--pdf=" or "--csv=" is refused as an empty value.
    if ((rule->kind == OptionRule::Value || equals != std::string::npos) && value.empty()) {
      error = "indiquez après " + rule->name + " " + rule->value + " (l'argument donné est vide).";
      return false;
    }
    out.options[rule->name] = value;
  }
  return true;
}
