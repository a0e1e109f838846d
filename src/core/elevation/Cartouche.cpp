// The printed page: printer set-up, page frame and title block (frames, title, the three ruled
// bands and their texts).
#include "elevation/Cartouche.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "program/Program.h"
#include "sheets/SheetFile.h"
#include "util/Numbers.h"

namespace {

constexpr Rgb kBlanc{255, 255, 255};
constexpr Rgb kNoir{0, 0, 0};
constexpr Rgb kBandeauBleu{60, 120, 255};

// Room kept between a text of the title block and the divider that ends its cell.
constexpr double kMargeCellule = 60;
// Down to this size a text that is too long shrinks on one line; below it, it is read more easily on
// two lines of the cell than on one smaller line.
constexpr double kTailleUneLigne = 7;
// Below this size a text is no longer read comfortably on paper: it is cut instead.
constexpr double kTaillePlancher = 6;

bool debutDeLettre(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// `t` cut at its end, whole UTF-8 letters at a time, until it and its mark "…" fit `place`.
std::string coupe(const std::string& t, double place, const std::function<double(const std::string&)>& largeur) {
  std::string tenu = t;
  while (!tenu.empty() && largeur(tenu + "…") > place) {
    size_t fin = tenu.size() - 1;
    while (fin > 0 && !debutDeLettre(tenu[fin])) --fin;
    tenu.erase(fin);
  }
  return tenu + "…";
}

// Where `t` goes onto a second line: after the last blank or underscore (the model code's
// separator) whose first line fits `place`; npos when no such break exists.
size_t coupure(const std::string& t, double place, const std::function<double(const std::string&)>& largeur) {
  for (size_t i = t.size(); i-- > 1;) {
    if (t[i] != ' ' && t[i - 1] != '_') continue;
    std::string premiere = t.substr(0, i);
    while (!premiere.empty() && premiere.back() == ' ') premiere.pop_back();
    if (!premiere.empty() && largeur(premiere) <= place) return i;
  }
  return std::string::npos;
}

// Prints `t` at the current point so that it ends within `place` twips: a text that fits is printed
// as it is; a longer one at the largest smaller size that fits, in half points down to 7 points;
// then on two lines of its cell (between the heights `haut` and `bas`, when a cell is given), the
// break at a blank or after an underscore, at the largest size down to the floor at which both lines
// fit; only then, at the floor size, is what is left cut and ended by "…". The font size of the
// surface is left as it was.
void texteTenu(DrawingSurface& s, const std::string& t, double place, double haut = 0, double bas = 0) {
  double taille = s.FontSize;
  const auto largeurA = [&](double tt) {
    return [&s, tt](const std::string& texte) { return s.textWidthTw({s.Font, tt, s.FontBold, s.FontItalic}, texte); };
  };
  const double depart = s.FontSize, x = s.CurrentX;
  const auto imprime = [&](double tt, const std::string& texte) {
    s.FontSize = tt;
    s.Print(texte);
    s.FontSize = depart;
  };
  if (largeurA(taille)(t) <= place) {
    s.Print(t);
    return;
  }
  while (taille - 0.5 >= std::min(depart, kTailleUneLigne) && largeurA(taille)(t) > place) taille -= 0.5;
  if (largeurA(taille)(t) <= place) {
    imprime(taille, t);
    return;
  }
  const auto deuxLignes = [&](double tt, bool couper) {
    const double hauteur = s.lineHeightTw({s.Font, tt, s.FontBold, s.FontItalic});
    if (bas <= haut || 2 * hauteur > bas - haut) return false;
    const auto largeur = largeurA(tt);
    const size_t i = coupure(t, place, largeur);
    if (i == std::string::npos) return false;
    std::string premiere = t.substr(0, i), seconde = t.substr(i);
    while (!premiere.empty() && premiere.back() == ' ') premiere.pop_back();
    while (!seconde.empty() && seconde.front() == ' ') seconde.erase(0, 1);
    if (largeur(seconde) > place) {
      if (!couper) return false;
      seconde = coupe(seconde, place, largeur);
    }
    const double y = haut + (bas - haut - 2 * hauteur) / 2;
    s.CurrentX = x;
    s.CurrentY = y;
    imprime(tt, premiere);
    s.CurrentX = x;
    s.CurrentY = y + hauteur;
    imprime(tt, seconde);
    return true;
  };
  for (double tt = std::min(depart, kTailleUneLigne); tt >= kTaillePlancher; tt -= 0.5)
    if (deuxLignes(tt, false)) return;
  if (deuxLignes(kTaillePlancher, true)) return;
  const double plancher = std::min(taille, kTaillePlancher);
  imprime(plancher, largeurA(plancher)(t) <= place ? t : coupe(t, place, largeurA(plancher)));
}

}  // namespace

bool preparePrinter(Program& p) {
  PrintDialogSettings dlg;
  dlg.CancelError = true;
  dlg.Copies = 1;
  dlg.PrinterDefault = true;
  dlg.DocName = nomDeFichierClient(p.m.Client, p.m.NomModele);
  // An export to a file has nothing to ask: its page is the file.
  if (!p.exportPage && !p.platform.showPrinter(dlg)) return false;
  DrawingSurface& printer = *p.m.Surface;
  printer.PrintQuality = 300;
  printer.PaperSize = 9;
  return true;
}

std::string texteCodeModele(const ModelCodes& c) {
  return c.CodeCintre + c.CodeModele + c.CodeGCHaut + c.CodeGCBas + c.CodeFrise + c.CodeJetEau + c.CodeBarreaux +
         c.CodePB;
}

void nommeDocument(Program& p, const std::string& sujet) {
  DrawingSurface& s = *p.m.Surface;
  const std::string code = texteCodeModele(p.codes);
  if (s.documentTitle.empty()) s.documentTitle = p.m.Client + (p.m.Client.empty() || code.empty() ? "" : " — ") + code;
  if (s.documentAuthor.empty()) s.documentAuthor = p.m.Entreprise;
  if (s.documentSubject.empty()) s.documentSubject = sujet;
}

void Cartouche(Program& p, const std::string& titre, bool elevation, PointTw origine, double k) {
  const DoorModel& m = p.m;
  const Geometry& g = p.geo;
  DrawingSurface& s = *m.Surface;
  const bool papier = m.DessinEcran == 0;
  if (papier) nommeDocument(p, elevation ? "Élévation de la porte d'entrée" : "Fiche de fabrication");
  const double X = origine.x, Y = origine.y;
  const auto px = [&](double x) { return X + x * k; };
  const auto py = [&](double y) { return Y + y * k; };
  const int16_t large = papier ? 4 : 2;
  // The sheet's outer frame and title rule keep the screen pen on paper too.
  const int16_t cadre = elevation ? large : 2;
  const auto trait = [&](double x1, double y1, double x2, double y2) {
    s.Line(DrawingSurface::Given, px(x1), py(y1), px(x2), py(y2));
  };
  // A divider of the title block between the heights yh (top) and yb; the sheet draws it upwards.
  const auto montant = [&](double x, double yh, double yb) {
    if (elevation)
      trait(x, yh, x, yb);
    else
      trait(x, yb, x, yh);
  };
  // A text of the title block that ends before the right edge of its cell; see texteTenu. The
  // cells' rows: the text stands 85 twips below its row's rule, the rows are 390 high.
  const auto cellule = [&](double x, double y, double droite, const std::string& t) {
    s.CurrentX = px(x);
    s.CurrentY = py(y);
    const double rangee = y >= 14070 ? 14070 + std::floor((y - 14070) / 390) * 390 : 0;
    if (rangee > 0)
      texteTenu(s, t, (droite - kMargeCellule - x) * k, py(rangee + 15), py(rangee + 375));
    else
      texteTenu(s, t, (droite - kMargeCellule - x) * k);
  };

  s.FontBold = true;
  s.Font = "Times New Roman";
  s.DrawWidth = cadre;
  if (elevation && !papier)
    s.Line(DrawingSurface::Given | DrawingSurface::Relative | DrawingSurface::Filled | DrawingSurface::Colour, px(60),
           py(60), 10480 * k, 780 * k, kBandeauBleu);
  s.Line(DrawingSurface::Given | DrawingSurface::Relative | DrawingSurface::Box | DrawingSurface::Colour, px(0), py(0),
         10600 * k, 15300 * k, kNoir);
  s.DrawWidth = 1;
  s.Line(DrawingSurface::Given | DrawingSurface::Relative | DrawingSurface::Box | DrawingSurface::Colour, px(60),
         py(60), 10480 * k, 15180 * k, kNoir);
  s.DrawWidth = cadre;
  trait(60, 840, 10540, 840);
  s.DrawWidth = 1;

  // The title sits on the band; it is always upright, whatever the last text of the surface was.
  s.Font = papier ? "Swis721 BlkOul BT" : "Times New Roman";
  s.FontItalic = false;
  if (!papier) s.ForeColor = kBlanc;
  s.FontSize = papier ? 14 : 12;
  // Centred between the frame's inner edges, whatever the width of the face that draws it.
  const double largeurTitre = s.textWidthTw({s.Font, s.FontSize, s.FontBold, s.FontItalic}, titre);
  s.CurrentX = px(60 + 10480 / 2.0) - largeurTitre / 2;
  s.CurrentY = py(290);
  s.Print(titre);
  s.ForeColor = kNoir;

  s.DrawWidth = 1;
  trait(60, 14850, 10540, 14850);
  trait(7250, 14850, 7250, 15240);
  trait(60, 14460, 10540, 14460);
  s.DrawWidth = large;
  trait(60, 14070, 10540, 14070);
  s.DrawWidth = 1;
  trait(4590, 14460, 4590, 14850);
  trait(7250, 14460, 7250, 14850);
  trait(8710, 14460, 8710, 14850);
  montant(1600, 14070, 14460);
  montant(7250, 14070, 14460);
  montant(4590, 14850, 15240);

  const char decimal = s.locale.decimal;
  s.Font = "Times New Roman";
  s.FontItalic = false;
  s.FontBold = false;
  s.FontSize = papier ? 10 : 8;
  cellule(170, 14940, 4590, m.Entreprise);
  s.FontItalic = true;
  cellule(4700, 14940, 7250, m.Tel);
  s.FontItalic = false;
  s.FontBold = true;
  s.FontSize = papier ? 8 : 6;
  cellule(7500, 14980, 10540, "VANTORA " VANTORA_VERSION);
  s.FontBold = false;
  s.FontItalic = true;
  if (elevation) {
    s.FontSize = 6;
    cellule(170, 13900, 10540, "Représentation non contractuelle");
  }
  s.FontSize = papier ? 10 : 6;
  cellule(170, 14155, 1600, "ECHELLE 1/" + formatNumber(g.EchelleTitre, decimal));
  cellule(1760, 14155, 7250, "MODELE DE PORTE : " + texteCodeModele(p.codes));
  const double hauteur = g.HautDessin + m.HaImp, largeur = g.LargDessin + m.FXla;
  cellule(7360, 14155, 10540,
          "DIMENSION  H X L : " + formatNumber(hauteur, decimal) + " X " + formatNumber(largeur, decimal));
  cellule(170, 14545, 4590, "CLIENT : " + m.Client);
  cellule(4700, 14545, 7250, "ESSENCE : " + m.Essence);
  cellule(7360, 14545, 8710, "Le : " + p.platform.shortDate());
  cellule(8820, 14545, 10540, m.NomModele);
}
