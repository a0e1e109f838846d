// The estimate's window page and the draft declaration of performance, through the drawing surface.
#include "thermal/DessinThermique.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/DrawingSurface.h"
#include "elevation/Cartouche.h"
#include "model/Essences.h"
#include "program/Program.h"
#include "util/Numbers.h"

namespace {

// 1440 twips per inch over 25.4 mm per inch gives about 56.7 twips per millimetre.
constexpr double kMm = 1440 / 25.4;  // twips per millimetre
const Rgb kNoir{0, 0, 0};
const Rgb kGris{120, 120, 120};
const Rgb kBois{196, 140, 84};
const Rgb kVerre{150, 205, 240};
const Rgb kPanneau{236, 200, 130};
const Rgb kFondTableau{240, 240, 240};

// Every font setting and the colour are set on each call, so no text inherits bold or colour from
// an earlier one. dessineBlocThermique saves and restores them for this reason.
void texte(DrawingSurface& s, double x, double y, const std::string& t, double taille, bool gras, Rgb c = kNoir) {
  s.Font = "Arial";
  s.FontSize = taille;
  s.FontBold = gras;
  s.FontItalic = false;
  s.ForeColor = c;
  s.CurrentX = x;
  s.CurrentY = y;
  s.Print(t);
}

// A text's width in Arial, in twips, on the wide side, the same on every surface.
double largeurTexte(const std::string& t, double taille) {
  // Continuation bytes are skipped, so each UTF-8 character counts once. The em total is
  // multiplied by the size and by 20 twips per point. For example, "Ud" at 10 points is (0.72 +
  // 0.53) × 10 × 20 = 250 twips.
  double em = 0;
  for (unsigned char c : t) {
    if ((c & 0xC0) == 0x80) continue;
    em += c == ' ' ? 0.28 : (c >= 'A' && c <= 'Z') ? 0.72 : (c >= 'a' && c <= 'z') ? 0.53 : 0.58;
  }
  return em * taille * 20;
}

// The text cut at its blanks into lines at most `largeur` twips wide.
std::vector<std::string> lignes(const std::string& t, double largeur, double taille) {
  std::vector<std::string> out;
  std::string ligne;
  size_t debut = 0;
  // The loop runs while debut <= size so that the word after the last blank is read. An empty text
  // yields no line. A single word wider than `largeur` stays whole on its own line. Two blanks in
  // a row give an empty word, kept as an extra blank.
  while (debut <= t.size()) {
    size_t fin = t.find(' ', debut);
    if (fin == std::string::npos) fin = t.size();
    const std::string mot = t.substr(debut, fin - debut);
    const std::string essai = ligne.empty() ? mot : ligne + " " + mot;
    if (!ligne.empty() && largeurTexte(essai, taille) > largeur) {
      out.push_back(ligne);
      ligne = mot;
    } else {
      ligne = essai;
    }
    debut = fin + 1;
  }
  if (!ligne.empty()) out.push_back(ligne);
  return out;
}

// A paragraph from y on, `interligne` apart; the height it took.
double paragraphe(DrawingSurface& s, double x, double y, double largeur, const std::string& t, double taille,
                  bool gras = false) {
  // The line spacing is 1.35 times the size in twips: 9 points gives 243 twips. An empty text
  // takes no height.
  const double interligne = taille * 20 * 1.35;
  const std::vector<std::string> l = lignes(t, largeur, taille);
  for (size_t i = 0; i < l.size(); ++i) texte(s, x, y + i * interligne, l[i], taille, gras);
  return l.size() * interligne;
}

// The fill is drawn first and the outline over it, both with a pen width of 1.
void boite(DrawingSurface& s, double x1, double y1, double x2, double y2, std::optional<Rgb> fond, Rgb trait = kNoir) {
  s.DrawWidth = 1;
  if (fond) s.Line(DrawingSurface::Given | DrawingSurface::Box | DrawingSurface::Filled | DrawingSurface::Colour, x1, y1, x2, y2, *fond);
  s.Line(DrawingSurface::Given | DrawingSurface::Box | DrawingSurface::Colour, x1, y1, x2, y2, trait);
}

// A part filled in its colour: thin upright strips under its top edge, then its outline.
void zone(DrawingSurface& s, const ZoneThermique& z, double k, double ox, double oy, Rgb fond) {
  const double largeur = (z.x1 - z.x0) * k;
  // Only an arc is cut into strips, one per 30 twips of drawn width, capped at 200: 3000 twips
  // gives 100 strips. Each strip runs down to y1 from the smaller of z.haut at its two edges. Any
  // other part is one box.
  const int bandes = z.arc && largeur > 30 ? int(std::min(largeur / 30, 200.0)) : 1;
  const double pas = (z.x1 - z.x0) / bandes;
  s.DrawWidth = 1;
  for (int i = 0; i < bandes; ++i) {
    const double a = z.x0 + i * pas, b = a + pas;
    const double haut = std::min(z.haut(a), z.haut(b));
    s.Line(DrawingSurface::Given | DrawingSurface::Box | DrawingSurface::Filled | DrawingSurface::Colour,
           ox + a * k, oy + haut * k, ox + b * k, oy + z.y1 * k, fond);
  }
  // The outline: foot, sides, and the top edge in short steps where it is an arc.
  const auto trait = [&](double x1, double y1, double x2, double y2) {
    s.Line(DrawingSurface::Given | DrawingSurface::Colour, ox + x1 * k, oy + y1 * k, ox + x2 * k, oy + y2 * k, kNoir);
  };
  trait(z.x0, z.y1, z.x1, z.y1);
  trait(z.x0, z.y1, z.x0, z.haut(z.x0));
  trait(z.x1, z.y1, z.x1, z.haut(z.x1));
  // An arc's top is drawn as 60 straight segments; a straight top is one.
  const int pas2 = z.arc ? 60 : 1;
  for (int i = 0; i < pas2; ++i) {
    const double a = z.x0 + (z.x1 - z.x0) * i / pas2, b = z.x0 + (z.x1 - z.x0) * (i + 1) / pas2;
    trait(a, z.haut(a), b, z.haut(b));
  }
}

std::string n(double v, int d, char decimal) { return formatRounded(v, d, decimal); }

}  // namespace

