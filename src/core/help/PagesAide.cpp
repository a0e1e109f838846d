// The help pages as the program ships them: marks filled, pictures named, sections and search.
#include "help/PagesAide.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "about/Adresses.h"
#include "form/Form.h"
#include "geometry/Dessin.h"
#include "help/LigneDeCommande.h"
#include "main_window/DessinControls.h"
#include "main_window/Limits.h"
#include "thermal/Thermique.h"
#include "util/Numbers.h"

namespace {

// Numbers as the help writes them: French decimal comma, no useless decimals.

std::string sansDeuxPoints(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == ':')) s.pop_back();
  // Strips every trailing space and colon, so the label "HAUTEUR  :" reads "HAUTEUR"; a string
  // made only of those characters comes back empty.
  return s;
}

// Linear search of limitesChamps() by control name; the first match wins, and nullptr, for a
// control with no limit, makes remplace treat its mark as unknown.
const Limite* limite(const std::string& control) {
  for (const Limite& l : limitesChamps())
    if (control == l.control) return &l;
  return nullptr;
}

// The caption the main window shows beside a control.
std::string legende(const Form& f, const std::string& control) {
  // Prefers the caption of the control's "Lb" label: "Hautw" reads "LbHautw" and gives "HAUTEUR".
  // A control with no such label, like the predefined model OptionGC1, gives its own caption
  // instead.
  const std::string label = "Lb" + control;
  if (f.has(label)) return sansDeuxPoints(f.at(label).caption);
  return f.at(control).caption;
}

// The main window's control table, for the captions and the model buttons.
const Form& fenetrePrincipale() {
  static Form f("DESSIN");
  // The comma expression runs buildDessin on the first call only, after f is constructed, as part
  // of this static's one-time initialisation; later calls return the form already built.
  static const bool construite = (buildDessin(f), true);
  (void)construite;
  return f;
}

std::string tableauLimites() {
  const Form& f = fenetrePrincipale();
  std::string t =
      "<table class=\"limites\">\n<tr><th>Champ</th><th>Redessine de</th><th>à</th>"
      "<th>Au-delà : message, puis la valeur remise</th></tr>\n";
  // One row per limit, in the table's order. Controls tagged "1" are built in the options panel,
  // so their link goes to the options page; any other tag links to the main window's page, with
  // the control's name as anchor.
  for (const Limite& l : limitesChamps())
    t += std::string("<tr><td><a href=\"") +
         (f.at(l.control).tag == "1" ? "options-plus.html" : "fenetre-principale.html") + "#" + l.control + "\">" +
         legende(f, l.control) + "</a></td><td>" + formatNumber(l.mini, ',') + " mm</td><td>" +
         formatNumber(l.maxi, ',') + " mm</td><td>« " + l.message + " », " + l.remis + " mm</td></tr>\n";
  return t + "</table>";
}

// The first picture for that control; an empty result makes completePage keep the mark as unknown.
std::string image(const std::string& control) {
  for (const ImageAide& i : imagesAide())
    if (i.control == control)
      return "<img src=\"" + i.fichier + "\" alt=\"" + i.titre + "\" title=\"" + i.titre + "\">";
  return {};
}

// Uf of wooden frames as the estimate takes it, every 10 mm of thickness.
std::string tableauUf() {
  std::string t = "<table>\n<tr><th>Épaisseur du dormant (mm)</th><th>Bois dur</th><th>Bois tendre</th></tr>\n";
  // Six rows, 50 to 100 mm; each Uf is rounded to two decimals with a comma.
  for (double e = 50; e <= 100; e += 10)
    t += "<tr><td>" + formatNumber(e, ',') + "</td><td>" + formatRounded(ufBois(e, true), 2, ',') + "</td><td>" +
         formatRounded(ufBois(e, false), 2, ',') + "</td></tr>\n";
  return t + "</table>";
}

// Fixed marks are tried first; otherwise the mark must read "kind:name". An empty return is how
// completePage tells an unknown mark, so a kind other than image, mini, maxi or remis, or a name
// with no limit, stays unfilled.
std::string remplace(const std::string& marque) {
  if (marque == "version") return VANTORA_VERSION;
  if (marque == "site") return kSiteWeb;
  if (marque == "contact") return kAdresseContact;
  if (marque == "haut-mini") return formatNumber(kHautMini, ',');
  if (marque == "haut-maxi") return formatNumber(kHautMaxi, ',');
  if (marque == "larg-mini") return formatNumber(kLargMini, ',');
  if (marque == "larg-maxi") return formatNumber(kLargMaxi, ',');
  if (marque == "haut-1/11") return formatNumber(kHautUnOnzieme, ',');
  if (marque == "haut-1/13,75") return formatNumber(kHautUnTreizieme, ',');
  if (marque == "tableau-limites") return tableauLimites();
  if (marque == "commandes") return aidePageCommandes();
  if (marque == "tableau-uf") return tableauUf();
  // Split at the first colon: "mini:Hautw" gives kind "mini" and name "Hautw", whose limit gives
  // the minimum. Images are matched before the limit lookup, since picture names have no limit.
  const auto deux = marque.find(':');
  if (deux == std::string::npos) return {};
  const std::string genre = marque.substr(0, deux), nom = marque.substr(deux + 1);
  if (genre == "image") return image(nom);
  const Limite* l = limite(nom);
  if (!l) return {};
  if (genre == "mini") return formatNumber(l->mini, ',');
  if (genre == "maxi") return formatNumber(l->maxi, ',');
  if (genre == "remis") return l->remis;
  return {};
}

