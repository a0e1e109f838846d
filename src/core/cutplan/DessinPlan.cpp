// The cutting plan's pages: a list of rows (section headings, bars, order lines) laid on pages.
#include "cutplan/DessinPlan.h"

#include <algorithm>
#include <cmath>

#include "util/Numbers.h"

namespace {

constexpr double kMm = 1440 / 25.4;  // twips per millimetre
constexpr double kMarge = 10 * kMm;
constexpr double kCartouche = 16 * kMm;
constexpr double kTitre = 12 * kMm;
constexpr double kEtiquette = 24 * kMm;  // room left of a bar for its length
constexpr double kBarre = 7 * kMm;

const Rgb kNoir{0, 0, 0};
const Rgb kBoisClair{238, 214, 170};
const Rgb kBoisCintre{226, 190, 140};
const Rgb kTrait{200, 30, 30};
const Rgb kGris{200, 200, 200};
const Rgb kChuteGardee{190, 225, 190};

struct Rang {
  enum Sorte { Section, Legende, Barre, Texte, TexteGras, Blanc } sorte;
  double hauteur;
  const SectionPlan* section = nullptr;  // the section the row belongs to
  const BarrePlan* barre = nullptr;
  std::string texte;
};

// A text's width in Arial, in twips, on the wide side: the same on every surface, so that a plan
// takes the same pages on the screen's canvas, a printer and a PDF.
double largeurEstimee(const std::string& t, double taille, bool gras) {
  double em = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if ((c & 0xC0) == 0x80) continue;  // the rest of a UTF-8 letter
    em += c == ' ' ? 0.28 : (c >= 'A' && c <= 'Z') || c == 'W' || c == 'M' ? 0.72 : (c >= 'a' && c <= 'z') ? 0.53 : 0.58;
  }
  return em * taille * 20 * (gras ? 1.08 : 1);
}

// The text cut into lines of at most `largeur` twips, at its spaces (a word longer than a line
// stands alone on its own).
std::vector<std::string> lignesDe(const std::string& t, double largeur, double taille, bool gras) {
  std::vector<std::string> lignes;
  std::string ligne;
  size_t debut = 0;
  while (debut <= t.size()) {
    size_t fin = t.find(' ', debut);
    if (fin == std::string::npos) fin = t.size();
    const std::string mot = t.substr(debut, fin - debut);
    const std::string essai = ligne.empty() ? mot : ligne + " " + mot;
    if (!ligne.empty() && largeurEstimee(essai, taille, gras) > largeur) {
      lignes.push_back(ligne);
      ligne = mot;
    } else {
      ligne = essai;
    }
    debut = fin + 1;
  }
  if (!ligne.empty() || lignes.empty()) lignes.push_back(ligne);
  return lignes;
}

std::string enteteSection(const SectionPlan& s) {
  std::string t = s.essence.empty() ? std::string("Essence non précisée") : s.essence;
  t += "  " + dimensionsSection(s);
  if (!s.erreur.empty()) return t + " : " + s.erreur;
  t += " : " + std::to_string(s.barres.size()) + (s.barres.size() > 1 ? " barres" : " barre");
  // Whether the plan is proven the least for its objective (the plan's total names it), and
  // otherwise the bound it is short of.
  if (s.optimal)
    t += " (optimum prouvé)";
  else
    t += " (non prouvé, borne " +
         (s.objectif == Objectif::Prix       ? formatRounded(s.borneObjectif, 2, ',') + " €"
          : s.objectif == Objectif::Longueur ? formatRounded(s.borneObjectif / 1000, 3, ',') + " m"
                                             : std::to_string(s.borne) + " barres") +
         ")";
  t += ", " + formatRounded(s.lineaire, 2, ',') + " m, " + formatRounded(s.volume, 4, ',') + " m³, chute " +
       formatRounded(s.chutePourcent, 1, ',') + " %";
  if (s.cout) t += ", " + formatRounded(*s.cout, 2, ',') + " €";
  return t;
}

