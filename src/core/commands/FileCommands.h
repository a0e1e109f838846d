// The main window's file commands around the design: the question before changes are lost, Open,
// Save, the recent sheets, quitting, and the recovery file written while changes are not saved.
#pragma once

#include <string>
#include <vector>

class Program;

// Before the design is replaced or dropped: when it has unsaved changes, asks whether to save
// them ("Oui" saves, "Non" drops them, "Annuler" keeps everything). True to go ahead.
bool askToSave(Program& p);
// "OUVRIR": the question, the dialog, the sheet loaded and drawn as one undo step.
void Ouvrir(Program& p);
// A sheet given by its path (the command line, the recent list), loaded and drawn as one step.
bool ouvrirChemin(Program& p, const std::string& path);
// "SAUVEGARDER": under a name the user chooses; true when the sheet was written.
bool SauvegarderSous(Program& p);
// "Enregistrer": over the sheet's own file, without a dialog; a design without a file of its own
// asks for a name as "SAUVEGARDER" does. True when the sheet was written.
bool Enregistrer(Program& p);
// "QUITTER" and the window's close button: the question, then the end of the program.
void QuitterApresQuestion(Program& p);

// The last sheets opened or saved, most recent first, at most kRecents, kept in the settings.
inline constexpr int kRecents = 8;
std::vector<std::string> recentSheets(Program& p);
// The recent-sheet entries of the "&Fichier" menu, as the list stands.
void showRecentSheets(Program& p);
// Opens entry `index` (from 0); a sheet that is gone is taken off the list, and the user told.
void openRecent(Program& p, int index);

// The recovery file: its path (empty without a user folder), written when the design has unsaved
// changes, removed once they are saved or dropped, offered back at start when left behind.
std::string recoveryPath(Program& p);
void writeRecovery(Program& p);
void removeRecovery(Program& p);
void offerRecovery(Program& p);
// Seconds between two writes of the recovery file.
inline constexpr double kRecoverySeconds = 30;