// The few entities the pages use, and the tags gone.
std::string texteSeul(const std::string& html) {
  std::string out;
  bool dansBalise = false;
  for (size_t i = 0; i < html.size(); ++i) {
    char c = html[i];
    if (dansBalise) {
      // Each closing '>' becomes a space so that words on either side of a tag, as in "a<br>b",
      // stay apart; the spaces are merged below.
      if (c == '>') {
        dansBalise = false;
        out += ' ';
      }
      continue;
    }
    if (c == '<') {
      dansBalise = true;
      continue;
    }
    // Only the six entities listed are decoded; any other '&' is kept as it stands.
    if (c == '&') {
      static const std::pair<const char*, const char*> entites[] = {
          {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", " "}, {"&quot;", "\""}, {"&rsquo;", "'"}};
      bool trouve = false;
      for (auto [e, v] : entites)
        if (html.compare(i, std::char_traits<char>::length(e), e) == 0) {
          out += v;
          // Skips the rest of the entity; the loop's ++i passes its last character.
          i += std::char_traits<char>::length(e) - 1;
          trouve = true;
          break;
        }
      if (trouve) continue;
    }
    out += c == '\n' || c == '\t' || c == '\r' ? ' ' : c;
  }
  // Single spaces.
  std::string simple;
  // Drops leading spaces and merges runs: "<p>A&nbsp;B</p>" first gives " A B " and ends as "A B".
  for (char c : out)
    if (c != ' ' || (!simple.empty() && simple.back() != ' ')) simple += c;
  while (!simple.empty() && simple.back() == ' ') simple.pop_back();
  return simple;
}

// The value of an attribute inside one tag, e.g. name="Hautw".
std::string attribut(const std::string& balise, const std::string& nom) {
  // Tries double then single quotes; the leading space keeps "id" from matching inside "data-id".
  // The value ends at the next quote of the same kind; with none, the other form is tried, then
  // empty is returned.
  for (const std::string& cle : {" " + nom + "=\"", " " + nom + "='"}) {
    auto a = balise.find(cle);
    if (a == std::string::npos) continue;
    a += cle.size();
    auto b = balise.find(cle.back(), a);
    if (b != std::string::npos) return balise.substr(a, b - a);
  }
  return {};
}

bool contient(const std::string& texte, const std::string& mot) { return texte.find(mot) != std::string::npos; }

}  // namespace

const std::vector<ImageAide>& imagesAide() {
  // Built once, on the first call. Only enabled option buttons of the groups "famille" and
  // "modeles" qualify, so the disabled reserved button Option1 gets no picture. Family buttons
  // have an empty caption, hence their title comes from their label; model buttons carry their own
  // caption.
  static const std::vector<ImageAide> images = [] {
    std::vector<ImageAide> out;
    const Form& f = fenetrePrincipale();
    for (const Control& c : f.controls()) {
      // The six families (the reserved button aside), then the predefined models.
      if (c.kind != ControlKind::OptionButton || !c.enabled) continue;
      if (c.group != "famille" && c.group != "modeles") continue;
      out.push_back({c.name, "images/" + c.name + ".png", c.group == "famille" ? legende(f, c.name) : c.caption});
    }
    return out;
  }();
  return images;
}

std::string completePage(const std::string& html, std::vector<std::string>* inconnues) {
  std::string out;
  size_t i = 0;
  while (true) {
    // Copies the text between marks and replaces each {{...}} by remplace's value, e.g.
    // "v{{version}}." gives "v", the version, then ".". Values go to the output and are never
    // scanned again, so a mark inside a generated table is not filled. A "{{" with no later "}}"
    // ends the scan and the rest is copied unchanged.
    size_t a = html.find("{{", i);
    if (a == std::string::npos) break;
    size_t b = html.find("}}", a);
    if (b == std::string::npos) break;
    out.append(html, i, a - i);
    const std::string marque = html.substr(a + 2, b - a - 2);
    std::string valeur = remplace(marque);
    // An unknown or empty mark, "{{}}" included, is copied with its braces and reported.
    if (valeur.empty()) {
      if (inconnues) inconnues->push_back(marque);
      out.append(html, a, b + 2 - a);
    } else {
      out += valeur;
    }
    i = b + 2;
  }
  out.append(html, i, std::string::npos);
  return out;
}

