// The pieces of a cut list as a CAD drawing at full size.
#include "fabrication/PiecesCao.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180 / kPi;
// Room left between two pieces, and the widest shelf, in mm: a sheet of board or a plotter roll.
constexpr double kJeu = 30, kLargeurRangee = 4000;

CadShape ligne(const std::string& calque, double x1, double y1, double x2, double y2) {
  CadShape s;
  s.kind = CadShape::Line;
  s.layer = calque;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
  return s;
}

CadShape arc(const std::string& calque, double cx, double cy, double r, double a0, double a1) {
  CadShape s;
  s.kind = CadShape::Arc;
  s.layer = calque;
  s.x1 = cx, s.y1 = cy, s.radius = r, s.a0 = a0, s.a1 = a1;
  return s;
}

// Accented capitals and small letters of the designations, as plain letters.
std::string sansAccents(const std::string& utf8) {
  static const std::pair<const char*, char> kLettres[] = {
      {"à", 'a'}, {"â", 'a'}, {"ä", 'a'}, {"ç", 'c'}, {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"ë", 'e'},
      {"î", 'i'}, {"ï", 'i'}, {"ô", 'o'}, {"ö", 'o'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"ÿ", 'y'},
      {"À", 'A'}, {"Â", 'A'}, {"Ä", 'A'}, {"Ç", 'C'}, {"É", 'E'}, {"È", 'E'}, {"Ê", 'E'}, {"Ë", 'E'},
      {"Î", 'I'}, {"Ï", 'I'}, {"Ô", 'O'}, {"Ö", 'O'}, {"Ù", 'U'}, {"Û", 'U'}, {"Ü", 'U'}, {"Œ", 'O'}, {"œ", 'o'}};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    char lettre = '_';
    for (const auto& [accent, plain] : kLettres)
      if (utf8.compare(i, n, accent) == 0) lettre = plain;
    out += lettre;
    i += n;
  }
  return out;
}

}  // namespace

std::string nomBlocPiece(const LigneDebit& l, size_t numero) {
  std::string nom = sansAccents(l.designation) + " " + (l.repere.empty() ? std::to_string(numero) : l.repere);
  // Characters a block name may not hold in a DXF file, and the spaces of the ends.
  for (char& c : nom)
    if (std::string_view("<>/\\\":;?*|=`'").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 32)
      c = '_';
  while (!nom.empty() && nom.front() == ' ') nom.erase(0, 1);
  while (!nom.empty() && nom.back() == ' ') nom.pop_back();
  return nom;
}

namespace {

// Shapes moved by (dx, dy).
void deplace(std::vector<CadShape>& shapes, double dx, double dy) {
  for (CadShape& s : shapes) {
    s.x1 += dx, s.y1 += dy;
    if (s.kind == CadShape::Line) s.x2 += dx, s.y2 += dy;
  }
}

CadBox boite(const std::vector<CadShape>& shapes) {
  CadBox box;
  for (const CadShape& s : shapes) box.add(extentOf(s));
  return box;
}

void rectangle(std::vector<CadShape>& out, const char* calque, double x0, double y0, double x1, double y1) {
  out.push_back(ligne(calque, x0, y0, x1, y0));
  out.push_back(ligne(calque, x1, y0, x1, y1));
  out.push_back(ligne(calque, x1, y1, x0, y1));
  out.push_back(ligne(calque, x0, y1, x0, y0));
}

// A curved member as it is finished: the ring sector between its radii whose outer arc spans the
// row's chord, with radial ends; where the finished length runs further (a rail's tenons), each end
// goes on level, as high as the end, out to that length. Its box starts at the origin.
std::vector<CadShape> secteur(const LigneDebit& l) {
  const LigneDebit::Cintre& c = l.cintre;
  const double re = c.rayonExt, ri = c.rayonInt;
  const double demiCorde = std::min(c.corde > 0 ? c.corde / 2 : re, re);
  const double demiAngle = std::asin(demiCorde / re) * kDeg;
  const double a0 = 90 - demiAngle, a1 = 90 + demiAngle;
  const auto at = [&](double r, double deg) { return std::pair{r * std::cos(deg / kDeg), r * std::sin(deg / kDeg)}; };
  std::vector<CadShape> out;
  out.push_back(arc(kCalqueFini, 0, 0, re, a0, a1));
  out.push_back(arc(kCalqueFini, 0, 0, ri, a0, a1));
  const double largeurSecteur = boite(out).x1 - boite(out).x0;
  const double tenon = l.fini > 0 ? std::max(0.0, (l.fini - largeurSecteur) / 2) : 0;
  for (double a : {a0, a1}) {
    const auto [xi, yi] = at(ri, a);
    const auto [xe, ye] = at(re, a);
    if (tenon < 0.05) {
      out.push_back(ligne(kCalqueFini, xi, yi, xe, ye));
      continue;
    }
    // The tenon beyond the outer corner, from the inner corner's height to the outer one's.
    const double xb = xe + (a < 90 ? tenon : -tenon);
    out.push_back(ligne(kCalqueFini, xi, yi, xb, yi));
    out.push_back(ligne(kCalqueFini, xb, yi, xb, ye));
    out.push_back(ligne(kCalqueFini, xb, ye, xe, ye));
  }
  const CadBox box = boite(out);
  deplace(out, -box.x0, -box.y0);
  return out;
}

}  // namespace

