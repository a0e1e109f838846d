// A customer sheet read into a program's model with no window: what the commands, the batch and
// the cutting plan read.
#pragma once

#include <string>

class Program;
struct DoorModel;

// The design a program starts from, as the main window starts: the user's default sheet, else the
// shipped one, else the built-in door; the family rules applied. Nothing is told to the user.
void loadStartingDesign(Program& p);

// Reads the customer sheet `path` into p.m over the design it holds, as "OUVRIR" does: a value the
// sheet does not give stays; the values are kept as the window's fields keep them (15 significant
// digits, a value that is no number as 0). p.CMD says how many values were read and what the
// reader warns of; NomModele is the file's name. False with `why` (French) when the file cannot
// be read: the model is then unchanged.
// What the user should know of the last sheet read (p.CMD), in one message about `what` ("La
// fiche « x.des »"); empty for a sound sheet.
std::string reservesDeLecture(const Program& p, const std::string& what);
// `asRead`, when given, receives the model as the sheet gives it, before the fields' rounding.
bool loadSheet(Program& p, const std::string& path, std::string& why, DoorModel* asRead = nullptr);
