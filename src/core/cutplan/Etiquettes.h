// One label per piece of the cutting plan, on sheets of A4 labels, to stick on each piece as it
// leaves the saw.
#pragma once

#include <string>
#include <vector>

#include "cutplan/PlanDebit.h"
#include "drawing/DrawingSurface.h"

// What a label says, line by line: the door and its customer with the mark, the designation,
// the finished size, the species and the bar it is cut from.
struct Etiquette {
  std::string repere, porte, designation, dimensions, bois;
};

// The labels of the plan, in cutting order: bar after bar, each bar's pieces as they are cut.
std::vector<Etiquette> etiquettesDuPlan(const PlanDebit& plan);

// The sheet of labels: A4, 3 columns of 8 labels of 70 x 37 mm, from the page's top-left corner.
constexpr int kEtiquettesParPage = 24;
int pagesEtiquettes(const PlanDebit& plan);
// Every sheet of labels on a printed page or a page file, each ended by EndDoc.
void imprimeEtiquettes(const PlanDebit& plan, DrawingSurface& page);
