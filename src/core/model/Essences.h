// The timber species a joiner writes in the ESSENCE field, with what the workshop's sums need of
// them: the density for a piece's weight, the thermal conductivity for the heat through a panel,
// and the class of the frame tables (hardwood or softwood, by density).
#pragma once

#include <string>
#include <string_view>

struct Essence {
  // As the table writes it: "Chêne", "Pin sylvestre" …; for a species not in the table, the text
  // typed (or "Non précisée" when the field is empty).
  std::string nom;
  // Mean density at 12 % moisture, kg/m³.
  double masseVolumique = 700;
  // Thermal conductivity across the grain, W/(m·K): the tabulated value for timber of this density.
  double lambda = 0.18;
  // Found in the table; otherwise the values are those of a hardwood of 700 kg/m³, the reference
  // density of the tables for hardwood frames.
  bool connue = false;
  // The frame tables' class: hardwood from 600 kg/m³ up (their curves are drawn for 700 and 500).
  bool dur() const { return masseVolumique >= 600; }
};

// The species named by `texte`, compared without case, accents or surrounding blanks; the first
// word is enough where it names one species ("chene", "CHÊNE rouvre", "Pin").
Essence essenceNommee(std::string_view texte);

// Thermal conductivity of solid timber of `masseVolumique` kg/m³: 0.12 at 450, 0.13 at 500 and 0.18
// at 700, between and beyond them along the same lines.
double lambdaDuBois(double masseVolumique);
