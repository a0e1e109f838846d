// The control table of the main window DESSIN: every control, its caption, tip, tag and place.
#include "main_window/DessinControls.h"

#include <functional>
#include <string>

#include "form/Form.h"

namespace {

// Colours by role: kPanel fills the shapes and the untitled frames, which thus blend into their
// panel; kGroup fills titled frames, with kGroupBorder as every frame's border; kField fills every
// text box.
const Rgb kPanel{60, 120, 255};
const Rgb kField{255, 255, 128};
const Rgb kGroup{200, 110, 0};
const Rgb kGroupBorder{255, 255, 192};
const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};

// Rows of fields are 300 twips apart; text boxes are 285 twips high and keep that height.
constexpr double kRow = 300;
constexpr double kBoxH = 285;

// Builds controls into the form with per-kind defaults and returns the control f_.add gives back,
// so callers can set a shortcut, tip or enabled state on it at once.
class Table {
 public:
  explicit Table(Form& f) : f_(f) {}
  // Stamped by base onto every control made after it is set: mainPanel sets "0", optionsPanel "1",
  // and "3" also hides the control. The help's tableauLimites links controls tagged "1" to the
  // options page.
  std::string tag = "0";

  // Panel backgrounds, filled and bordered with kPanel.
  Control& shape(const std::string& name, Rect r) {
    Control c = base(name, ControlKind::Shape, r);
    c.back = kPanel;
    c.border = kPanel;
    return f_.add(c);
  }
  // titled false gives a frame filled like the panel; the family and tierce frames use it with an
  // empty caption to group their rows without a coloured title.
  Control& frame(const std::string& name, const std::string& caption, Rect r, bool titled = true) {
    Control c = base(name, ControlKind::Frame, r);
    c.caption = caption;
    c.back = titled ? kGroup : kPanel;
    c.border = kGroupBorder;
    c.fore = kWhite;
    c.font = {"Arial", 8, true, false};
    return f_.add(c);
  }
  // Right-aligned by default, so the text ends against the field to its right.
  Control& label(const std::string& name, const std::string& caption, Rect r, Align align = Align::Right) {
    Control c = base(name, ControlKind::Label, r);
    c.caption = caption;
    c.fore = kWhite;
    c.transparent = true;
    c.font = {"Arial", 8, true, false};
    c.align = align;
    return f_.add(c);
  }
  Control& box(const std::string& name, Rect r, const std::string& tip = {}) {
    // The height passed in is ignored: every text box takes kBoxH, whatever Rect the caller gives.
    Control c = base(name, ControlKind::TextBox, {r.left, r.top, r.width, kBoxH});
    c.back = kField;
    c.fore = kBlack;
    c.font = {"Arial", 9.6, true, false};
    c.align = Align::Center;
    c.tip = tip;
    return f_.add(c);
  }
  Control& check(const std::string& name, const std::string& caption, Rect r, const std::string& tip = {}) {
    Control c = base(name, ControlKind::CheckBox, r);
    c.caption = caption;
    c.fore = kWhite;
    c.transparent = true;
    c.font = {"Arial", 8, true, false};
    c.tip = tip;
    return f_.add(c);
  }
  // group ties option buttons into one set: "famille", "sens", "dormants" and "modeles" here. The
  // help's imagesAide picks its pictures by the groups "famille" and "modeles".
  Control& option(const std::string& name, const std::string& caption, const std::string& group, Rect r,
                  const std::string& tip = {}) {
    Control c = base(name, ControlKind::OptionButton, r);
    c.caption = caption;
    c.group = group;
    c.fore = kWhite;
    c.transparent = true;
    c.font = {"Arial", 8, true, false};
    c.tip = tip;
    return f_.add(c);
  }
  Control& button(const std::string& name, const std::string& caption, Rect r) {
    Control c = base(name, ControlKind::Button, r);
    c.caption = caption;
    c.font = {"Arial", 12, true, false};
    return f_.add(c);
  }
  Control& menu(const std::string& name, const std::string& caption, const std::string& parent = {}) {
    // Menus have no place; parent names the menu that holds the entry, empty for a top-level menu.
    // The tag is cleared after base, so a menu carries no panel tag.
    Control c = base(name, ControlKind::Menu, {});
    c.caption = caption;
    c.parent = parent;
    c.tag = {};
    return f_.add(c);
  }

