// The window "PLAN DE DEBIT": the cutting plan of the current sheet and of the sheets added to it,
// its settings dialog, its printing and exports.
#pragma once

#include <memory>
#include <vector>

#include "cutplan/DessinPlan.h"
#include "cutplan/PlanDebit.h"
#include "form/Form.h"

class DrawingSurface;
class Program;

struct PlanDebitFenetre {
  Form PLAN{"PLANDEBIT"};
  DrawingSurface* canvas = nullptr;
  std::vector<FichePlan> fiches;
  ReglagesPlan reglages;
  PlanDebit plan;
  int page = 0;
  // The settings dialog while it is open.
  std::unique_ptr<Form> dialogue;
};

// "Plan de débit…" of the main window's and of the fabrication sheet's menus: shows the window
// with the plan of the current sheet; a window already open is shown as it is.
void AffichePlanDebit(Program& p);
// Closes the window (and its dialog); the sheets added are forgotten.
void FermePlanDebit(Program& p);

// The window's commands, as its buttons and menus run them.
// "Ajouter des fiches…": one more sheet chosen in the open dialog, planned with the others.
void AjouteFichePlan(Program& p);
// "Réglages…": the settings dialog; "OK" checks, keeps and applies them.
void ReglagesPlanDebit(Program& p);
void ValideReglagesPlan(Program& p);
// "IMPRESSION": every page of the plan on the printer, after the print dialog.
void ImprimePlanDebit(Program& p);
// The "Exporter" menu: the plan's pages as PDF, the plan as CSV, the glass order as CSV.
enum class ExportPlan { Pdf, Csv, Vitrages };
void ExportePlanDebit(Program& p, ExportPlan what);

// The control tables of the window and of its settings dialog.
void buildPlanDebit(Form& f);
void buildReglagesPlan(Form& f);
