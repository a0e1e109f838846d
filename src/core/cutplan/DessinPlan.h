// The cutting plan drawn on pages: each bar as a diagram, each section with its totals, the glass
// order, the costs, a title block.
#pragma once

#include <string>

#include "cutplan/PlanDebit.h"
#include "drawing/DrawingSurface.h"

// What the title block of the plan's pages says.
struct EnTetePlan {
  std::string fiches;      // the sheets planned, as one line
  std::string entreprise;  // the company
  std::string date;
};

// The plan reads better on landscape pages: a piece too narrow for its mark and length at the scale
// of a portrait page has room for them across a landscape one.
bool planEnPaysage(const PlanDebit& plan);

// The number of pages the plan takes on pages `hauteurTw` high (at least one), `largeurTw` wide (0:
// a printed page, whose texts are laid out for A4's width, or its height for a landscape page).
// The printed pages are turned by the caller, who knows the printer.
int pagesPlan(const PlanDebit& plan, double hauteurTw, double largeurTw = 0, bool paysage = false);

// Draws page `page` (from 0) of the plan on `s`, in twips from its top-left corner, over the
// surface's height and `largeurTw` (0: its whole width, a printed page, laid out as a landscape one
// when it is wider than high): bars at one scale for the whole plan, pieces as boxes with their mark
// and length, the kerfs, the end trims and the offcut; the page's frame and title block at its foot.
void dessinePagePlan(const PlanDebit& plan, DrawingSurface& s, int page, const EnTetePlan& entete,
                     double largeurTw = 0);

// Every page of the plan on a printed page or a page file, each pass ended by EndDoc.
void imprimePlan(const PlanDebit& plan, DrawingSurface& page, const EnTetePlan& entete);
