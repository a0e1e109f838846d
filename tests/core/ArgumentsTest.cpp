// The command line's one reading of options: "--" ends them; a repeated option, a missing or empty
// value, an unknown option and a value given to a flag are refused.
#include <gtest/gtest.h>

#include "util/Arguments.h"

namespace {

// --pdf needs a value and names it in the missing-value message, "le fichier à écrire"; --json
// takes none; the value of --csv is optional and is given only after '='.
const std::vector<OptionRule> kSpecs = {
    {"--pdf", OptionRule::Value, "le fichier à écrire"}, {"--json"}, {"--csv", OptionRule::OptionalValue}};

struct Case {
  std::vector<std::string> args;
  std::string error;  // empty: read, into `options` and `operands`
  std::map<std::string, std::string> options;
  std::vector<std::string> operands;
};

// "--" ends the options, so a later "--" or "-a.des" is an operand; "-" alone is an operand; and
// "--csv a.des" leaves a.des as an operand.
TEST(Arguments, EveryCommandReadsItsOptionsOneWay) {
  const Case cases[] = {
      {{"a.des", "--pdf", "p.pdf", "--json"}, "", {{"--pdf", "p.pdf"}, {"--json", ""}}, {"a.des"}},
      {{"--pdf=p.pdf", "--csv=tableur", "a.des", "b.des"},
       "",
       {{"--pdf", "p.pdf"}, {"--csv", "tableur"}},
       {"a.des", "b.des"}},
      {{"--csv", "a.des"}, "", {{"--csv", ""}}, {"a.des"}},
      {{"--", "--csv=tableur", "--", "-a.des"}, "", {}, {"--csv=tableur", "--", "-a.des"}},
      {{"-", "a.des"}, "", {}, {"-", "a.des"}},
      {{"--json", "--json"}, "--json est donnée deux fois ; une seule suffit.", {}, {}},
      {{"--pdf", "a.pdf", "--pdf=b.pdf"}, "--pdf est donnée deux fois ; une seule suffit.", {}, {}},
      {{"a.des", "--pdf"}, "indiquez après --pdf le fichier à écrire.", {}, {}},
      {{"a.des", "--pdf", ""}, "indiquez après --pdf le fichier à écrire (l'argument donné est vide).", {}, {}},
      {{"--pdf="}, "indiquez après --pdf le fichier à écrire (l'argument donné est vide).", {}, {}},
      {{"--json=oui"}, "--json ne prend pas de valeur (« --json=oui »).", {}, {}},
      {{"-x"}, "option inconnue : -x", {}, {}},
      {{"--"}, "", {}, {}},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += " [" + a + "]";
    SCOPED_TRACE(joined);
    // The program's name comes first and parsing starts at index 1. The pointers come from c.args,
    // which outlives the call, and the const_cast only fits the char** signature.
    std::vector<char*> argv{const_cast<char*>("vantora")};
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    Arguments read;
    std::string error;
    // The result must be true exactly when no error is expected; options and operands are compared
    // only then.
    EXPECT_EQ(parseArguments(static_cast<int>(argv.size()), argv.data(), 1, kSpecs, read, error), c.error.empty());
    EXPECT_EQ(error, c.error);
    if (!c.error.empty()) continue;
    EXPECT_EQ(read.options, c.options);
    EXPECT_EQ(read.operands, c.operands);
  }
}

}  // namespace
