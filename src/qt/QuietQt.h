// Qt's own lines on standard error kept out of the program's output.
#pragma once

// From here on, Qt's debug, information and warning lines (in English, for Qt's developers:
// "XDG_RUNTIME_DIR not set", "This plugin does not support propagateSizeHints()") are dropped: a
// command says in French what went wrong with what it was asked. A fatal error still ends the
// program as Qt ends it. Installed before the application is made, which already speaks.
void quietQtMessages();
