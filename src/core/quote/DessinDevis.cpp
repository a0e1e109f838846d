// The quote's pages, laid out once to count them and again to draw the page asked for.
#include "quote/DessinDevis.h"

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

// 1440 twips to the inch over 25.4 mm to the inch gives about 56.7 twips per millimetre; every
// length below is in twips.
constexpr double kMm = 1440 / 25.4;  // twips per millimetre
// An A4 sheet, 210 by 297 mm, in twips: 210 × 56.69 rounds to 11906.
constexpr double kLargeurA4 = 11906, kHauteurA4 = 16838;
constexpr double kMarge = 12 * kMm;
constexpr double kPied = 13 * kMm;  // the legal line and the page number at the foot
const Rgb kNoir{0, 0, 0};
const Rgb kGrisFonce{90, 90, 90};
const Rgb kFondTitre{225, 225, 225};
const Rgb kRouge{190, 20, 20};

// The table's columns, from the left margin: designation, quantity, unit, unit price, total.
constexpr double kColQte = 100 * kMm, kColUnite = 122 * kMm, kColPu = 150 * kMm, kColTotal = 178 * kMm;

// One layout of the whole quote, run in full each time. Every drawing call checks dessine(), so
// the same steps either only advance `page` and `y` (voulue -1) or also draw the one page asked
// for, and the page breaks come out the same both ways.
struct Mise {
  DrawingSurface& s;
  const DocumentDevis& doc;
  int voulue;     // the page drawn; -1 to lay out only
  int pages = 0;  // the pages' count, once known (for "Page i / n")
  int page = 0;
  double y = 0, largeur = 0, hauteur = 0;

  bool dessine() const { return page == voulue; }
  // The lowest y a block may reach: the bottom margin and the footer's band are kept free.
  double bas() const { return hauteur - kMarge - kPied; }
  double utile() const { return largeur - 2 * kMarge; }

  void police(double taille, bool gras, bool italique = false) {
    s.Font = "Arial";
    s.FontSize = taille;
    s.FontBold = gras;
    s.FontItalic = italique;
  }
  // Measures with a font given in the call, not with the surface's current one.
  double largeurTexte(const std::string& t, double taille, bool gras) const {
    return s.textWidthTw({"Arial", taille, gras, false}, t);
  }
  void texte(double x, double yy, const std::string& t, double taille, bool gras, Rgb couleur = kNoir,
             bool italique = false) {
    // Nothing is drawn off the page asked for or for an empty text, yet callers still move `y` by
    // each line, which is what counts the pages.
    if (!dessine() || t.empty()) return;
    police(taille, gras, italique);
    s.ForeColor = couleur;
    s.CurrentX = x;
    s.CurrentY = yy;
    s.Print(t);
  }
  // The text starts its own width left of xDroite: a 600-twip text ending at 9000 starts at 8400.
  void aDroite(double xDroite, double yy, const std::string& t, double taille, bool gras) {
    texte(xDroite - largeurTexte(t, taille, gras), yy, t, taille, gras);
  }
  void cadre(double x1, double y1, double x2, double y2, int epaisseur = 1) {
    if (!dessine()) return;
    s.DrawWidth = static_cast<int16_t>(epaisseur);
    s.Line(DrawingSurface::Given | DrawingSurface::Box | DrawingSurface::Colour, x1, y1, x2, y2, kNoir);
    s.DrawWidth = 1;
  }
  void fond(double x1, double y1, double x2, double y2, Rgb couleur) {
    if (!dessine()) return;
    s.Line(DrawingSurface::Given | DrawingSurface::Filled | DrawingSurface::Colour, x1, y1, x2, y2, couleur);
  }
  void trait(double x1, double y1, double x2, double y2) {
    if (!dessine()) return;
    s.Line(DrawingSurface::Given | DrawingSurface::Colour, x1, y1, x2, y2, kNoir);
  }

