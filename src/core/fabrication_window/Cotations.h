// The fabrication sheet window COTATIONS: its controls, opening sequence, layout and commands.
#pragma once

class Form;
class Program;

// "COTATIONS", "&Fiche de fabrication", "&Cotations": shows the fabrication sheet. A window that is
// not loaded is loaded first, which computes and draws the sheet; a loaded one keeps its drawing.
void AfficheCotations(Program& p);

// The control table of COTATIONS, in the window's control order.
void buildCotations(Form& f);
// Window layout: maximised at the size of the main window, controls moved by the layout ratios.
void AjusteFenetre(Program& p);
// "IMPRESSION": the sheet on the printer page; the window keeps the drawing it has.
void CmdDessinImpression_Click(Program& p);
// "Retour DESSIN": the window is unloaded (its drawing is gone) and the main window shown.
void Command1_Click(Program& p);
