// The profile parameters window CONFIG: its control table, creation, load steps and commands.
#pragma once

#include <string>

class Form;
class Program;
struct ProfileWindow;

// The profile window, created hidden on its first touch (its load steps run once, then).
ProfileWindow& profileWindow(Program& p);
// "CONCEPTION": shows the profile window, creating it first when needed.
void AfficheConfig(Program& p);

// The control table of CONFIG, in the window's control order.
void buildConfig(Form& f);

// "CONFIRMER": the typed values into the model, the two widths into the main window, the profile file.
// True when the profile file was written.
bool Cmd_Confirmer_Click(Program& p);
// "SORTIR": the typed values into the model, then the window is closed and forgotten.
void Cmd_Sortir_Click(Program& p);

// A design started afresh takes the profiles last confirmed: the profile file of the user's folder
// read back into p.m (and the profile window's boxes). What the user should be told, in French:
// where they came from, or why they were not taken; empty when no profile was ever confirmed.
std::string repriseDesProfilsConfirmes(Program& p);

// Name of the profile file, in the user's data folder.
inline constexpr const char* kProfileFile = "ParamQMB02.des";