  // The text cut at its spaces into lines of at most `room` twips.
  std::vector<std::string> lignes(const std::string& t, double room, double taille, bool gras) const {
    // Words are added while the line holding them stays within `room`. A word wider than `room` on
    // its own still gets a line and is never split. For "aa bb cc", where two words fit but not
    // three, this gives "aa bb" and "cc"; an empty text gives one empty line.
    std::vector<std::string> out;
    std::string ligne;
    size_t debut = 0;
    while (debut <= t.size()) {
      size_t fin = t.find(' ', debut);
      if (fin == std::string::npos) fin = t.size();
      const std::string mot = t.substr(debut, fin - debut);
      const std::string essai = ligne.empty() ? mot : ligne + " " + mot;
      if (!ligne.empty() && largeurTexte(essai, taille, gras) > room) {
        out.push_back(ligne);
        ligne = mot;
      } else {
        ligne = essai;
      }
      debut = fin + 1;
    }
    if (!ligne.empty() || out.empty()) out.push_back(ligne);
    return out;
  }
  // Points to twips (20 per point) with 30 % leading: a 9-point line takes 9 × 20 × 1.3 = 234
  // twips.
  static double interligne(double taille) { return taille * 20 * 1.3; }

  // A block of `h` twips: on this page when it fits, otherwise on the next (`suite` drawn at its top).
  void place(double h, const std::function<void()>& suite = {}) {
    // Otherwise the current page gets its footer before the page count and `y` move to the top of
    // the next page; a block is never split across pages.
    if (y + h <= bas()) return;
    pied();
    ++page;
    y = kMarge;
    if (suite) suite();
  }
  // A paragraph wrapped in the page's width, moved whole to the next page when it does not fit.
  void paragraphe(const std::string& t, double taille, bool gras, double retrait = 0, Rgb couleur = kNoir,
                  bool italique = false) {
    // The room is the width between the margins less the indent, which also shifts every line
    // right.
    const std::vector<std::string> l = lignes(t, utile() - retrait, taille, gras);
    place(l.size() * interligne(taille));
    for (const std::string& x : l) {
      texte(kMarge + retrait, y, x, taille, gras, couleur, italique);
      y += interligne(taille);
    }
  }

  // Called by place when a page is left and once at the end of tout, so every page gets one
  // footer.
  void pied() {
    const Entreprise& e = doc.entreprise;
    std::string legal = e.nom;
    if (!e.formeJuridique.empty()) legal += ", " + e.formeJuridique;
    if (!e.capital.empty()) legal += " au capital de " + e.capital;
    if (!e.siret.empty()) legal += " - SIRET " + e.siret;
    if (!e.registre.empty()) legal += " - " + e.registre;
    if (!e.numeroTva.empty()) legal += " - TVA intracommunautaire " + e.numeroTva;
    const double yp = hauteur - kMarge - kPied + 3 * kMm;
    trait(kMarge, yp - 1.5 * kMm, largeur - kMarge, yp - 1.5 * kMm);
    double yy = yp;
    // The legal text wraps 25 mm short of the right margin, leaving room for the page number on
    // its first line.
    for (const std::string& l : lignes(legal, utile() - 25 * kMm, 7, false)) {
      texte(kMarge, yy, l, 7, false, kGrisFonce);
      yy += interligne(7);
    }
    // During the counting pass `pages` is 0, so the max keeps the text at "/ 1"; it is not drawn
    // then anyway.
    aDroite(largeur - kMarge, yp, "Page " + std::to_string(page + 1) + " / " + std::to_string(std::max(pages, 1)), 8,
            false);
  }

  // A 7 mm shaded, framed band of column titles at `y`, which then moves below it. The
  // right-aligned titles share their x with the row values beneath.
  void enTeteTableau() {
    const double h = 7 * kMm;
    fond(kMarge, y, kMarge + kColTotal, y + h, kFondTitre);
    cadre(kMarge, y, kMarge + kColTotal, y + h);
    const double ty = y + 1.8 * kMm;
    texte(kMarge + 1.5 * kMm, ty, "Désignation", 9, true);
    aDroite(kMarge + kColUnite - 5.5 * kMm, ty, "Quantité", 9, true);
    texte(kMarge + kColUnite - 3 * kMm, ty, "Unité", 9, true);
    aDroite(kMarge + kColPu - 1.5 * kMm, ty, "P.U. HT", 9, true);
    aDroite(kMarge + kColTotal - 1.5 * kMm, ty, "Total HT", 9, true);
    y += h;
  }

