// The elevation of the door on the current surface (window canvas or printer page).
#pragma once

#include <string>

class Program;
struct ModelCodes;

// The model code of the title block: the eight pieces joined in their order.
std::string texteCodeModele(const ModelCodes& c);

void DessinPorte(Program& p);