  // For controls without a helper, such as the status line; the caller sets every field, the tag
  // included.
  Control& add(Control c) { return f_.add(std::move(c)); }

  // A labelled field: label right-aligned in [x, x + labelW), field after it.
  Control& field(const std::string& name, const std::string& caption, double x, double y, double labelW,
                 double boxW, const std::string& tip = {}) {
    // The label is named "Lb" + name, which the help's legende and fieldLabel look up. It ends 60
    // twips before the box and sits 30 lower: Hautw at x 9000, y 2340, labelW 1250 gives a label
    // at {9000, 2370, 1190, 240} and a box at {10250, 2340, 1000, 285}.
    label("Lb" + name, caption, {x, y + 30, labelW - 60, 240});
    return box(name, {x + labelW, y, boxW, kBoxH}, tip);
  }

 private:
  Control base(const std::string& name, ControlKind kind, Rect r) const {
    Control c;
    c.name = name;
    c.kind = kind;
    c.design = r;
    c.tag = tag;
    // Tag "3" marks controls kept in the table but never shown.
    c.visible = tag != "3";
    return c;
  }
  Form& f_;
};

void menus(Table& t) {
  // '&' marks each entry's access letter.
  t.menu("Mnu_Fichier", "&Fichier");
  t.menu("Mnu_Nouveau", "&Nouvelle porte", "Mnu_Fichier").shortcut = "Ctrl+N";
  t.menu("Mnu_Ouvrir", "&Ouvrir une fiche client", "Mnu_Fichier").shortcut = "Ctrl+O";
  t.menu("Mnu_Enregistrer", "&Enregistrer", "Mnu_Fichier").shortcut = "Ctrl+S";
  // Each entry its own letter: the menu's keyboard reaches every one in one key.
  t.menu("Mnu_EnregistreSous", "Enregistrer ce modèle &sous le nom du client", "Mnu_Fichier").shortcut =
      "Ctrl+Shift+S";
  t.menu("Mnu_EnregistreConfig", "Enregistrer ce modèle pour l'exécution du &programme", "Mnu_Fichier");
  t.menu("Mnu_Apercu", "&Aperçu avant impression", "Mnu_Fichier");
  t.menu("Mnu_PlanDebit", "Plan de &débit…", "Mnu_Fichier");
  t.menu("Mnu_Thermique", "Performance t&hermique…", "Mnu_Fichier");
  t.menu("Mnu_ReglagesThermiques", "Ré&glages thermiques…", "Mnu_Fichier");
  t.menu("Mnu_Devis", "De&vis…", "Mnu_Fichier");
  t.menu("Mnu_Tarifs", "&Tarifs…", "Mnu_Fichier");
  t.menu("Mnu_Demo", "&Lancer la démonstration", "Mnu_Fichier");
  Control& stop = t.menu("Mnu_ArretDemo", "A&rrêter la démonstration", "Mnu_Fichier");
  stop.shortcut = "Esc";
  // Disabled until a demonstration runs: Demo.cpp's Running enables it for the first running
  // demonstration and disables it when the last one ends.
  stop.enabled = false;
  // The last sheets opened or saved; an entry shows only while the list holds a sheet for it.
  // Set apart by lines; with no sheet in the list the two lines are one.
  t.menu("Mnu_SepRecents", "-", "Mnu_Fichier");
  // Eight recent-sheet entries, built hidden and with no caption.
  for (int i = 1; i <= 8; ++i) t.menu("Mnu_Recent" + std::to_string(i), "", "Mnu_Fichier").visible = false;
  t.menu("Mnu_SepQuitter", "-", "Mnu_Fichier");
  t.menu("Mnu_Quitter", "&Quitter", "Mnu_Fichier").shortcut = "Ctrl+Q";
  t.menu("Mnu_Edition", "&Edition");
  t.menu("Mnu_Annuler", "&Annuler", "Mnu_Edition").shortcut = "Ctrl+Z";
  t.menu("Mnu_Retablir", "&Rétablir", "Mnu_Edition").shortcut = "Ctrl+Y;Ctrl+Shift+Z";
  t.menu("Mnu_Fabrication", "&Fiche de fabrication", "Mnu_Edition");
  t.menu("Mnu_Impression", "&Impression", "Mnu_Edition").shortcut = "Ctrl+P";
  t.menu("Mnu_dessin", "&Dessin", "Mnu_Edition");
  t.menu("Mnu_Cotation", "&Cotations", "Mnu_Edition");
  // Its own letter: "&Annuler" has the A of this menu.
  t.menu("Mnu_apropos_de", "A &propos de", "Mnu_Edition");
  t.menu("Mnu_Exporter", "E&xporter");
  t.menu("Mnu_ExportPdf", "L'élévation en &PDF...", "Mnu_Exporter");
  t.menu("Mnu_ExportSvg", "L'élévation en &SVG...", "Mnu_Exporter");
  t.menu("Mnu_ExportDxf", "L'élévation en &DXF (vraie grandeur)...", "Mnu_Exporter");
  t.menu("Mnu_ExportPng", "L'élévation en P&NG...", "Mnu_Exporter");
  t.menu("Mnu_ExportDossier", "Le d&ossier client (PDF)...", "Mnu_Exporter");
  t.menu("Mnu_ExportCsv", "La &liste de débit (CSV)...", "Mnu_Exporter");
  t.menu("Mnu_ExportDop", "Le pro&jet de déclaration de performance (PDF)...", "Mnu_Exporter");
  t.menu("Mnu_aide", "&?");
  t.menu("Mnu_aidechm", "&Aide globale pour Vantora", "Mnu_aide").shortcut = "F1";
  t.menu("Mnu_VisiteWeb", "&Visite du site de la menuiserie bois et du brevet de maîtrise", "Mnu_aide");
  t.menu("Mnu_Email", "&Contact  E-Mail", "Mnu_aide");
  // Where a desktop user looks for it too.
  t.menu("Mnu_apropos_aide", "A &propos de Vantora", "Mnu_aide");
}

