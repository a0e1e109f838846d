// The control table of the main window DESSIN.
#pragma once

#include <string>

class Form;

// The control table of the main window, in the window's control order.
void buildDessin(Form& f);
// The words the main window shows beside a field of the model ("HAUTEUR IMPOSTE" for "HaImp"),
// read from its control table `dessin`; empty when it shows none.
std::string fieldLabel(const Form& dessin, const std::string& field);
