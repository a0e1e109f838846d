// The quotes' numbers: one sequence a year ("DEV-2027-0001"), kept beside the settings, never
// given twice, even to two programs asking at the same moment.
#pragma once

#include <optional>
#include <string>

// Takes the next number of `annee` from the sequence file `fichier` (one line a year, "2027 = 12",
// the last number given). The file is locked while it is read and rewritten (a lock file beside
// it, held by the system, so that a program killed in between leaves no lock), and written
// through the atomic writer: a number once returned is never returned again. Nothing, with the
// French reason in `erreur`, when the file cannot be read, locked or written.
std::optional<std::string> prochainNumeroDevis(const std::string& fichier, int annee, std::string& erreur);

// The sequence file of the user's quotes: devis-numeros.txt beside the quotes' settings.
std::string fichierNumerosDevis();

// "DEV-2027-0001": the number `n` of `annee`.
std::string numeroDevis(int annee, int n);
