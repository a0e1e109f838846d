// The fabrication sheet: page set-up, title block on paper, sketches, cut list and its table.
#include "fabrication/Fiche.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "elevation/Cartouche.h"
#include "elevation/Elevation.h"
#include "drawing/DrawingSurface.h"
#include "fabrication/Coupes.h"
#include "fabrication/Debits.h"
#include "fabrication/ListeDebit.h"
#include "geometry/Cintre.h"
#include "geometry/Dessin.h"
#include "geometry/Parametres.h"
#include "program/Program.h"
#include "program/Passe.h"
#include "util/Numbers.h"

namespace {

constexpr Rgb kNoir{0, 0, 0};

// The top of the title block below the page origin: the table must end above it.
constexpr double kHautCartouche = 14070;
constexpr double kMargeCartouche = 20;
constexpr double kHauteurLigne = 280;
// Below this pitch a row's text would run into the next: the list goes on over the page instead.
constexpr double kPasMini = 250;
// Where the table of a continuation page starts, below its title band.
constexpr double kHautSuite = 1300;

// The columns of the table between their rules (twips right of the page origin): designation,
// then numbers and the mark. The three last ones came after AR_FP, so the others closed up.
struct Colonne {
  const char* entete;
  double gauche, droite;
};
constexpr Colonne kColonnes[] = {{"DESIGNATION", 2700, 5900}, {"NB", 5900, 6200},     {"DEBIT", 6200, 6750},
                                 {"LARG", 6750, 7250},        {"FINI", 7250, 7800},   {"AR", 7800, 8350},
                                 {"AR_FP", 8350, 8900},       {"EP", 8900, 9250},     {"REPERE", 9250, 9850},
                                 {"VOLUME", 9850, 10500}};
constexpr double kGauche = 2700, kDroite = 10500;

// How far above the table its line of species and hand begins.
constexpr double kAuDessusDuTableau = 260;
// The least room between a piece's mark and a stroke it stands beside (twips), as for a figure.
constexpr double kJeuMarque = 30;
// The room left under the horizontal section's lowest dimension line (its arrowheads and a gap).
constexpr double kSousLaCoupe = 300;

// The sheet's table, on one page or two.
class Tableau {
 public:
  Tableau(Program& p, double px) : p(p), s(*p.m.Surface), px(px) {}

  // The header of the table at `yt` (its top, absolute) and the species and hand above it.
  void entete(double yt) {
    s.DrawWidth = 1;
    s.Font = "Times New Roman";
    s.FontItalic = false;
    s.FontBold = true;
    s.Line(DrawingSurface::Given | DrawingSurface::Box | DrawingSurface::Colour, px + kGauche, yt, px + kDroite,
           yt + 340, kNoir);
    regles(yt, yt + 340);
    s.FontSize = 9;
    texte(kGauche, yt - kAuDessusDuTableau, texteEssenceSens(p));
    for (const Colonne& c : kColonnes) {
      // A header too wide for its column at 8 points takes 7.
      s.FontSize = 8;
      if (largeur(c.entete) > c.droite - c.gauche - 40) s.FontSize = 7;
      texte((c.gauche + c.droite) / 2 - largeur(c.entete) / 2, yt + 70, c.entete);
    }
  }

  // Row `l` in the band from y to y + pas.
  void ligne(const LigneDebit& l, double y, double pas) {
    s.Line(DrawingSurface::Given | DrawingSurface::Box, px + kGauche, y, px + kDroite, y + pas);
    regles(y, y + pas);
    corps();
    designation(l.designation, y);
    const auto nombre = [](int16_t v) { return DrawingSurface::numberText(v, '.'); };
    droite(1, y, nombre(l.nb));
    droite(2, y, nombre(l.debit));
    droite(3, y, nombre(l.larg));
    // FINI, AR and AR_FP of 0 are no length of this piece: left blank.
    if (l.fini != 0) droite(4, y, nombre(l.fini));
    if (l.ar != 0) droite(5, y, nombre(l.ar));
    if (l.arfp != 0) droite(6, y, nombre(l.arfp));
    if (l.ep > 0) droite(7, y, DrawingSurface::numberText(l.ep, s.locale.decimal));
    const Colonne& r = kColonnes[8];
    texte((r.gauche + r.droite) / 2 - largeur(l.repere) / 2, y + 30, l.repere);
    const std::string v = texteVolume(l, s.locale.decimal);
    if (!v.empty()) droite(9, y, " " + v + " ");
  }

