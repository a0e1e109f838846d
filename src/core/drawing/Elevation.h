// The elevation of the door on the current surface (window canvas or printer page).
#pragma once

class Program;

void DessinPorte(Program& p);