void mainPanel(Table& t) {
  t.tag = "0";
  // Coordinates are twips, given as left, top, width, height. The panel's shape spans x 8944 to
  // 15350 on the window's right; the two rows of overall fields below are kRow apart, at 2340 and
  // 2640.
  t.shape("ShapePrincipale", {8944, 0, 6406, 10800});

  // Commands.
  t.button("Cmd_Redessine", "REDESSINE", {9060, 120, 1900, 1000});
  t.button("Cmd_Options", "OPTIONS PLUS", {9060, 1200, 1900, 1000});
  t.button("Cmd_Impression", "IMPRESSION", {11100, 120, 1960, 480});
  t.button("Cmd_Ouvrir", "OUVRIR", {11100, 640, 1960, 480});
  t.button("Cmd_Config", "CONCEPTION", {11100, 1160, 1960, 480});
  t.button("Cmd_Cotations", "COTATIONS", {11100, 1680, 1960, 480});
  t.button("CmdVueReduite", "-", {13200, 120, 950, 480});
  t.button("CmdVueNormal", "+", {14210, 120, 950, 480});
  t.button("Cmd_Sauvegarder", "SAUVEGARDER", {13200, 640, 1960, 480});
  t.button("Cmd_Demo", "DEMO", {13200, 1160, 1960, 480});
  t.button("Cmd_Quitter", "QUITTER", {13200, 1680, 1960, 480});

  // Overall dimensions and customer.
  t.field("Hautw", "HAUTEUR  :", 9000, 2340, 1250, 1000);
  t.field("Largw", "LARGEUR  :", 12000, 2340, 1250, 1000);
  t.field("Clientw", "CLIENT :", 9000, 2640, 1250, 1700);
  t.field("Essencew", "ESSENCE:", 12000, 2640, 1250, 1900);

  // Model family.
  t.frame("FrameFamille", "", {9000, 3000, 6200, 1125}, false);
  const char* famLabels[] = {"MODELE GRAND CADRE  :", "MODELE GRAND JOUR  :", "1 PANNEAU ET 1 VITRE  :",
                             "PANNEAU CENTRAL :", "PLEIN A 4 PANNEAUX  :", "2 PANNEAUX_1 VITRE :"};
  const char* famNames[] = {"MOD_GCx", "MOD_GJx", "MOD_1P1Vx", "MOD_CENTRALx", "MOD_4Px", "MOD_2P1Vx"};
  // Two columns, three rows 260 twips apart: even i goes left at 9060, odd i right at 12100.
  // MOD_CENTRALx (i 3) has its label at y 3330 and its button at x 14560.
  for (int i = 0; i < 6; ++i) {
    double x = i % 2 == 0 ? 9060 : 12100;
    double y = 3060 + (i / 2) * 260;
    t.label(std::string("Lb") + famNames[i], famLabels[i], {x, y + 10, 2400, 240});
    t.option(famNames[i], "", "famille", {x + 2460, y, 300, 250});
  }
  t.label("LbOption1", "Réservé  :", {12100, 3060 + 3 * 260 + 10, 2400, 240});
  // The reserved button takes the fourth row's right column; being disabled, it gets no picture in
  // the help.
  t.option("Option1", "", "famille", {14560, 3060 + 3 * 260, 300, 250}).enabled = false;

  // Arched top.
  t.label("LbMOD_CINTREw", "PORTE CINTRE  :", {9000, 4350, 1700, 240});
  t.check("MOD_CINTREw", "", {10760, 4330, 300, 250});
  t.field("Rayonw", "RAYON :", 11100, 4320, 800, 900);
  // The rise the program computes, read-only, named like every other field of the row.
  t.field("Flechew", "FLECHE :", 12850, 4320, 900, 900, "FLECHE DU CINTRE").enabled = false;

  // Tierce door and transom; opening direction; frame drawing.
  t.frame("FrameTierce", "", {9000, 4740, 2300, 820}, false);
  t.label("LbMOD_TIERCEw", "PORTE TIERCE  :", {9060, 4860, 1800, 240});
  t.check("MOD_TIERCEw", "", {10900, 4840, 300, 250});
  t.label("LbCheck_IMPw", "IMPOSTE HAUT  :", {9060, 5180, 1800, 240});
  t.check("Check_IMPw", "", {10900, 5160, 300, 250});
  t.frame("FrameSens", "SENS D' OUVERTURE", {11380, 4740, 2000, 820});
  t.option("FER_DPw", "DP", "sens", {11460, 5100, 620, 300}, "DROITE POUSSANT");
  t.option("FER_GPw", "GP", "sens", {12080, 5100, 620, 300}, "GAUCHE POUSSANT");
  t.option("FER_FXw", "FX", "sens", {12700, 5100, 620, 300}, "FIXE");
  t.frame("FrameDormants", "Dessin dormants", {13460, 4740, 1740, 820});
  t.option("DesDormOuiw", "Oui", "dormants", {13560, 5100, 780, 300});
  t.option("DesDormNonw", "Non", "dormants", {14360, 5100, 780, 300});

  // Predefined models; the title has a row of its own above the two columns' titles, for a pressed
  // layout to keep it readable.
  t.frame("FrameModeles", "MODELES PREDEFINIS", {9000, 5700, 6200, 2130});
  t.label("LbModelesGC", "MODELES A GRANDS CADRES", {9060, 6100, 3000, 240}, Align::Left);
  t.label("LbModelesDivers", "MODELES DIVERS", {12140, 6100, 3000, 240}, Align::Left);
  const char* gc[] = {"2 panneaux bas et 2 panneaux hauts", "2 panneaux bas/1 GC grille/pilette",
                      "2 panneaux bas/1 GC grille/petits bois", "2 panneaux bas/1 GC grille sans pilette",
                      "Pleine à 2 panneaux sans pilette"};
  const char* divers[] = {"Grand jour avec petits bois", "Grand jour avec barreaudage", "Plein avec 4 panneaux",
                          "Plein avec panneau central", "Cintré avec 2 panneaux"};
  for (int i = 0; i < 5; ++i) {
    // Left column OptionGC1 to OptionGC5, right column Option2 to Option6, rows 280 apart from
    // 6380; Option1 is the reserved family button, so the right column starts at 2.
    t.option("OptionGC" + std::to_string(i + 1), gc[i], "modeles", {9060, 6380 + i * 280.0, 3040, 270});
    t.option("Option" + std::to_string(i + 2), divers[i], "modeles", {12140, 6380 + i * 280.0, 3000, 270});
  }

  // Members.
  struct Member {
    const char* name;
    const char* caption;
    const char* checkName;
    const char* tip;
  };
  const Member left[] = {{"MDw", "MONTANTS DORMANT", nullptr, nullptr},
                         {"TDw", "TRAVERSES DORMANTES :", nullptr, nullptr},
                         {"Batw", "BATTANTS :", nullptr, nullptr},
                         {"TOHw", "TR OUVRANTE HAUTE :", nullptr, nullptr},
                         {"TOBw", "TR OUVRANTE BASSE :", nullptr, nullptr},
                         {"TOMw", "TR OUVRANTE MILIEU :", "CheckTOMw", nullptr}};
  const Member right[] = {{"PilBw", "PILETTES BASSE :", "CheckPilBw", nullptr},
                          {"PilHw", "PILETTE HAUTE :", "CheckPilHw", nullptr},
                          {"JetEauw", "JET D'EAU :", "CheckJetEauw", nullptr},
                          {"AxePoigneew", "AXE POIGNEE :", nullptr, "AXE POIGNEE du BAS du BATTANT"},
                          {"AxeTRmilw", "AXE TR MILIEU :", nullptr, "AXE TRAVERSE MILIEU du BAS du BATTANT"}};
  auto member = [&](const Member& mb, double x, double y) {
    // A missing tip becomes "" because a std::string may not be built from a null pointer. The box
    // runs from x + 2150 to x + 2850, and a presence box, when named, sits 50 twips after it.
    t.field(mb.name, mb.caption, x, y, 2150, 700, mb.tip ? mb.tip : "");
    if (mb.checkName) t.check(mb.checkName, "", {x + 2900, y + 10, 260, 250});
  };
  // Six rows on the left, from 7980 down to 9480, and five on the right, from x 12080.
  for (int i = 0; i < 6; ++i) member(left[i], 8990, 7980 + i * kRow);
  for (int i = 0; i < 5; ++i) member(right[i], 12080, 7980 + i * kRow);

  // Price.
  t.label("LbPX_totalw", "ESTIMATION TARIF H.T.  :", {9000, 9990, 2600, 240});
  // The label sits 30 twips lower than its box, like the labels field() makes.
  t.box("PX_totalw", {11660, 9960, 1300, kBoxH});
  // The thermal estimate of the door drawn, under the price; blank for a design refused.
  t.label("LblUd", "", {9000, 10320, 3960, 240}).tip =
      "Estimation par la méthode simplifiée pour les portes (menu Fichier, « Performance thermique… »)";

  // What the last command did, or why a change did not hold: along the bottom of the window.
  Control status;
  // No Table helper makes a status line, so it is built here and takes the current tag by hand.
  status.name = "Statut";
  status.kind = ControlKind::StatusLine;
  status.font = {"Arial", 9, false, false};
  status.tag = t.tag;
  t.add(status);
}

