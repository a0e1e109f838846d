// The printed page: printer set-up, page frame and title block (frames, title, the three ruled
// bands and their texts).
#include "elevation/Cartouche.h"

#include "program/Program.h"
#include "util/Numbers.h"

namespace {

constexpr Rgb kBlanc{255, 255, 255};
constexpr Rgb kNoir{0, 0, 0};
constexpr Rgb kBandeauBleu{60, 120, 255};

}  // namespace

bool preparePrinter(Program& p) {
  PrintDialogSettings dlg;
  dlg.CancelError = true;
  dlg.Copies = 1;
  dlg.PrinterDefault = true;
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

void Cartouche(Program& p, const std::string& titre, bool elevation, PointTw origine, double k) {
  const DoorModel& m = p.m;
  const Geometry& g = p.geo;
  DrawingSurface& s = *m.Surface;
  const bool papier = m.DessinEcran == 0;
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
  const auto texte = [&](double x, double y, const std::string& t) {
    s.CurrentX = px(x);
    s.CurrentY = py(y);
    s.Print(t);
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
  texte(1560, 290, titre);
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
  texte(170, 14940, m.Entreprise);
  s.FontItalic = true;
  texte(4700, 14940, m.Tel);
  s.FontItalic = false;
  s.FontBold = true;
  s.FontSize = papier ? 8 : 6;
  texte(7500, 14980, "VANTORA " VANTORA_VERSION);
  s.FontBold = false;
  s.FontItalic = true;
  if (elevation) {
    s.FontSize = 6;
    texte(170, 13900, "Représentation non contractuelle");
  }
  s.FontSize = papier ? 10 : 6;
  texte(170, 14155, "ECHELLE 1/" + formatNumber(g.EchelleTitre, decimal));
  texte(1760, 14155, "MODELE DE PORTE : " + texteCodeModele(p.codes));
  const double hauteur = (g.HautDessin + m.HaImp) / m.Echelle, largeur = (g.LargDessin + m.FXla) / m.Echelle;
  texte(7360, 14155,
        "DIMENSION  H X L : " + formatNumber(hauteur, decimal) + " X " + formatNumber(largeur, decimal));
  texte(170, 14545, "CLIENT : " + m.Client);
  texte(4700, 14545, "ESSENCE : " + m.Essence);
  texte(7360, 14545, "Le : " + p.platform.shortDate());
  texte(8820, 14545, m.NomModele);
}
