// The window "PLAN DE DEBIT": the cutting plan of the current sheet and of the sheets added to it,
// its settings dialog, its printing and exports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cutplan/DessinPlan.h"
#include "cutplan/PlanDebit.h"
#include "form/Form.h"

class DrawingSurface;
class Program;

struct PlanDebitFenetre {
  Form PLAN{"PLANDEBIT"};
  DrawingSurface* canvas = nullptr;
  std::vector<FichePlan> fiches;  // each with its number of doors
  ReglagesPlan reglages;
  PlanDebit plan;
  int page = 0;
  // The window's client area as laid out for its screen, and the left edge of its band of buttons.
  double largeur = 0, hauteur = 0, bandeX = 0;
  // The settings dialog while it is open.
  std::unique_ptr<Form> dialogue;
};

// "Plan de débit…" of the main window's and of the fabrication sheet's menus: shows the window
// with the plan of the current sheet; a window already open is shown as it is.
void AffichePlanDebit(Program& p);
// Closes the window (and its dialog); the sheets added are forgotten.
void FermePlanDebit(Program& p);

// The window's commands, as its buttons and menus run them.
// "Ajouter des fiches…": the sheets chosen in the open dialog (several at once, from the folder
// last used), planned with the others; a sheet already in the plan asks whether it is one more door.
void AjouteFichePlan(Program& p);
// The sheets of `chemins` added as the dialog's choice is (one already in the plan asked about).
void AjouteFichesPlan(Program& p, const std::vector<std::string>& chemins);
// "Retirer la fiche": one door fewer of the sheet chosen in the list, the sheet gone with its last.
void RetireFichePlan(Program& p);
// "Réglages…": the settings dialog; "OK" checks, keeps and applies them.
void ReglagesPlanDebit(Program& p);
void ValideReglagesPlan(Program& p);
// "IMPRESSION" and Ctrl+P: every page of the plan on the printer, after the print dialog.
void ImprimePlanDebit(Program& p);
// "Aperçu avant impression": the printed pages in the preview.
void ApercuPlanDebit(Program& p);
// The plan's name, for the print job and the files exported: "Plan de débit demo01, demo10".
std::string nomDuPlan(const PlanDebitFenetre& w);
// The "Exporter" menu: the plan's pages as PDF, the plan as CSV, the glass order as CSV, the
// pieces' labels as PDF (sheets of 3 x 8 labels of 70 x 37 mm).
enum class ExportPlan { Pdf, Csv, Vitrages, Etiquettes };
void ExportePlanDebit(Program& p, ExportPlan what);

// The control tables of the window, laid out for a client area `largeur` x `hauteur` twips, and of
// its settings dialog.
void buildPlanDebit(Form& f, double largeur = 21000, double hauteur = 13500);
void buildReglagesPlan(Form& f);
