// The "Exporter" menus: the design as it stands written to a file for other programs.
#pragma once

class DrawingSurface;
class Program;

enum class Exportation {
  ElevationPdf,
  ElevationSvg,
  ElevationPng,
  ElevationDxf,  // the door at full size, in millimetres
  Dossier,       // elevation and fabrication sheet, one PDF
  ListeDebitCsv,
  FichePdf,
  FicheSvg,
  FichePng,
};

// Asks where to write, proposing the customer's name in the folder of the last export (the
// dialog confirms before replacing a file), then writes the file through a temporary file beside
// it. A failure is told in a message box with its reason, and the previous file stays as it was.
void Exporter(Program& p, Exportation what);

// Runs the print command of the elevation or of the sheet on `page` instead of the printer.
// True when the design was drawn (a refused design has told the user why).
bool imprimeSur(Program& p, DrawingSurface& page, bool fiche);

// "Aperçu avant impression": the elevation's page, or the fabrication sheet's, as it will print.
void Apercu(Program& p, bool fiche);
