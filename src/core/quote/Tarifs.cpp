// The price grid and the company's identity: examples, checks, and the settings file that keeps them.
#include "quote/Tarifs.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "sheets/AtomicFile.h"
#include "util/Numbers.h"

namespace {

// Trims whitespace at both ends as std::isspace sees it. The cast to unsigned char keeps the bytes
// of accented UTF-8 letters from reaching isspace as negative values. An all-blank string comes
// back empty.
std::string net(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Tries a decimal comma first and then a decimal point, so a file edited with either habit reads
// the same. A text that fails both gives nullopt, and the caller names the line.
std::optional<double> nombre(const std::string& s) {
  if (auto v = parseNumber(s, ',')) return v;
  return parseNumber(s, '.');
}

// Always writes a comma, so the file ecritReglagesDevis produces is read back by nombre on its
// first try.
std::string ecrit(double v) { return formatNumber(v, ','); }

// The scalar keys of the [tarifs] section, with where each value goes.
struct Champ {
  // The key as written in the file. Reading and writing both walk the vector in order, so this
  // order is also the order of the [tarifs] lines.
  const char* cle;
  // Exactly one of optionnel and valeur is set in each entry. An optional price may be left empty
  // in the file and is then written as "key = " with nothing after. A plain value is always
  // written, and is always passed through nombre, even when it is empty.
  std::function<std::optional<double>*(Tarifs&)> optionnel;
  std::function<double*(Tarifs&)> valeur;
};

// Built on the first call and shared after that. The accessors take a non-const Tarifs, which is
// why callers holding a const one work on a copy.
const std::vector<Champ>& champsTarifs() {
  static const std::vector<Champ> k = {
      {"chute_bois", {}, [](Tarifs& t) { return &t.chuteBois; }},
      {"supplement_cintre", [](Tarifs& t) { return &t.supplementCintre; }, {}},
      {"paumelle", [](Tarifs& t) { return &t.paumelle; }, {}},
      {"poignee", [](Tarifs& t) { return &t.poignee; }, {}},
      {"bouton", [](Tarifs& t) { return &t.bouton; }, {}},
      {"seuil", [](Tarifs& t) { return &t.seuil; }, {}},
      {"jet_d_eau", [](Tarifs& t) { return &t.jetDEau; }, {}},
      {"finition", [](Tarifs& t) { return &t.finition; }, {}},
      {"taux_horaire", [](Tarifs& t) { return &t.tauxHoraire; }, {}},
      {"heures_base", {}, [](Tarifs& t) { return &t.heuresBase; }},
      {"heures_cintre", {}, [](Tarifs& t) { return &t.heuresCintre; }},
      {"heures_tierce", {}, [](Tarifs& t) { return &t.heuresTierce; }},
      {"heures_imposte", {}, [](Tarifs& t) { return &t.heuresImposte; }},
      {"heures_grand_cadre", {}, [](Tarifs& t) { return &t.heuresGrandCadre; }},
      {"heures_petits_bois", {}, [](Tarifs& t) { return &t.heuresPetitsBois; }},
      {"livraison", [](Tarifs& t) { return &t.livraison; }, {}},
      {"pose", [](Tarifs& t) { return &t.pose; }, {}},
      {"coefficient", {}, [](Tarifs& t) { return &t.coefficient; }},
      {"seuil_ud", {}, [](Tarifs& t) { return &t.seuilUd; }},
  };
  return k;
}

struct ChampTexte {
  const char* cle;
  // Pointer to member: r.entreprise.*membre reaches the string, so one table serves both reading
  // and writing.
  std::string Entreprise::*membre;
};
// The twelve text fields of [entreprise], in the order ecritReglagesDevis writes them. Reading
// looks a key up here by name, so their order in the file does not matter.
const ChampTexte kEntreprise[] = {
    {"nom", &Entreprise::nom},         {"forme_juridique", &Entreprise::formeJuridique},
    {"adresse", &Entreprise::adresse}, {"telephone", &Entreprise::telephone},
    {"email", &Entreprise::email},     {"siret", &Entreprise::siret},
    {"registre", &Entreprise::registre}, {"numero_tva", &Entreprise::numeroTva},
    {"capital", &Entreprise::capital}, {"assureur", &Entreprise::assureur},
    {"couverture", &Entreprise::couverture}, {"paiement", &Entreprise::paiement},
};

// Only these three exact spellings count as true. "Oui", "non", an empty value or anything else
// makes the flag false, and no error is reported.
bool oui(const std::string& v) { return v == "oui" || v == "1" || v == "true"; }

}  // namespace

// Each example list is in the order a quote takes, its first entry being the default. The chosen
// glazing, panel and lock names stay empty, so the first of each list applies. bouton is left
// unpriced, so a quote gets no knob line. Both structures are flagged exemple, so the written file
// carries the reminder to replace them.
ReglagesDevis reglagesExemple() {
  ReglagesDevis r;
  Tarifs& t = r.tarifs;
  t.exemple = true;
  t.bois = {{"Chêne", 1450}, {"Châtaignier", 1250}, {"Frêne", 1100}, {"Mélèze", 950},
            {"Douglas", 750},  {"Pin", 650},           {"Sapin", 550},  {"Méranti", 1300}};
  t.chuteBois = 15;
  t.vitrages = {{"Feuilleté 44.2 / 16 argon / 4 faiblement émissif, intercalaire warm edge", 110},
                {"4 / 16 argon / 4 faiblement émissif", 65},
                {"Triple 44.2 / 12 argon / 4 / 12 argon / 4 faiblement émissif", 185}};
  t.supplementCintre = 80;
  t.panneaux = {{"Bois massif 27 mm", 140}, {"Panneau isolant 28 mm", 165}};
  t.serrures = {{"Serrure 3 points", 180}, {"Serrure 5 points", 260}, {"Serrure 1 point", 60}};
  t.paumelle = 18;
  t.poignee = 95;
  t.seuil = 65;
  t.jetDEau = 35;
  t.finition = 38;
  t.tauxHoraire = 48;
  t.heuresBase = 14;
  t.heuresFamille = {{"GC", 18}, {"GJ", 12}, {"1P1V", 14}, {"CENTRAL", 15}, {"4P", 16}, {"2P1V", 15}};
  t.heuresCintre = 6;
  t.heuresTierce = 5;
  t.heuresImposte = 4;
  t.heuresGrandCadre = 3;
  t.heuresPetitsBois = 2;
  t.livraison = 80;
  t.pose = 350;
  t.coefficient = 1.35;
  t.seuilUd = 1.7;
  Entreprise& e = r.entreprise;
  e.exemple = true;
  e.nom = "Menuiserie Exemple";
  e.formeJuridique = "SARL";
  e.adresse = "12 rue des Artisans, 69000 Lyon";
  e.telephone = "04 00 00 00 00";
  e.email = "contact@menuiserie-exemple.fr";
  e.siret = "732 829 320 00074";
  e.registre = "RCS Lyon 732 829 320";
  e.numeroTva = "FR44 732 829 320";
  e.capital = "8 000 €";
  e.assureur = "Assurances Exemple, 1 place de la Bourse, 75002 Paris, contrat n° 000000";
  e.couverture = "France métropolitaine";
  e.validiteMois = 3;
  e.acompte = 30;
  e.paiement = "Acompte à la signature du devis, solde à la pose, par virement ou chèque.";
  return r;
}

// Spaces anywhere are skipped, and any other non-digit rejects the text. i counts from the
// rightmost digit, and every second digit from the right is doubled, with 9 taken off when the
// double passes 9 (7 gives 14, then 5). Worked example: for 00000000000018, the 8 counts as 8, the
// 1 is doubled to 2, and the sum is 10, so the key holds. simple is the plain sum of the digits,
// used only by the exception below.
bool siretValide(const std::string& siret) {
  std::string chiffres;
  for (char c : siret) {
    if (c == ' ') continue;
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    chiffres += c;
  }
  if (chiffres.size() != 14) return false;
  int somme = 0, simple = 0;
  for (size_t i = 0; i < 14; ++i) {
    int d = chiffres[13 - i] - '0';
    simple += d;
    if (i % 2 == 1) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    somme += d;
  }
  // La Poste's establishments share one SIREN and are numbered past what the Luhn key allows.
  if (chiffres.compare(0, 9, "356000000") == 0 && chiffres != "35600000000048") return simple % 5 == 0;
  return somme % 10 == 0;
}

// Collects every refusal rather than stopping at the first, each one a French sentence ready to
// show. The names in the price lists are used as the names of their prices.
std::vector<std::string> verifieReglagesDevis(const ReglagesDevis& r) {
  std::vector<std::string> out;
  const Tarifs& t = r.tarifs;
  // The test !isfinite || < 0 turns away NaN and infinities too, under the same message.
  const auto prix = [&](const std::string& nom, double v) {
    if (!std::isfinite(v) || v < 0) out.push_back("Le prix « " + nom + " » ne peut pas être négatif (" + ecrit(v) + ").");
  };
  for (const auto* liste : {&t.bois, &t.vitrages, &t.panneaux, &t.serrures})
    for (const auto& [nom, v] : *liste) prix(nom, v);
  for (const Champ& c : champsTarifs()) {
    // A fresh copy for each key, because the accessors need a non-const Tarifs; nothing written to
    // it is kept.
    Tarifs copie = t;
    if (c.optionnel) {
      // An optional price is checked only when it is set, since an empty one means no line on the
      // quote.
      if (auto* v = c.optionnel(copie); v && *v) prix(c.cle, **v);
    } else if (std::string(c.cle) != "chute_bois" && std::string(c.cle) != "coefficient") {
      prix(c.cle, *c.valeur(copie));
    }
  }
  for (const auto& [famille, h] : t.heuresFamille) prix("heures " + famille, h);
  const auto taux = [&](const std::string& nom, double v) {
    // Written as !(in range), so that NaN fails as well.
    if (!(v >= 0 && v <= 100)) out.push_back("Le taux « " + nom + " » doit être compris entre 0 et 100 % (" + ecrit(v) + ").");
  };
  taux("chute du bois", t.chuteBois);
  taux("acompte", r.entreprise.acompte);
  // Zero is refused as well as negatives. NaN fails the first test and infinity fails the second.
  if (!(t.coefficient > 0) || !std::isfinite(t.coefficient))
    out.push_back("Le coefficient sur les coûts doit être positif (" + ecrit(t.coefficient) + ").");
  if (!(t.seuilUd > 0) || !std::isfinite(t.seuilUd))
    out.push_back("Le seuil Ud du taux de 5,5 % doit être positif (" + ecrit(t.seuilUd) + ").");
  // An empty SIRET is accepted; only a filled one must pass its key.
  if (!r.entreprise.siret.empty() && !siretValide(r.entreprise.siret))
    out.push_back("Le SIRET « " + r.entreprise.siret +
                  " » n'est pas valide : il faut 14 chiffres dont le dernier, la clé, vérifie les autres.");
  if (r.entreprise.validiteMois < 1 || r.entreprise.validiteMois > 36)
    out.push_back("La validité du devis doit être de 1 à 36 mois (" + std::to_string(r.entreprise.validiteMois) + ").");
  return out;
}

// Starts from a default Tarifs, so whatever the file omits keeps the field's initial value (chute
// 15, seuilUd 1,7, coefficient 1, zero hours) or stays unpriced, and every list starts empty.
// Reading never stops early: a bad line is recorded through faute and skipped, so one pass reports
// every fault of the file.
ReglagesDevis lireReglagesDevis(const std::string& texte, std::vector<std::string>& erreurs) {
  ReglagesDevis r;
  r.tarifs = Tarifs{};
  r.tarifs.coefficient = 1;
  std::istringstream in(texte);
  std::string section, ligne;
  int numero = 0;
  // The list sections, each mapped to a Tarifs::Prix member. [heures] fills the hours by family,
  // not a price list.
  const std::map<std::string, Tarifs::Prix Tarifs::*> listes = {{"bois", &Tarifs::bois},
                                                                {"vitrages", &Tarifs::vitrages},
                                                                {"panneaux", &Tarifs::panneaux},
                                                                {"serrures", &Tarifs::serrures},
                                                                {"heures", &Tarifs::heuresFamille}};
  const auto faute = [&](const std::string& pourquoi) {
    erreurs.push_back("ligne " + std::to_string(numero) + " : " + pourquoi);
  };
  while (std::getline(in, ligne)) {
    ++numero;
    // Drops the carriage return of a file saved with CRLF line ends.
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    // A byte-order mark left by an editor does not belong to the first line.
    if (numero == 1 && ligne.compare(0, 3, "\xEF\xBB\xBF") == 0) ligne.erase(0, 3);
    const std::string l = net(ligne);
    // Only whole-line comments exist, starting with # or ;. A # further along a line is part of
    // the value.
    if (l.empty() || l[0] == '#' || l[0] == ';') continue;
    if (l.front() == '[') {
      if (l.back() != ']') {
        faute("section mal fermée « " + l + " »");
        continue;
      }
      // The heading is kept even when it is unknown, so every key under it is then reported as
      // outside any known section.
      section = net(l.substr(1, l.size() - 2));
      if (section != "entreprise" && section != "tarifs" && !listes.count(section))
        faute("section inconnue « " + section + " »");
      continue;
    }
    const size_t egal = l.find('=');
    // A line with no '=' or with nothing before it is refused. Only the first '=' splits the line,
    // so a value may itself contain '='.
    if (egal == std::string::npos || egal == 0) {
      faute("« clé = valeur » attendu, lu « " + l + " »");
      continue;
    }
    const std::string cle = net(l.substr(0, egal)), valeur = net(l.substr(egal + 1));
    if (section == "entreprise") {
      // vu records whether any branch took the key. A key given twice simply overwrites its
      // earlier value.
      bool vu = false;
      for (const ChampTexte& c : kEntreprise)
        if (cle == c.cle) r.entreprise.*c.membre = valeur, vu = true;
      if (cle == "exemple") r.entreprise.exemple = oui(valeur), vu = true;
      // Both keys are numbers. validite_mois is truncated toward zero (3,9 gives 3), and its 1 to
      // 36 range is checked later by verifieReglagesDevis.
      if (cle == "validite_mois" || cle == "acompte") {
        vu = true;
        auto v = nombre(valeur);
        if (!v) faute(cle + " : « " + valeur + " » n'est pas un nombre");
        else if (cle == "acompte") r.entreprise.acompte = *v;
        else r.entreprise.validiteMois = static_cast<int>(*v);
      }
      if (!vu) faute("clé inconnue « " + cle + " » dans [entreprise]");
    } else if (auto it = listes.find(section); it != listes.end()) {
      // In a list each key is a name, appended in file order. A name given twice adds a second
      // entry rather than replacing the first.
      auto v = nombre(valeur);
      if (!v) faute(cle + " : « " + valeur + " » n'est pas un nombre");
      else (r.tarifs.*(it->second)).emplace_back(cle, *v);
    } else if (section == "tarifs") {
      if (cle == "exemple") {
        r.tarifs.exemple = oui(valeur);
        continue;
      }
      // The chosen glazing, panel and lock are kept as written; they are not checked against their
      // lists here.
      if (cle == "vitrage" || cle == "panneau" || cle == "serrure") {
        (cle == "vitrage" ? r.tarifs.vitrageRetenu : cle == "panneau" ? r.tarifs.panneauRetenu : r.tarifs.serrureRetenue) =
            valeur;
        continue;
      }
      const Champ* champ = nullptr;
      for (const Champ& c : champsTarifs())
        if (cle == c.cle) champ = &c;
      if (!champ) {
        faute("clé inconnue « " + cle + " » dans [tarifs]");
        continue;
      }
      if (valeur.empty() && champ->optionnel) continue;  // no price: no line
      auto v = nombre(valeur);
      if (!v) faute(cle + " : « " + valeur + " » n'est pas un nombre");
      else if (champ->optionnel) *champ->optionnel(r.tarifs) = *v;
      else *champ->valeur(r.tarifs) = *v;
    } else {
      // Reached for keys that come before any heading or under an unknown one.
      faute("« " + cle + " » hors de toute section connue");
    }
  }
  return r;
}

// Writes every field, empty optional prices included as "key = ", so reading the text back through
// lireReglagesDevis gives each value again, and an empty optional value returns to unpriced.
std::string ecritReglagesDevis(const ReglagesDevis& r) {
  const Tarifs& t = r.tarifs;
  const Entreprise& e = r.entreprise;
  std::string o =
      "# VANTORA : l'identité de l'entreprise et la grille de prix des devis.\n"
      "# Les prix sont hors taxes, en euros ; les décimales s'écrivent avec une virgule ou un point.\n"
      "# Un prix laissé vide n'est pas proposé ; un prix que la porte demande et qui manque laisse le\n"
      "# devis sans prix, en le nommant.\n";
  o += "\n[entreprise]\n";
  if (e.exemple) o += "# Valeurs d'exemple : remplacez-les par celles de votre entreprise, puis mettez exemple = non.\n";
  o += std::string("exemple = ") + (e.exemple ? "oui" : "non") + "\n";
  for (const ChampTexte& c : kEntreprise) {
    o += std::string(c.cle) + " = " + e.*c.membre + "\n";
    // validite_mois and acompte go right after couverture, matching the order of the dialog. The
    // reader does not depend on where they are.
    if (std::string(c.cle) == "couverture")
      o += "validite_mois = " + std::to_string(e.validiteMois) + "\nacompte = " + ecrit(e.acompte) + "\n";
  }
  const auto liste = [&](const char* nom, const char* comment, const Tarifs::Prix& p) {
    o += std::string("\n[") + nom + "]\n# " + comment + "\n";
    for (const auto& [cle, v] : p) o += cle + " = " + ecrit(v) + "\n";
  };
  o += "\n[tarifs]\n";
  if (t.exemple) o += "# Prix d'exemple : remplacez-les par les vôtres, puis mettez exemple = non.\n";
  o += std::string("exemple = ") + (t.exemple ? "oui" : "non") + "\n";
  o += "# La composition de vitrage, le panneau et la serrure des devis (le premier de sa liste sinon).\n";
  o += "vitrage = " + t.vitrageRetenu + "\npanneau = " + t.panneauRetenu + "\nserrure = " + t.serrureRetenue + "\n";
  o += "# chute_bois en % du volume débité ; supplement_cintre par vitrage cintré ; finition au m² de porte ;\n"
       "# heures_* : heures de main-d'oeuvre par porte et par option ; coefficient sur les coûts (ni la\n"
       "# livraison ni la pose) ; seuil_ud : Ud maximal de la porte pour le taux de 5,5 %.\n";
  // One copy serves every key, because the accessors need a non-const Tarifs.
  Tarifs copie = t;
  for (const Champ& c : champsTarifs()) {
    if (c.optionnel) {
      const std::optional<double>& v = *c.optionnel(copie);
      o += std::string(c.cle) + " = " + (v ? ecrit(*v) : std::string()) + "\n";
    } else {
      o += std::string(c.cle) + " = " + ecrit(*c.valeur(copie)) + "\n";
    }
  }
  // [heures] is written before the price lists; the reader accepts sections in any order.
  liste("heures", "Heures de base d'une porte par famille (GC, GJ, 1P1V, CENTRAL, 4P, 2P1V), à la place de heures_base.",
        t.heuresFamille);
  liste("bois", "Bois : € HT le m³ par essence.", t.bois);
  liste("vitrages", "Vitrages : € HT le m² par composition.", t.vitrages);
  liste("panneaux", "Panneaux : € HT le m² par composition.", t.panneaux);
  liste("serrures", "Serrures : € HT l'unité par type.", t.serrures);
  return o;
}

// $XDG_CONFIG_HOME is used only when it is an absolute path. Otherwise the folder is
// $HOME/.config/vantora, and with HOME unset the path starts at /.config.
std::string dossierDevis() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/vantora";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config/vantora";
}