void dessinePorteThermique(const GeometrieThermique& g, DrawingSurface& s, double x, double y, double largeur,
                           double hauteur) {
  // The bounding box covers every contour part.
  if (g.contour.empty()) return;
  double x0 = g.contour[0].x0, x1 = g.contour[0].x1, y0 = g.contour[0].y0, y1 = g.contour[0].y1;
  for (const ZoneThermique& c : g.contour)
    x0 = std::min(x0, c.x0), x1 = std::max(x1, c.x1), y0 = std::min(y0, c.y0), y1 = std::max(y1, c.y1);
  // This also returns on NaN, since the comparison is then false.
  if (!(x1 > x0) || !(y1 > y0)) return;
  // One scale fits both directions, keeping the door's proportions. The offsets centre it. For
  // example, a 1000 × 2000 door in a 3000 × 3000 twip box gives k = min(3, 1.5) = 1.5, a 1500 ×
  // 3000 drawing, and 750 twips left free on each side.
  const double k = std::min(largeur / (x1 - x0), hauteur / (y1 - y0));
  const double ox = x + (largeur - (x1 - x0) * k) / 2 - x0 * k, oy = y + (hauteur - (y1 - y0) * k) / 2 - y0 * k;
  // The surface's role names the group being drawn, first the frame parts and then the fillings.
  // It is cleared so that later drawing carries none.
  s.role = "dormant";
  for (const ZoneThermique& c : g.contour) zone(s, c, k, ox, oy, kBois);
  s.role = "remplissage";
  for (const ZoneThermique& z : g.remplissages)
    zone(s, z, k, ox, oy, z.nature == ZoneThermique::Nature::Vitrage ? kVerre : kPanneau);
  s.role.clear();
}

// The leaf weight is always written; the frame, side light and transom only when above zero.
// Example: "Poids : vantail 42,5 kg, dormant 18,0 kg."
std::string lignePoids(const PoidsPorte& poids, char decimal) {
  std::string t = "Poids : vantail " + n(poids.vantail, 1, decimal) + " kg";
  if (poids.dormant > 0) t += ", dormant " + n(poids.dormant, 1, decimal) + " kg";
  if (poids.tierce > 0) t += ", tierce " + n(poids.tierce, 1, decimal) + " kg";
  if (poids.imposte > 0) t += ", imposte " + n(poids.imposte, 1, decimal) + " kg";
  return t + ".";
}

