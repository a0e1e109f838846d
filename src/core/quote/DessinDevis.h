// The quote on A4 pages: the company, the customer, the door, the priced lines, the totals and VAT,
// the terms and the customer's signature.
#pragma once

#include <string>

#include "drawing/DrawingSurface.h"
#include "quote/Devis.h"
#include "quote/Tarifs.h"

// A quote as it is sent: its number and dates, who makes it and for whom.
struct DocumentDevis {
  Devis devis;
  Entreprise entreprise;
  std::string numero;        // "DEV-2027-0001"
  std::string date;          // "14/12/2027"
  std::string finValidite;   // the last day it holds
  std::string client, adresseClient, adresseChantier;
  std::string fiche;         // the sheet the door comes from
};

// The number of pages the quote takes on `s` (at least one), over its height and `largeurTw` (0: its
// whole width; a page is laid out for A4's width at the most).
int pagesDevis(const DocumentDevis& doc, DrawingSurface& s, double largeurTw = 0);
// Draws page `page` (from 0) of the quote on `s`, in twips from its top-left corner.
void dessinePageDevis(const DocumentDevis& doc, DrawingSurface& s, int page, double largeurTw = 0);
// Every page of the quote on a printed page or a page file, each ended by EndDoc.
void imprimeDevis(const DocumentDevis& doc, DrawingSurface& page);

// The quote as plain text, for the terminal: the same mentions as the page.
std::string texteDevis(const DocumentDevis& doc);

// Today's date in the local time, "14/12/2027", and the year; `mois` months later, the day before
// (a quote valid 3 months from 14/12/2027 holds until 13/03/2028).
struct DateDevis {
  int jour = 1, mois = 1, annee = 2000;
};
DateDevis aujourdhui();
std::string texteDate(const DateDevis& d);
DateDevis finDeValidite(const DateDevis& d, int mois);
