// The profile parameters window: control table, creation and load steps, its buttons and list.
#include "profile_window/ProfileWindow.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "commands/Aide.h"
#include "commands/Redessin.h"
#include "commands/Status.h"
#include "commands/Undo.h"
#include "drawing/DrawingSurface.h"
#include "model/Vitrage.h"
#include "profiles/ProfileDiagrams.h"
#include "program/Layout.h"
#include "program/Program.h"
#include "sheets/AtomicFile.h"
#include "util/Numbers.h"

namespace {

const Rgb kWindow{192, 192, 128};
const Rgb kField{255, 255, 128};
const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};
const Rgb kTitleBack{0, 128, 192};
const Rgb kSectionText{192, 64, 0};
const Rgb kRed{255, 0, 0};

const char* const kFrame = "MONTANT DORMANT";
const char* const kLeaf = "BATTANT";
const char* const kOthers = "AUTRES PIECES (EPAISSEURS)";
const char* const kGlass = "VITRAGE ISOLANT";
const char* const kTitle = "PARAMETRES DE FABRICATION, FEUILLE 1 .   NOM DU MODELE : Mon modèle.cfg";

constexpr double kBoxH = 285;
constexpr double kLabelW = 3300;

// The sixteen dimensions of the window, in the order every transfer takes them: the frame's and the
// leaf's profiles, then the thicknesses of the pieces those profiles do not give.
struct ProfileField {
  const char* box;
  double DoorModel::*field;
  const char* label;
  const char* section;
  double labelRight, labelTop;  // labels are right-aligned against their box
  double boxLeft, boxTop;
};

const std::array<ProfileField, 16> kFields = {{
    {"MDw", &DoorModel::MD, "Largeur : [A]  ", kFrame, 9165, 2295, 9180, 2280},
    {"EPw", &DoorModel::EP, "Epaisseur : [B]  ", kFrame, 9165, 2640, 9180, 2640},
    {"FDw", &DoorModel::FD, "Profondeur feuillure : [C]  ", kFrame, 9165, 3015, 9180, 3000},
    {"FparmDw", &DoorModel::FparmD, "Hauteur feuillure : [D]  ", kFrame, 9165, 3375, 9180, 3360},
    {"Batw", &DoorModel::Bat, "Largeur : [A]  ", kLeaf, 9225, 5415, 9240, 5400},
    {"FparmOw", &DoorModel::FparmO, "Epaisseur recouvrement : [B]  ", kLeaf, 9225, 5760, 9240, 5760},
    {"ProfRECw", &DoorModel::ProfREC, "Profondeur recouvrement : [C]  ", kLeaf, 9225, 6135, 9240, 6120},
    {"FVw", &DoorModel::FV, "Profondeur feuillure à verre : [D]  ", kLeaf, 9225, 6495, 9240, 6480},
    {"FparmFVw", &DoorModel::FparmFV, "Hauteur feuillure : [E]  ", kLeaf, 9225, 6855, 9240, 6840},
    {"AxHorizRBlocw2", &DoorModel::AxHorizRBloc, "Axe serrure horizontal : [F]  ", kLeaf, 9225, 7215, 9240, 7200},
    {"EpGCw", &DoorModel::EpGC, "Grand cadre : ", kOthers, 13585, 2295, 13600, 2280},
    {"EpMoulurew", &DoorModel::EpMoulure, "Moulures : ", kOthers, 13585, 2655, 13600, 2640},
    {"EpParclosew", &DoorModel::EpParclose, "Parcloses : ", kOthers, 13585, 3015, 13600, 3000},
    {"EpPetitsBoisw", &DoorModel::EpPetitsBois, "Petits bois : ", kOthers, 13585, 3375, 13600, 3360},
    {"EpBarreauxw", &DoorModel::EpBarreaux, "Barreaux (profondeur) : ", kOthers, 13585, 3735, 13600, 3720},
    {"EpPanneauw", &DoorModel::EpPanneau, "Panneaux : ", kOthers, 13585, 4095, 13600, 4080},
}};

// The glazing unit the workshop orders, kept in the settings (a workshop's habit, not a design's):
// its make-up and its spacer, as the glazier's order form asks them.
struct GlassField {
  const char* box;
  const char* key;
  const char* fallback;
  const char* label;
  double top;
};
const std::array<GlassField, 2> kGlassFields = {{
    {"CompositionVitragew", kCleCompositionVitrage, kCompositionVitrageDefaut, "Composition : ", 5400},
    {"Intercalairew", kCleIntercalaire, kIntercalaireDefaut, "Intercalaire : ", 5760},
}};
constexpr double kGlassLabelW = 1300, kGlassBoxLeft = 11815, kGlassBoxW = 2340;