std::vector<SectionAide> sectionsAide(const std::string& page, const std::string& html) {
  std::vector<SectionAide> sections;
  size_t fin = 0;
  auto debutTitre = [&](size_t from) {
    size_t best = std::string::npos;
    // Sections start at each <h1, <h2 or <h3, whichever comes first; text before the first heading
    // belongs to no section.
    for (const char* h : {"<h1", "<h2", "<h3"}) best = std::min(best, html.find(h, from));
    return best;
  };
  size_t a = debutTitre(0);
  while (a != std::string::npos) {
    SectionAide s;
    s.page = page;
    // The level is the digit after "<h", and the matching closing tag is built from it.
    s.niveau = html[a + 2] - '0';
    const std::string fermeture = std::string("</h") + html[a + 2] + ">";
    size_t b = html.find(fermeture, a);
    // A heading without its closing tag stops the scan, dropping it and every later heading.
    if (b == std::string::npos) break;
    const std::string titre = html.substr(a, b - a);
    // The anchor: the heading's own id, or the first named anchor inside it.
    s.ancre = attribut(titre.substr(0, titre.find('>') + 1), "id");
    if (s.ancre.empty()) {
      auto n = titre.find("<a ");
      if (n != std::string::npos) s.ancre = attribut(titre.substr(n, titre.find('>', n) - n + 1), "name");
    }
    s.titre = texteSeul(titre);
    fin = b + fermeture.size();
    size_t suivant = debutTitre(fin);
    // The section's text runs from after the closing tag to the next heading, or to the end of the
    // page.
    s.texte = texteSeul(html.substr(fin, suivant == std::string::npos ? std::string::npos : suivant - fin));
    sections.push_back(std::move(s));
    a = suivant;
  }
  return sections;
}

std::string normaliseRecherche(const std::string& texte) {
  // The accented letters of French, in UTF-8, and the typographic apostrophe.
  static const std::map<std::string, char> accents = {
      {"à", 'a'}, {"â", 'a'}, {"ä", 'a'}, {"À", 'a'},  {"Â", 'a'},  {"ç", 'c'}, {"Ç", 'c'},
      {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"ë", 'e'},  {"É", 'e'},  {"È", 'e'}, {"Ê", 'e'},
      {"î", 'i'}, {"ï", 'i'}, {"Î", 'i'}, {"ô", 'o'},  {"ö", 'o'},  {"Ô", 'o'}, {"ù", 'u'},
      {"û", 'u'}, {"ü", 'u'}, {"Û", 'u'}, {"’", '\''}, {"‘", '\''}, {"œ", 'o'}, {"Œ", 'o'}};
  std::string out;
  for (size_t i = 0; i < texte.size();) {
    unsigned char c = static_cast<unsigned char>(texte[i]);
    if (c < 0x80) {
      // ASCII letters are lowercased; tab, newline, return and underscore become spaces, and a
      // space is added only after a non-space, so runs merge and none leads.
      char l = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      if (l == '\t' || l == '\n' || l == '\r' || l == '_') l = ' ';
      if (l != ' ' || (!out.empty() && out.back() != ' ')) out += l;
      ++i;
      continue;
    }
    // A multibyte character's length comes from its lead byte: 4 from 0xF0, 3 from 0xE0, else 2;
    // the whole sequence is looked up, and unlisted characters are copied unchanged.
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    auto it = accents.find(texte.substr(i, n));
    if (it != accents.end()) {
      out += it->second;
      // œ and Œ expand to two letters, so "cœur" gives "coeur".
      if (texte.compare(i, n, "œ") == 0 || texte.compare(i, n, "Œ") == 0) out += 'e';
    } else {
      out.append(texte, i, n);
    }
    i += n;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (!out.empty() && out.front() == ' ') out.erase(0, 1);
  return out;
}

std::vector<SectionAide> chercheAide(const std::vector<SectionAide>& sections, const std::string& question) {
  const std::string q = normaliseRecherche(question);
  std::vector<std::string> mots;
  // Splits the normalised question on spaces; an empty or blank question matches nothing.
  for (size_t i = 0; i < q.size();) {
    size_t j = q.find(' ', i);
    if (j == std::string::npos) j = q.size();
    if (j > i) mots.push_back(q.substr(i, j - i));
    i = j + 1;
  }
  if (mots.empty()) return {};
  std::vector<std::pair<int, const SectionAide*>> trouvees;
  for (const SectionAide& s : sections) {
    const std::string titre = normaliseRecherche(s.titre), texte = normaliseRecherche(s.texte);
    // A section qualifies when every word is a substring of its title or its text, so "jet" also
    // matches "projet" and the words may be split between title and text.
    bool tous = std::all_of(mots.begin(), mots.end(),
                            [&](const std::string& m) { return contient(titre, m) || contient(texte, m); });
    if (!tous) continue;
    // Example: "Jet d'eau" normalises to "jet d'eau"; a section titled "JET D'EAU" scores 3, one
    // with the phrase only in its text 2, one with the two words apart 1.
    int score = contient(titre, q) ? 3 : contient(texte, q) ? 2 : 1;
    trouvees.push_back({score, &s});
  }
  // stable_sort keeps the sections' given order within one score.
  std::stable_sort(trouvees.begin(), trouvees.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<SectionAide> out;
  for (const auto& t : trouvees) out.push_back(*t.second);
  return out;
}
