// The page frame and title block shared by the printed elevation, its reduced view and the
// printed fabrication sheet.
#pragma once

#include <string>

#include "drawing/DrawingSurface.h"

class Program;
struct ModelCodes;

// The printer set-up of a printed page, with p.m.Surface the printer: the print dialog (cancel
// ends the print), print quality 300 and A4 paper. False when the user cancelled.
bool preparePrinter(Program& p);

// The model code of the title block: the eight pieces joined in their order.
std::string texteCodeModele(const ModelCodes& c);

// Names the document the current surface writes, where nobody named it yet: the customer and the
// model code as its title, the company as its author, `sujet` as its subject.
void nommeDocument(Program& p, const std::string& sujet);

// Draws on the current surface the page frame whose top-left corner is `origine`, every offset
// multiplied by `k`, with `titre` in the title band and the title block at the bottom. The
// elevation's page (`elevation` true) also says that the drawing is not contractual and, in the
// reduced view, lays its title on a blue band; the fabrication sheet's page has neither and draws
// its frame and title rule with the thinner pen.
void Cartouche(Program& p, const std::string& titre, bool elevation, PointTw origine, double k = 1);