std::string glassSetting(Program& p, const GlassField& g) {
  const std::string v = p.platform.setting(g.key);
  return v.empty() ? std::string(g.fallback) : v;
}

class Table {
 public:
  explicit Table(Form& f) : f_(f) {}

  Control& title(const std::string& name, const std::string& caption, Rect r, Rgb fore, Rgb back) {
    Control c = base(name, ControlKind::Label, r);
    c.caption = caption;
    c.fore = fore;
    c.back = back;
    c.bordered = true;
    c.font = {"MS Sans Serif", 10.8, true, false};
    c.align = Align::Center;
    return f_.add(c);
  }
  Control& label(const std::string& name, const std::string& caption, Rect r) {
    Control c = base(name, ControlKind::Label, r);
    c.caption = caption;
    c.fore = kBlack;
    c.back = kWindow;
    c.transparent = true;
    c.font = {"MS Sans Serif", 7.8, true, false};
    c.align = Align::Right;
    return f_.add(c);
  }
  Control& box(const std::string& name, Rect r) {
    Control c = base(name, ControlKind::TextBox, r);
    c.fore = kBlack;
    c.back = kField;
    c.font = {"MS Sans Serif", 7.8, true, false};
    c.align = Align::Center;
    return f_.add(c);
  }
  Control& list(const std::string& name, Rect r) {
    Control c = base(name, ControlKind::ListBox, r);
    c.fore = kBlack;
    c.back = kWhite;
    return f_.add(c);
  }
  Control& button(const std::string& name, const std::string& caption, Rect r) {
    Control c = base(name, ControlKind::Button, r);
    c.caption = caption;
    c.fore = {128, 64, 0};
    c.back = {235, 195, 176};
    c.hover = {130, 240, 160};
    c.pressed = {236, 236, 221};
    c.border = kRed;
    c.bordered = true;
    c.font = {"Rockwell", 12, true, false};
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

// Model to window: every model value as text, in the user's locale.
void modelToBoxes(Program& p, Form& f) {
  char decimal = p.platform.locale().decimal;
  for (const ProfileField& pf : kFields) f.setText(pf.box, formatNumber(p.m.*pf.field, decimal));
  for (const GlassField& g : kGlassFields) f.setText(g.box, glassSetting(p, g));
}

// Whether the glazing unit typed reads. A make-up whose thickness cannot be read stops the
// confirmation before anything is taken: the user is told how it is written.
bool glassReadable(Program& p, Form& f, const std::string& consequence) {
  if (compositionVitrage(f.text(kGlassFields[0].box)).lue) return true;
  p.platform.message("VANTORA",
                     std::string(kGlass) + ", « Composition » : « " + f.text(kGlassFields[0].box) +
                         " » ne se lit pas. Écrivez les couches de l'extérieur vers l'intérieur, séparées par "
                         "« / » : verre, lame, verre (par exemple « 44.2 / 16 argon / 4 FE »).\n" + consequence,
                     MessageStyle::Exclamation);
  return false;
}

// The glazing unit typed, into the settings.
void glassToSettings(Program& p, Form& f) {
  p.platform.setSetting(kGlassFields[0].key, compositionVitrage(f.text(kGlassFields[0].box)).texte);
  std::string spacer = f.text(kGlassFields[1].box);
  while (!spacer.empty() && spacer.back() == ' ') spacer.pop_back();
  while (!spacer.empty() && spacer.front() == ' ') spacer.erase(0, 1);
  p.platform.setSetting(kGlassFields[1].key, spacer);
}

// Window to model. A box whose text is not a number stops everything before any field is taken: the
// user is told which box, and the model keeps all its values.
bool boxesToModel(Program& p, Form& f, const std::string& consequence) {
  char decimal = p.platform.locale().decimal;
  std::array<double, kFields.size()> values{};
  for (size_t i = 0; i < kFields.size(); ++i) {
    const ProfileField& pf = kFields[i];
    std::optional<double> v = parseNumber(f.text(pf.box), decimal);
    if (!v) {
      std::string label = pf.label;
      while (!label.empty() && label.back() == ' ') label.pop_back();
      const std::string& typed = f.text(pf.box);
      std::string text = std::string(pf.section) + ", « " + label + " » : ";
      if (typed.find_first_not_of(" \t") == std::string::npos)
        text += "la case est vide.\n";
      else
        text += "« " + typed + (numberTooLarge(typed, decimal) ? " » est un nombre trop grand.\n" : " » n'est pas un nombre.\n");
      if (decimal != '.' && typed.find('.') != std::string::npos)
        text += std::string("Les décimales s'écrivent avec « ") + decimal + " » (12" + decimal + "5).\n";
      text += consequence;
      p.platform.message("VANTORA", text, MessageStyle::Exclamation);
      return false;
    }
    values[i] = *v;
  }
  for (size_t i = 0; i < kFields.size(); ++i) p.m.*kFields[i].field = values[i];
  return true;
}

// The profile file: lines of plain numbers with a period, whatever the user's locale: the frame's,
// the leaf's, then the thicknesses of the other pieces (a file written before them has two lines).
std::string profileFileBytes(const DoorModel& m) {
  auto n = [](double v) { return formatNumber(v, '.'); };
  return n(m.EP) + "," + n(m.FD) + "," + n(m.FparmD) + "\r\n" + n(m.FparmO) + "," + n(m.ProfREC) + "," + n(m.FV) + "," +
         n(m.FparmFV) + "," + n(m.AxHorizRBloc) + "\r\n" + n(m.EpGC) + "," + n(m.EpMoulure) + "," + n(m.EpParclose) +
         "," + n(m.EpPetitsBois) + "," + n(m.EpBarreaux) + "," + n(m.EpPanneau) + "\r\n";
}

// The profile file's values in the order it writes them.
constexpr size_t kProfileValues = 14;
double DoorModel::* const kProfileFileFields[kProfileValues] = {
    &DoorModel::EP,      &DoorModel::FD,        &DoorModel::FparmD,     &DoorModel::FparmO,
    &DoorModel::ProfREC, &DoorModel::FV,        &DoorModel::FparmFV,    &DoorModel::AxHorizRBloc,
    &DoorModel::EpGC,    &DoorModel::EpMoulure, &DoorModel::EpParclose, &DoorModel::EpPetitsBois,
    &DoorModel::EpBarreaux, &DoorModel::EpPanneau};

bool writeProfileFile(Program& p) {
  std::string folder = p.platform.folders().userData;
  std::string error;
  if (folder.empty()) {
    error = "le dossier des données de l'utilisateur est inconnu";
  } else {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error = fileErrorReason(ec.value());
    } else {
      std::string path = (std::filesystem::path(folder) / kProfileFile).string();
      if (writeFileAtomically(path, profileFileBytes(p.m), error)) return true;
    }
  }
  std::string text =
      std::string("Les paramètres des profils n'ont pas pu être enregistrés dans le fichier ") + kProfileFile;
  if (!folder.empty()) text += " (dossier « " + folder + " »)";
  p.platform.message("VANTORA", text + " : " + error + ".", MessageStyle::Exclamation);
  return false;
}

// The values of a profile file, in the order it writes them; none when the bytes are not the lines
// of numbers it writes. A file of two lines, written before the other pieces' thicknesses, gives the
// first eight.
std::optional<std::vector<double>> profileFileValues(const std::string& bytes) {
  std::array<double, kProfileValues> values{};
  size_t n = 0, line = 0, from = 0;
  const size_t perLine[] = {3, 5, 6};
  while (from < bytes.size() && line < std::size(perLine)) {
    size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    std::string text = bytes.substr(from, end - from);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    from = end + 1;
    size_t start = 0, count = 0;
    while (true) {
      const size_t comma = text.find(',', start);
      const std::optional<double> v = parseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), '.');
      if (!v || n >= values.size()) return std::nullopt;
      values[n++] = *v;
      ++count;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (count != perLine[line++]) return std::nullopt;
  }
  if ((n != 8 && n != values.size()) || bytes.find_first_not_of("\r\n", std::min(from, bytes.size())) != std::string::npos)
    return std::nullopt;
  return std::vector<double>(values.begin(), values.begin() + n);
}

