// The fabrication sheet window COTATIONS.
#pragma once

class Program;

// "COTATIONS", "&Fiche de fabrication", "&Cotations": shows the fabrication sheet.
void AfficheCotations(Program& p);
