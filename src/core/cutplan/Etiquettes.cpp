// The labels of the cutting plan: one per piece, 24 to an A4 sheet.
#include "cutplan/Etiquettes.h"

#include <algorithm>

#include "util/Numbers.h"

namespace {

constexpr double kMm = 1440 / 25.4;  // twips per millimetre
constexpr double kLargeur = 70 * kMm, kHauteur = 37 * kMm;
constexpr int kColonnes = 3;
// The sheet's 8 rows of 37 mm leave half a millimetre above and below on A4's 297.
constexpr double kHaut = 0.5 * kMm;
constexpr double kMarge = 3 * kMm;
const Rgb kNoir{0, 0, 0};
const Rgb kGris{170, 170, 170};

void ligne(DrawingSurface& s, double x, double y, const std::string& t, double taille, bool gras, double room) {
  s.Font = "Arial";
  s.FontSize = taille;
  s.FontBold = gras;
  s.FontItalic = false;
  // A text longer than the label is cut at its end rather than run into the next label.
  std::string texte = t;
  const FontSpec f{"Arial", taille, gras, false};
  while (texte.size() > 1 && s.textWidthTw(f, texte) > room) {
    // The last letter off, all of its UTF-8 bytes.
    while (!texte.empty() && (static_cast<unsigned char>(texte.back()) & 0xC0) == 0x80) texte.pop_back();
    if (!texte.empty()) texte.pop_back();
  }
  if (texte.size() < t.size()) texte += "…";
  s.ForeColor = kNoir;
  s.CurrentX = x;
  s.CurrentY = y;
  s.Print(texte);
}

}  // namespace

std::vector<Etiquette> etiquettesDuPlan(const PlanDebit& plan) {
  std::vector<Etiquette> e;
  for (const SectionPlan& s : plan.sections)
    for (const auto* barres : {&s.barres, &s.chutesStock})
      for (const BarrePlan& b : *barres)
        for (const PiecePlan& p : b.pieces) {
        Etiquette l;
        l.repere = repereEcrit(p);
        const PortePlan* porte = p.porte >= 1 && p.porte <= static_cast<int>(plan.portes.size()) ? &plan.portes[p.porte - 1]
                                                                                                : nullptr;
        l.porte = porte ? (porte->client.empty() ? porte->fiche : porte->client + " (" + porte->fiche + ")") : p.fiche;
        l.designation = p.designation;
        // The finished size, the length the cut list gives as finished where it gives one.
        const double longueur = p.fini > 0 ? p.fini : p.longueur;
        l.dimensions = formatRounded(longueur, 1, ',') + " x " + formatRounded(s.larg, 1, ',') + " x " +
                       (s.ep > 0 ? formatRounded(s.ep, 1, ',') : std::string("?")) + " mm" +
                       (p.fini > 0 ? "" : " (débit)");
        l.bois = (s.essence.empty() ? std::string("Essence non précisée") : s.essence) +
                 (b.deStock ? ", chute " : ", barre ") + std::to_string(b.numero) + " de " +
                 formatRounded(b.longueur, 0, ',');
        e.push_back(std::move(l));
        }
  return e;
}

int pagesEtiquettes(const PlanDebit& plan) {
  const int n = static_cast<int>(etiquettesDuPlan(plan).size());
  return std::max(1, (n + kEtiquettesParPage - 1) / kEtiquettesParPage);
}

void imprimeEtiquettes(const PlanDebit& plan, DrawingSurface& page) {
  page.PrintQuality = 300;
  page.PaperSize = 9;
  if (page.documentSubject.empty()) page.documentSubject = "Étiquettes du plan de débit";
  if (page.documentAuthor.empty()) page.documentAuthor = plan.entreprise;
  const std::vector<Etiquette> etiquettes = etiquettesDuPlan(plan);
  const int pages = pagesEtiquettes(plan);
  for (int n = 0; n < pages; ++n) {
    page.setScaleMode(1);
    for (int k = 0; k < kEtiquettesParPage; ++k) {
      const size_t i = static_cast<size_t>(n) * kEtiquettesParPage + k;
      if (i >= etiquettes.size()) break;
      const Etiquette& e = etiquettes[i];
      const double x = (k % kColonnes) * kLargeur, y = kHaut + (k / kColonnes) * kHauteur;
      // A fine outline where the sheet is die-cut, to check the alignment on plain paper.
      page.DrawWidth = 1;
      page.Line(DrawingSurface::Given | DrawingSurface::Box | DrawingSurface::Colour, x, y, x + kLargeur, y + kHauteur,
                kGris);
      const double room = kLargeur - 2 * kMarge;
      ligne(page, x + kMarge, y + 2.5 * kMm, e.repere, 16, true, room);
      ligne(page, x + kMarge + 22 * kMm, y + 4 * kMm, e.porte, 8, false, room - 22 * kMm);
      ligne(page, x + kMarge, y + 11.5 * kMm, e.designation, 9, true, room);
      ligne(page, x + kMarge, y + 17.5 * kMm, e.dimensions, 9, false, room);
      ligne(page, x + kMarge, y + 23.5 * kMm, e.bois, 8, false, room);
    }
    page.EndDoc();
    if (!page.printFailure().empty()) return;
  }
}
