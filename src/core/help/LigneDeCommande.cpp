// The command line's commands, one table for the terminal's help and the help's page.
#include "help/LigneDeCommande.h"

#include <cstdio>

namespace {

// Escapes only the three characters that would break HTML text content. Bytes of multibyte UTF-8
// letters are all ≥ 0x80 and pass through unchanged, so accents survive.
std::string html(const std::string& texte) {
  std::string out;
  for (char c : texte) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// The text cut into lines of at most `largeur` characters (letters, not bytes), each indented.
std::string coupe(const std::string& texte, size_t largeur, const std::string& retrait) {
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), which gives one per letter. For
  // example, "é" is two bytes but counts 1, so accented text wraps at the same visible width as
  // plain text.
  const auto lettres = [](const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  std::string out, ligne;
  size_t debut = 0;
  // The `<=` lets the last word be handled. After it, `fin` is the size and `debut` passes it,
  // which ends the loop. An empty text yields an empty word, an empty line and no output.
  while (debut <= texte.size()) {
    size_t fin = texte.find(' ', debut);
    if (fin == std::string::npos) fin = texte.size();
    const std::string mot = texte.substr(debut, fin - debut);
    // A line is flushed only when it already holds something, so a word longer than `largeur`
    // still goes out alone on its own over-long line instead of looping.
    if (!ligne.empty() && lettres(ligne) + 1 + lettres(mot) > largeur) {
      out += retrait + ligne + "\n";
      ligne.clear();
    }
    // Each word is joined with one space. Two spaces in a row give an empty word, so the doubled
    // space is kept.
    ligne += (ligne.empty() ? "" : " ") + mot;
    debut = fin + 1;
  }
  if (!ligne.empty()) out += retrait + ligne + "\n";
  return out;
}

// A text for roff: hyphens as minus signs (options are typed with them), backslashes doubled, and a
// line never starting with a control character.
std::string roff(const std::string& texte) {
  std::string out;
  for (char c : texte) {
    // roff's `\e` prints a literal backslash. Doubling it as "\\\\" would also work, but `\e`
    // cannot combine with the next character.
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  // A leading '.' or '\'' would make roff read the line as a request. The zero-width `\&` before
  // it keeps it as text. Only the start of the whole string is checked.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// The page with every letter outside ASCII as its roff escape, so that it reads the same whatever
// the reader's locale and output device: accented letters by their glyph names, an ellipsis as three
// periods (no device lacks them), anything else by its code point.
std::string roffAscii(const std::string& page) {
  static const std::pair<const char*, const char*> kGlyphes[] = {
      {"à", "\\(`a"}, {"â", "\\(^a"}, {"ä", "\\(:a"}, {"ç", "\\(,c"}, {"é", "\\('e"}, {"è", "\\(`e"},
      {"ê", "\\(^e"}, {"ë", "\\(:e"}, {"î", "\\(^i"}, {"ï", "\\(:i"}, {"ô", "\\(^o"}, {"ö", "\\(:o"},
      {"ù", "\\(`u"}, {"û", "\\(^u"}, {"ü", "\\(:u"}, {"À", "\\(`A"}, {"Â", "\\(^A"}, {"Ç", "\\(,C"},
      {"É", "\\('E"}, {"È", "\\(`E"}, {"Ê", "\\(^E"}, {"Î", "\\(^I"}, {"Ô", "\\(^O"}, {"…", "\\&..."},
      {"«", "\\(Fo"}, {"»", "\\(Fc"}, {"×", "\\(mu"}, {"’", "\\(cq"}, {"—", "\\(em"}, {"–", "\\(en"}};
  std::string out;
  for (size_t i = 0; i < page.size();) {
    const unsigned char c = static_cast<unsigned char>(page[i]);
    if (c < 0x80) {
      out += page[i++];
      continue;
    }
    // The sequence length comes from the UTF-8 lead byte: 0xF0 and above take four bytes, 0xE0 and
    // above three, any other non-ASCII byte two. For example, "é" is C3 A9 (n = 2) and "…" is E2
    // 80 A6 (n = 3).
    const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    const char* glyphe = nullptr;
    // Compares the n bytes at `i` with each listed letter. The table's entries are whole UTF-8
    // sequences, so a match covers exactly one letter.
    for (const auto& [lettre, nom] : kGlyphes)
      if (page.compare(i, n, lettre) == 0) glyphe = nom;
    if (glyphe) {
      out += glyphe;
    } else {
      // The lead byte keeps its low 7 − n bits (masks 0x1F, 0x0F, 0x07 for n = 2, 3, 4), and each
      // continuation byte then adds 6 bits. For example, "œ" (C5 93) gives (0x05 << 6) | 0x13 =
      // 0x153, written "\[u0153]".
      unsigned code = c & (0xFF >> (n + 1));
      for (size_t k = 1; k < n && i + k < page.size(); ++k) code = (code << 6) | (page[i + k] & 0x3F);
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\[u%04X]", code);
      out += buf;
    }
    i += n;
  }
  return out;
}

}  // namespace

// Built once, on the first call, and returned by reference. Its order is the order in which the
// terminal help, the help page and the manual page list the commands. Fields in order: the command
// name the terminal help filters on (empty for entries shown only in the full help), the HTML
// anchor, the usage line and the sentence.
const std::vector<CommandeLigne>& commandesLigne() {
  static const std::vector<CommandeLigne> kCommandes = {
      {"", "demarrer", "vantora", "démarre le programme."},
      {"", "ouvrir", "vantora FICHE.des", "démarre et ouvre cette fiche client, comme le bouton OUVRIR."},
      {"", "screenshot", "vantora --screenshot SORTIE.png [FICHE.des]",
       "dessine la fenêtre principale hors écran, l'enregistre en PNG et s'arrête."},
      {"", "fiche-de-fabrication", "vantora --fiche-de-fabrication [FICHE.des]",
       "ouvre aussi la fiche de fabrication ; avec --screenshot, c'est sa fenêtre qui est dessinée."},
      {"", "plan-de-debit", "vantora --plan-de-debit A.des [B.des …]",
       "ouvre la première fiche et le plan de débit des fiches ensemble ; avec --screenshot, c'est sa fenêtre "
       "qui est dessinée."},
      {"report", "report", "vantora report FICHE.des",
       "affiche en JSON les valeurs de la fiche et le résultat du dessin (accepté ou refusé, et pourquoi)."},
      {"cutlist", "cutlist", "vantora cutlist FICHE.des [--csv | --csv=tableur]",
       "affiche la liste de débit de la fiche de fabrication (DESIGNATION, NB, DEBIT, LARG, FINI, AR, AR_FP, EP, "
       "REPERE, VOLUME, puis le total) en colonnes alignées, ou en CSV avec --csv ; avec --csv=tableur, le CSV que "
       "les fenêtres exportent, pour un tableur, séparé selon la langue du système."},
      {"cutplan", "cutplan",
       "vantora cutplan A.des [B.des:3 …] [--stock 2400,3000,4000] [--kerf 4] [--trim 20] [--allowance 5] "
       "[--chutes STOCK.csv] [--prix PRIX.csv] [--objectif longueur|barres|prix] "
       "[--json | --csv | --csv=tableur [--vitrages]] [--pdf SORTIE.pdf] [--etiquettes ETIQUETTES.pdf]",
       "le plan de débit des fiches ensemble (B.des:3 : trois portes faites sur la même fiche) : les barres à "
       "acheter par section (longueurs en vente --stock, trait de scie --kerf, éboutage --trim, surépaisseur de "
       "rabotage --allowance, en mm), les chutes en stock coupées d'abord (--chutes), chaque pièce repérée par le "
       "numéro de sa porte (1-A), et la commande de vitrages ; le moindre prix quand les barres ont leur prix "
       "(--prix), sinon la moindre longueur achetée (--objectif pour choisir) ; en JSON avec --json, en CSV avec "
       "--csv (--csv=tableur pour un tableur, dans la langue du système ; la commande de vitrages avec --vitrages), "
       "imprimé en PDF avec --pdf, une étiquette par pièce avec --etiquettes."},
      {"export", "export", "vantora export FICHE.des --elevation SORTIE.pdf|.svg|.png|.dxf",
       "écrit sans dialogue la page que la commande IMPRESSION imprime (A4 en PDF, SVG, ou PNG à 300 dpi), ou en "
       "DXF la porte en vraie grandeur (millimètres), avec ses cotes et son cartouche."},
      {"export", "export-sheet", "vantora export FICHE.des --sheet SORTIE.pdf|.svg|.png",
       "écrit la fiche de fabrication imprimée ; en SVG ou PNG, une liste de débit qui continue sur une "
       "seconde page l'écrit à côté, dans SORTIE-suite.svg ou SORTIE-suite.png."},
      {"export", "export-dossier", "vantora export FICHE.des --dossier SORTIE.pdf [--avec-plan] [--avec-devis]",
       "écrit le dossier client au nom du client : l'élévation puis la fiche de fabrication, en pages A4 (deux, "
       "trois quand une longue liste de débit continue sur une seconde page) ; avec --avec-plan, suivies des pages "
       "du plan de débit de la fiche ; avec --avec-devis, suivies du devis de la porte, chiffré et numéroté comme "
       "le fait vantora devis, prêt à signer."},
      {"export", "export-pieces", "vantora export FICHE.des --pieces SORTIE.dxf",
       "écrit en DXF chaque pièce de la liste de débit en vraie grandeur, chacune dans un bloc nommé d'après sa "
       "ligne et son repère : son débit sur le calque DEBIT, sa forme finie (tenons, cintre) dedans sur le calque "
       "FINI ; côte à côte, prêtes pour l'imbrication."},
      {"export", "export-dop", "vantora export FICHE.des --dop SORTIE.pdf",
       "écrit le projet de déclaration des performances de la porte, une page A4 à compléter par le fabricant : "
       "produit, usage prévu, fabricant et classes des réglages thermiques, tableau des caractéristiques "
       "essentielles, transmission thermique estimée et sa méthode, lieu, date et signature."},
      {"export", "export-dir", "vantora export --elevation-dir DOSSIER [--format pdf|svg|png|dxf] A.des B.des …",
       "une sortie par fiche dans ce dossier, nommée d'après la fiche (de même --sheet-dir et --dossier-dir) ; une "
       "ligne par fiche, continue après une fiche en échec et finit sur un code non nul."},
      {"thermique", "thermique", "vantora thermique FICHE.des [--ug U] [--psi-g PSI] [--up U] [--json]",
       "estime la transmission thermique Ud de la porte dessinée par la méthode simplifiée pour les portes : "
       "surfaces du dormant et de l'ouvrant, des vitrages et des panneaux, périmètres des vitrages, part de chaque "
       "terme dans les pertes, seuils des réglages, et les valeurs prises ; --ug, --psi-g et --up remplacent les "
       "réglages le temps de la commande ; en JSON avec --json."},
      {"devis", "devis",
       "vantora devis FICHE.des [--tva 20|10|5.5] [--json] [--pdf SORTIE.pdf] [--adresse TEXTE] [--chantier TEXTE] "
       "[--sans-livraison] [--sans-pose]",
       "le devis de la porte, chiffré avec la grille de prix et l'identité de l'entreprise de "
       "~/.config/vantora/devis.conf (des valeurs d'exemple tant qu'il n'existe pas) et numéroté (DEV-2027-0001, "
       "un numéro jamais redonné) : ses lignes, le total HT, la TVA à son taux (20 % ; 10 % pour l'amélioration "
       "d'un logement de plus de deux ans ; 5,5 % pour une porte qui économise l'énergie, refusé avec sa raison "
       "quand la porte n'y a pas droit), le total TTC et l'acompte ; en JSON avec --json, imprimé en PDF avec "
       "--pdf. Un prix qui manque à la grille est nommé et le devis n'est pas fait."},
      {"", "force", "vantora --screenshot SORTIE.png --force ; export … --force ; cutplan … --pdf SORTIE.pdf --force",
       "remplace un fichier protégé en écriture ; sans --force, il est laissé tel quel et la commande finit sur un "
       "code non nul. Une option donnée deux fois est refusée ; après --, tout est un nom de fichier."},
      {"", "version", "vantora --version, -V", "affiche la version (" VANTORA_VERSION ")."},
      {"", "help", "vantora --help, -h ; vantora COMMANDE --help", "affiche cette aide, ou celle d'une commande."},
  };
  return kCommandes;
}

// With no command, prints the synopsis and every entry. Otherwise it prints only the entries whose
// command name matches; several share "export". A name that matches nothing yields just the
// exit-status line.
std::string aideTerminal(const std::string& commande) {
  std::string out;
  if (commande.empty()) {
    out += "Usage : vantora [OPTIONS] [FICHE.des]\n"
           "        vantora report FICHE.des\n"
           "        vantora cutlist FICHE.des [--csv | --csv=tableur]\n"
           "        vantora cutplan A.des [B.des …] [OPTIONS]\n"
           "        vantora thermique FICHE.des [--ug U] [--psi-g PSI] [--up U] [--json]\n"
           "        vantora export FICHE.des --elevation|--sheet|--dossier|--pieces|--dop SORTIE\n"
           "        vantora export --elevation-dir|--sheet-dir|--dossier-dir DOSSIER [--format F] A.des B.des …\n"
           "        vantora devis FICHE.des [--tva 20|10|5.5] [--json] [--pdf SORTIE.pdf]\n\n"
           "VANTORA dessine des portes d'entrée en bois massif.\n\n";
  }
  for (const CommandeLigne& c : commandesLigne()) {
    if (!commande.empty() && c.commande != commande) continue;
    // The usage stays on one line. The sentence is wrapped at 76 letters under a six-space indent.
    out += "  " + c.usage + "\n" + coupe(c.description, 76, "      ");
  }
  out += "\nÉtat de sortie : 0 en cas de réussite, 2 en cas d'échec, avec un message sur la sortie d'erreur.\n";
  return out;
}

std::string aidePageCommandes() {
  std::string out;
  for (const CommandeLigne& c : commandesLigne()) {
    std::string phrase = c.description;
    // The terminal's sentence starts with a small letter after the command; a paragraph with a capital.
    if (phrase.compare(0, 2, "é") == 0)
      phrase.replace(0, 2, "É");
    else if (!phrase.empty() && phrase[0] >= 'a' && phrase[0] <= 'z')
      phrase[0] = static_cast<char>(phrase[0] - 'a' + 'A');
    // The anchor is inserted unescaped; only the usage and the sentence go through `html`.
    out += "<h3><a name=\"" + c.ancre + "\"></a>" + html(c.usage) + "</h3>\n<p>" + html(phrase) + "</p>\n";
  }
  return out;
}

std::string pageManuel() {
  std::string out =
            ".TH VANTORA 1 2026 \"VANTORA " VANTORA_VERSION "\" \"Commandes\"\n"
      ".SH NOM\n"
      "vantora \\- dessin de portes d'entrée en bois massif\n"
      ".SH SYNOPSIS\n"
      ".B vantora\n"
      "[\\fIFICHE.des\\fR]\n"
      ".br\n"
      ".B vantora\n"
      "\\fBreport\\fR|\\fBcutlist\\fR|\\fBcutplan\\fR|\\fBexport\\fR|\\fBthermique\\fR|\\fBdevis\\fR ...\n"
      ".SH DESCRIPTION\n"
      "VANTORA aide le menuisier à dessiner les portes d'entrée en bois massif qu'il fabrique : il tape la\n"
      "hauteur et la largeur de la porte, choisit un modèle, règle la largeur de chaque pièce et voit\n"
      "l'élévation redessinée à l'échelle. Le dessin s'imprime au 1/10 sur A4 avec un cartouche ; la fiche de\n"
      "fabrication donne les coupes et la liste de débit ; chaque client a sa fiche \\fI.des\\fR.\n"
      ".PP\n"
      "Sans commande, le programme ouvre sa fenêtre. Les commandes ci\\-dessous travaillent sans fenêtre ni\n"
      "boîte de dialogue.\n"
      ".SH COMMANDES\n";
  // Each command becomes a tagged paragraph (`.TP`), with the usage in bold as the tag and the
  // sentence as its body. Both are escaped by `roff` before the whole page is converted below.
  for (const CommandeLigne& c : commandesLigne()) out += ".TP\n.B " + roff(c.usage) + "\n" + roff(c.description) + "\n";
  out +=
      ".SH \"ÉTAT DE SORTIE\"\n"
      "0 en cas de réussite ; 2 en cas d'échec, avec un message en français sur la sortie d'erreur. Un fichier\n"
      "est écrit à côté de sa cible puis renommé : après un échec, le fichier précédent reste tel quel.\n"
      ".SH FICHIERS\n"
      ".TP\n"
      ".I ~/.config/vantora/vantora.conf\n"
      "le dossier de la dernière fiche ouverte et les huit dernières fiches.\n"
      ".TP\n"
      ".I ~/.config/vantora/devis.conf\n"
      "l'identité de l'entreprise et la grille de prix des devis ; \\fIdevis\\-numeros.txt\\fR à côté garde leurs numéros.\n"
      ".TP\n"
      ".I ~/.local/share/vantora/recuperation.des\n"
      "la copie du dessin en cours tant qu'il n'est pas enregistré.\n"
      ".SH \"VOIR AUSSI\"\n"
      "L'aide du programme (touche F1), installée dans \\fIshare/vantora/aide\\fR.\n";
  // The conversion covers the fixed text too, so its accented headings and the "…" in usages come
  // out as ASCII escapes. The hyphens escaped earlier are already ASCII and pass through
  // unchanged.
  return roffAscii(out);
}