void ListAxeSerH_Click(ProfileWindow& w) {
  const Control& list = w.CONFIG.at("ListAxeSerH");
  if (list.listIndex < 0 || list.listIndex >= static_cast<int>(list.items.size())) return;
  w.CONFIG.setText("AxHorizRBlocw2", list.items[list.listIndex]);
}

void wireConfig(Program& p, ProfileWindow& w) {
  Form& f = w.CONFIG;
  f.on("Cmd_Confirmer", [&p, &w] {
    std::optional<DesignState> before = std::move(w.beforeEdits);
    w.beforeEdits.reset();
    bool written = false;
    asOneStep(p, [&p, &written] { written = Cmd_Confirmer_Click(p); }, std::move(before));
    if (written)
      setStatus(p, "Profils confirmés : enregistrés dans « " +
                       (std::filesystem::path(p.platform.folders().userData) / kProfileFile).string() +
                       " », repris par chaque conception nouvelle ; une fiche ouverte garde les siens.");
  });
  // The boxes typed and then confirmed are one step with their confirmation.
  f.watch({[&p, &w](const Control& c) {
             if (c.kind != ControlKind::StatusLine && !w.beforeEdits && !p.history.paused())
               w.beforeEdits = captureDesign(p);
           },
           {}});
  // Boxes typed and left without confirming still go into the design: they are one step with the
  // leaving, which undo takes back like any other. The window may be gone once it has run.
  f.on("Cmd_Sortir", [&p, &w] {
    if (!w.beforeEdits) return Cmd_Sortir_Click(p);
    const DesignState before = *w.beforeEdits;
    asOneStep(p, [&p] { Cmd_Sortir_Click(p); }, before);
  });
  // "NOUVEAU" is on the window but has nothing to do.
  f.on("ListAxeSerH", [&w] { ListAxeSerH_Click(w); });
  f.help = [&p, &f] { AideContextuelle(p, f); };
}

