// The help topics of the windows' controls, and F1.
#pragma once

#include <string>
#include <vector>

class Form;
class Program;

// The help pages in the order of their contents list; the first is the welcome page.
const std::vector<std::string>& pagesAide();
// The page that explains a window ("fenetre-principale.html" for DESSIN).
std::string pageAide(const Form& f);
// The topic of a control: its window's page and the control's anchor ("…html#Hautw"). A label
// leads to the control it names ("LbHautw" to "Hautw"); nothing, or a control without a meaning of
// its own, leads to the page.
std::string sujetAide(const Form& f, const std::string& control);
// F1 in a window: the help opens at the topic of the control that has the focus.
void AideContextuelle(Program& p, const Form& f);