std::vector<CadShape> contourPiece(const LigneDebit& l) {
  const double longueur = l.debit, largeur = l.larg;
  const LigneDebit::Cintre& c = l.cintre;
  const bool bois = l.nature == LigneDebit::Nature::Bois;
  std::vector<CadShape> out;
  if (longueur <= 0 || largeur <= 0) return out;
  // Length along x for a member, as it lies on the bench; a filling is width x height.
  const double w = bois ? longueur : largeur, h = bois ? largeur : longueur;
  if (c.cintre && bois && c.rayonExt > c.rayonInt && c.rayonInt > 0) {
    // The blank holds the finished piece, centred along it, on the blank's edge.
    std::vector<CadShape> fini = secteur(l);
    const CadBox box = boite(fini);
    deplace(fini, std::max(0.0, (w - (box.x1 - box.x0)) / 2), 0);
    rectangle(out, kCalqueDebit, 0, 0, std::max(w, box.x1 - box.x0), std::max(h, box.y1 - box.y0));
    out.insert(out.end(), fini.begin(), fini.end());
    return out;
  }
  if (c.cintre && !bois && c.rayonInt > 0 && c.hauteurGauche != c.hauteurDroite &&
      c.hauteurGauche > 0 && c.hauteurDroite > 0) {
    // A light beside the arch's axis: its arc, about a centre off its middle, joins the tops of its
    // two sides, each as high as its own.
    const double hg = c.hauteurGauche, hd = c.hauteurDroite, corde = std::hypot(largeur, hd - hg);
    const double r = std::max(c.rayonInt, corde / 2), recul = std::sqrt(r * r - corde * corde / 4);
    const double cx = largeur / 2 + recul * (hd - hg) / corde, cy = (hg + hd) / 2 - recul * largeur / corde;
    const double a0 = std::atan2(hd - cy, largeur - cx) * kDeg, a1 = std::atan2(hg - cy, -cx) * kDeg;
    rectangle(out, kCalqueDebit, 0, 0, w, h);
    out.push_back(ligne(kCalqueFini, 0, 0, largeur, 0));
    out.push_back(ligne(kCalqueFini, largeur, 0, largeur, hd));
    out.push_back(arc(kCalqueFini, cx, cy, r, a0, a1));
    out.push_back(ligne(kCalqueFini, 0, hg, 0, 0));
    return out;
  }
  const double r = c.cintre ? std::max(c.rayonInt, largeur / 2) : 0;
  if (c.cintre && !bois && c.rayonInt > 0) {
    // Width along x, height up to the crown; the arc meets the sides where its circle crosses them.
    const double cx = largeur / 2, cy = longueur - r;
    const double montee = std::sqrt(std::max(r * r - cx * cx, 0.0));
    const double naissance = cy + montee;
    if (naissance > 0) {
      const double a0 = std::atan2(montee, cx) * kDeg, a1 = 180 - a0;
      rectangle(out, kCalqueDebit, 0, 0, w, h);
      // The finished shape shares the blank's foot: its own sides up to the springing.
      out.push_back(ligne(kCalqueFini, 0, 0, largeur, 0));
      out.push_back(ligne(kCalqueFini, largeur, 0, cx + r * std::cos(a0 / kDeg), cy + r * std::sin(a0 / kDeg)));
      out.push_back(arc(kCalqueFini, cx, cy, r, a0, a1));
      out.push_back(ligne(kCalqueFini, cx + r * std::cos(a1 / kDeg), cy + r * std::sin(a1 / kDeg), 0, 0));
      return out;
    }
  }
  // A member finished shorter than its blank (horns, tenons' allowance) has its finished length
  // centred in the blank; a piece cut to its size is one outline.
  const double fini = bois && l.fini > 0 && l.fini < longueur ? double(l.fini) : w;
  if (fini < w) {
    rectangle(out, kCalqueDebit, 0, 0, w, h);
    rectangle(out, kCalqueFini, (w - fini) / 2, 0, (w + fini) / 2, h);
  } else {
    rectangle(out, kCalqueFini, 0, 0, w, h);
  }
  return out;
}

DxfDocument planDesPieces(const std::vector<LigneDebit>& lignes) {
  DxfDocument doc;
  doc.layers = {{"BOIS", 7}, {"PANNEAUX", 3}, {"VITRAGES", 5}, {kCalqueDebit, 8}, {kCalqueFini, 7}};
  std::set<std::string> noms;
  double x = 0, y = 0, hauteurRangee = 0;
  for (size_t i = 0; i < lignes.size(); ++i) {
    const LigneDebit& l = lignes[i];
    const std::string calque = l.nature == LigneDebit::Nature::Vitrage  ? "VITRAGES"
                               : l.nature == LigneDebit::Nature::Panneau ? "PANNEAUX"
                                                                          : "BOIS";
    std::vector<CadShape> contour = contourPiece(l);
    if (contour.empty() || l.nb <= 0) continue;
    CadBox box;
    for (const CadShape& s : contour) box.add(extentOf(s));
    std::string nom = nomBlocPiece(l, i + 1);
    // Two rows of one designation and mark still get a block each.
    for (int n = 2; !noms.insert(nom).second; ++n) nom = nomBlocPiece(l, i + 1) + "-" + std::to_string(n);
    doc.blocks.push_back({nom, contour});
    for (int k = 0; k < l.nb; ++k) {
      const double w = box.x1 - box.x0, h = box.y1 - box.y0;
      if (x > 0 && x + w > kLargeurRangee) {
        x = 0;
        y += hauteurRangee + kJeu;
        hauteurRangee = 0;
      }
      doc.inserts.push_back({nom, calque, x - box.x0, y - box.y0});
      x += w + kJeu;
      hauteurRangee = std::max(hauteurRangee, h);
    }
  }
  return doc;
}
