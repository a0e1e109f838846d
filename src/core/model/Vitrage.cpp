// The glazier's notation of a glazing unit read into thicknesses.
#include "model/Vitrage.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::string_view sansBlancs(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The layer's leading figures ("44.2", "16", "4"), a comma read as a point; nothing when it has none.
std::optional<std::string> chiffres(std::string_view couche) {
  std::string n;
  for (char c : couche) {
    if (std::isdigit(static_cast<unsigned char>(c))) n += c;
    else if ((c == '.' || c == ',') && !n.empty() && n.find('.') == std::string::npos) n += '.';
    else break;
  }
  if (n.empty() || n.back() == '.') return std::nullopt;
  return n;
}

// A pane: "44.2" is laminated (two panes and two films of 0.38 mm), "4" or "6.5" plain glass.
std::optional<double> vitre(const std::string& n) {
  const size_t point = n.find('.');
  if (point == 2 && n.size() == 4) return (n[0] - '0') + (n[1] - '0') + 0.38 * (n[3] - '0');
  return std::strtod(n.c_str(), nullptr);
}

}  // namespace

CompositionVitrage compositionVitrage(std::string_view texte) {
  CompositionVitrage c;
  c.texte = std::string(sansBlancs(texte));
  if (c.texte.empty()) return c;
  size_t debut = 0, rang = 0;
  bool lue = true;
  while (debut <= c.texte.size()) {
    size_t fin = c.texte.find('/', debut);
    if (fin == std::string::npos) fin = c.texte.size();
    const std::optional<std::string> n = chiffres(sansBlancs(std::string_view(c.texte).substr(debut, fin - debut)));
    if (!n) {
      lue = false;
      break;
    }
    if (rang % 2 == 0) {
      const double v = *vitre(*n);
      c.verre += v;
      c.epaisseur += v;
    } else {
      c.epaisseur += std::strtod(n->c_str(), nullptr);
    }
    ++rang;
    debut = fin + 1;
  }
  // A unit begins and ends with glass.
  c.lue = lue && rang % 2 == 1 && c.verre > 0;
  if (!c.lue) c.epaisseur = c.verre = 0;
  return c;
}
