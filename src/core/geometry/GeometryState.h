// Derived values of one drawing pass: coordinates, arc table and model-code pieces.
#pragma once

#include <cstdint>
#include <string>

// Drawing coordinates in twips, computed once per pass.
struct Geometry {
  // Origin of the page frame and the page scale of the printed or reduced page.
  double XPage = 0, YPage = 0, EchellePage = 1;
  // Denominator printed after "ECHELLE 1/": 10, 11 or 12.5.
  double EchelleTitre = 10;
  // 1 when the glazing bars were drawn in the last pass.
  int16_t PBDessines = 0;
};

// The arc table: indices 1 and 2 for the frieze cut-out, 3 to 10 for the arched top.
struct Arcs {};

// The eight pieces of the model code, each ending in "_".
struct ModelCodes {
  std::string CodeCintre, CodeModele, CodeGCHaut, CodeGCBas, CodeFrise, CodeJetEau, CodeBarreaux, CodePB;
};