std::string fichierReglagesDevis() { return dossierDevis() + "/devis.conf"; }

// Returns erreurs.empty(), so a caller must pass an empty vector or the answer is false. An empty
// text gives the examples with no check at all. Otherwise r is overwritten with what was read;
// reading faults come first, prefixed with the path, and then the refusals of the checks.
bool chargeReglagesDevis(ReglagesDevis& r, std::vector<std::string>& erreurs) {
  const std::string chemin = fichierReglagesDevis();
  std::string texte, pourquoi;
  if (!readOwnFile(chemin, texte, pourquoi)) {
    erreurs.push_back("« " + chemin + " » ne peut pas être lu : " + pourquoi + ".");
    return false;
  }
  if (texte.empty()) {
    r = reglagesExemple();
    return true;
  }
  std::vector<std::string> lues;
  r = lireReglagesDevis(texte, lues);
  for (std::string& e : lues) erreurs.push_back(chemin + ", " + e + ".");
  for (std::string& e : verifieReglagesDevis(r)) erreurs.push_back(e);
  return erreurs.empty();
}

// A failure to create the folder is kept in ec and not reported; only the atomic write's result is
// returned.
bool enregistreReglagesDevis(const ReglagesDevis& r, std::string& erreur) {
  std::error_code ec;
  const std::string dossier = dossierDevis();
  if (!std::filesystem::exists(dossier)) std::filesystem::create_directories(dossier, ec);
  return writeFileAtomically(fichierReglagesDevis(), ecritReglagesDevis(r), erreur, WriteRule::OwnFile);
}
