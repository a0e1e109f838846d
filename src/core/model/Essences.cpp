/*
 * Finds a timber species by name in a fixed table of densities and derives its thermal
 * conductivity from the density. cle turns the typed text into a trimmed, upper-case key without
 * accents. essenceNommee compares that key with each table key, either whole or as leading words,
 * and fills an Essence from the first match. Text not in the table keeps its own spelling and the
 * struct's default density.
 */
#include "model/Essences.h"

#include <cctype>
#include <string>

namespace {

struct Ligne {
  const char* cle;  // without accents, upper case
  const char* nom;
  double masseVolumique;
};

// Mean densities at 12 % moisture of the species French joinery uses for doors.
constexpr Ligne kEssences[] = {
    {"CHENE", "Chêne", 710},          {"CHATAIGNIER", "Châtaignier", 590},
    {"FRENE", "Frêne", 690},          {"HETRE", "Hêtre", 710},
    {"ROBINIER", "Robinier", 750},    {"ACACIA", "Robinier", 750},
    {"NOYER", "Noyer", 650},          {"MERISIER", "Merisier", 620},
    {"SIPO", "Sipo", 620},            {"SAPELLI", "Sapelli", 650},
    {"IROKO", "Iroko", 640},          {"MOABI", "Moabi", 830},
    {"MERANTI", "Méranti", 600},      {"MOVINGUI", "Movingui", 720},
    {"ACAJOU", "Acajou", 550},        {"KHAYA", "Acajou", 550},
    {"TECK", "Teck", 650},            {"BOSSE", "Bossé", 600},
    {"NIANGON", "Niangon", 650},      {"FRAMIRE", "Framiré", 550},
    {"DOUSSIE", "Doussié", 800},      {"AZOBE", "Azobé", 1060},
    {"PIN", "Pin", 520},              {"MELEZE", "Mélèze", 600},
    {"DOUGLAS", "Douglas", 530},      {"SAPIN", "Sapin", 450},
    {"EPICEA", "Épicéa", 450},        {"RED CEDAR", "Red cedar", 380},
    {"CEDRE", "Cèdre", 380},          {"HEMLOCK", "Hemlock", 500},
};

// Upper case without accents: the UTF-8 letters of French, and their Windows-1252 bytes.
std::string cle(std::string_view texte) {
  std::string out;
  for (size_t i = 0; i < texte.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(texte[i]);
    if (c == 0xC3 && i + 1 < texte.size()) {
      // A UTF-8 continuation byte plus 0x40 gives the Latin-1 code, and setting 0x20 folds it to
      // lower case: "É" is C3 89, so 0x89 + 0x40 = 0xC9, then 0xE9, which becomes 'E'.
      unsigned char d = (static_cast<unsigned char>(texte[++i]) + 0x40) | 0x20;  // its Latin-1 letter, lower case
      if (d >= 0xE0 && d <= 0xE5) out += 'A';
      else if (d == 0xE7) out += 'C';
      else if (d >= 0xE8 && d <= 0xEB) out += 'E';
      else if (d >= 0xEC && d <= 0xEF) out += 'I';
      else if (d >= 0xF2 && d <= 0xF6) out += 'O';
      else if (d >= 0xF9 && d <= 0xFC) out += 'U';
      else out += '?';
    } else if (c < 0x80) {
      out += static_cast<char>(std::toupper(c));
    } else {
      out += '?';
    }
  }
  const size_t a = out.find_first_not_of(" \t");
  // A text of blanks only gives an empty key, which essenceNommee reports as "Non précisée".
  if (a == std::string::npos) return {};
  return out.substr(a, out.find_last_not_of(" \t") - a + 1);
}

}  // namespace

double lambdaDuBois(double rho) {
  // Two straight lines meeting at 500 kg/m³; 600 gives 0.13 + 100 × 0.00025 = 0.155.
  if (rho <= 500) return 0.13 + (rho - 500) * (0.01 / 50);
  return 0.13 + (rho - 500) * (0.05 / 200);
}

Essence essenceNommee(std::string_view texte) {
  const std::string k = cle(texte);
  Essence e;
  // Table order decides: the first key that matches wins, and aliases such as "ACACIA" give
  // another row's name.
  for (const Ligne& l : kEssences) {
    const std::string_view c = l.cle;
    // The whole text, or its first word(s) followed by a blank: "PIN SYLVESTRE", "CHENE ROUVRE".
    if (k == c || (k.size() > c.size() && k.compare(0, c.size(), c) == 0 && k[c.size()] == ' ')) {
      e.nom = l.nom;
      e.masseVolumique = l.masseVolumique;
      e.lambda = lambdaDuBois(l.masseVolumique);
      e.connue = true;
      return e;
    }
  }
  // An unknown species keeps the default 700 kg/m³, so its lambda comes out at 0.18.
  e.nom = k.empty() ? std::string("Non précisée") : std::string(texte);
  e.lambda = lambdaDuBois(e.masseVolumique);
  return e;
}
