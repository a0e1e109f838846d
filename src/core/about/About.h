// The about box frmAbout, the web and mail links, and the system-information button.
#pragma once

#include <string>

class Form;
class Program;
struct AboutBox;

// The control table of frmAbout.
void buildAbout(Form& f);
// The about box, created hidden on its first use (its load steps run once, then).
AboutBox& aboutBox(Program& p);

// "&A propos de": shows the about box, without blocking the main window.
void AfficheAPropos(Program& p);
// "&Aide globale pour Vantora": the F1 key of the main window.
void AideGlobale(Program& p);
// The menu's web and mail entries: the about box's links, the box created hidden when needed.
void VisiteWeb(Program& p);
void ContactEmail(Program& p);

// Opens a web address or a mail link with the desktop's handler. When the desktop cannot, the user
// is given the address to copy; `adresse` is what the message shows (the link itself when empty).
void OuvrirLien(Program& p, const std::string& lien, const std::string& adresse = {});
void LbHTTP_Click(Program& p);
void LbEmail_Click(Program& p);
// The mail link of LbEmail: subject and version, the spaces as they are.
std::string lienEmail(const Program& p);
// What a support call needs, a line each: the program's version, the toolkit, the system, the
// screens and their scale, the settings, the user's and the program's folders, the recovery copy.
std::string informationsSysteme(Program& p);
// "&Infos système": that text, to read and copy; the first system-information program found on the
// PATH is offered beside it and started on its own when asked for.
void StartSysInfo(Program& p);
// "OK": closes the about box; it is created afresh the next time.
void cmdOK_Click(Program& p);