// The plan's rows for a page whose frame is `largeur` twips wide: texts wrapped inside it.
std::vector<Rang> rangs(const PlanDebit& plan, double largeur) {
  std::vector<Rang> r;
  const double texteMax = largeur - 2 * kMarge - 4 * kMm;
  // A text of one or more rows; the first row's height, then the next ones' at the text's line.
  const auto ajoute = [&](Rang::Sorte sorte, double hauteur, const SectionPlan* section, const std::string& t) {
    const double taille = sorte == Rang::Legende ? 7 : sorte == Rang::Texte ? 8 : 9;
    const bool gras = sorte == Rang::Section || sorte == Rang::TexteGras;
    // A heading is written a millimetre down its row: its next lines keep that room.
    const double interligne = taille * 20 * 1.25 + (sorte == Rang::Section ? 1 * kMm : 0);
    bool premiere = true;
    for (const std::string& l : lignesDe(t, sorte == Rang::Legende || sorte == Rang::Texte ? texteMax - 4 * kMm : texteMax,
                                         taille, gras)) {
      r.push_back({sorte, premiere ? hauteur : interligne, section, nullptr, l});
      premiere = false;
    }
  };
  // The doors first: the number every mark begins with names its sheet and customer.
  if (!plan.portes.empty()) {
    r.push_back({Rang::TexteGras, 6 * kMm, nullptr, nullptr, plan.portes.size() > 1 ? "Portes" : "Porte"});
    for (const PortePlan& d : plan.portes) ajoute(Rang::Texte, 5 * kMm, nullptr, porteTexte(d));
    r.push_back({Rang::Blanc, 3 * kMm, nullptr, nullptr, {}});
  }
  for (const SectionPlan& s : plan.sections) {
    ajoute(Rang::Section, 6 * kMm, &s, enteteSection(s));
    // The marks read on the bars, named once per section.
    std::string legende;
    std::vector<std::string> vus;
    for (const auto* barres : {&s.barres, &s.chutesStock})
      for (const BarrePlan& b : *barres)
        for (const PiecePlan& p : b.pieces) {
          const std::string nom = repereEcrit(p) + " " + p.designation;
          if (std::find(vus.begin(), vus.end(), nom) != vus.end()) continue;
          vus.push_back(nom);
          legende += (legende.empty() ? "" : ", ") + nom;
        }
    if (!legende.empty()) ajoute(Rang::Legende, 4.5 * kMm, &s, legende);
    for (const BarrePlan& b : s.barres) r.push_back({Rang::Barre, kBarre + 2.5 * kMm, &s, &b, {}});
    for (const BarrePlan& b : s.chutesStock) r.push_back({Rang::Barre, kBarre + 2.5 * kMm, &s, &b, {}});
    if (!s.achats.empty()) ajoute(Rang::Texte, 5 * kMm, &s, "À acheter : " + achatsTexte(s));
    if (!s.aGarder.empty()) ajoute(Rang::Texte, 5 * kMm, &s, "À remettre en stock : " + longueursTexte(s.aGarder));
    for (const std::string& h : s.horsPlan) ajoute(Rang::Texte, 5 * kMm, &s, "Hors plan : " + h);
    r.push_back({Rang::Blanc, 3 * kMm, nullptr, nullptr, {}});
  }
  for (const PanneauPlan& p : plan.panneaux) {
    std::string t = "Panneaux " +
                    (p.ep > 0 ? formatRounded(p.ep, 1, ',') + " mm" : std::string("(épaisseur non précisée)")) + " : " +
                    std::to_string(p.nb) + ", " + formatRounded(p.surface, 3, ',') + " m²";
    if (p.cout) t += ", " + formatRounded(*p.cout, 2, ',') + " €";
    ajoute(Rang::Texte, 5 * kMm, nullptr, t);
  }
  if (!plan.vitrages.empty()) {
    r.push_back({Rang::TexteGras, 6 * kMm, nullptr, nullptr, "Commande de vitrages"});
    // The make-up of the units, once for each the order holds: the glazier reads it before the sizes.
    std::vector<std::string> compositions;
    for (const VitragePlan& v : plan.vitrages) {
      if (v.composition.empty()) continue;
      const std::string t = "Composition : " + v.composition + ", épaisseur " + formatRounded(v.ep, 1, ',') + " mm";
      if (std::find(compositions.begin(), compositions.end(), t) != compositions.end()) continue;
      compositions.push_back(t);
      ajoute(Rang::Texte, 5 * kMm, nullptr, t);
    }
    for (const VitragePlan& v : plan.vitrages) {
      std::string t = std::to_string(v.nb) + " x  " + formatRounded(v.largeur, 1, ',') + " x " +
                      formatRounded(v.hauteur, 1, ',') + " mm";
      if (v.cintre.cintre)
        t += ", cintré : naissance " + formatRounded(v.cintre.naissance, 1, ',') + ", flèche " +
             formatRounded(v.cintre.fleche, 1, ',') + ", rayon " + formatRounded(v.cintre.rayonInt, 1, ',') +
             cotesDuVitrage(v.cintre);
      t += "   " + formatRounded(v.surface, 3, ',') + " m² l'unité   " + v.fiche + "  " + v.designation +
           (v.repere.empty() ? "" : " (" + v.repere + ")");
      ajoute(Rang::Texte, 5 * kMm, nullptr, t);
    }
  }
  r.push_back({Rang::Blanc, 3 * kMm, nullptr, nullptr, {}});
  std::string total = "Total : " + std::to_string(plan.barres) + (plan.barres > 1 ? " barres, " : " barre, ") +
                      formatRounded(plan.lineaire, 2, ',') + " m, " + formatRounded(plan.volume, 4, ',') +
                      " m³, chute " + formatRounded(plan.chutePourcent, 1, ',') + " %";
  if (!plan.vitrages.empty()) total += ", vitrage " + formatRounded(plan.surfaceVitrage, 3, ',') + " m²";
  ajoute(Rang::TexteGras, 6 * kMm, nullptr, total);
  // What the plans make least, once for the whole plan.
  std::string objectifs;
  for (Objectif o : {Objectif::Prix, Objectif::Longueur, Objectif::Barres})
    if (std::any_of(plan.sections.begin(), plan.sections.end(), [&](const SectionPlan& s) { return s.objectif == o; }))
      objectifs += std::string(objectifs.empty() ? "" : ", ") +
                   (o == Objectif::Prix ? "le moindre prix" : o == Objectif::Longueur ? "la moindre longueur achetée"
                                                                                     : "le moins de barres");
  if (!objectifs.empty()) ajoute(Rang::Texte, 5 * kMm, nullptr, "Objectif : " + objectifs + ".");
  std::string couts;
  if (plan.coutBois) couts += "bois " + formatRounded(*plan.coutBois, 2, ',') + " €";
  if (plan.coutVitrage)
    couts += (couts.empty() ? "" : ", ") + std::string("vitrage ") + formatRounded(*plan.coutVitrage, 2, ',') + " €";
  if (plan.coutPanneaux)
    couts += (couts.empty() ? "" : ", ") + std::string("panneaux ") + formatRounded(*plan.coutPanneaux, 2, ',') + " €";
  if (!couts.empty()) ajoute(Rang::TexteGras, 6 * kMm, nullptr, "Coûts : " + couts);
  return r;
}