// One titled group of the options panel; rows start under its title.
struct Group {
  Table& t;
  double x, y, w;
  int rows = 0;
  // Rows start 300 twips under the group's top, below its title, then one kRow each.
  double rowY() const { return y + 300 + rows * kRow; }
  Control& field(const std::string& name, const std::string& caption, const std::string& tip = {}) {
    // With the 3900-wide groups, the label gets 2940 twips and the 800-wide box runs from x + 3000
    // to x + 3800, 100 inside the frame's right edge.
    Control& c = t.field(name, caption, x + 60, rowY(), w - 960, 800, tip);
    ++rows;
    return c;
  }
  // A presence check box alone on its row, or beside the row's field.
  Control& check(const std::string& name, const std::string& caption, const std::string& tip = {}) {
    t.label("Lb" + name, caption, {x + 60, rowY() + 30, w - 1020, 240});
    // For a 3900-wide group the check box lands at x + 3040, inside the span of the other rows'
    // boxes.
    Control& c = t.check(name, "", {x + w - 860, rowY() + 10, 300, 250}, tip);
    ++rows;
    return c;
  }
};

double group(Table& t, const std::string& name, const std::string& caption, double x, double y, int rows,
             const std::function<void(Group&)>& body) {
  constexpr double w = 3900;
  // The frame's height comes from rows, which must equal the rows the body adds, or the frame and
  // its rows part. OPTIONS COMMUNES at y 640 with 7 rows is 2460 high, and the next group starts
  // at 640 + 2460 + 90 = 3190.
  t.frame(name, caption, {x, y, w, 360 + rows * kRow});
  Group g{t, x, y, w};
  body(g);
  return y + 360 + rows * kRow + 90;
}

