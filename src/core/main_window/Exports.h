// The "Exporter" menus: the design as it stands written to a file for other programs.
#pragma once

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