void dessineFenetreThermique(const std::optional<EstimationThermique>& e, DrawingSurface& s, double largeur,
                             double hauteur, char decimal, const std::string& pourquoi, const std::string& poids) {
  s.setScaleMode(1);
  const double m = 8 * kMm;
  texte(s, m, m, "PERFORMANCE THERMIQUE", 14, true);
  // With no estimate, the page shows only the title and why, using the given reason when there is
  // one.
  if (!e) {
    paragraphe(s, m, m + 12 * kMm, largeur - 2 * m,
               !pourquoi.empty() ? "Aucune estimation : " + pourquoi + " Corrigez-le dans les réglages."
                                 : "Aucune estimation : la porte est refusée par le dessin, ou ses remplissages ne "
                                   "tiennent pas dans ses montants. Corrigez-la dans la fenêtre DESSIN.",
               10);
    return;
  }
  // The picture on the right, the figures on the left.
  const double largeurImage = std::clamp(largeur * 0.3, 40 * kMm, 90 * kMm);
  const double xImage = largeur - m - largeurImage, hImage = std::max(40 * kMm, hauteur - 2 * m - 30 * kMm);
  const double largeurTexte = xImage - 2 * m;
  double y = m + 10 * kMm;
  texte(s, m, y, "Ud ≈ " + n(e->Ud, 2, decimal) + " W/m²·K", 16, true);
  y += 9 * kMm;
  y += paragraphe(s, m, y, largeurTexte, "Estimation par la méthode simplifiée pour les portes, d'après la porte dessinée.", 9);
  if (!poids.empty()) y += 1.5 * kMm + paragraphe(s, m, y + 1.5 * kMm, largeurTexte, poids, 9);
  y += 3 * kMm;
  // The table: term, quantity, U or Ψ, loss, share.
  const double col[] = {m, m + largeurTexte * 0.42, m + largeurTexte * 0.60, m + largeurTexte * 0.74,
                        m + largeurTexte * 0.88, m + largeurTexte};
  const char* titres[] = {"Terme", "Quantité", "U ou Ψ", "Pertes", "Part"};
  const double h = 6 * kMm;
  boite(s, col[0], y, col[5], y + h, kFondTableau);
  for (int i = 0; i < 5; ++i) texte(s, col[i] + 1.5 * kMm, y + 1.5 * kMm, titres[i], 8, true);
  y += h;
  for (const TermeThermique& t : e->termes) {
    boite(s, col[0], y, col[5], y + h, std::nullopt, kGris);
    // A length term shows its quantity to 2 decimals in m and its Ψ to 3. An area term shows 3
    // decimals in m² and its U to 2.
    const std::string cellules[] = {t.nom, n(t.quantite, t.lineique ? 2 : 3, decimal) + (t.lineique ? " m" : " m²"),
                                    n(t.coefficient, t.lineique ? 3 : 2, decimal), n(t.flux, 2, decimal) + " W/K",
                                    n(t.part, 1, decimal) + " %"};
    for (int i = 0; i < 5; ++i) texte(s, col[i] + 1.5 * kMm, y + 1.5 * kMm, cellules[i], 8, false);
    y += h;
  }
  // The total row gives the door's area and its total loss Ud × A, with no share.
  boite(s, col[0], y, col[5], y + h, kFondTableau);
  texte(s, col[0] + 1.5 * kMm, y + 1.5 * kMm, "Porte entière (A)", 8, true);
  texte(s, col[1] + 1.5 * kMm, y + 1.5 * kMm, n(e->geometrie.A, 3, decimal) + " m²", 8, true);
  texte(s, col[3] + 1.5 * kMm, y + 1.5 * kMm, n(e->Ud * e->geometrie.A, 2, decimal) + " W/K", 8, true);
  y += h + 5 * kMm;
  texte(s, m, y, "Seuils", 10, true);
  y += 6 * kMm;
  for (const EstimationThermique::Constat& c : e->seuils) {
    // A filled square before each threshold is green when it is met and red when it is not.
    const Rgb couleur = c.respecte ? Rgb{0, 120, 0} : Rgb{190, 0, 0};
    boite(s, m, y + 0.8 * kMm, m + 3 * kMm, y + 3.8 * kMm, couleur, couleur);
    y += paragraphe(s, m + 5 * kMm, y, largeurTexte - 5 * kMm, texteConstat(c, decimal), 9) + 1.5 * kMm;
  }
  y += 4 * kMm;
  texte(s, m, y, "Valeurs prises", 10, true);
  y += 6 * kMm;
  for (const std::string& l : lignesMethode(*e, decimal)) y += paragraphe(s, m, y, largeurTexte, l, 8) + 1 * kMm;

  // The picture and its legend.
  dessinePorteThermique(e->geometrie, s, xImage, m + 10 * kMm, largeurImage, hImage - 14 * kMm);
  double yl = m + hImage;
  // This reads termes[0] to termes[4], so the estimate must hold at least five terms. Shares 1 and
  // 3 are summed as glazing, and 2 and 4 as panels.
  const std::pair<Rgb, std::string> legende[] = {
      {kBois, "Dormant et ouvrant : " + n(e->termes[0].part, 0, decimal) + " % des pertes"},
      {kVerre, "Vitrages (et leurs bords) : " + n(e->termes[1].part + e->termes[3].part, 0, decimal) + " %"},
      {kPanneau, "Panneaux (et leurs bords) : " + n(e->termes[2].part + e->termes[4].part, 0, decimal) + " %"}};
  for (const auto& [couleur, mot] : legende) {
    boite(s, xImage, yl, xImage + 4 * kMm, yl + 3 * kMm, couleur);
    texte(s, xImage + 6 * kMm, yl, mot, 8, false);
    yl += 5 * kMm;
  }
}