  // The total line: the timber's volume and the glass's area in words, the volume under VOLUME.
  void total(const std::vector<LigneDebit>& lignes, double y, double pas) {
    const TotalDebit t = totalDebit(lignes);
    s.Line(DrawingSurface::Given | DrawingSurface::Box, px + kGauche, y, px + kDroite, y + pas);
    s.Line(DrawingSurface::Given, px + kColonnes[9].gauche, y, px + kColonnes[9].gauche, y + pas);
    corps();
    s.FontBold = true;
    texte(kGauche + 170, y + 30, texteTotal(t, s.locale.decimal));
    droite(9, y, " " + formatNumber(t.boisDm3, s.locale.decimal) + " ");
    s.FontBold = false;
  }

  // Under the total, what a curved piece's blank or shape must hold, by its mark.
  // A note wider than the table is set smaller, down to 7 points, rather than run past its edge.
  void note(const std::string& t, double y) {
    corps();
    s.FontItalic = true;
    while (s.FontSize > 7 && largeur(t) > kDroite - kGauche - 170 - 30) s.FontSize -= 0.5;
    texte(kGauche + 170, y + 30, t);
    s.FontItalic = false;
    s.FontSize = 10;
  }

 private:
  void corps() {
    s.FontItalic = false;
    s.FontSize = 10;
    s.FontBold = false;
  }
  // A surface that cannot measure its text yet (a window's canvas before it is shown gives next to
  // nothing) takes the serif estimate, so that figures still end before their rule.
  double largeur(const std::string& t) const {
    const FontSpec police{s.Font, s.FontSize, s.FontBold, s.FontItalic};
    const double mesure = s.textWidthTw(police, t), estime = s.DrawingSurface::textWidthTw(police, t);
    return mesure > estime / 2 ? mesure : estime;
  }
  void texte(double x, double y, const std::string& t) {
    s.CurrentX = px + x;
    s.CurrentY = y;
    s.Print(t);
  }
  void regles(double y1, double y2) {
    for (size_t k = 1; k < std::size(kColonnes); ++k)
      s.Line(DrawingSurface::Given, px + kColonnes[k].gauche, y1, px + kColonnes[k].gauche, y2);
  }
  // A number right-aligned in column k: its figures end 40 twips before the rule.
  void droite(size_t k, double y, const std::string& t) {
    const std::string chiffres = t.size() > 2 ? t.substr(1, t.size() - 2) : t;
    texte(kColonnes[k].droite - 40 - largeur(chiffres) - largeur(" "), y + 30, t);
  }
  // A designation wider than its column is set smaller, down to 7 points, rather than run over.
  void designation(const std::string& t, double y) {
    const double place = kColonnes[0].droite - kColonnes[0].gauche - 170 - 30;
    while (s.FontSize > 7 && largeur(t) > place) s.FontSize -= 0.5;
    texte(kGauche + 170, y + 30, t);
    s.FontSize = 10;
  }

