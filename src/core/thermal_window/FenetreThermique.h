// The thermal estimate in the windows: the main window's line under the price, the window
// PERFORMANCE THERMIQUE, its settings dialog and the draft declaration of performance.
#pragma once

#include <memory>

#include "form/Form.h"

class DrawingSurface;
class Program;

struct FenetreThermique {
  // The window while it is shown, its canvas, and the settings dialog while it is open.
  std::unique_ptr<Form> fenetre;
  DrawingSurface* canvas = nullptr;
  std::unique_ptr<Form> dialogue;
};

// After each screen redraw: the line "Ud ≈ 1,62 W/m²·K" under the price, blank when the redraw was
// refused (`dessine` false) or the design has no estimate; the window, when shown, follows.
void AfficheUd(Program& p, bool dessine);

// "Performance thermique…" (Fichier): the window with the table of terms, the door coloured by part
// and the thresholds; shown again as it is when already open. "Fermer" closes it.
void AffichePerformanceThermique(Program& p);
void FermePerformanceThermique(Program& p);

// "Réglages thermiques…": the settings dialog; "OK" checks the values, refuses one out of range
// with a message naming it, keeps them in the settings file and shows the new figure.
void ReglagesThermiquesDialogue(Program& p);
void ValideReglagesThermiques(Program& p);

// "Le projet de déclaration de performance (PDF)..." of the Exporter menu: one A4 page written
// through a temporary file beside the file chosen.
void ExporteDeclaration(Program& p);

// The control tables of the window (client area `largeur` x `hauteur` twips) and of the dialog.
void buildFenetreThermique(Form& f, double largeur, double hauteur);
void buildReglagesThermiques(Form& f);
