// The control table of the main window DESSIN.
#pragma once

class Form;

// The control table of the main window, in the window's control order.
void buildDessin(Form& f);