// The load steps, run once when the window comes into existence.
void loadConfig(Program& p, ProfileWindow& w) {
  Form& f = w.CONFIG;
  f.caption = "PARAMETRES DE FABRICATION";
  f.setCaption("Lb_Titre", kTitle);

  WindowSpec windowSpec;
  windowSpec.form = &f;
  windowSpec.background = kWindow;
  windowSpec.maximised = true;
  windowSpec.widthTw = p.m.LargFenetre;
  windowSpec.heightTw = p.m.HautFenetre;
  // Closing through the frame leaves the window as "SORTIR" does, so what was typed is kept.
  windowSpec.closeCommand = "Cmd_Sortir";
  w.canvas = p.platform.createWindow(windowSpec);
  if (w.canvas) w.canvas->locale = p.platform.locale();
  // Created by a transfer, the window stays hidden until "CONCEPTION" shows it.
  p.platform.showWindow(f, false);
  rescaleControls(f, p.m);

  modelToBoxes(p, f);
  if (w.canvas) DessinProfils(*w.canvas, p.m.RatioEcran);
  // The widths shown are the main window's, which the redraw reads, not the model's.
  f.setText("MDw", p.DESSIN.text("MDw"));
  f.setText("Batw", p.DESSIN.text("Batw"));
  std::vector<std::string> items = f.at("ListAxeSerH").items;
  for (const char* v : {"50", "40", "0"}) items.push_back(v);
  f.setItems("ListAxeSerH", std::move(items));
}

}  // namespace

void buildConfig(Form& f) {
  Table t(f);
  t.title("Lb_Titre", "PARAMETRES ......", {480, 480, 13725, 405}, kWhite, kTitleBack);
  t.title("LbMontantDormant", kFrame, {6180, 1620, 3585, 405}, kSectionText, kWhite);
  t.title("LbBattant", kLeaf, {6180, 4740, 3585, 405}, kSectionText, kWhite);
  t.title("LbAutres", kOthers, {10620, 1620, 3585, 405}, kSectionText, kWhite);
  t.title("LbVitrage", kGlass, {10620, 4740, 3585, 405}, kSectionText, kWhite);
  for (const ProfileField& pf : kFields)
    t.label(std::string("Lb") + pf.box, pf.label, {pf.labelRight - kLabelW, pf.labelTop, kLabelW, kBoxH});
  for (const ProfileField& pf : kFields) t.box(pf.box, {pf.boxLeft, pf.boxTop, 555, kBoxH});
  for (const GlassField& g : kGlassFields) {
    t.label(std::string("Lb") + g.box, g.label, {kGlassBoxLeft - 15 - kGlassLabelW, g.top + 15, kGlassLabelW, kBoxH});
    t.box(g.box, {kGlassBoxLeft, g.top, kGlassBoxW, kBoxH}).align = Align::Left;
  }
  t.list("ListAxeSerH", {9840, 7200, 615, 240});
  t.button("Cmd_Confirmer", "CONFIRMER", {2700, 9360, 1995, 405});
  t.button("Cmd_Sortir", "SORTIR", {4920, 9360, 1995, 405});
  t.button("Cmd_OuvreConfig", "NOUVEAU", {7140, 9360, 1995, 405});
  // What "CONFIRMER" wrote, as the main window says what its commands did.
  Control status;
  status.name = kStatusLine;
  status.kind = ControlKind::StatusLine;
  status.font = {"Arial", 9, false, false};
  f.add(status);
}

