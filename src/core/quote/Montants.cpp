// Amounts of a quote in cents, and their French writing.
#include "quote/Montants.h"

#include <cmath>
#include <cstdlib>

double arrondi(double valeur, int decimales) {
  const double f = std::pow(10.0, decimales);
  // Nine significant places more than kept are enough to drop the error of a product of two
  // figures written with cents, and never change a true half.
  const double net = std::nearbyint(valeur * f * 1e6) / 1e6;
  return std::round(net) / f;
}

Centimes enCentimes(double euros) {
  const double net = std::nearbyint(euros * 100 * 1e6) / 1e6;
  return static_cast<Centimes>(std::llround(net));
}

double enEuros(Centimes c) { return static_cast<double>(c) / 100; }

std::string texteMontant(Centimes c) {
  const bool negatif = c < 0;
  const Centimes a = negatif ? -c : c;
  std::string entier = std::to_string(a / 100);
  for (int i = static_cast<int>(entier.size()) - 3; i > 0; i -= 3) entier.insert(static_cast<size_t>(i), " ");
  const int cents = static_cast<int>(a % 100);
  return (negatif ? "-" : "") + entier + "," + (cents < 10 ? "0" : "") + std::to_string(cents);
}

std::string texteEuros(Centimes c) { return texteMontant(c) + " €"; }

std::string texteNombre(double valeur, int decimales) {
  const double v = arrondi(valeur, decimales);
  const long long f = std::llround(std::pow(10.0, decimales));
  const long long n = std::llround(std::fabs(v) * static_cast<double>(f));
  std::string t = std::to_string(n / f);
  std::string frac = std::to_string(n % f);
  if (decimales > 0) {
    frac.insert(0, static_cast<size_t>(decimales) - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) t += "," + frac;
  }
  return (v < 0 && n != 0 ? "-" : "") + t;
}