  Program& p;
  DrawingSurface& s;
  const double px;
};

// The table's rows on paper: one a piece, the total line, the notes of the curved pieces and those
// under them.
size_t rangeesDuTableau(const Program& p) {
  const std::vector<LigneDebit>& d = p.debits.lignes;
  if (d.empty()) return 0;
  return d.size() + 1 + size_t(std::count_if(d.begin(), d.end(), [](const LigneDebit& l) { return l.cintre.cintre; })) +
         p.debits.notes.size();
}

// Where the table's header stands on paper. A list that would not be legible under the sketches'
// usual place first rises into the free space under the horizontal section (down to `yLibre`, the
// highest its header may stand), as far as its rows need at their full pitch, before any goes on a
// second page.
double hautDuTableau(const Program& p, double py, double yLibre) {
  const double habituel = py + 8500, bas = py + kHautCartouche - kMargeCartouche;
  const size_t n = rangeesDuTableau(p);
  if (n == 0 || std::floor((bas - habituel - 420) / double(n)) >= kPasMini) return habituel;
  const double voulu = bas - 420 - double(n) * kHauteurLigne;
  return std::min(habituel, std::max(voulu, yLibre));
}

// The table under the sketches, its header's top at `yt`.
void tableau(Program& p, double px, double py, double yt) {
  DrawingSurface& s = *p.m.Surface;
  const std::vector<LigneDebit>& d = p.debits.lignes;
  Tableau t(p, px);
  t.entete(yt);
  const double y0 = yt + 420;
  // The rows, the total line below them and the notes of the curved pieces.
  std::vector<std::string> notes;
  for (const LigneDebit& l : d)
    if (l.cintre.decrit()) notes.push_back(texteCintre(l, s.locale.decimal));
  notes.insert(notes.end(), p.debits.notes.begin(), p.debits.notes.end());
  const size_t n = d.size() + (d.empty() ? 0 : 1) + notes.size();
  double pas = kHauteurLigne;
  size_t premiere = n;  // rows on the first page, total line included
  if (p.m.DessinEcran == 0 && n > 0) {
    // On paper the list ends above the title block: a long one first closes up a little, and one
    // that would not then be legible goes on over a second page with the same title block.
    const double place = py + kHautCartouche - kMargeCartouche - y0;
    pas = std::min(pas, std::floor(place / double(n)));
    if (pas < kPasMini && s.turnsPages()) {
      pas = kHauteurLigne;
      premiere = size_t(std::floor(place / pas));
    } else if (pas < kPasMini) {
      // A single picture has no second page: the rows close up as much as they must.
      pas = std::max(1.0, pas);
    }
  }
  const auto rangee = [&](size_t r, double y, double h) {
    if (r < d.size())
      t.ligne(d[r], y, h);
    else if (r == d.size())
      t.total(d, y, h);
    else
      t.note(notes[r - d.size() - 1], y);
  };
  for (size_t r = 0; r < std::min(n, premiere); ++r) rangee(r, y0 + double(r) * pas, pas);
  if (premiere >= n) return;

  s.NewPage();
  s.CurrentX = px;
  s.CurrentY = py;
  Cartouche(p, kTitreSuite, false, {px, py});
  const double yt2 = py + kHautSuite;
  t.entete(yt2);
  for (size_t r = premiere; r < n; ++r) rangee(r, yt2 + 420 + double(r - premiere) * kHauteurLigne, kHauteurLigne);
}

// Each row's mark beside its piece on the section sketches, where the piece is cut by them: in the
// middle of the member's section, or just outside a small piece.
void reperesCoupes(Program& p) {
  DrawingSurface& s = *p.m.Surface;
  const DoorModel& m = p.m;
  const Geometry& g = p.geo;
  const Coupes& c = p.coupes;
  const Vue& v = g.vue;
  const double E = v.echelle;
  const MesuresCroquis l = mesuresCroquis(m, E);
  const auto repere = [&](const char* designation) -> std::string {
    for (const LigneDebit& ligne : p.debits.lignes)
      if (ligne.designation == designation) return ligne.repere;
    return {};
  };
  s.Font = "Times New Roman";
  s.FontSize = 7;
  s.FontBold = true;
  s.FontItalic = false;
  // The mark centred on (x, y); moved right as far as it must for its left edge to stay right of
  // `gauche` (a stroke it would otherwise touch).
  const auto marque = [&](const char* designation, double x, double y, double gauche = -1e300) {
    const std::string r = repere(designation);
    if (r.empty()) return;
    const FontSpec police{s.Font, s.FontSize, s.FontBold, s.FontItalic};
    const double w = s.textWidthTw(police, r);
    s.CurrentX = std::max(x, gauche + w / 2) - w / 2;
    s.CurrentY = y - s.lineHeightTw(police) / 2;
    s.Print(r);
  };
  const double milieuV = (c.xe + c.xi) / 2, milieuH = (c.ye + c.yi) / 2;
  marque("TRAVERSE DORMANTE", c.XCV + l.EP / 2, (c.YCV + c.YFeuilTD) / 2);
  marque("TRAVERSE OUVRANTE HAUTE", milieuV, (c.YHautOuv + c.YTOH) / 2);
  marque("TRAVERSE OUVRANTE BASSE", milieuV, (c.YTOB + c.YBasOuv) / 2);
  if (m.CheckTOM == 1) marque("TRAVERSE OUVRANTE MILIEU", milieuV, (c.YTOMh + c.YTOMb) / 2);
  if (m.CheckJetEau == 1) marque("JET D'EAU", c.xe - 36 * E - 120, v.y(g.YJetEau) + 10 * E);
  // The frieze's thin section stands out of the leaf's face: its mark beside it, outside.
  if (m.CheckTOM == 1 && m.CheckFrise == 1) marque("FRISE", c.xe - 25 * E - 110, v.y(g.YAxeTRmil));
  if (m.Check_IMP == 1 && l.HaImp > 0) {
    // Inside the transom's rail, when it is tall enough for the letter: around it, the frame's
    // and the leaf's strokes leave no free place for one.
    const double lettre = s.lineHeightTw({s.Font, s.FontSize, s.FontBold, s.FontItalic}) + 20;
    const auto rail = [&](const char* designation, double haut, double hauteur) {
      if (hauteur >= lettre) marque(designation, c.XCV + l.EP / 2, haut + hauteur / 2);
    };
    rail("TRAVERSE HAUTE IMPOSTE", c.YCV - l.HaImp, l.THimp);
    rail("TRAVERSE BASSE IMPOSTE", c.YCV - l.TBimp, l.TBimp);
  }
  // The threshold's mark in the gap under the leaf, right of its upstand: left of the threshold
  // hangs the weather bar, below it may begin the title block. A mark of two letters keeps clear of
  // the upstand.
  marque("SEUIL", c.xi - 22 * E + 80, c.YBasOuv + 13 * E + 20, c.xi - 22 * E + kJeuMarque);
  // The horizontal section is drawn with its breaks: each mark goes where its piece is drawn.
  const auto X = [&c](double x) { return xDessineCoupeH(c, x); };
  // The jamb's mark outside it: its rebate leaves no room inside at a small scale.
  marque("MONTANTS DORMANTS", X(c.XCH) - 110, c.YCH + l.EP / 2);
  if (m.MOD_TIERCE == 1 && l.FXla > 0)
    marque("PILETTE DORMANTE", X(c.XCH + v.l(g.LargDessin) - l.MD + l.FXpil / 2), c.YCH + l.EP / 2);
  marque("BATTANTS", X((c.XBatExtG + c.XBatIntG) / 2), milieuH);
  marque("BATTANTS", X((c.XBatExtD + c.XBatIntD) / 2), milieuH);
  if (m.CheckPilB == 1) {
    // On the pilette, or beside it in the opening when it is too narrow to hold its letter: right
    // of its outline, whose glass rebate may stand out of a pilette narrower than it.
    const FontSpec police{s.Font, s.FontSize, s.FontBold, s.FontItalic};
    if (X(c.XPilCH + l.PilB) - X(c.XPilCH) >= s.textWidthTw(police, repere("PILETTE BASSE")) + 2 * kJeuMarque) {
      marque("PILETTE BASSE", X(c.XPilCH + l.PilB / 2), milieuH);
    } else {
      const double droite = X(std::max(c.XPilCH + l.PilB, c.XFeuilPil));
      marque("PILETTE BASSE", droite, milieuH, droite + kJeuMarque);
    }
  }
  s.FontBold = false;
}

bool refuse(const Program& p) { return p.m.EtatDessin == 1 || p.m.EtatDessin == 2; }

}  // namespace

