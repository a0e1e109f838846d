// One row of the cut list: a kind of piece with its quantity, sizes, mark and volume.
#pragma once

#include <cstdint>
#include <string>

struct LigneDebit {
  std::string designation;
  int16_t nb = 0, debit = 0, larg = 0, fini = 0, ar = 0, arfp = 0;

  // What the row is: a member cut from a bar of timber, a panel, or a glazing unit.
  enum class Nature { Bois, Panneau, Vitrage } nature = Nature::Bois;
  // Thickness in mm: the profile's for frame and leaf members, the profile value of its kind for
  // the other pieces and the panels, the unit's make-up for glass.
  double ep = 0;
  // A glazing unit's make-up, outside to inside, and its spacer: "44.2 / 16 argon / 4 FE,
  // intercalaire warm edge"; empty for the other rows.
  std::string composition;
  // The short mark (A, B, C…) written beside the piece on the section sketches.
  std::string repere;
  // Rough volume of the row's timber in dm3 (NB x DEBIT x LARG x EP), 0 for panels and glass.
  double volume = 0;
  // A curved piece (arched head or top rail, glass or panel under an arch). For a member, DEBIT x
  // LARG is its blank; for glass and panels, DEBIT is the height at the crown and LARG the width.
  // A straight bar whose end is cut to an arch is described the same way, without being curved.
  struct Cintre {
    bool cintre = false;
    double rayonInt = 0, rayonExt = 0;  // radii of the inner and outer edges (fillings: the arc's radius)
    double corde = 0, fleche = 0;       // chord and rise of the arc
    double naissance = 0;               // fillings: height at the springing line
    // Heights of the piece's left and right sides from its bottom edge: equal for a piece centred
    // under the arch, higher on the pilette's side for a light beside it. A member's are its outer
    // corners above its blank's lower edge; a bar's, its two edges' lengths (across: lower, upper).
    double hauteurGauche = 0, hauteurDroite = 0;
    // The row's pieces go in pairs, the second the mirror image of the first (which the row gives).
    bool symetriques = false;
    // A straight bar (cut from a straight bar of timber) with one end, or both, cut to the arc of
    // radius rayonInt: FINI is its long point, and `fleche` how far its short point stands below it.
    int bouts = 0;
    // Whether the row has a note under the list: a curved piece, or a bar cut to an arch.
    bool decrit() const { return cintre || bouts > 0; }
    bool operator==(const Cintre&) const = default;
  } cintre;

  bool operator==(const LigneDebit&) const = default;
};
