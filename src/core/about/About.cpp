// The about box frmAbout, the web and mail links, and the system-information button.
#include "about/About.h"

#include <string>
#include <vector>

#include "about/Adresses.h"
#include "commands/Aide.h"
#include "commands/FileCommands.h"
#include "drawing/DrawingSurface.h"
#include "program/Program.h"

namespace {

const Rgb kFond{255, 255, 192};
const Rgb kRougeTitre{192, 0, 0};
const Rgb kRouge{255, 0, 0};
const Rgb kBleu{0, 0, 255};
const Rgb kNoir{0, 0, 0};

// The box measures 6408 x 8688 twips outside; its client area is that less the frame and caption.
constexpr double kLargeur = 6408 - 2 * 60;
constexpr double kHauteur = 8688 - 2 * 60 - 330;

const char* const kAvertissement =
    "Vous reconnaissez que le concepteur de ce logiciel ne pourra en aucun cas être tenu responsable de tous "
    "dommages ou pertes avérés ou allégués consécutifs ou en relation avec l'utilisation de ce logiciel.";

// The maker's other programs, one a line, then the invitation to write.
const char* const kDescription2 =
    "Du même concepteur :\n"
    "  ESCALIA : escaliers droits et balancés, calcul et épures\n"
    "  FENESTRA : fenêtres et portes-fenêtres à la française\n"
    "  VOLETIS : volets battants, pentures et écharpes\n"
    "  DEBITO : optimisation des débits dans le plot\n"
    "  PORTALIS : portails et clôtures à lames\n"
    "\n"
    "Pour tous renseignements, cliquez sur le lien ci-dessous :";

// The seventeen-character subject of the mail, then the version label; the mail program shows it.
const char* const kSujet = "Renseignements VANTORA    ";

// The system-information programs of the usual Linux desktops, the first found is started.
struct InfoSysteme {
  const char* programme;
  std::vector<std::string> arguments;
};
const InfoSysteme kInfosSysteme[] = {
    {"hardinfo", {}},
    {"kinfocenter", {}},
    {"gnome-control-center", {"info-overview"}},
    {"lshw-gtk", {}},
};

std::string version() {
  return "Version " + std::to_string(VANTORA_VERSION_MAJOR) + "." + std::to_string(VANTORA_VERSION_MINOR) + "." +
         std::to_string(VANTORA_VERSION_PATCH);
}

class Table {
 public:
  explicit Table(Form& f) : f_(f) {}
  Control& label(const std::string& name, Rect r, FontSpec font, Rgb fore, Align align = Align::Left) {
    Control c = base(name, ControlKind::Label, r);
    c.font = font;
    c.fore = fore;
    c.back = kFond;
    c.transparent = true;
    c.align = align;
    return f_.add(c);
  }
  Control& link(const std::string& name, Rect r) {
    Control& c = label(name, r, {"Arial", 11.4, true, false, true}, kBleu, Align::Center);
    c.link = true;
    return c;
  }
  Control& button(const std::string& name, const std::string& caption, Rect r) {
    Control c = base(name, ControlKind::Button, r);
    c.caption = caption;
    c.font = {"MS Sans Serif", 7.8, true, false};
    c.back = {240, 240, 240};
    c.hover = {229, 241, 251};
    c.pressed = {204, 228, 247};
    c.border = {112, 112, 112};
    c.fore = kNoir;
    return f_.add(c);
  }
  Control& picture(const std::string& name, Rect r, const std::string& picture) {
    Control c = base(name, ControlKind::PictureBox, r);
    c.back = kFond;
    c.border = kFond;
    c.picture = picture;
    return f_.add(c);
  }

 private:
  static Control base(const std::string& name, ControlKind kind, Rect r) {
    Control c;
    c.name = name;
    c.kind = kind;
    c.design = r;
    return c;
  }
  Form& f_;
};

// The three red rules across the box, drawn once on its canvas.
void traceFilets(DrawingSurface& s) {
  s.setScaleMode(1);
  s.DrawWidth = 2;
  for (double y : {2497.0, 6220.0, 7428.0})
    s.Line(DrawingSurface::Given | DrawingSurface::Colour, 234, y, 6046, y, kRouge);
}

// The load steps, run once when the box comes into existence.
void chargeAbout(Program& p, AboutBox& a) {
  Form& f = a.frmAbout;
  f.caption = "À propos de Vantora";
  f.setCaption("lblVersion", version());
  f.setCaption("lblTitle", "VANTORA");
  f.setCaption("lblDescription", "Logiciel pour la conception de portes d'entrée.");
  f.setCaption("lblDisclaimer", kAvertissement);
  f.setCaption("lblDescription2", kDescription2);

  WindowSpec windowSpec;
  windowSpec.form = &f;
  windowSpec.background = kFond;
  windowSpec.maximised = false;
  windowSpec.dialog = true;
  windowSpec.widthTw = kLargeur;
  windowSpec.heightTw = kHauteur;
  windowSpec.closeCommand = "cmdOK";
  windowSpec.defaultButton = "cmdOK";
  windowSpec.cancelButton = "cmdOK";
  a.canvas = p.platform.createWindow(windowSpec);
  p.platform.showWindow(f, false);
  if (a.canvas) traceFilets(*a.canvas);
}

}  // namespace