ProfileWindow& profileWindow(Program& p) {
  if (!p.config) {
    // The window is reachable while its load steps run, so that nothing touching it creates a second.
    p.config = std::make_unique<ProfileWindow>();
    ProfileWindow& w = *p.config;
    buildConfig(w.CONFIG);
    wireConfig(p, w);
    loadConfig(p, w);
  }
  return *p.config;
}

void AfficheConfig(Program& p) {
  ProfileWindow& w = profileWindow(p);
  p.platform.showWindow(w.CONFIG, true);
}

bool Cmd_Confirmer_Click(Program& p) {
  Form& f = profileWindow(p).CONFIG;
  // What the user typed and confirmed is what the model, the main window and the file receive.
  if (!glassReadable(p, f, "Rien n'a été confirmé ni enregistré.")) return false;
  if (!boxesToModel(p, f, "Rien n'a été confirmé ni enregistré.")) return false;
  glassToSettings(p, f);
  char decimal = p.platform.locale().decimal;
  const std::string md = formatNumber(p.m.MD, decimal), bat = formatNumber(p.m.Bat, decimal);
  if (p.DESSIN.text("MDw") != md || p.DESSIN.text("Batw") != bat) p.config->membersConfirmed = true;
  // The main window's change handling then finds its box equal to the model and does nothing.
  p.DESSIN.setText("MDw", md);
  p.DESSIN.setText("Batw", bat);
  // The lock's axis has its box in the main window's options too, which the next redraw reads.
  p.DESSIN.setText("AxHorizRBlocw", formatNumber(p.m.AxHorizRBloc, decimal));
  modelToBoxes(p, f);
  return writeProfileFile(p);
}

void Cmd_Sortir_Click(Program& p) {
  Form& f = profileWindow(p).CONFIG;
  if (!glassReadable(p, f, "La fenêtre reste ouverte pour que vous corrigiez la valeur.")) return;
  if (!boxesToModel(p, f, "La fenêtre reste ouverte pour que vous corrigiez la valeur.")) return;
  glassToSettings(p, f);
  const bool redraw = p.config->membersConfirmed;
  p.platform.destroyWindow(f);
  // Nothing of the window may be used after this: the reaction running now belongs to it.
  p.config.reset();
  p.platform.showWindow(p.DESSIN, true);
  // The door takes the widths confirmed in the window.
  if (redraw) Routine_Dessin_Ecran(p);
}

std::string repriseDesProfilsConfirmes(Program& p) {
  const std::string folder = p.platform.folders().userData;
  if (folder.empty()) return {};
  const std::string path = (std::filesystem::path(folder) / kProfileFile).string();
  std::string bytes, error;
  if (!readOwnFile(path, bytes, error, 4096))
    return "Profils confirmés non repris : le fichier « " + path + " » n'a pas pu être lu (" + error +
           ") ; la conception garde les profils de la fiche par défaut.";
  if (bytes.empty()) return {};
  const std::optional<std::vector<double>> v = profileFileValues(bytes);
  if (!v)
    return "Profils confirmés non repris : le fichier « " + path +
           " » n'est pas un fichier de profils ; la conception garde les profils de la fiche par défaut.";
  DoorModel& m = p.m;
  for (size_t i = 0; i < v->size(); ++i) m.*kProfileFileFields[i] = (*v)[i];
  if (p.config) modelToBoxes(p, p.config->CONFIG);
  p.DESSIN.setText("AxHorizRBlocw", formatNumber(m.AxHorizRBloc, p.platform.locale().decimal));
  return "Profils confirmés repris de « " + path + " ».";
}