// Where the drawing goes back after a page: the sheet's window, or the main window's canvas when the
// sheet was printed without its window (the command-line export).
namespace {
DrawingSurface* ecranDeLaFiche(Program& p) { return p.cotationsCanvas ? p.cotationsCanvas : p.canvas; }
}  // namespace

std::string refusFiche(const Program& p) {
  const std::string refus = refusDuDessin(p.m.EtatDessin);
  return refus.empty() ? p.debits.refus : refus;
}

void DessinFiche(Program& p) {
  DoorModel& m = p.m;
  if (!m.Surface) return;
  const bool ecran = m.DessinEcran == 1;

  // The coordinates of a refused pass are those of an earlier door, or none: a sheet drawn from
  // them would be wrong in every figure. Say why instead.
  if (refuse(p)) {
    p.debits = {};
    if (ecran) {
      DrawingSurface& s = *m.Surface;
      s.Cls();
      s.setScaleMode(1);
      s.Font = "Times New Roman";
      s.FontSize = 12;
      s.FontBold = true;
      s.FontItalic = false;
      s.CurrentX = 1300;
      s.CurrentY = 1500;
      s.Print(refusFiche(p));
    } else {
      p.refusal("Fiche de fabrication", refusFiche(p), MessageStyle::Exclamation);
      m.Surface = ecranDeLaFiche(p);
      m.DessinEcran = 1;
    }
    return;
  }

  if (ecran) {
    m.Surface->Cls();
    // The figures of the sketches use the window's own font; a canvas drawn on before (the table
    // of an earlier sheet) gets it back.
    DrawingSurface& s = *m.Surface;
    s.Font = "MS Sans Serif";
    s.FontSize = 8;
    s.FontBold = false;
    s.FontItalic = false;
  } else if (!preparePrinter(p)) {
    return;
  }
  DrawingSurface& s = *m.Surface;
  s.CurrentX = 300;
  s.CurrentY = 500;
  const double px = static_cast<int16_t>(s.CurrentX), py = static_cast<int16_t>(s.CurrentY);
  s.setScaleMode(ecran ? 1 : 0);
  s.Print();
  if (!ecran) {
    CodesDessin(p);
    Cartouche(p, kTitreFiche, false, {px, py});
  }
  // On paper the table cannot move aside: the figures keep clear of it instead, and of the
  // species and hand written above it. A long list stands higher, under the horizontal section's
  // lowest dimension line and its arrowheads; that line may go lower once the section is drawn.
  const auto sousLaCoupe = [&p] { return p.coupes.YCoteFeuillures + kSousLaCoupe + kAuDessusDuTableau; };
  double yTableau = py + 5500;
  if (ecran) {
    DessinCoupes(p);
  } else {
    yTableau = hautDuTableau(p, py, sousLaCoupe());
    DessinCoupes(p, px + 2700, yTableau - kAuDessusDuTableau);
    yTableau = std::max(yTableau, std::min(py + 8500, sousLaCoupe()));
  }
  // On the window the sketches are small and the leaf height's figure can reach the table's left
  // edge: the table then stands a little to the right, where the window has room.
  double dx = 0;
  const Coupes& c = p.coupes;
  const double haut = py + 5500 - kAuDessusDuTableau, bas = py + 5500 + 420 + double(p.debits.lignes.size()) * 280.0;
  if (ecran && c.YBasFigures > haut && c.YHautFigures < bas) dx = std::max(0.0, c.XFinFigures + 100 - (px + 2700));
  // A dossier's sheet carries the thermal estimate between the horizontal section and the table.
  if (!ecran && p.blocFiche) {
    const double haut = c.YCoteFeuillures + 400, bas = py + 8500 - kAuDessusDuTableau - 150;
    // Clear of the vertical section's figures where they reach across.
    double x = px + 2700;
    if (c.YBasFigures > haut && c.YHautFigures < bas) x = std::max(x, c.XFinFigures + 100);
    p.blocFiche(s, x, haut, px + 2700 + 7600 - x, bas - haut);
  }
  if (p.debits.refus.empty()) {
    reperesCoupes(p);
    tableau(p, px + dx, py, yTableau);
  } else {
    // A piece of no length cannot be cut: the sheet says which instead of listing any.
    s.Font = "Times New Roman";
    s.FontSize = 10;
    s.FontBold = true;
    s.FontItalic = false;
    // Word by word on as many lines as the table's width needs.
    const FontSpec police{s.Font, s.FontSize, s.FontBold, s.FontItalic};
    double y = py + (ecran ? 5500 : 8500);
    std::string ligne, mot;
    const auto imprime = [&] {
      s.CurrentX = px + 2700;
      s.CurrentY = y;
      s.Print(ligne);
      y += 280;
      ligne.clear();
    };
    for (size_t i = 0; i <= p.debits.refus.size(); ++i) {
      const char c = i < p.debits.refus.size() ? p.debits.refus[i] : ' ';
      if (c != ' ') {
        mot += c;
        continue;
      }
      if (mot.empty()) continue;
      const std::string essai = ligne.empty() ? mot : ligne + " " + mot;
      if (!ligne.empty() && s.textWidthTw(police, essai) > 7600) imprime();
      ligne = ligne.empty() ? mot : ligne + " " + mot;
      mot.clear();
    }
    if (!ligne.empty()) imprime();
    s.FontBold = false;
    if (!ecran) p.platform.message("Fiche de fabrication", p.debits.refus, MessageStyle::Exclamation);
  }

  if (!ecran) {
    s.EndDoc();
    m.Surface = ecranDeLaFiche(p);
    m.DessinEcran = 1;
    const std::string why = s.printFailure();
    if (!why.empty()) p.platform.message("Impression impossible", why, MessageStyle::Exclamation);
  }
}

