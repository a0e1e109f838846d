// Transfers between the controls and the door model, in both directions and in a fixed order.
#include "program/Transfer.h"

#include <string>

#include "program/Program.h"
#include "util/Numbers.h"

namespace {

// The profile window's boxes that are a store of the model, with the names the user knows them by
// (the window shows them under its section titles).
struct ProfileBox {
  const char* control;
  const char* label;
  // A pointer to the double member of DoorModel that the box reads into and is written from,
  // applied as `m.*field`.
  double DoorModel::*field;
};
// The order is the reading order. FVw comes last, so its value is the one the model keeps over the
// main window's FVw, which is read earlier.
const ProfileBox kProfileBoxes[] = {
    {"EPw", "MONTANT DORMANT, Epaisseur [B]", &DoorModel::EP},
    {"FDw", "MONTANT DORMANT, Profondeur feuillure [C]", &DoorModel::FD},
    {"FparmDw", "MONTANT DORMANT, Hauteur feuillure [D]", &DoorModel::FparmD},
    {"FparmOw", "BATTANT, Epaisseur recouvrement [B]", &DoorModel::FparmO},
    {"ProfRECw", "BATTANT, Profondeur recouvrement [C]", &DoorModel::ProfREC},
    {"FparmFVw", "BATTANT, Hauteur feuillure [E]", &DoorModel::FparmFV},
    {"EpGCw", "AUTRES PIECES (EPAISSEURS), Grand cadre", &DoorModel::EpGC},
    {"EpMoulurew", "AUTRES PIECES (EPAISSEURS), Moulures", &DoorModel::EpMoulure},
    {"EpParclosew", "AUTRES PIECES (EPAISSEURS), Parcloses", &DoorModel::EpParclose},
    {"EpPetitsBoisw", "AUTRES PIECES (EPAISSEURS), Petits bois", &DoorModel::EpPetitsBois},
    {"EpBarreauxw", "AUTRES PIECES (EPAISSEURS), Barreaux (profondeur)", &DoorModel::EpBarreaux},
    {"EpPanneauw", "AUTRES PIECES (EPAISSEURS), Panneaux", &DoorModel::EpPanneau},
    {"FVw", "BATTANT, Profondeur feuillure à verre [D]", &DoorModel::FV},
};

// A label's caption as a field name: "HAUTEUR  :" gives "HAUTEUR".
std::string cleanLabel(const std::string& caption) {
  // Colons are dropped, a space is kept only after a non-space, and trailing spaces go. For
  // "HAUTEUR  :" the first space is kept, the second and the colon are skipped, then the loop
  // below strips the kept space.
  std::string out;
  for (char c : caption) {
    if (c == ':') continue;
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The name of a main-window field as the user sees it: its label, else its tip.
std::string mainLabel(const Form& f, const std::string& control) {
  // The label control is the field's name prefixed with "Lb" ("Hautw" looks for "LbHautw"). A
  // caption that cleans to nothing falls through to the tip, then to the control's own name.
  std::string label = "Lb" + control;
  if (f.has(label)) {
    std::string clean = cleanLabel(f.at(label).caption);
    if (!clean.empty()) return clean;
  }
  if (!f.at(control).tip.empty()) return f.at(control).tip;
  return control;
}

// Reads fields into a copy of the model; the first field that cannot be read is kept for the message.
class FieldReader {
 public:
  // The form is held by reference and must outlive the reader; `decimal` is the locale's decimal
  // sign handed to parseNumber.
  FieldReader(const Form& form, char decimal) : f_(form), decimal_(decimal) {}

  bool ok() const { return failed_.empty(); }
  const std::string& failedLabel() const { return label_; }
  const std::string& failedText() const { return text_; }
  bool failedRange() const { return range_; }

  // Text, check and option fields never fail: whatever the control holds is taken.
  void text(const char* control, std::string& out) { out = f_.text(control); }
  void check(const char* control, int16_t& out) { out = static_cast<int16_t>(f_.check(control)); }
  void option(const char* control, int16_t& out) { out = f_.selected(control) ? 1 : 0; }
  // A box a window may not have.
  void optionalCheck(const char* control, int16_t& out) {
    if (f_.has(control)) check(control, out);
  }

  // On an unreadable text `out` keeps the value the copy of the model already had. `label`
  // overrides the name mainLabel would give, for the profile window's boxes.
  void number(const char* control, double& out, const std::string& label = {}) {
    if (auto v = parseNumber(f_.text(control), decimal_))
      out = *v;
    else
      fail(control, label, false);
  }
  // Height and width: the geometry checks them itself, an empty text included.
  void dimension(const char* control, double& out) {
    // A text parseNumber rejects becomes 0 rather than a failure, so the reader stays ok.
    auto v = parseNumber(f_.text(control), decimal_);
    out = v ? *v : 0;
  }
  // A count held in a 16-bit integer, rounded half to even.
  void count(const char* control, int16_t& out) {
    // Rounds before the range test. With '.' as the decimal sign, "2.5" gives 2, "3.5" gives 4 and
    // "32767.4" gives 32767; "40000" fails as out of range and "abc" as unreadable. On failure
    // `out` is left as it was.
    auto v = parseNumber(f_.text(control), decimal_);
    if (!v) return fail(control, {}, false);
    double r = roundHalfEven(*v);
    if (r < -32768 || r > 32767) return fail(control, {}, true);
    out = static_cast<int16_t>(r);
  }

 private:
  void fail(const char* control, const std::string& label, bool range) {
    // Only the first failure is kept: later fields are still read into the copy but cannot replace
    // the control, label and text shown in the message.
    if (!ok()) return;
    failed_ = control;
    label_ = label.empty() ? mainLabel(f_, control) : label;
    text_ = f_.text(control);
    range_ = range;
  }

  const Form& f_;
  char decimal_;
  std::string failed_, label_, text_;
  bool range_ = false;
};

void tellUnreadable(Program& p, const FieldReader& r) {
  std::string text;
  // An empty text counts as blank too, since find_first_not_of finds nothing in it.
  bool blank = r.failedText().find_first_not_of(" \t") == std::string::npos;
  if (blank) {
    text = "Le champ « " + r.failedLabel() + " » est vide : il doit contenir un nombre.";
  } else if (numberTooLarge(r.failedText(), p.platform.locale().decimal)) {
    text = "Le champ « " + r.failedLabel() + " » contient « " + r.failedText() + " », un nombre trop grand.";
  } else if (r.failedRange()) {
    text = "Le champ « " + r.failedLabel() + " » contient « " + r.failedText() +
           " », qui n'est pas un nombre entier entre -32768 et 32767.";
  } else {
    text = "Le champ « " + r.failedLabel() + " » contient « " + r.failedText() + " », qui n'est pas un nombre.";
  }
  text += " Rien n'est dessiné, imprimé ni enregistré tant qu'il n'est pas corrigé.";
  // refusal stays silent while quietRefusals is non-zero, as when undo or redo puts a state back.
  p.refusal("Valeur non valide", text, MessageStyle::Exclamation);
}

// Everything the main window holds, in the transfer order.
void readMainWindow(FieldReader& r, DoorModel& m) {
  // Every field is read even after a failure, so the first unreadable one in this order is the one
  // reported.
  r.text("Clientw", m.Client);
  r.text("Essencew", m.Essence);
  r.text("Entreprisew", m.Entreprise);
  r.text("Telw", m.Tel);
  r.number("RecBatDormw", m.RecBatDorm);
  r.number("RecTOTDw", m.RecTOTD);
  r.number("JeuSousPortew", m.JeuSousPorte);
  r.number("MDw", m.MD);
  r.number("TDw", m.TD);
  r.number("Batw", m.Bat);
  r.number("TOHw", m.TOH);
  r.number("TOBw", m.TOB);
  r.count("NB_TRbasw", m.NB_TRbas);
  r.number("TOMw", m.TOM);
  r.number("PilBw", m.PilB);
  r.number("PilHw", m.PilH);
  r.number("Frisew", m.Frise);
  r.number("Plbw", m.Plb);
  r.number("JetEauw", m.JetEau);
  r.number("AxePoigneew", m.AxePoignee);
  r.number("AxeTRmilw", m.AxeTRmil);
  r.check("CheckTOMw", m.CheckTOM);
  r.check("CheckPilBw", m.CheckPilB);
  r.check("CheckPilHw", m.CheckPilH);
  r.check("CheckFrisew", m.CheckFrise);
  r.check("CheckJetEauw", m.CheckJetEau);
  r.number("GCgrillew", m.GCgrille);
  r.number("GCpleinw", m.GCplein);
  r.number("PilGCgrillew", m.PilGCgrille);
  r.number("PilGCpleinw", m.PilGCplein);
  r.dimension("Hautw", m.Haut);
  r.dimension("Largw", m.Larg);
  r.check("MOD_CINTREw", m.MOD_CINTRE);
  r.number("Rayonw", m.Rayon);
  r.number("rGCw", m.rGC);
  r.number("Pommeauw", m.Pommeau);
  r.number("Dfrisew", m.Dfrise);
  r.check("MOD_TIERCEw", m.MOD_TIERCE);
  r.check("Check_FXtow", m.Check_FXto);
  r.number("FXlaw", m.FXla);
  r.number("FXpilw", m.FXpil);
  r.number("PanneauCentralw", m.PanneauCentral);
  r.number("TRpanCentralw", m.TRpanCentral);
  r.check("Barreaudagew", m.Barreaudage);
  r.check("Check_Mbw", m.Check_Mb);
  r.number("Mbw", m.Mb);
  r.number("Ep_barreauxw", m.Ep_barreaux);
  r.number("Rec_Barreauxw", m.Rec_Barreaux);
  r.number("Larg_Riveblocw", m.Larg_Rivebloc);
  r.check("Check_PetitsBoisw", m.Check_PetitsBois);
  r.number("Larg_PBw", m.Larg_PB);
  r.number("NB_PB_Horizw", m.NB_PB_Horiz);
  r.number("NB_PB_Vertiw", m.NB_PB_Verti);
  r.option("FER_GPw", m.FER_GP);
  r.option("FER_FXw", m.FER_FX);
  r.check("Check_FriseDRw", m.Check_FriseDR);
  r.number("Mpanw", m.Mpan);
  r.check("Check_IMPw", m.Check_IMP);
  r.check("Check_PilIMPw", m.Check_PilIMP);
  r.number("HaImpw", m.HaImp);
  r.number("Mimpw", m.Mimp);
  r.number("TBimpw", m.TBimp);
  r.number("THimpw", m.THimp);
  r.number("PILimpw", m.PILimp);
  r.option("DesDormNonw", m.DesDormNon);
  r.number("AxHorizRBlocw", m.AxHorizRBloc);
  r.number("FVw", m.FV);
  // A main window without this box leaves SansRegles as the copied model had it.
  r.optionalCheck("Check_Modele_Predifiniw", m.SansRegles);
}

// The profile window's boxes, the glazing-rebate depth last, so that its value wins.
void readProfileWindow(FieldReader& r, DoorModel& m) {
  for (const ProfileBox& b : kProfileBoxes) r.number(b.control, m.*b.field, b.label);
}

}  // namespace

// All reading goes into `read`, a copy of p.m, and p.m is assigned only once both windows have
// been read; a failure in either leaves the model untouched.
bool INI_Variable(Program& p, bool tell) {
  const char decimal = p.platform.locale().decimal;
  DoorModel read = p.m;
  FieldReader r(p.DESSIN, decimal);
  readMainWindow(r, read);
  if (!r.ok()) {
    if (tell) tellUnreadable(p, r);
    return false;
  }
  if (!p.config && p.hooks.createProfileWindow) {
    // Created now, the profile window copies the model into its boxes: it must already hold what
    // the main window just gave, so that the main window's glazing-rebate depth stands.
    p.m = read;
    // The hook may change p.m, so the copy is taken back from p.m after it.
    p.hooks.createProfileWindow();
    read = p.m;
  }
  // With no profile window and no hook to make one (a program without windows), only the main
  // window's values go into the model.
  if (!p.config) {
    p.m = read;
    return true;
  }
  // An existing profile window's boxes, FVw among them, are read over the main window's values.
  const Form& config = p.config->CONFIG;
  FieldReader pr(config, decimal);
  readProfileWindow(pr, read);
  if (!pr.ok()) {
    if (tell) tellUnreadable(p, pr);
    return false;
  }
  // Both readers succeeded: the model takes every field at once.
  p.m = read;
  return true;
}

// Writes in the same order readMainWindow reads, with numbers formatted in the locale's decimal
// sign so that INI_Variable can read them back; counts are written as whole numbers.
void INI_TextBox(Program& p) {
  DoorModel& m = p.m;
  Form& f = p.DESSIN;
  const char decimal = p.platform.locale().decimal;
  auto num = [&](const char* control, double value) { f.setText(control, formatNumber(value, decimal)); };
  auto integer = [&](const char* control, int16_t value) { f.setText(control, std::to_string(value)); };

  f.setText("Clientw", m.Client);
  f.setText("Essencew", m.Essence);
  f.setText("Entreprisew", m.Entreprise);
  f.setText("Telw", m.Tel);

  num("RecBatDormw", m.RecBatDorm);
  num("RecTOTDw", m.RecTOTD);
  num("JeuSousPortew", m.JeuSousPorte);
  num("MDw", m.MD);
  num("TDw", m.TD);
  num("Batw", m.Bat);
  num("TOHw", m.TOH);
  num("TOBw", m.TOB);
  integer("NB_TRbasw", m.NB_TRbas);
  num("TOMw", m.TOM);
  num("PilBw", m.PilB);
  num("PilHw", m.PilH);
  num("Frisew", m.Frise);
  num("Plbw", m.Plb);
  num("JetEauw", m.JetEau);
  num("AxePoigneew", m.AxePoignee);
  num("AxeTRmilw", m.AxeTRmil);

  f.setCheck("CheckTOMw", m.CheckTOM);
  f.setCheck("CheckPilBw", m.CheckPilB);
  f.setCheck("CheckPilHw", m.CheckPilH);
  f.setCheck("CheckFrisew", m.CheckFrise);
  f.setCheck("CheckJetEauw", m.CheckJetEau);

  num("GCgrillew", m.GCgrille);
  num("GCpleinw", m.GCplein);
  num("PilGCgrillew", m.PilGCgrille);
  num("PilGCpleinw", m.PilGCplein);
  num("Hautw", m.Haut);
  num("Largw", m.Larg);

  f.setCheck("MOD_CINTREw", m.MOD_CINTRE);
  num("Rayonw", m.Rayon);
  num("rGCw", m.rGC);
  num("Pommeauw", m.Pommeau);
  num("Dfrisew", m.Dfrise);

  f.setCheck("MOD_TIERCEw", m.MOD_TIERCE);
  f.setCheck("Check_FXtow", m.Check_FXto);
  num("FXlaw", m.FXla);
  num("FXpilw", m.FXpil);
  num("PanneauCentralw", m.PanneauCentral);
  num("TRpanCentralw", m.TRpanCentral);

  f.setCheck("Barreaudagew", m.Barreaudage);
  f.setCheck("Check_Mbw", m.Check_Mb);
  num("Mbw", m.Mb);
  num("Ep_barreauxw", m.Ep_barreaux);
  num("Rec_Barreauxw", m.Rec_Barreaux);
  num("Larg_Riveblocw", m.Larg_Rivebloc);

  f.setCheck("Check_PetitsBoisw", m.Check_PetitsBois);
  num("Larg_PBw", m.Larg_PB);
  num("NB_PB_Horizw", m.NB_PB_Horiz);
  num("NB_PB_Vertiw", m.NB_PB_Verti);

  // FER_GPw and FER_DPw are treated as a pair of options: any value other than 1 selects FER_DPw
  // instead.
  if (m.FER_GP == 1) {
    f.select("FER_GPw");
  } else {
    f.deselect("FER_GPw");
    f.select("FER_DPw");
  }
  // Only a value of 1 touches FER_FXw; any other value leaves the control as it was.
  if (m.FER_FX == 1) f.select("FER_FXw");

  f.setCheck("Check_FriseDRw", m.Check_FriseDR);
  num("Mpanw", m.Mpan);
  f.setCheck("Check_IMPw", m.Check_IMP);
  f.setCheck("Check_PilIMPw", m.Check_PilIMP);
  num("HaImpw", m.HaImp);
  num("Mimpw", m.Mimp);
  num("TBimpw", m.TBimp);
  num("THimpw", m.THimp);
  num("PILimpw", m.PILimp);

  // The read side takes DesDormNon as 1 exactly when DesDormNonw is selected, so this choice
  // round-trips.
  f.select(m.DesDormNon == 1 ? "DesDormNonw" : "DesDormOuiw");

  num("AxHorizRBlocw", m.AxHorizRBloc);
  num("FVw", m.FV);

  // The profile window is created if a hook can make it. Its boxes are then all set from the
  // model, whether or not creating it filled them already.
  if (!p.config && p.hooks.createProfileWindow) p.hooks.createProfileWindow();
  if (!p.config) return;
  Form& config = p.config->CONFIG;
  // Each box listed in kProfileBoxes gets its model field, so FVw here shows the same m.FV as the
  // main window's FVw.
  for (const ProfileBox& b : kProfileBoxes) config.setText(b.control, formatNumber(m.*b.field, decimal));
}