void dessineDeclaration(const EstimationThermique& e, const DeclarationPerformance& d, DrawingSurface& page) {
  page.setScaleMode(1);
  // The page's full canvas width sets the text width, and the figures here always use a decimal
  // comma.
  const double largeur = page.canvasWidthTw(), m = 12 * kMm, l = largeur - 2 * m;
  // `ou` puts a placeholder in place of any value left empty.
  const auto ou = [](const std::string& v, const char* sinon) { return v.empty() ? std::string(sinon) : v; };
  double y = m;
  texte(page, m, y, "PROJET — À COMPLÉTER PAR LE FABRICANT", 9, true, Rgb{190, 0, 0});
  y += 6 * kMm;
  texte(page, m, y, "DÉCLARATION DES PERFORMANCES", 15, true);
  y += 8 * kMm;
  texte(page, m, y, "N° ........................ (à attribuer par le fabricant)", 9, false);
  y += 8 * kMm;
  const auto rubrique = [&](const std::string& titre, const std::string& corps) {
    y += paragraphe(page, m, y, l, titre, 9, true);
    y += paragraphe(page, m + 5 * kMm, y, l - 5 * kMm, corps, 9) + 2 * kMm;
  };
  rubrique("1. Code d'identification unique du produit type", ou(d.produit, "Porte d'entrée en bois massif") +
                                                                   (d.dimensions.empty() ? "" : " — " + d.dimensions));
  rubrique("2. Usage prévu", "Porte extérieure pour piétons (bloc-porte d'entrée), sans caractéristique de résistance "
                             "au feu ni d'étanchéité à la fumée.");
  rubrique("3. Fabricant", ou(d.fabricant, "........................") + (d.adresse.empty() ? "" : ", " + d.adresse));
  rubrique("4. Système d'évaluation et de vérification de la constance des performances",
           "Système 3 (à confirmer par le fabricant).");
  rubrique("5. Norme harmonisée", "EN 14351-1 (fenêtres et portes extérieures pour piétons). Organisme notifié et "
                                  "rapports d'essai : à compléter.");
  y += paragraphe(page, m, y, l, "6. Performances déclarées", 9, true) + 1 * kMm;
  const std::string ud = "≈ " + n(e.Ud, 2, ',') + " W/m²·K (estimation, méthode simplifiée pour les portes)";
  const std::pair<const char*, std::string> lignesTableau[] = {
      {"Résistance à la charge due au vent", ou(d.resistanceVent, "NPD")},
      {"Étanchéité à l'eau", ou(d.etancheiteEau, "NPD")},
      {"Substances dangereuses", "NPD"},
      {"Résistance aux chocs", "NPD"},
      {"Capacité de résistance des dispositifs de sécurité", "NPD"},
      {"Hauteur", ou(d.hauteur, "NPD")},
      {"Capacité de déblocage", "NPD"},
      {"Performance acoustique", "NPD"},
      {"Coefficient de transmission thermique Ud", ud},
      {"Propriétés de rayonnement (facteur solaire, transmission lumineuse)", "NPD"},
      {"Perméabilité à l'air", ou(d.permeabiliteAir, "NPD")},
  };
  const double c1 = m, c2 = m + l * 0.45, c3 = m + l;
  const double h = 6.5 * kMm;
  boite(page, c1, y, c3, y + h, kFondTableau);
  page.Line(DrawingSurface::Given | DrawingSurface::Colour, c2, y, c2, y + h, kNoir);
  texte(page, c1 + 1.5 * kMm, y + 1.8 * kMm, "Caractéristique essentielle", 8, true);
  texte(page, c2 + 1.5 * kMm, y + 1.8 * kMm, "Performance", 8, true);
  y += h;
  for (const auto& [caracteristique, performance] : lignesTableau) {
    const std::vector<std::string> a = lignes(caracteristique, c2 - c1 - 3 * kMm, 8);
    const std::vector<std::string> b = lignes(performance, c3 - c2 - 3 * kMm, 8);
    // A row is as tall as the longer of its two wrapped cells at 216 twips per 8-point line, plus
    // 2.5 mm, and never less than h. Three lines give 648 + about 142 = about 790 twips.
    const double hl = std::max(h, (std::max(a.size(), b.size()) * 8 * 20 * 1.35) + 2.5 * kMm);
    boite(page, c1, y, c3, y + hl, std::nullopt);
    page.Line(DrawingSurface::Given | DrawingSurface::Colour, c2, y, c2, y + hl, kNoir);
    for (size_t i = 0; i < a.size(); ++i) texte(page, c1 + 1.5 * kMm, y + 1.5 * kMm + i * 8 * 20 * 1.35, a[i], 8, false);
    for (size_t i = 0; i < b.size(); ++i) texte(page, c2 + 1.5 * kMm, y + 1.5 * kMm + i * 8 * 20 * 1.35, b[i], 8, false);
    y += hl;
  }
  y += 2 * kMm;
  texte(page, m, y, "NPD : performance non déterminée.", 7, false);
  y += 6 * kMm;
  y += paragraphe(page, m, y, l, "Estimation de la transmission thermique", 9, true);
  for (const std::string& t : lignesMethode(e, ',')) y += paragraphe(page, m + 5 * kMm, y, l - 5 * kMm, t, 8);
  y += 4 * kMm;
  y += paragraphe(page, m, y, l,
                  "7. Les performances du produit identifié ci-dessus sont conformes aux performances déclarées. La "
                  "présente déclaration des performances est établie sous la seule responsabilité du fabricant "
                  "identifié ci-dessus.",
                  9) +
       6 * kMm;
  texte(page, m, y, "Signé pour le fabricant et en son nom par :", 9, false);
  y += 7 * kMm;
  texte(page, m, y, "Nom et fonction : ...................................................", 9, false);
  y += 7 * kMm;
  texte(page, m, y, "À .................................................., le " + ou(d.date, "..................."),
        9, false);
  y += 7 * kMm;
  texte(page, m, y, "Signature :", 9, false);
  boite(page, m + 25 * kMm, y, m + 95 * kMm, y + 22 * kMm, std::nullopt, kGris);
}