namespace {
// The pieces, with the lines under their table written from the model in millimetres, in the
// decimal of the surface they go on.
Debits piecesAvecNotes(Program& p) {
  Debits d = piecesDeLaPorte(p);
  d.notes = notesSousLaListe(d, p.m, p.m.Surface ? p.m.Surface->locale.decimal : '.');
  return d;
}
}  // namespace

void FicheEcran(Program& p, const std::function<void()>& ajuste, bool lisible) {
  DoorModel& m = p.m;
  // A refusal of an earlier pass is checked again on this door.
  m.EtatDessin = lisible ? 0 : 1;
  m.Surface = p.cotationsCanvas;
  m.DessinEcran = 1;
  if (lisible) DefinitionParametres(p);
  const Debits pieces = piecesAvecNotes(p);
  PasseDeDessin passe(p);
  DefinitionDessin(p);
  PorteCintre(p);
  DefinitionCoupes(p);
  if (ajuste) ajuste();
  p.debits = pieces;
  DessinFiche(p);
}

void FicheImpression(Program& p) {
  DoorModel& m = p.m;
  m.Surface = p.exportPage ? p.exportPage : &p.platform.printer();
  m.DessinEcran = 0;
  m.Echelle = 5.67;
  m.EtatDessin = 0;
  DefinitionParametres(p);
  const Debits pieces = piecesAvecNotes(p);
  PasseDeDessin passe(p);
  DefinitionDessin(p);
  PorteCintre(p);
  DefinitionCoupes(p);
  p.debits = pieces;
  DessinFiche(p);
}