  void tout() {
    const Devis& d = doc.devis;
    const Entreprise& e = doc.entreprise;
    y = kMarge;
    // The company, top left.
    const double gauche = 100 * kMm;
    // yy runs down the company column on the left and yd down the title column on the right; the
    // body starts 4 mm under whichever is lower.
    double yy = y;
    texte(kMarge, yy, e.nom, 14, true);
    yy += interligne(14);
    std::vector<std::string> societe;
    if (!e.formeJuridique.empty() || !e.capital.empty())
      societe.push_back(e.formeJuridique + (e.capital.empty() ? "" : " au capital de " + e.capital));
    societe.push_back(e.adresse);
    if (!e.telephone.empty()) societe.push_back("Tél. " + e.telephone);
    if (!e.email.empty()) societe.push_back(e.email);
    // The SIRET, the register and the VAT number are at the foot of every page.
    for (const std::string& l0 : societe)
      for (const std::string& l : lignes(l0, gauche - 4 * kMm, 8.5, false)) {
        texte(kMarge, yy, l, 8.5, false);
        yy += interligne(8.5);
      }
    // The title, the number and the dates, top right.
    const double xd = kMarge + 110 * kMm;
    texte(xd, y, "DEVIS", 22, true);
    double yd = y + interligne(22) + 1 * kMm;
    for (const std::string& l : {"N° " + doc.numero, "Date : " + doc.date,
                                 "Valable jusqu'au " + doc.finValidite + " (" + std::to_string(e.validiteMois) +
                                     " mois)"}) {
      texte(xd, yd, l, 9.5, l[0] == 'N');
      yd += interligne(9.5);
    }
    // The customer, in a box under the dates.
    yd += 3 * kMm;
    std::vector<std::string> client = {"Client : " + doc.client};
    if (!doc.adresseClient.empty()) client.push_back(doc.adresseClient);
    client.push_back("Adresse du chantier : " + (doc.adresseChantier.empty() ? std::string("celle du client")
                                                                            : doc.adresseChantier));
    std::vector<std::string> lc;
    for (const std::string& c : client)
      for (const std::string& l : lignes(c, kColTotal - 112 * kMm, 9, false)) lc.push_back(l);
    const double hc = lc.size() * interligne(9) + 4 * kMm;
    cadre(xd - 2 * kMm, yd, kMarge + kColTotal, yd + hc);
    double yc = yd + 2 * kMm;
    for (size_t i = 0; i < lc.size(); ++i) {
      texte(xd, yc, lc[i], 9, i == 0);
      yc += interligne(9);
    }
    y = std::max(yy, yd + hc) + 4 * kMm;
    // What the joiner must see before sending it: example values, pieces left unpriced.
    if (!d.avertissements.empty()) {
      for (const std::string& a : d.avertissements) paragraphe("Attention : " + a, 7, true, 0, kRouge);
      y += 2 * kMm;
    }

    // The door.
    paragraphe("Objet : fourniture" + std::string(d.lignes.end() != std::find_if(d.lignes.begin(), d.lignes.end(),
                                                                                  [](const LigneDevis& l) {
                                                                                    return l.sorte == LigneDevis::Sorte::Pose;
                                                                                  })
                                                      ? " et pose"
                                                      : "") +
                   " d'une porte d'entrée en bois massif" + (doc.fiche.empty() ? "" : " (fiche " + doc.fiche + ")"),
               10, true);
    for (const std::string& p : d.porte) paragraphe(p, 8.5, false, 4 * kMm);
    y += 2 * kMm;

    // The priced lines.
    place(7 * kMm + 6 * kMm);
    enTeteTableau();
    for (const LigneDevis& l : d.lignes) {
      const std::vector<std::string> des = lignes(l.designation, kColQte - 3 * kMm, 9, false);
      const double h = des.size() * interligne(9) + 1.2 * kMm;
      // A row that does not fit goes to the next page, where the header is repeated above it.
      place(h, [&] { enTeteTableau(); });
      double ly = y + 0.6 * kMm;
      for (const std::string& x : des) {
        texte(kMarge + 1.5 * kMm, ly, x, 9, false);
        ly += interligne(9);
      }
      const double ty = y + 0.6 * kMm;
      // Quantities in m³ show 4 decimals, in m² 3, and every other unit 2; texteDevis uses the
      // same rule.
      const int decimales = l.unite == "m³" ? 4 : l.unite == "m²" ? 3 : 2;
      aDroite(kMarge + kColUnite - 5.5 * kMm, ty, texteNombre(l.quantite, decimales), 9, false);
      texte(kMarge + kColUnite - 3 * kMm, ty, l.unite, 9, false);
      aDroite(kMarge + kColPu - 1.5 * kMm, ty, texteMontant(l.prixUnitaire), 9, false);
      aDroite(kMarge + kColTotal - 1.5 * kMm, ty, texteMontant(l.total), 9, false);
      cadre(kMarge, y, kMarge + kColTotal, y + h);
      // Four vertical rules split the row into the five columns.
      for (double x : {kColQte - 1 * kMm, kColUnite - 4 * kMm, kColUnite + 12 * kMm, kColPu})
        trait(kMarge + x, y, kMarge + x, y + h);
      y += h;
    }
    y += 3 * kMm;

    // The totals, right, kept together.
    std::vector<std::pair<std::string, std::string>> totaux;
    totaux.push_back({"Total HT", texteEuros(d.totalHt)});
    for (const auto& [taux, tva] : d.tvaParTaux)
      totaux.push_back({"TVA " + texteTaux(taux) + " sur " + texteEuros(d.baseParTaux.at(taux)), texteEuros(tva)});
    totaux.push_back({"Total TTC", texteEuros(d.totalTtc)});
    totaux.push_back({"Acompte à la commande (" + texteNombre(e.acompte, 2) + " %)", texteEuros(d.acompte)});
    constexpr double kTotal = 5.5 * kMm;
    // The totals are placed as one block, so they never break across pages.
    place(totaux.size() * kTotal);
    for (size_t i = 0; i < totaux.size(); ++i) {
      const bool gras = totaux[i].first == "Total TTC" || totaux[i].first == "Total HT";
      if (totaux[i].first == "Total TTC") fond(kMarge + 95 * kMm, y, kMarge + kColTotal, y + kTotal, kFondTitre);
      cadre(kMarge + 95 * kMm, y, kMarge + kColTotal, y + kTotal);
      texte(kMarge + 97 * kMm, y + 1.1 * kMm, totaux[i].first, 9, gras);
      aDroite(kMarge + kColTotal - 1.5 * kMm, y + 1.1 * kMm, totaux[i].second, 9, true);
      y += kTotal;
    }
    y += 3 * kMm;

    // The rate's rule and the attestation it requires; the terms; the insurer.
    paragraphe(d.regleTva, 8.5, false);
    if (!d.attestation.empty()) paragraphe(d.attestation, 8.5, false, 0, kNoir, true);
    y += 2 * kMm;
    paragraphe("Devis valable " + std::to_string(e.validiteMois) + " mois, jusqu'au " + doc.finValidite +
                   ". Acompte de " + texteNombre(e.acompte, 2) + " % à la commande : " + texteEuros(d.acompte) +
                   ". Conditions de paiement : " + e.paiement,
               8.5, false);
    paragraphe("Assurance décennale : " + e.assureur + ". Couverture géographique : " + e.couverture + ".", 8.5, false);
    y += 3 * kMm;

    // The customer's acceptance.
    const double hs = 31 * kMm;
    // The heading and two 24 mm boxes take 31 mm in all and stay on one page.
    place(hs);
    texte(kMarge, y, "Devis reçu avant l'exécution des travaux", 10, true);
    const double yb = y + interligne(10) + 1 * kMm;
    cadre(kMarge, yb, kMarge + 60 * kMm, yb + 24 * kMm);
    texte(kMarge + 2 * kMm, yb + 2 * kMm, "Date :", 9, false);
    cadre(kMarge + 70 * kMm, yb, kMarge + kColTotal, yb + 24 * kMm);
    texte(kMarge + 72 * kMm, yb + 2 * kMm, "Signature du client, précédée de « Bon pour accord » :", 9, false);
    y += hs;
    // The last page's footer, which place has not drawn.
    pied();
  }
};