// The rows of each page: a section's heading stays with its first bar, and a section continued on
// the next page has its heading again there.
std::vector<std::vector<Rang>> pages(const PlanDebit& plan, double hauteurPage, double largeurPage) {
  const double utile = hauteurPage - 2 * kMarge - kCartouche - kTitre;
  std::vector<std::vector<Rang>> p(1);
  double y = 0;
  const std::vector<Rang> r = rangs(plan, largeurPage);
  for (size_t i = 0; i < r.size(); ++i) {
    double h = r[i].hauteur;
    if (r[i].sorte == Rang::Section || r[i].sorte == Rang::Legende)
      for (size_t k = i + 1; k < r.size(); ++k) {
        h += r[k].hauteur;
        if (r[k].sorte == Rang::Barre) break;
      }
    if (y + h > utile && !p.back().empty()) {
      p.emplace_back();
      y = 0;
      if (r[i].section && r[i].sorte != Rang::Section) {
        const std::string suite = dimensionsSection(*r[i].section);
        p.back().push_back({Rang::Section, 6 * kMm, r[i].section, nullptr,
                            (r[i].section->essence.empty() ? std::string("Essence non précisée") : r[i].section->essence) +
                                "  " + suite + " (suite)"});
        y += 6 * kMm;
      }
    }
    if (r[i].sorte == Rang::Blanc && p.back().empty()) continue;
    p.back().push_back(r[i]);
    y += r[i].hauteur;
  }
  return p;
}