void buildAbout(Form& f) {
  Table t(f);
  const FontSpec gras{"Arial", 8.4, true, false};
  t.picture("picIcon", {240, 240, 432, 432}, "vantora.svg");
  t.label("lblTitle", {1014, 234, 4979, 481}, {"Arial", 13.8, true, false}, kRougeTitre);
  t.label("lblVersion", {1053, 780, 4953, 221}, gras, kNoir);
  t.label("lblDescription", {1079, 1131, 4914, 1248}, gras, kNoir).wrap = true;
  t.label("LbSiteWeb", {364, 2652, 5642, 494}, gras, kNoir).caption =
      "Visitez le site de la menuiserie bois et du brevet de maîtrise sur :";
  t.link("LbHTTP", {364, 3043, 5642, 377}).caption = kSiteWeb;
  t.label("lblDescription2", {364, 3588, 5642, 1989}, gras, kRougeTitre);
  t.link("LbEmail", {364, 5681, 5642, 377}).caption = std::string("Contact : ") + kAdresseContact;
  t.label("lblDisclaimer", {299, 6398, 3874, 819}, {"Arial", 7.8, false, false}, kNoir).wrap = true;
  t.button("cmdOK", "OK", {4305, 6385, 1457, 345});
  t.button("cmdSysInfo", "&Infos système", {4320, 6840, 1442, 345});
}

AboutBox& aboutBox(Program& p) {
  if (!p.about) {
    // Reachable while its load steps run, so that nothing touching it creates a second.
    p.about = std::make_unique<AboutBox>();
    AboutBox& a = *p.about;
    Form& f = a.frmAbout;
    buildAbout(f);
    f.on("cmdOK", [&p] { cmdOK_Click(p); });
    f.on("cmdSysInfo", [&p] { StartSysInfo(p); });
    f.on("LbHTTP", [&p] { LbHTTP_Click(p); });
    f.on("LbEmail", [&p] { LbEmail_Click(p); });
    f.help = [&p, &f] { AideContextuelle(p, f); };
    chargeAbout(p, a);
  }
  return *p.about;
}

void AfficheAPropos(Program& p) { p.platform.showWindow(aboutBox(p).frmAbout, true); }

void AideGlobale(Program& p) { AideContextuelle(p, p.DESSIN); }

void VisiteWeb(Program& p) {
  aboutBox(p);
  LbHTTP_Click(p);
}

void ContactEmail(Program& p) {
  aboutBox(p);
  LbEmail_Click(p);
}

void OuvrirLien(Program& p, const std::string& lien, const std::string& adresse) {
  if (p.platform.openLink(lien)) return;
  // A click that does nothing reads as a program that hangs: say so, and give the address to copy.
  p.platform.message(
      "VANTORA",
      "Le lien n'a pas pu être ouvert sur ce poste.\n\nAdresse à recopier :\n" + (adresse.empty() ? lien : adresse),
      MessageStyle::Exclamation);
}

void LbHTTP_Click(Program& p) { OuvrirLien(p, kSiteWeb); }

std::string lienEmail(const Program& p) {
  const std::string versionLue = p.about ? p.about->frmAbout.at("lblVersion").caption : version();
  return std::string("mailto:") + kAdresseContact + "?Subject=" + kSujet + versionLue;
}

void LbEmail_Click(Program& p) { OuvrirLien(p, lienEmail(p), kAdresseContact); }

std::string informationsSysteme(Program& p) {
  const Folders dossiers = p.platform.folders();
  std::string texte = "VANTORA " + version() + "\n" + p.platform.systemDescription();
  if (texte.back() != '\n') texte += '\n';
  texte += "Données de l'utilisateur : " + dossiers.userData + "\n";
  texte += "Données du programme : " + dossiers.programData + "\n";
  const std::string secours = recoveryPath(p);
  texte += "Copie de secours : " + (secours.empty() ? std::string("aucune (pas de dossier de l'utilisateur)") : secours) + "\n";
  return texte;
}

void StartSysInfo(Program& p) {
  // The desktop's own tool, when there is one, is offered beside what a support call needs.
  std::string outil;
  std::vector<std::string> arguments;
  for (const InfoSysteme& info : kInfosSysteme) {
    outil = p.platform.findProgram(info.programme);
    arguments = info.arguments;
    if (!outil.empty()) break;
  }
  if (!p.platform.showText("Informations système", informationsSysteme(p), outil.empty() ? "" : "&Outil du système…"))
    return;
  if (!p.platform.startProgram(outil, arguments))
    p.platform.message("VANTORA", "Les informations système ne sont pas disponibles actuellement", MessageStyle::Plain);
}

void cmdOK_Click(Program& p) {
  if (!p.about) return;
  p.platform.destroyWindow(p.about->frmAbout);
  // Nothing of the box may be used after this: the reaction running now belongs to it.
  p.about.reset();
}
