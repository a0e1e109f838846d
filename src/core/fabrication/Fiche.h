// The fabrication sheet's layout on the window or on paper, and the two passes that make it.
#pragma once

#include <functional>
#include <string>

class Program;

// The title of the printed sheet.
inline constexpr const char* kTitreFiche = "FICHE DE FABRICATION DE LA PORTE D'ENTREE";
// The title of its second page, where a long cut list goes on.
inline constexpr const char* kTitreSuite = "FICHE DE FABRICATION (suite)";

// The whole sheet on the current surface: on the window it is cleared first; on paper the print
// dialog comes first, then the page frame and title block, and the document is ended and the
// surface pointed back at the sheet's window. The section sketches and the cut-list table follow.
// A design the geometry refused shows why instead of a sheet (on paper: a message, no dialog).
void DessinFiche(Program& p);

// Why the last pass refused the design, as the sheet tells it; empty when it did not.
std::string refusFiche(const Program& p);

// The opening pass of the sheet's window on p.cotationsCanvas; `ajuste` lays the window out once
// the sketches' coordinates are known, before the sheet is drawn. A design whose fields could not
// be read (`lisible` false) shows the refusal instead.
void FicheEcran(Program& p, const std::function<void()>& ajuste, bool lisible = true);
// The sheet's print pass on the printer page (or p.exportPage).
void FicheImpression(Program& p);