// The width the printed pages are laid out for: A4's, whatever the printer's margins; its height on
// a landscape page.
constexpr double kLargeurA4 = 11906, kHauteurA4 = 16838;

double largeurMise(double largeurTw, bool paysage) {
  const double a4 = paysage ? kHauteurA4 : kLargeurA4;
  return largeurTw > 0 ? std::min(largeurTw, a4) : a4;
}

double plusLongueBarre(const PlanDebit& plan) {
  double l = 0;
  for (const SectionPlan& sec : plan.sections)
    for (const BarrePlan& b : sec.barres) l = std::max(l, b.longueur);
  return l;
}

void texte(DrawingSurface& s, double x, double y, const std::string& t, double taille, bool gras) {
  s.Font = "Arial";
  s.FontSize = taille;
  s.FontBold = gras;
  s.FontItalic = false;
  s.ForeColor = kNoir;
  s.CurrentX = x;
  s.CurrentY = y;
  s.Print(t);
}

void boite(DrawingSurface& s, double x1, double y1, double x2, double y2, Rgb fond, bool contour = true) {
  s.DrawWidth = 1;
  s.Line(DrawingSurface::Given | DrawingSurface::Filled | DrawingSurface::Colour, x1, y1, x2, y2, fond);
  if (contour) s.Line(DrawingSurface::Given | DrawingSurface::Box | DrawingSurface::Colour, x1, y1, x2, y2, kNoir);
}

// A text centred in a box when it fits; false when it does not.
bool auCentre(DrawingSurface& s, double x1, double y1, double x2, double y2, const std::string& t, double taille) {
  const FontSpec f{"Arial", taille, false, false};
  // Measured with some room to spare: a screen's hinting draws a little wider than the estimate.
  const double w = s.textWidthTw(f, t), h = s.lineHeightTw(f);
  if (1.2 * w > x2 - x1 - 0.6 * kMm) return false;
  texte(s, (x1 + x2 - w) / 2, (y1 + y2 - h) / 2, t, taille, false);
  return true;
}