// Lays the quote out once and returns the page count, the last page's index plus one. The width is
// the one given or else the canvas's, never more than A4; the height is the canvas's, or A4's when
// that is not positive.
int disposer(const DocumentDevis& doc, DrawingSurface& s, int voulue, int pages, double largeurTw) {
  Mise m{s, doc, voulue};
  m.pages = pages;
  m.largeur = std::min(largeurTw > 0 ? largeurTw : s.canvasWidthTw(), kLargeurA4);
  m.hauteur = s.canvasHeightTw() > 0 ? s.canvasHeightTw() : kHauteurA4;
  m.tout();
  return m.page + 1;
}

}  // namespace

// With voulue -1 no page matches, so nothing is drawn and only the count comes back.
int pagesDevis(const DocumentDevis& doc, DrawingSurface& s, double largeurTw) {
  return disposer(doc, s, -1, 0, largeurTw);
}

void dessinePageDevis(const DocumentDevis& doc, DrawingSurface& s, int page, double largeurTw) {
  s.setScaleMode(1);
  // The count comes first so that each footer can show "Page i / n".
  const int n = pagesDevis(doc, s, largeurTw);
  disposer(doc, s, page, n, largeurTw);
}

void imprimeDevis(const DocumentDevis& doc, DrawingSurface& page) {
  page.PrintQuality = 300;
  page.PaperSize = 9;
  // The document's title, author and subject are set only when the caller has not set them.
  if (page.documentTitle.empty()) page.documentTitle = "Devis " + doc.numero;
  if (page.documentAuthor.empty()) page.documentAuthor = doc.entreprise.nom;
  if (page.documentSubject.empty()) page.documentSubject = "Devis " + doc.numero + " pour " + doc.client;
  const int n = pagesDevis(doc, page);
  // Each page is counted and laid out again by dessinePageDevis; printing stops at the first page
  // whose EndDoc leaves a print failure.
  for (int i = 0; i < n; ++i) {
    dessinePageDevis(doc, page, i);
    page.EndDoc();
    if (!page.printFailure().empty()) return;
  }
}

