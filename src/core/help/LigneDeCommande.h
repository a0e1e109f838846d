// The command line's commands, one table for the terminal's help and the help's page.
#pragma once

#include <string>
#include <vector>

struct CommandeLigne {
  std::string commande;    // "report", "export", … ; empty for the program's own options
  std::string ancre;       // its anchor on the help's page
  std::string usage;       // "vantora report FICHE.des"
  std::string description;  // one sentence, plain text
};
const std::vector<CommandeLigne>& commandesLigne();

// What `vantora --help` prints: the usage lines, then every command and what it does. With a
// command's name (report, cutlist, export), only the lines of that command.
std::string aideTerminal(const std::string& commande = {});

// The help page's list of commands, in HTML: a heading with its anchor and a paragraph each.
std::string aidePageCommandes();

// The manual page vantora(1), in French and in roff: the same commands, the exit status and the
// files the program keeps.
std::string pageManuel();