void dessineBarre(DrawingSurface& s, const PlanDebit& plan, const BarrePlan& b, double y, double echelle) {
  const double x0 = kMarge + kEtiquette;
  const double y1 = y, y2 = y + kBarre;
  texte(s, kMarge + 1 * kMm, y + 0.4 * kMm, formatRounded(b.longueur, 0, ',') + " mm", 8, true);
  texte(s, kMarge + 1 * kMm, y + 3.8 * kMm, (b.deStock ? "chute " : "barre ") + std::to_string(b.numero), 7, false);
  const auto X = [&](double mm) { return x0 + mm * echelle; };
  const ReglagesPlan& r = plan.reglages;
  // The trimmed end, a kerf, then each piece followed by its kerf; the offcut to the far end.
  double at = 0;
  boite(s, X(0), y1, X(r.delignage), y2, kGris, false);
  at = r.delignage;
  const auto trait = [&] {
    boite(s, X(at), y1, std::max(X(at + r.trait), X(at) + 8), y2, kTrait, false);
    at += r.trait;
  };
  trait();
  for (const PiecePlan& p : b.pieces) {
    boite(s, X(at), y1, X(at + p.longueur), y2, p.cintre ? kBoisCintre : kBoisClair);
    const std::string longueur = formatRounded(p.longueur, 1, ',');
    const std::string nom = repereEcrit(p);
    // The mark before the length when both do not fit: the mark finds the piece's door and row.
    if (!auCentre(s, X(at), y1, X(at + p.longueur), y2, nom + "  " + longueur, 7))
      if (!auCentre(s, X(at), y1, X(at + p.longueur), y2, nom, 6)) auCentre(s, X(at), y1, X(at + p.longueur), y2, longueur, 6);
    at += p.longueur;
    trait();
  }
  const bool gardee = b.chute >= r.chuteMin;
  boite(s, X(at), y1, X(b.longueur), y2, gardee ? kChuteGardee : kGris);
  if (!auCentre(s, X(at), y1, X(b.longueur), y2, "chute " + formatRounded(b.chute, 1, ','), 6))
    auCentre(s, X(at), y1, X(b.longueur), y2, formatRounded(b.chute, 0, ','), 6);
  s.Line(DrawingSurface::Given | DrawingSurface::Box | DrawingSurface::Colour, X(0), y1, X(b.longueur), y2, kNoir);
}

}  // namespace

bool planEnPaysage(const PlanDebit& plan) {
  const double plusLongue = plusLongueBarre(plan);
  if (plusLongue <= 0) return false;
  // A piece's box at the scale of each page, and whether its mark and length fit in it (as the
  // drawing measures them, with the estimate's wide hand).
  const auto tient = [&](const PiecePlan& p, double largeurPage) {
    const double boite = p.longueur * (largeurPage - 2 * kMarge - kEtiquette) / plusLongue;
    return 1.2 * largeurEstimee(repereEcrit(p) + "  " + formatRounded(p.longueur, 1, ','), 7, false) <= boite - 0.6 * kMm;
  };
  for (const SectionPlan& sec : plan.sections)
    for (const auto* barres : {&sec.barres, &sec.chutesStock})
      for (const BarrePlan& b : *barres)
        for (const PiecePlan& p : b.pieces)
          if (!tient(p, kLargeurA4) && tient(p, kHauteurA4)) return true;
  return false;
}

int pagesPlan(const PlanDebit& plan, double hauteurTw, double largeurTw, bool paysage) {
  return static_cast<int>(pages(plan, hauteurTw, largeurMise(largeurTw, paysage)).size());
}

void imprimePlan(const PlanDebit& plan, DrawingSurface& page, const EnTetePlan& entete) {
  page.PrintQuality = 300;
  page.PaperSize = 9;
  // A PDF says what it is and whose it is, unless its maker named it already.
  if (page.documentSubject.empty()) page.documentSubject = "Plan de débit et commande de vitrages";
  if (page.documentAuthor.empty()) page.documentAuthor = entete.entreprise.empty() ? plan.entreprise : entete.entreprise;
  const int n = pagesPlan(plan, page.canvasHeightTw(), 0, page.canvasWidthTw() > page.canvasHeightTw());
  for (int i = 0; i < n; ++i) {
    dessinePagePlan(plan, page, i, entete);
    page.EndDoc();
    // A page the printer or the file refused: the next ones would fail the same way.
    if (!page.printFailure().empty()) return;
  }
}