// The same quote as plain text, one fact per line, without the page layout, the terms paragraph or
// the acceptance block.
std::string texteDevis(const DocumentDevis& doc) {
  const Devis& d = doc.devis;
  const Entreprise& e = doc.entreprise;
  std::string o = "DEVIS " + doc.numero + " du " + doc.date + ", valable jusqu'au " + doc.finValidite + "\n";
  o += e.nom + (e.formeJuridique.empty() ? "" : ", " + e.formeJuridique) + " - SIRET " + e.siret + "\n";
  o += "Client : " + doc.client + "\n";
  for (const std::string& p : d.porte) o += "  " + p + "\n";
  o += "\n";
  for (const LigneDevis& l : d.lignes) {
    const int decimales = l.unite == "m³" ? 4 : l.unite == "m²" ? 3 : 2;
    o += l.designation + " : " + texteNombre(l.quantite, decimales) + " " + l.unite + " × " +
         texteEuros(l.prixUnitaire) + " = " + texteEuros(l.total) + "\n";
  }
  o += "\nTotal HT : " + texteEuros(d.totalHt) + "\n";
  for (const auto& [taux, tva] : d.tvaParTaux) o += "TVA " + texteTaux(taux) + " : " + texteEuros(tva) + "\n";
  o += "Total TTC : " + texteEuros(d.totalTtc) + "\n";
  o += "Acompte (" + texteNombre(e.acompte, 2) + " %) : " + texteEuros(d.acompte) + "\n";
  o += d.regleTva + "\n";
  if (!d.attestation.empty()) o += d.attestation + "\n";
  return o;
}

DateDevis aujourdhui() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_mon counts from 0 and tm_year from 1900, hence the corrections.
  return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

std::string texteDate(const DateDevis& d) {
  char buf[16];
  // Day and month on two digits and the year on four, separated by slashes: day 5 of month 3
  // starts "05/03/".
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.jour, d.mois, d.annee);
  return buf;
}

DateDevis finDeValidite(const DateDevis& d, int mois) {
  // Gregorian leap years are divisible by 4 but not by 100, or by 400; February then has 29 days.
  const auto joursDuMois = [](int m, int a) {
    static const int j[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && ((a % 4 == 0 && a % 100 != 0) || a % 400 == 0) ? 29 : j[m - 1];
  };
  DateDevis f = d;
  // Months are counted from 0 so that division gives whole years: month 11 plus 3 months gives 13,
  // that is the next year's month 2.
  const int total = d.mois - 1 + mois;
  f.annee = d.annee + total / 12;
  f.mois = total % 12 + 1;
  // The day before the same date, months later; the month's last day when it has no such date.
  if (d.jour > joursDuMois(f.mois, f.annee)) {
    f.jour = joursDuMois(f.mois, f.annee);
    return f;
  }
  f.jour = d.jour;
  // Otherwise it is the day before: day 15 of month 3 plus 3 months gives day 14 of month 6. Day 1
  // falls back to the previous month's last day, across the year when the month was 1, so day 1 of
  // month 1 plus 12 months gives day 31 of month 12 of the same year.
  if (--f.jour == 0) {
    if (--f.mois == 0) f.mois = 12, --f.annee;
    f.jour = joursDuMois(f.mois, f.annee);
  }
  return f;
}
