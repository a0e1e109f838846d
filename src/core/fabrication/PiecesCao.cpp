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

std::vector<CadShape> contourPiece(const LigneDebit& l, const std::string& calque) {
  const double longueur = l.debit, largeur = l.larg;
  const LigneDebit::Cintre& c = l.cintre;
  std::vector<CadShape> out;
  if (c.cintre && l.nature == LigneDebit::Nature::Bois && c.rayonExt > c.rayonInt && c.rayonInt > 0) {
    // A ring sector standing on its chord: the outer arc spans the chord, the ends are radial.
    const double re = c.rayonExt, ri = c.rayonInt;
    const double demiCorde = std::min(c.corde > 0 ? c.corde / 2 : re, re);
    const double demiAngle = std::asin(demiCorde / re) * kDeg;
    const double a0 = 90 - demiAngle, a1 = 90 + demiAngle;
    const double cx = 0, cy = 0;
    const auto at = [&](double r, double deg) {
      return std::pair{cx + r * std::cos(deg / kDeg), cy + r * std::sin(deg / kDeg)};
    };
    out.push_back(arc(calque, cx, cy, re, a0, a1));
    out.push_back(arc(calque, cx, cy, ri, a0, a1));
    for (double a : {a0, a1}) {
      auto [xi, yi] = at(ri, a);
      auto [xe, ye] = at(re, a);
      out.push_back(ligne(calque, xi, yi, xe, ye));
    }
    // Moved so that the outline's box starts at the origin.
    CadBox box;
    for (const CadShape& s : out) box.add(extentOf(s));
    for (CadShape& s : out) {
      s.x1 -= box.x0, s.y1 -= box.y0;
      if (s.kind == CadShape::Line) s.x2 -= box.x0, s.y2 -= box.y0;
    }
    return out;
  }
  if (longueur <= 0 || largeur <= 0) return out;
  if (c.cintre && l.nature != LigneDebit::Nature::Bois && c.rayonInt > 0 && c.hauteurGauche != c.hauteurDroite &&
      c.hauteurGauche > 0 && c.hauteurDroite > 0) {
    // A light beside the arch's axis: its arc, about a centre off its middle, joins the tops of its
    // two sides, each as high as its own.
    const double hg = c.hauteurGauche, hd = c.hauteurDroite, corde = std::hypot(largeur, hd - hg);
    const double r = std::max(c.rayonInt, corde / 2), recul = std::sqrt(r * r - corde * corde / 4);
    const double cx = largeur / 2 + recul * (hd - hg) / corde, cy = (hg + hd) / 2 - recul * largeur / corde;
    const double a0 = std::atan2(hd - cy, largeur - cx) * kDeg, a1 = std::atan2(hg - cy, -cx) * kDeg;
    out.push_back(ligne(calque, 0, 0, largeur, 0));
    out.push_back(ligne(calque, largeur, 0, largeur, hd));
    out.push_back(arc(calque, cx, cy, r, a0, a1));
    out.push_back(ligne(calque, 0, hg, 0, 0));
    return out;
  }
  const double r = c.cintre ? std::max(c.rayonInt, largeur / 2) : 0;
  if (c.cintre && l.nature != LigneDebit::Nature::Bois && c.rayonInt > 0) {
    // Width along x, height up to the crown; the arc meets the sides where its circle crosses them.
    const double cx = largeur / 2, cy = longueur - r;
    const double montee = std::sqrt(std::max(r * r - cx * cx, 0.0));
    const double naissance = cy + montee;
    if (naissance > 0) {
      const double a0 = std::atan2(montee, cx) * kDeg, a1 = 180 - a0;
      out.push_back(ligne(calque, 0, 0, largeur, 0));
      out.push_back(ligne(calque, largeur, 0, cx + r * std::cos(a0 / kDeg), cy + r * std::sin(a0 / kDeg)));
      out.push_back(arc(calque, cx, cy, r, a0, a1));
      out.push_back(ligne(calque, cx + r * std::cos(a1 / kDeg), cy + r * std::sin(a1 / kDeg), 0, 0));
      return out;
    }
  }
  // Length along x for a member, as it lies on the bench; a filling is width x height.
  const double w = l.nature == LigneDebit::Nature::Bois ? longueur : largeur;
  const double h = l.nature == LigneDebit::Nature::Bois ? largeur : longueur;
  out.push_back(ligne(calque, 0, 0, w, 0));
  out.push_back(ligne(calque, w, 0, w, h));
  out.push_back(ligne(calque, w, h, 0, h));
  out.push_back(ligne(calque, 0, h, 0, 0));
  return out;
}

DxfDocument planDesPieces(const std::vector<LigneDebit>& lignes) {
  DxfDocument doc;
  doc.layers = {{"BOIS", 7}, {"PANNEAUX", 3}, {"VITRAGES", 5}};
  std::set<std::string> noms;
  double x = 0, y = 0, hauteurRangee = 0;
  for (size_t i = 0; i < lignes.size(); ++i) {
    const LigneDebit& l = lignes[i];
    const std::string calque = l.nature == LigneDebit::Nature::Vitrage  ? "VITRAGES"
                               : l.nature == LigneDebit::Nature::Panneau ? "PANNEAUX"
                                                                          : "BOIS";
    std::vector<CadShape> contour = contourPiece(l, calque);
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