void dessinePagePlan(const PlanDebit& plan, DrawingSurface& s, int page, const EnTetePlan& entete, double largeurTw) {
  s.setScaleMode(1);
  const double largeur = largeurTw > 0 ? largeurTw : s.canvasWidthTw(), hauteur = s.canvasHeightTw();
  // A printed page laid out across its width when it is turned.
  const bool paysage = largeurTw <= 0 && s.canvasWidthTw() > s.canvasHeightTw();
  const std::vector<std::vector<Rang>> p = pages(plan, hauteur, largeurMise(largeurTw, paysage));
  if (page < 0 || page >= static_cast<int>(p.size())) return;
  s.role = "cartouche";
  // The frame, the title and the title block.
  s.DrawWidth = 2;
  s.Line(DrawingSurface::Given | DrawingSurface::Box | DrawingSurface::Colour, kMarge / 2, kMarge / 2,
         largeur - kMarge / 2, hauteur - kMarge / 2, kNoir);
  s.DrawWidth = 1;
  // What runs longer than its room is cut at a word, never past the frame.
  const auto tient = [](const std::string& t, double room, double taille, bool gras) {
    if (room <= 0) return std::string();
    const std::vector<std::string> l = lignesDe(t, room, taille, gras);
    return l.size() > 1 ? l[0] + " …" : l[0];
  };
  texte(s, kMarge, kMarge, "PLAN DE DEBIT", 14, true);
  texte(s, kMarge + 55 * kMm, kMarge + 1.5 * kMm, tient(entete.fiches, largeur - 2 * kMarge - 58 * kMm, 9, false), 9, false);
  const double yc = hauteur - kMarge / 2 - kCartouche;
  s.Line(DrawingSurface::Given | DrawingSurface::Box | DrawingSurface::Colour, kMarge / 2, yc, largeur - kMarge / 2,
         hauteur - kMarge / 2, kNoir);
  const double xDate = largeur - kMarge - 22 * kMm, xTexte = kMarge + 60 * kMm, room = xDate - xTexte - 2 * kMm;
  // On a page too narrow for them beside the date (a small window), the program's name and the
  // block's title give way to the date and the page's number.
  if (xDate > kMarge + 2 * kMm + largeurEstimee("Plan de débit et commande", 8, false)) {
    texte(s, kMarge, yc + 2 * kMm, "VANTORA", 12, true);
    texte(s, kMarge, yc + 8 * kMm, "Plan de débit et commande", 8, false);
  }
  texte(s, xTexte, yc + 2 * kMm, tient(entete.entreprise.empty() ? plan.entreprise : entete.entreprise, room, 10, true), 10,
        true);
  const std::vector<std::string> reglages =
      lignesDe("Trait de scie " + formatRounded(plan.reglages.trait, 1, ',') + " mm, éboutage " +
                   formatRounded(plan.reglages.delignage, 1, ',') + " mm, surépaisseur " +
                   formatRounded(plan.reglages.surepaisseur, 1, ',') + " mm, chute gardée dès " +
                   formatRounded(plan.reglages.chuteMin, 0, ',') + " mm",
               room, 7, false);
  // One line on a page wide enough, two at the most on a narrow one.
  if (room > 20 * kMm)
    for (size_t i = 0; i < reglages.size() && i < 2; ++i)
      texte(s, xTexte, yc + (reglages.size() > 1 ? 8 : 11.5) * kMm + i * 3.5 * kMm, reglages[i], 7, false);
  texte(s, xDate, yc + 2 * kMm, entete.date, 9, false);
  texte(s, xDate, yc + 8 * kMm, "Page " + std::to_string(page + 1) + " / " + std::to_string(p.size()), 9, true);

  // One scale for every bar of the plan, so that their lengths compare at a glance.
  const double plusLongue = plusLongueBarre(plan);
  const double echelle = plusLongue > 0 ? (largeur - 2 * kMarge - kEtiquette) / plusLongue : 0;

  s.role.clear();
  double y = kMarge + kTitre;
  for (const Rang& r : p[page]) {
    switch (r.sorte) {
      case Rang::Section: texte(s, kMarge, y + 1 * kMm, r.texte, 9, true); break;
      case Rang::Legende: texte(s, kMarge + 4 * kMm, y, r.texte, 7, false); break;
      case Rang::Barre: dessineBarre(s, plan, *r.barre, y, echelle); break;
      case Rang::Texte: texte(s, kMarge + 4 * kMm, y, r.texte, 8, false); break;
      case Rang::TexteGras: texte(s, kMarge, y + 1 * kMm, r.texte, 9, true); break;
      case Rang::Blanc: break;
    }
    y += r.hauteur;
  }
}
