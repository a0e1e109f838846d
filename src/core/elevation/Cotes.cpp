// The notes of the elevation's CAD drawing: its dimensions and title block.
#include "elevation/Cotes.h"

#include <filesystem>

#include "elevation/Cartouche.h"
#include "program/Program.h"

DxfSurface::Notes notesCao(const Program& p) {
  const DoorModel& m = p.m;
  const Geometry& g = p.geo;
  const Arcs& a = p.arcs;
  // The door's coordinates run down from its top-left corner; the drawing's up from its foot.
  const auto X = [](double x) { return x; };
  const auto Y = [&](double y) { return g.HautDessin - y; };
  constexpr double kStep = 80, kText = 25;  // mm between dimension lines; height of the texts

  DxfSurface::Notes notes;
  const auto horizontal = [&](double x1, double x2, double y, int row) {
    if (x2 - x1 > 0.5) notes.dimensions.push_back({"COTES", x1, y, x2, y, false, y - kStep * row});
  };
  const auto vertical = [&](double y1, double y2, double x, int row) {
    if (y2 - y1 > 0.5) notes.dimensions.push_back({"COTES", x, y1, x, y2, true, x - kStep * row});
  };
  // A door drawn without its frame has none.
  const double sansDormant = m.DesDormNon == 1 ? 0 : 1;
  const double MD = m.MD * sansDormant, TD = m.TD * sansDormant;
  const double x0 = X(g.XDorm), right = X(g.XDorm + g.LargDessin + (m.MOD_TIERCE == 1 ? m.FXla : 0));
  const double bottom = 0, top = Y(g.YDorm - (m.Check_IMP == 1 ? m.HaImp : 0));
  const double jambeG = X(g.XDorm + MD), jambeD = X(g.XDorm + g.LargDessin - MD);
  const double piedOuvrant = Y(g.YBasOuv);
  const double sousTraverse =
      m.MOD_CINTRE == 1 && a.drawable[4] ? Y(a.YCentreCintre - a.RayonArc[4]) : Y(g.YDorm + TD);

  horizontal(x0, right, bottom, 3);
  vertical(bottom, top, x0, 3);
  horizontal(jambeG, jambeD, bottom, 2);
  vertical(piedOuvrant, sousTraverse, x0, 2);
  // Members: the left jamb and stile below, the rails and the head on the left.
  horizontal(x0, jambeG, bottom, 1);
  horizontal(jambeG, X(g.XBatG), bottom, 1);
  vertical(piedOuvrant, Y(g.YTOB), x0, 1);
  if (m.CheckTOM == 1) vertical(Y(g.YTOMb), Y(g.YTOMh), x0, 1);
  if (m.MOD_CINTRE == 0) {
    vertical(Y(g.YTOH), sousTraverse, x0, 1);
    vertical(sousTraverse, Y(g.YDorm), x0, 1);
  }

  const std::string sheet = std::filesystem::path(p.m.NomModele).filename().string();
  const std::string lines[] = {"Client : " + m.Client, "Modèle : " + texteCodeModele(p.codes),
                               "Essence : " + m.Essence, "Date : " + p.platform.shortDate(), "Fiche : " + sheet};
  double y = bottom - 5 * kStep;
  for (const std::string& line : lines) {
    CadShape t;
    t.kind = CadShape::Text;
    t.layer = "CARTOUCHE";
    t.x1 = x0;
    t.y1 = y;
    t.height = kText;
    t.text = line;
    notes.texts.push_back(t);
    y -= kText * 1.6;
  }
  return notes;
}

