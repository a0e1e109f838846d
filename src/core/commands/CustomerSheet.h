// The Open and Save commands of customer sheets (*.des): the dialogs, loading into the model and
// controls, saving from them; the default sheet and the demonstration sheets.
#pragma once

#include <functional>
#include <string>

#include "sheets/SheetFile.h"

class Program;

// Loads a sheet as `ModeOuverture` says: 1 open dialog, 2 demonstration sheet, else the default
// sheet. False when nothing was loaded (dialog cancelled, file missing or unreadable): the design
// is then as it was, and the user was told unless the dialog was cancelled. The default sheet
// always loads something: without one, the built-in design.
bool ChargeFiche(Program& p);
// Saves the design: under the customer's name when `ModeSauvegarde` is 1, to the sheet's own file
// (`CMD.sheetPath`) when it is 2, else as the default sheet.
// True when the sheet was written; false when the dialog was cancelled or the user was told why not.
bool EnregistreFiche(Program& p);
// Puts a sheet into the window and redraws, without making it the dialogs' last file (a recovered
// design). False when it cannot be read, with the reason in `why` when given; nothing is then
// changed.
bool RestaureFiche(Program& p, const std::string& path, std::string* why = nullptr);

// The Open command with `path` in place of the dialog: load, then redraw. `afterLoad` runs between
// the two. False (and the user told) when the file cannot be read; nothing is then changed.
bool OuvrirFichier(Program& p, const std::string& path, const std::function<void()>& afterLoad = {});

// The user's setting that keeps the folder of the last sheet opened or saved across runs.
inline constexpr const char* kLastFolderSetting = "dernierDossier";
// The filter of both file dialogs.
inline constexpr const char* kSheetFilter =
    "Fiche Fenêtres (*.DES)|*.DES| Document texte (*.TXT)|*.TXT| Tous (*.*)|*.*|";