void optionsPanel(Table& t) {
  t.tag = "1";
  t.shape("ShapeOptions", {360, 0, 8115, 10800});
  t.button("Cmd_FermeOptions", "FERMER LA FENETRE \"PLUS D'OPTIONS\"", {480, 90, 7875, 450});

  // Two columns: b is a plus the group width and a 75-twip gap.
  const double a = 480, b = 4455;
  double y = 640;
  y = group(t, "FrameCommunes", "OPTIONS COMMUNES", a, y, 7, [](Group& g) {
    g.field("RecBatDormw", "RECOUVREMENT BATTANT à DORMANT :", "RECOUVREMENT BATTANT/DORMANT JEU COMPRIS");
    g.field("RecTOTDw", "RECOUVREMENT TRAV OUV à DORM :");
    g.field("JeuSousPortew", "SOL FINI à DESSOUS OUVRANT :");
    g.field("FVw", "PROFONDEUR FEUILLURE à VERRE :");
    g.field("Larg_Riveblocw", "LARGEUR DU RIVE BLOC  :");
    g.field("AxHorizRBlocw", "AXE RIVE BLOC <-->  :");
    g.field("NB_TRbasw", "EMPILLAGE TRAVERSES BASSES  :", "NOMBRE DE TRAVERSES BASSES EMPILEES");
  });
  y = group(t, "FramePanneaux", "OPTIONS PANNEAUX", a, y, 2, [](Group& g) {
    g.field("Plbw", "PLATE BANDE VISIBLE :");
    g.field("Mpanw", "MOULURES PANNEAUX :");
  });
  y = group(t, "FrameFrises", "OPTIONS FRISES", a, y, 5, [](Group& g) {
    g.field("Frisew", "FRISE CENTRALE :");
    g.check("CheckFrisew", "Précense :");
    g.check("Check_FriseDRw", "Droite :", "OUI / NON ?");
    g.field("Pommeauw", "Diamètre du POMMEAU :");
    g.field("Dfrisew", "Diamètre découpe FRISE :");
  });
  y = group(t, "FrameGrandJour", "PORTE GRAND JOUR", a, y, 3, [](Group& g) {
    g.check("Barreaudagew", "BARREAUX VERTICAUX :", "PRESENCE ?");
    g.field("Ep_barreauxw", "EPAISSEUR :", "EPAISSEUR DES BARREAUX");
    g.field("Rec_Barreauxw", "RECOUVREMENT :", "RECOUVREMENT SUR TRAVERSES");
  });
  // The frame moulding is never shown.
  t.tag = "3";
  t.label("LbCheck_Mbw", "DESSINE LA MOULURE DU BATI  :", {a + 60, y + 30, 2900, 240});
  t.check("Check_Mbw", "", {a + 3040, y + 10, 300, 250});
  t.box("Mbw", {a + 3340, y, 500, kBoxH}, "PROFONDEUR DE LA MOULURE");
  // The tag must go back to "1", or base would hide every later control of the options panel as
  // well.
  t.tag = "1";

  // The right column restarts at the top of the panel.
  y = 640;
  y = group(t, "FrameTiercePanel", "PORTE TIERCE", b, y, 3, [](Group& g) {
    g.field("FXlaw", "LG FIXE :");
    g.field("FXpilw", "PILETTE :");
    g.check("Check_FXtow", "TR MILIEU :", "PRESENCE ?");
  });
  y = group(t, "FrameCentral", "PANNEAU CENTRAL", b, y, 2, [](Group& g) {
    g.field("PanneauCentralw", "LARGEUR DU PANNEAU CENTRAL :");
    g.field("TRpanCentralw", "LARGEUR DES TRAVERSES :");
  });
  // This body adds controls through t directly, so it captures t, and counts its hand-built row
  // with ++g.rows to keep the frame's height right.
  y = group(t, "FrameImposte", "IMPOSTE SUPERIEUR", b, y, 5, [&t](Group& g) {
    g.field("HaImpw", "HAUTEUR IMPOSTE :", "HAUTEUR TOTALE DE L'IMPOSTE");
    g.field("Mimpw", "MONTANTS :", "LARGEUR DES MONTANTS");
    g.field("TBimpw", "TRAVERSE BASSE :");
    g.field("THimpw", "TRAVERSE HAUTE :");
    // The pilette's presence box sits between its label and its field.
    double ry = g.rowY();
    // Label 2500 wide, the check box at x + 2620, and the box at x + 3000, where g.field puts the
    // other rows' boxes.
    t.label("LbPILimpw", "PILETTE:", {g.x + 60, ry + 30, g.w - 1400, 240});
    t.check("Check_PilIMPw", "", {g.x + g.w - 1280, ry + 10, 300, 250});
    t.box("PILimpw", {g.x + g.w - 900, ry, 800, kBoxH}, "LARGEUR PILETTE IMPOSTE");
    ++g.rows;
  });
  y = group(t, "FrameGrandCadre", "OPTIONS GRAND CADRE", b, y, 5, [](Group& g) {
    g.field("rGCw", "RECOUV FRISE ET GC :");
    g.field("GCpleinw", "MONTANT BAS :", "Largeur Grand Cadre Bas");
    g.field("PilGCpleinw", "PILETTE BASSE :", "Largeur Pilette Grand Cadre Bas");
    g.field("GCgrillew", "MONTANT HAUT :", "Largeur Grand Cadre Grille");
    g.field("PilGCgrillew", "PILETTE HAUTE :", "Largeur Pilette Grand Cadre Grille");
  });
  y = group(t, "FramePetitsBois", "PETITS BOIS", b, y, 4, [](Group& g) {
    g.check("Check_PetitsBoisw", "PRECENSE ? :");
    g.field("Larg_PBw", "LARGEUR :", "LARGEUR DES PETITS BOIS");
    g.field("NB_PB_Horizw", "NOMBRE HORIZONTAUX :");
    g.field("NB_PB_Vertiw", "NOMBRE VERTICAUX :");
  });

  // Company, telephone and the two options that are not available.
  const double by = 8950;
  // Below both columns: the right one ends at 8590 after PETITS BOIS.
  t.field("Entreprisew", "ENTREPRISE :", a, by, 1300, 2500);
  t.field("Telw", "TELEPHONE :", b, by, 1300, 2500);
  Control& px = t.check("Check_PX", "", {a + 3040, by + 360, 300, 250}, "Option non disponible");
  t.label("LbCheck_PX", "FAIRE APPARAITRE LE PRIX  :", {a + 60, by + 380, 2900, 240});
  px.check = 2;
  px.enabled = false;
  Control& pre = t.check("Check_Modele_Predifiniw", "", {b + 3500, by + 360, 300, 250}, "Option non disponible");
  t.label("LbCheck_Modele_Predifiniw", "NE PAS UTILISER LES MODELES PREDEFINIS  :", {b, by + 380, 3440, 240});
  pre.check = 2;
  pre.enabled = false;
}

}  // namespace

void buildDessin(Form& f) {
  f.caption = "VANTORA";
  Table t(f);
  // Menus first, then the main panel with tag "0" and the options panel with tag "1"; AxePoigneew
  // gets its starting text only after the panels have added it.
  menus(t);
  mainPanel(t);
  optionsPanel(t);
  f.at("AxePoigneew").text = "1000";
}

std::string fieldLabel(const Form& dessin, const std::string& field) {
  // Takes a field's name without its trailing "w": "Haut" reads "LbHautw" and gives "HAUTEUR".
  // Unlike the help's legende, it returns empty when there is no such label.
  const std::string label = "Lb" + field + "w";
  if (!dessin.has(label)) return {};
  std::string text = dessin.at(label).caption;
  while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
  return text;
}
