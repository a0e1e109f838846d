// Amounts of a quote: euros held as whole cents, rounded once, written as French money.
#pragma once

#include <cstdint>
#include <string>

// A sum of money in cents: adding cents is exact, so totals are the sums of their lines.
using Centimes = std::int64_t;

// `euros` rounded to the cent, a half away from zero (0,125 € is 0,13 €). The binary noise of a
// product (1,005 stored as 1,00499…) is taken off first, so that a figure written with cents reads
// back as itself.
Centimes enCentimes(double euros);
double enEuros(Centimes c);

// "1 234,56 €": a space between thousands, a decimal comma, two decimals, the sign before.
std::string texteEuros(Centimes c);
// "1 234,56" without the sign of the euro, for a table's column.
std::string texteMontant(Centimes c);
// A quantity or a rate with at most `decimales` places and a decimal comma, no trailing zeros
// ("0,0666", "12", "5,5").
std::string texteNombre(double valeur, int decimales);
// `valeur` rounded to `decimales` places, a half away from zero, after the same clean-up as the cents.
double arrondi(double valeur, int decimales);
