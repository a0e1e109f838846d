// The command line's quote: its options, the sheet read, the quote numbered and written as text or JSON.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "quote/DessinDevis.h"

struct QuoteCommand {
  std::string sheet;
  TauxTva taux = TauxTva::Normal;
  bool json = false;
  std::string pdf;  // the printed quote, when asked
  bool force = false;
  std::string adresseClient, adresseChantier;
  bool livraison = true, pose = true;
  // The user's settings, for the door's thermal estimate (its Ud decides the 5.5 % rate).
  std::map<std::string, std::string> reglages;
};

// `FICHE.des [--tva 20|10|5.5] [--json] [--pdf OUT.pdf [--force]] [--adresse TEXTE] [--chantier TEXTE]
// [--sans-livraison] [--sans-pose]`, read as every command's options are. False with a French
// reason for an unknown or repeated option, a rate that is none of the three, a PDF not named .pdf,
// no sheet or two.
bool parseQuote(int argc, char** argv, int first, QuoteCommand& command, std::string& erreur);

// Reads the settings and the sheet, works out the quote, and when it is priced takes its number
// and writes it on `out` (text or JSON). 0 when a numbered quote is in `doc`; otherwise 2 with the
// French reasons on `err` (a sheet that does not read, a price missing, a rate refused, a settings
// file refused) and no number taken. A PDF asked for is checked before the number is taken.
int runQuote(const QuoteCommand& command, const std::string& programData, std::ostream& out, std::ostream& err,
             DocumentDevis& doc);

// The quote of `command.sheet`, priced and numbered, in `doc`: what runQuote does before it writes
// anything; the export of a dossier with its quote takes it so. 0, or 2 with the French reasons on
// `err`, each after `prefixe`.
int devisDeLaFiche(const QuoteCommand& command, const std::string& programData, std::ostream& err, DocumentDevis& doc,
                   const std::string& prefixe);

// The quote as one JSON object: its number, dates, customer, "lignes", totals, VAT per rate,
// deposit, the VAT rule and the warnings. Amounts in euros.
std::string quoteJson(const DocumentDevis& doc);