DeclarationPerformance declarationDe(const Program& p, const ReglagesThermiques& r, const std::string& date) {
  const DoorModel& m = p.m;
  DeclarationPerformance d;
  const std::string code = texteCodeModele(p.codes);
  d.produit = "Porte d'entrée en bois massif (" + essenceNommee(m.Essence).nom + ")" +
              (code.empty() ? std::string() : ", modèle " + code);
  // The transom adds its height only when Check_IMP is 1. The side light adds FXla to the width
  // only when the door is not arched. Haut 2280 with HaImp 500 gives 2780 mm.
  const double hauteur = m.Haut + (m.Check_IMP == 1 ? m.HaImp : 0);
  const double largeur = m.Larg + (m.MOD_TIERCE == 1 && m.MOD_CINTRE != 1 ? m.FXla : 0);
  d.dimensions = formatNumber(hauteur, ',') + " x " + formatNumber(largeur, ',') + " mm (hauteur x largeur)";
  d.hauteur = formatNumber(hauteur, ',') + " mm";
  // Without a manufacturer in the settings, the sheet's company name is used.
  d.fabricant = r.fabricant.empty() ? m.Entreprise : r.fabricant;
  d.adresse = r.adresse;
  d.permeabiliteAir = r.permeabiliteAir;
  d.etancheiteEau = r.etancheiteEau;
  d.resistanceVent = r.resistanceVent;
  d.date = date;
  return d;
}

