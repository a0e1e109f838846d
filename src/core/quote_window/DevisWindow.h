// The window "DEVIS": the quote of the current door on its page, its lines adjusted before it is
// printed or exported, and the dialog "Tarifs…" of the price grid and the company's identity.
#pragma once

#include <memory>
#include <optional>

#include "form/Form.h"
#include "quote/DessinDevis.h"

class DrawingSurface;
class Program;

struct DevisFenetre {
  Form DEVIS{"DEVIS"};
  DrawingSurface* canvas = nullptr;
  ReglagesDevis reglages;
  // The quote shown; its number is taken the first time it is printed or exported, and kept.
  DocumentDevis doc;
  TauxTva taux = TauxTva::Normal;
  // The door's Ud, when its thermal estimate is known.
  std::optional<double> ud;
  int page = 0;
  double largeur = 0, hauteur = 0, bandeX = 0;
};

// "Devis…" of the main window's "Fichier" menu: the window with the quote of the current door,
// priced afresh; a window already open is shown as it is, its adjustments kept.
void AfficheDevis(Program& p);
void FermeDevis(Program& p);

// The window's commands, as its buttons and menus run them.
// The door priced again from the grid: the adjustments are dropped.
void RecalculeDevis(Program& p);
// The line chosen in the list takes the designation, quantity, unit and unit price typed.
void ModifieLigneDevis(Program& p);
// A free line with what is typed, at the end.
void AjouteLigneDevis(Program& p);
void SupprimeLigneDevis(Program& p);
// A discount line: the percentage typed of the lines before it.
void RemiseDevis(Program& p);
// Printing and exporting take the quote's number first; a quote with a price missing or a rate
// refused is neither printed nor exported, and the message says why.
void ImprimeDevis(Program& p);
void ApercuDevis(Program& p);
void ExporteDevisPdf(Program& p);

// "Tarifs…": the price grid and the company's identity; "OK" checks them, writes the settings
// file and prices the open quote again.
void AfficheTarifs(Program& p);
void ValideTarifs(Program& p);

void buildDevis(Form& f, double largeur = 21000, double hauteur = 13500);
void buildTarifs(Form& f);