void dessineBlocThermique(const EstimationThermique& e, DrawingSurface& s, double x, double y, double largeur,
                          double hauteur) {
  // Every figure in this block uses a decimal comma.
  const auto c = [](double v, int d) { return formatRounded(v, d, ','); };
  const GeometrieThermique& g = e.geometrie;
  std::vector<std::string> l = {
      "Estimation par la méthode simplifiée pour les portes, d'après la porte dessinée :",
      "Af " + c(g.Af, 3) + " m² × Uf " + c(e.Uf, 2) + " ; Ag " + c(g.Ag, 3) + " m² × Ug " + c(e.Ug, 2) + " ; Ap " +
          c(g.Ap, 3) + " m² × Up " + c(e.Up, 2) + " ; lg " + c(g.lg, 2) + " m × Ψg " + c(e.psiG, 3) + " ; lp " +
          c(g.lp, 2) + " m × Ψp " + c(e.psiP, 3) + " ; A " + c(g.A, 3) + " m²."};
  for (const EstimationThermique::Constat& k : e.seuils) l.push_back(texteConstat(k));
  constexpr double taille = 7, interligne = taille * 20 * 1.3, marge = 100;
  std::vector<std::string> lignesBloc;
  for (const std::string& t : l)
    for (const std::string& m : lignes(t, largeur - 2 * marge, taille)) lignesBloc.push_back(m);
  const std::vector<std::string> titre = lignes(
      "PERFORMANCE THERMIQUE : Ud ≈ " + c(e.Ud, 2) + " W/m²·K", largeur - 2 * marge, 8.5);
  // The title's lines are spaced for 8 points, plus 40 twips before the body.
  const double hTitre = titre.size() * 8 * 20 * 1.3 + 40;
  const double h = 2 * marge + hTitre + lignesBloc.size() * interligne;
  // If the whole block does not fit the height given, nothing is drawn; this includes a NaN
  // height.
  if (!(h <= hauteur)) return;
  // The sheet's pen and font are given back as they were.
  const std::string font = s.Font;
  const double fontSize = s.FontSize;
  const bool bold = s.FontBold, italic = s.FontItalic;
  const Rgb fore = s.ForeColor;
  const int16_t width = s.DrawWidth;
  boite(s, x, y, x + largeur, y + h, std::nullopt);
  for (size_t i = 0; i < titre.size(); ++i) texte(s, x + marge, y + marge + i * 8 * 20 * 1.3, titre[i], 8, true);
  for (size_t i = 0; i < lignesBloc.size(); ++i)
    texte(s, x + marge, y + marge + hTitre + i * interligne, lignesBloc[i], taille, false);
  s.Font = font, s.FontSize = fontSize, s.FontBold = bold, s.FontItalic = italic, s.ForeColor = fore;
  // boite sets the pen width to 1, so the width is put back too.
  s.DrawWidth = width;
}

std::function<void(DrawingSurface&, double, double, double, double)> blocDossierThermique(Program& p) {
  // The estimate is computed once, here. The lambda holds its own copy, so later changes to the
  // door do not change the block it draws.
  std::optional<EstimationThermique> e = estimationThermique(p, lireReglagesThermiques(p.platform));
  // An empty function is returned when there is no estimate, and callers must test it before
  // calling.
  if (!e) return {};
  return [e = *e](DrawingSurface& s, double x, double y, double largeur, double hauteur) {
    dessineBlocThermique(e, s, x, y, largeur, hauteur);
  };
}
