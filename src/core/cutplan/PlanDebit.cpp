// The cutting plan of one or more sheets: the cut lists' rows grouped by section and planned.
#include "cutplan/PlanDebit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <tuple>

#include "platform/Platform.h"
#include "program/Program.h"
#include "util/Csv.h"
#include "util/Numbers.h"

namespace {

// Keys of the settings that lireReglagesPlan reads and ecrireReglagesPlan writes. Both go through
// these same strings, so a value written by one is found again by the other.
constexpr const char* kLongueurs = "planDebit/longueurs";
constexpr const char* kTrait = "planDebit/trait";
constexpr const char* kDelignage = "planDebit/delignage";
constexpr const char* kChuteMin = "planDebit/chuteMin";
constexpr const char* kSurepaisseur = "planDebit/surepaisseur";
constexpr const char* kPrixBois = "planDebit/prixBois";
constexpr const char* kPrixVitrage = "planDebit/prixVitrage";
constexpr const char* kPrixPanneau = "planDebit/prixPanneau";
constexpr const char* kChutes = "planDebit/chutes";
constexpr const char* kPrixBarres = "planDebit/prixBarres";
constexpr const char* kObjectif = "planDebit/objectif";

// When the setting is absent or does not parse, `valeur` keeps what it held. A setting that is
// missing or badly typed therefore leaves the ReglagesPlan default in place instead of raising an
// error.
void lireNombre(Platform& platform, const char* cle, double& valeur) {
  if (auto v = parseNumber(platform.setting(cle))) valeur = *v;
}

// A list's lines, each with its number, its end of line and the file's byte-order mark taken off;
// blank lines are passed over.
std::vector<std::pair<int, std::string>> lignesDe(const std::string& texte) {
  // Line numbers count every line, blank ones included, so an error message names the line as it
  // stands in the file.
  std::vector<std::pair<int, std::string>> lignes;
  std::stringstream in(texte);
  int numero = 0;
  for (std::string ligne; std::getline(in, ligne);) {
    ++numero;
    // Taking off a trailing CR lets a file saved with CR LF line ends read like one with LF alone.
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    // rfind at position 0 is a prefix test. The byte-order mark is looked for only at the start of
    // the first line.
    if (numero == 1 && ligne.rfind("\xEF\xBB\xBF", 0) == 0) ligne.erase(0, 3);
    if (ligne.find_first_not_of(" \t") != std::string::npos) lignes.push_back({numero, ligne});
  }
  return lignes;
}

// A line's fields between any of `separateurs`, without the spaces around them.
std::vector<std::string> champsDe(const std::string& ligne, const char* separateurs) {
  // Appending the first separator to the line pushes the last field like the others. Two
  // separators in a row give an empty field, and an empty line gives one empty field. With ";,\t",
  // the line "Chêne; 27 ;45" gives "Chêne", "27" and "45".
  std::vector<std::string> champs;
  std::string champ;
  for (char c : ligne + separateurs[0])
    if (std::strchr(separateurs, c)) {
      // Only spaces are trimmed, because a tab may itself be a separator. A field of nothing but
      // spaces has no first non-space (npos) and becomes an empty string.
      const size_t a = champ.find_first_not_of(' '), b = champ.find_last_not_of(' ');
      champs.push_back(a == std::string::npos ? std::string() : champ.substr(a, b - a + 1));
      champ.clear();
    } else {
      champ += c;
    }
  return champs;
}

}  // namespace

// The offcuts are read into a local list and replace `chutes` only when every line passes. On an
// error the caller's list is unchanged and `erreur` names the line. The columns are
// species;thickness;width;length;count, and the count may be left out.
bool lireChutes(const std::string& texte, std::vector<ReglagesPlan::Chute>& chutes, std::string& erreur) {
  std::vector<ReglagesPlan::Chute> lues;
  for (const auto& [numero, ligne] : lignesDe(texte)) {
    const std::vector<std::string> champs = champsDe(ligne, ";,\t");
    ReglagesPlan::Chute c;
    // With fewer than four fields the sizes stay empty, so the line falls to the error below
    // unless it is a title line.
    const auto ep = champs.size() >= 4 ? parseNumber(champs[1]) : std::nullopt;
    const auto larg = champs.size() >= 4 ? parseNumber(champs[2]) : std::nullopt;
    const auto longueur = champs.size() >= 4 ? parseNumber(champs[3]) : std::nullopt;
    // A missing or empty fifth field counts as one piece. "Chêne;27;45;800" is one offcut of 800.
    const auto nb = champs.size() >= 5 && !champs[4].empty() ? parseNumber(champs[4]) : std::optional<double>(1);
    if (!ep || !larg || !longueur || !nb) {
      // A first line of titles says what the columns are.
      if (numero == 1 && ligne.find_first_of("0123456789") == std::string::npos) continue;
      erreur = "ligne " + std::to_string(numero) + " des chutes : « " + ligne +
               " » ne se lit pas comme essence;épaisseur;largeur;longueur;nombre.";
      return false;
    }
    // The tests are negated so that a NaN fails them. The length must lie in (0, kBarreMax] and
    // the count in [1, 1000]. The width must be above 0, while a thickness of 0 is let through.
    if (!(*longueur > 0 && *longueur <= kBarreMax) || !(*nb >= 1 && *nb <= 1000) || *ep < 0 || !(*larg > 0)) {
      erreur = "ligne " + std::to_string(numero) + " des chutes : « " + ligne + " » a une valeur hors limites.";
      return false;
    }
    c.essence = champs[0];
    c.ep = *ep;
    c.larg = *larg;
    c.longueur = *longueur;
    // The cast drops any fraction, so a count of 2.7 becomes 2.
    c.nb = static_cast<int>(*nb);
    lues.push_back(std::move(c));
  }
  chutes = std::move(lues);
  return true;
}

// Each offcut is written as one line, in the column order lireChutes reads. An empty list gives an
// empty text, which reads back as an empty list.
std::string ecritChutes(const std::vector<ReglagesPlan::Chute>& chutes) {
  std::string t;
  for (const ReglagesPlan::Chute& c : chutes)
    t += c.essence + ";" + formatNumber(c.ep) + ";" + formatNumber(c.larg) + ";" + formatNumber(c.longueur) + ";" +
         std::to_string(c.nb) + "\n";
  return t;
}

// The lengths are split at commas, so none of them can use a decimal comma. One unreadable piece
// rejects the whole list, and an empty text gives nullopt. The ranges are checked later, by
// verifieReglagesPlan.
std::optional<std::vector<double>> lireLongueurs(const std::string& texte) {
  std::vector<double> l;
  std::stringstream in(texte);
  for (std::string morceau; std::getline(in, morceau, ',');) {
    auto v = parseNumber(morceau);
    if (!v) return std::nullopt;
    l.push_back(*v);
  }
  if (l.empty()) return std::nullopt;
  return l;
}

// Each setting that is absent or does not read keeps the ReglagesPlan default. The errors of the
// offcut and price lists are dropped, and a list that fails keeps its default.
ReglagesPlan lireReglagesPlan(Platform& platform) {
  ReglagesPlan r;
  if (auto l = lireLongueurs(platform.setting(kLongueurs))) r.longueurs = *l;
  lireNombre(platform, kTrait, r.trait);
  lireNombre(platform, kDelignage, r.delignage);
  lireNombre(platform, kChuteMin, r.chuteMin);
  lireNombre(platform, kSurepaisseur, r.surepaisseur);
  // "Chêne=1450;Sapin=600": a price per m³ for each species named.
  std::stringstream in(platform.setting(kPrixBois));
  // A pair is split at its last '='. Pairs without '=' or without a name are skipped, and so are
  // negative or unreadable prices.
  for (std::string paire; std::getline(in, paire, ';');) {
    const size_t egal = paire.rfind('=');
    if (egal == std::string::npos || egal == 0) continue;
    if (auto v = parseNumber(paire.substr(egal + 1)); v && *v >= 0) r.prixBois[paire.substr(0, egal)] = *v;
  }
  if (auto v = parseNumber(platform.setting(kPrixVitrage)); v && *v >= 0) r.prixVitrage = *v;
  if (auto v = parseNumber(platform.setting(kPrixPanneau)); v && *v >= 0) r.prixPanneau = *v;
  std::string erreur;
  lireChutes(platform.setting(kChutes), r.chutes, erreur);
  ReglagesPlan prix;
  // The price list is read into a separate ReglagesPlan and only its bar prices are taken. Any m³
  // or m² lines in this setting are left out here, since those prices come from their own keys
  // above.
  if (lirePrix(platform.setting(kPrixBarres), prix, erreur)) r.prixBarres = prix.prixBarres;
  r.objectif = lireObjectif(platform.setting(kObjectif));
  return r;
}

// Every key is written, including an empty value for an absent price or objective. Lengths are
// joined with ',', the separator lireLongueurs splits at.
void ecrireReglagesPlan(Platform& platform, const ReglagesPlan& r) {
  std::string longueurs;
  for (double l : r.longueurs) longueurs += (longueurs.empty() ? "" : ",") + formatNumber(l);
  platform.setSetting(kLongueurs, longueurs);
  platform.setSetting(kTrait, formatNumber(r.trait));
  platform.setSetting(kDelignage, formatNumber(r.delignage));
  platform.setSetting(kChuteMin, formatNumber(r.chuteMin));
  platform.setSetting(kSurepaisseur, formatNumber(r.surepaisseur));
  std::string prix;
  for (const auto& [essence, p] : r.prixBois) prix += (prix.empty() ? "" : ";") + essence + "=" + formatNumber(p);
  platform.setSetting(kPrixBois, prix);
  platform.setSetting(kPrixVitrage, r.prixVitrage ? formatNumber(*r.prixVitrage) : "");
  platform.setSetting(kPrixPanneau, r.prixPanneau ? formatNumber(*r.prixPanneau) : "");
  platform.setSetting(kChutes, ecritChutes(r.chutes));
  platform.setSetting(kPrixBarres, ecritPrixBarres(r.prixBarres));
  platform.setSetting(kObjectif, r.objectif ? nomObjectif(*r.objectif) : "");
}

// Returns the first problem found as a message, or an empty string when none. calculePlan stops on
// a non-empty one. Each test is negated so that a NaN fails it.
std::string verifieReglagesPlan(const ReglagesPlan& r) {
  if (!(r.trait > 0)) return "Le trait de scie doit être positif (" + formatRounded(r.trait, 2, ',') + " mm).";
  if (!(r.delignage >= 0))
    return "L'éboutage ne peut pas être négatif (" + formatRounded(r.delignage, 2, ',') + " mm).";
  if (!(r.chuteMin >= 0) || !std::isfinite(r.chuteMin))
    return "La chute minimale ne peut pas être négative (" + formatRounded(r.chuteMin, 2, ',') + " mm).";
  if (!(r.surepaisseur >= 0) || !std::isfinite(r.surepaisseur))
    return "La surépaisseur ne peut pas être négative (" + formatRounded(r.surepaisseur, 2, ',') + " mm).";
  // A few millimetres are planed off each face; more is no allowance but another section.
  constexpr double kSurepaisseurMax = 50;
  if (!(r.surepaisseur <= kSurepaisseurMax))
    return "La surépaisseur ne peut pas dépasser " + formatNumber(kSurepaisseurMax) + " mm (" +
           formatNumber(r.surepaisseur, ',') + " mm).";
  // An infinite kerf or end trim fails here too, since it is not below kBarreMax.
  if (!(r.trait < kBarreMax) || !(r.delignage < kBarreMax))
    return "Le trait de scie et l'éboutage doivent rester sous la longueur d'une barre.";
  if (r.longueurs.empty()) return "Aucune longueur de barre n'est donnée.";
  // Each stock length must lie in (0, kBarreMax].
  for (double l : r.longueurs)
    if (!(l > 0))
      return "Une longueur de barre doit être positive (" + formatRounded(l, 2, ',') + " mm).";
    else if (!(l <= kBarreMax))
      return "Une barre de " + formatNumber(l, ',') + " mm est plus longue que " + formatRounded(kBarreMax, 0, ',') +
             " mm : elle n'est pas prise.";
  for (const auto& [essence, p] : r.prixBois)
    if (!(p >= 0)) return "Le prix du " + essence + " ne peut pas être négatif.";
  // Each bar price must lie in [0, 1e9).
  for (const ReglagesPlan::PrixBarre& p : r.prixBarres)
    if (!(p.prix >= 0) || !(p.prix < 1e9)) return "Le prix d'une barre ne peut pas être négatif.";
  return {};
}

// These words are what the objective setting holds. The return after the switch covers a value
// outside the three cases.
const char* nomObjectif(Objectif o) {
  switch (o) {
    case Objectif::Prix: return "prix";
    case Objectif::Longueur: return "longueur";
    case Objectif::Barres: return "barres";
  }
  return "longueur";
}

// The match is exact and case-sensitive. An empty or unknown name gives nullopt, which lets
// calculePlan choose each section's objective.
std::optional<Objectif> lireObjectif(const std::string& nom) {
  for (Objectif o : {Objectif::Prix, Objectif::Longueur, Objectif::Barres})
    if (nom == nomObjectif(o)) return o;
  return std::nullopt;
}

namespace {

// tolower works byte by byte on an unsigned char. In the default C locale only ASCII letters
// change, so an accented capital written in UTF-8 keeps its case.
std::string enMinuscules(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// A price list's number: a decimal comma or point, blanks and a euro sign around it allowed.
std::optional<double> nombrePrix(std::string t) {
  // Only the first "€" is removed. A decimal comma becomes a point before parsing, so "12,50€" is
  // read as 12.50.
  if (const size_t e = t.find("€"); e != std::string::npos) t.erase(e, std::string("€").size());
  std::replace(t.begin(), t.end(), ',', '.');
  return parseNumber(t);
}

}  // namespace

// The list is parsed into a copy of `r`, and `r` is replaced only when every line passes. On
// failure `r` is unchanged. Bar-price lines are appended to those already in `r`. Lines starting
// with '#' are comments. Each line needs exactly six fields:
// species;thickness;width;length;price;unit.
bool lirePrix(const std::string& texte, ReglagesPlan& r, std::string& erreur) {
  ReglagesPlan lu = r;
  for (const auto& lue : lignesDe(texte)) {
    // Named, not bound: a lambda below captures them.
    const auto& numero = lue.first;
    const std::string& ligne = lue.second;
    // lignesDe keeps only lines with a non-blank character, so this index is always in range.
    if (ligne[ligne.find_first_not_of(" \t")] == '#') continue;
    const std::vector<std::string> champs = champsDe(ligne, ";\t");
    // The lambda sets `erreur` and returns false, so each failure is a single return.
    const auto mauvaise = [&](const std::string& pourquoi) {
      erreur = "ligne " + std::to_string(numero) + " des prix : « " + ligne + " » " + pourquoi;
      return false;
    };
    const auto quelconque = [](const std::string& c) { return c.empty() || c == "*"; };
    // With a field count other than six, the unit is empty and the price absent, which leads to
    // the error path below.
    const std::string unite = champs.size() == 6 ? enMinuscules(champs[5]) : std::string();
    const std::optional<double> prix = champs.size() == 6 ? nombrePrix(champs[4]) : std::nullopt;
    if (!prix) {
      // A first line of titles says what the columns are.
      if (numero == 1 && ligne.find_first_of("0123456789") == std::string::npos) continue;
      return mauvaise("ne se lit pas comme essence;épaisseur;largeur;longueur;prix;unité.");
    }
    // A price must lie in [0, 1e9). A NaN fails the test.
    if (!(*prix >= 0) || !(*prix < 1e9)) return mauvaise("a un prix hors limites.");
    std::optional<double> tailles[3];
    // Fields 1 to 3 are thickness, width and length. An empty field or "*" means any value, and a
    // given size must lie in (0, kBarreMax]. "Chêne;27;*;3000;42;barre" prices 27 mm oak of any
    // width, 3000 long, at 42 per bar.
    for (int k = 0; k < 3; ++k) {
      if (quelconque(champs[k + 1])) continue;
      tailles[k] = nombrePrix(champs[k + 1]);
      if (!tailles[k] || !(*tailles[k] > 0) || !(*tailles[k] <= kBarreMax))
        return mauvaise("a une épaisseur, une largeur ou une longueur qui ne se lit pas.");
    }
    const std::string essence = quelconque(champs[0]) ? std::string() : champs[0];
    // The unit "m" marks a price per metre, which prixDeBarre turns into a price per bar.
    if (unite == "barre" || unite == "m") {
      lu.prixBarres.push_back({essence, tailles[0], tailles[1], tailles[2], *prix, unite == "m"});
    } else if (unite == "m3" || unite == "m³") {
      if (essence.empty() || tailles[0] || tailles[1] || tailles[2])
        return mauvaise(": un prix au m³ est celui d'une essence, sans section ni longueur.");
      lu.prixBois[essence] = *prix;
    } else if (unite == "m2" || unite == "m²") {
      const std::string quoi = enMinuscules(essence);
      // The species column names what an m² price is for: vitrage, panneau or panneaux, in any
      // ASCII letter case.
      if (quoi == "vitrage")
        lu.prixVitrage = *prix;
      else if (quoi == "panneau" || quoi == "panneaux")
        lu.prixPanneau = *prix;
      else
        return mauvaise(": un prix au m² est celui du VITRAGE ou des PANNEAUX.");
    } else {
      return mauvaise(": l'unité doit être barre, m, m3 ou m2.");
    }
  }
  r = std::move(lu);
  return true;
}

// Writes only the bar prices, as six-field lines with "*" for any value and "m" or "barre" as the
// unit. lirePrix reads them back into the same rows.
std::string ecritPrixBarres(const std::vector<ReglagesPlan::PrixBarre>& prix) {
  std::string t;
  const auto taille = [](const std::optional<double>& v) { return v ? formatNumber(*v) : std::string("*"); };
  for (const ReglagesPlan::PrixBarre& p : prix)
    t += (p.essence.empty() ? std::string("*") : p.essence) + ";" + taille(p.ep) + ";" + taille(p.larg) + ";" +
         taille(p.longueur) + ";" + formatNumber(p.prix) + ";" + (p.parMetre ? "m" : "barre") + "\n";
  return t;
}

// Keeps the rows whose species matches (ASCII case ignored, an empty species matching any) and
// whose given sizes equal the bar's exactly. Among those, the row naming the most fields wins, and
// `>=` lets a later row win a tie. With rows "*;*;*;*;10;m" and "Chêne;27;*;*;40;barre", a 27 x 45
// oak bar of 3000 costs 40. A pine one falls to the first row and costs 10 × 3000 / 1000 = 30, at
// 10 per metre.
std::optional<PrixLongueur> prixDeBarre(const ReglagesPlan& r, const std::string& essence, double ep, double larg,
                                        double longueur) {
  const ReglagesPlan::PrixBarre* choisi = nullptr;
  int precision = -1;
  for (const ReglagesPlan::PrixBarre& p : r.prixBarres) {
    if (!p.essence.empty() && enMinuscules(p.essence) != enMinuscules(essence)) continue;
    if ((p.ep && *p.ep != ep) || (p.larg && *p.larg != larg) || (p.longueur && *p.longueur != longueur)) continue;
    // The most precise line; of two as precise, the later one.
    const int n = !p.essence.empty() + p.ep.has_value() + p.larg.has_value() + p.longueur.has_value();
    if (n >= precision) {
      precision = n;
      choisi = &p;
    }
  }
  if (!choisi) return std::nullopt;
  if (choisi->parMetre) return PrixLongueur{choisi->prix * longueur / 1000, choisi->prix};
  return PrixLongueur{choisi->prix, std::nullopt};
}

// Takes the cut list and the species, customer and company from the program's current model. The
// quantity and path are not set here.
FichePlan fichePlan(Program& p, const std::string& nom, std::string* refus) {
  FichePlan f;
  f.lignes = listeDebitFiche(p, refus);
  f.nom = nom;
  f.essence = p.m.Essence;
  f.client = p.m.Client;
  f.entreprise = p.m.Entreprise;
  return f;
}

// With porte 2, "A" becomes "2-A" and an empty mark becomes "2". A door number of 0 or less leaves
// the mark as it is.
std::string repereEcrit(int porte, const std::string& repere) {
  if (porte <= 0) return repere;
  return repere.empty() ? std::to_string(porte) : std::to_string(porte) + "-" + repere;
}

namespace {

// Lowers the ASCII letters only, so that sheet names and offcut species compare without regard to
// letter case.
std::string minuscules(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// The doors of the plan, numbered in the order given. A sheet whose name another sheet of another
// folder also has (in any letter case) is named with its folder.
std::vector<PortePlan> portesDuPlan(const std::vector<FichePlan>& fiches) {
  // Each sheet becomes one door, numbered from 1, with a quantity of at least 1. Sheets "Porte" in
  // folders a and b become "Porte (a)" and "Porte (b)". A sheet with no folder is named with ".".
  // Two sheets of the same name in the same folder keep that name unchanged.
  std::vector<PortePlan> portes;
  for (size_t i = 0; i < fiches.size(); ++i) {
    const FichePlan& f = fiches[i];
    PortePlan d;
    d.numero = static_cast<int>(i) + 1;
    d.fiche = f.nom;
    d.client = f.client;
    d.quantite = std::max(1, f.quantite);
    const std::filesystem::path ici = std::filesystem::path(f.chemin).parent_path();
    for (const FichePlan& autre : fiches)
      if (minuscules(autre.nom) == minuscules(f.nom) && std::filesystem::path(autre.chemin).parent_path() != ici) {
        d.dossier = ici.empty() ? std::string(".") : ici.string();
        d.fiche = f.nom + " (" + d.dossier + ")";
        break;
      }
    portes.push_back(std::move(d));
  }
  return portes;
}

}  // namespace

// Invalid settings return a plan holding only the settings and that error. Otherwise the rows are
// gathered first: wooden pieces by section, panels by thickness, lights in order. Then each
// section fills its stock offcuts, plans its bars, and adds to the totals and costs.
PlanDebit calculePlan(const std::vector<FichePlan>& fiches, const ReglagesPlan& reglages) {
  PlanDebit plan;
  plan.reglages = reglages;
  if (std::string e = verifieReglagesPlan(reglages); !e.empty()) {
    plan.erreurs.push_back(e);
    return plan;
  }
  // The wooden pieces, one by one, by section (species, thickness, width), in the order first met.
  using Cle = std::tuple<std::string, double, double>;
  std::vector<Cle> ordre;
  std::map<Cle, std::vector<PiecePlan>> pieces;
  std::map<double, PanneauPlan> panneaux;
  plan.portes = portesDuPlan(fiches);
  for (const FichePlan& f : fiches)
    if (plan.entreprise.empty()) plan.entreprise = f.entreprise;
  for (size_t i = 0; i < fiches.size(); ++i) {
    const FichePlan& f = fiches[i];
    const PortePlan& porte = plan.portes[i];
    for (const LigneDebit& l : f.lignes) {
      // Rows with no pieces are skipped. The rest are multiplied by the door's quantity: 2 pieces
      // on a sheet for 3 doors make 6.
      if (l.nb <= 0) continue;
      const int nb = l.nb * porte.quantite;
      switch (l.nature) {
        case LigneDebit::Nature::Bois: {
          // The section key takes the species from the sheet, not from the row. The width is
          // turned into a double to fit the key.
          const Cle cle{f.essence, l.ep, static_cast<double>(l.larg)};
          auto [it, nouveau] = pieces.try_emplace(cle);
          if (nouveau) ordre.push_back(cle);
          // Each piece is pushed on its own, so the planner can place copies of one row on
          // different bars.
          for (int k = 0; k < nb; ++k)
            it->second.push_back(
                {porte.fiche, l.designation, l.repere, double(l.debit), l.cintre.cintre, porte.numero, double(l.fini)});
          break;
        }
        case LigneDebit::Nature::Panneau: {
          // Panels are grouped by thickness alone. Their area is in m², the millimetres squared
          // divided by 1e6: two of 800 x 400 give 0.64.
          PanneauPlan& p = panneaux[l.ep];
          p.ep = l.ep;
          p.nb += nb;
          p.surface += nb * double(l.debit) * l.larg / 1e6;
          break;
        }
        case LigneDebit::Nature::Vitrage: {
          // The light's mark carries its door number. Its area is that of a single light, 600 x
          // 1200 giving 0.72 m², and the total adds nb times that area.
          VitragePlan v{porte.fiche, l.designation, repereEcrit(porte.numero, l.repere), nb, double(l.larg),
                        double(l.debit), l.cintre, double(l.larg) * l.debit / 1e6, l.ep, l.composition};
          plan.surfaceVitrage += v.nb * v.surface;
          plan.vitrages.push_back(std::move(v));
          break;
        }
      }
    }
  }

  // The sections in the order the workshop sorts its timber: species, thickness, width.
  std::sort(ordre.begin(), ordre.end());
  // The stock offcuts are filled with these base settings and the length objective. Each section
  // then adds its own prices and objective to a copy.
  const ReglagesCoupe coupe{reglages.longueurs, reglages.trait, reglages.delignage, Objectif::Longueur};
  double achete = 0, perdu = 0;
  bool prixBoisPartout = true;
  int numero = 1;  // the bars' and offcuts' numbers, through the whole plan
  // The same counter is handed by address to every section's planifieCoupe call.
  long noeuds = 200'000;  // what the searches of sections above a door's size may visit in all
  for (const Cle& cle : ordre) {
    const std::vector<PiecePlan>& toutes = pieces[cle];
    SectionPlan s;
    std::tie(s.essence, s.ep, s.larg) = cle;
    // The raw sizes add the allowance once, so 27 x 45 with 5 gives 32 x 50. An unknown thickness
    // (0 or less) stays 0, which later makes the section's volume 0.
    s.epBrut = s.ep > 0 ? s.ep + reglages.surepaisseur : 0;
    s.largBrut = s.larg + reglages.surepaisseur;
    // The offcuts in stock of this section first, the longest first, each as full as it goes.
    std::vector<double> longueursToutes;
    // longueursToutes is indexed like toutes, and restantes holds the indices not yet placed.
    for (const PiecePlan& p : toutes) longueursToutes.push_back(p.longueur);
    std::vector<int> restantes(toutes.size());
    std::iota(restantes.begin(), restantes.end(), 0);
    std::vector<double> stock;
    // Offcuts match on species (ASCII case ignored) and on exact thickness and width. Each one is
    // repeated by its count, up to 1000.
    for (const ReglagesPlan::Chute& c : reglages.chutes)
      if (minuscules(c.essence) == minuscules(s.essence) && c.ep == s.ep && c.larg == s.larg)
        for (int k = 0; k < c.nb && k < 1000; ++k) stock.push_back(c.longueur);
    std::sort(stock.begin(), stock.end(), std::greater<>());
    for (double l : stock) {
      if (restantes.empty()) break;
      // remplitChute returns indices into toutes, taken from those still remaining, that fit
      // offcut `l`.
      const std::vector<int> prises = remplitChute(longueursToutes, restantes, l, coupe);
      if (prises.empty()) continue;
      // The bar's number is set later, after the bought bars. The offcut starts at the length less
      // one trim and one kerf, then loses each piece and its kerf. For 1000 with a trim of 10, a
      // kerf of 4 and pieces of 400 and 300, that is 986 − 404 − 304 = 278.
      BarrePlan bp{0, l, {}, l - reglages.delignage - reglages.trait, true};
      for (int i : prises) {
        bp.pieces.push_back(toutes[i]);
        bp.chute -= toutes[i].longueur + reglages.trait;
        restantes.erase(std::find(restantes.begin(), restantes.end(), i));
      }
      s.chutesStock.push_back(std::move(bp));
    }
    // The pieces left are renumbered from 0 in ps. The indices planifieCoupe returns refer to ps,
    // not to toutes.
    std::vector<PiecePlan> ps;
    std::vector<double> longueurs;
    for (int i : restantes) {
      ps.push_back(toutes[i]);
      longueurs.push_back(toutes[i].longueur);
    }
    // The bars' prices of the section; its plan is made for the least price when every length has
    // one, unless another objective was asked.
    ReglagesCoupe coupeSection = coupe;
    bool toutesPrix = true;
    // coupeSection.prix gets only the prices found. It follows the stock lengths one for one only
    // when every length has a price, which is the only case the Prix objective is kept.
    for (double l : reglages.longueurs) {
      std::optional<PrixLongueur> p = prixDeBarre(reglages, s.essence, s.ep, s.larg, l);
      if (p) {
        s.prix[l] = *p;
        coupeSection.prix.push_back(p->barre);
      } else {
        toutesPrix = false;
      }
    }
    // The objective asked for is used; without one, Prix when every length is priced and Longueur
    // otherwise. An asked Prix without every price also falls back to Longueur.
    s.objectif = reglages.objectif.value_or(toutesPrix ? Objectif::Prix : Objectif::Longueur);
    if (s.objectif == Objectif::Prix && !toutesPrix) s.objectif = Objectif::Longueur;
    coupeSection.objectif = s.objectif;
    PlanCoupe c = planifieCoupe(longueurs, coupeSection, &noeuds);
    // A section whose planning fails is kept with its error and no bars. It adds nothing to the
    // totals and does not withdraw the timber cost total.
    if (!c.erreur.empty()) {
      s.erreur = c.erreur;
      plan.erreurs.push_back(c.erreur);
      plan.sections.push_back(std::move(s));
      continue;
    }
    // r.piece indexes ps, the pieces left after the offcuts.
    for (const PieceRefusee& r : c.refusees) {
      const PiecePlan& p = ps[r.piece];
      std::string t = p.fiche + " : la pièce " + repereEcrit(p) + " « " + p.designation + " » (" +
                      formatNumber(p.longueur, ',') + " mm) " + r.raison + " : elle n'est pas dans le plan.";
      s.horsPlan.push_back(t);
      plan.erreurs.push_back(std::move(t));
    }
    s.borne = c.borne;
    s.valeur = c.valeur;
    s.borneObjectif = c.borneObjectif;
    s.optimal = c.optimal;
    s.exhaustif = c.exhaustif;
    // Taken from optimal when the objective is length itself, and from exhaustif otherwise.
    s.longueurOptimale = s.objectif == Objectif::Longueur ? c.optimal : c.exhaustif;
    double total = 0;
    for (const BarreCoupee& b : c.barres) {
      // The numbers run on across sections. A section's bought bars come first, then its stock
      // offcuts.
      BarrePlan bp{numero++, b.longueur, {}, b.chute};
      for (int i : b.pieces) {
        bp.pieces.push_back(ps[i]);
        s.longueurPieces += ps[i].longueur;
      }
      // Only bought bars count here, and only offcuts of at least chuteMin. Offcuts of stock
      // pieces are kept in aGarder below but stay out of this sum.
      if (b.chute >= reglages.chuteMin) s.chutesGardees += b.chute;
      total += b.longueur;
      // Only consecutive equal lengths are grouped. Bars of 3000, 3000 and 2000 give {3000, 2} and
      // {2000, 1}.
      if (s.achats.empty() || s.achats.back().first != b.longueur)
        s.achats.push_back({b.longueur, 1});
      else
        ++s.achats.back().second;
      s.barres.push_back(std::move(bp));
    }
    for (BarrePlan& b : s.chutesStock) b.numero = numero++;
    // What is left long enough to keep goes back to the stock.
    for (const auto* barres : {&s.barres, &s.chutesStock})
      for (const BarrePlan& b : *barres)
        if (b.chute >= reglages.chuteMin) s.aGarder.push_back(b.chute);
    std::sort(s.aGarder.begin(), s.aGarder.end(), std::greater<>());
    // Linear metres, and volume in m³ from the raw section: 6000 mm at 32 x 50 gives 0.0096.
    // Offcuts taken from stock are not part of `total`.
    s.lineaire = total / 1000;
    s.volume = total * s.epBrut * s.largBrut / 1e9;
    // The loss is bought length less pieces less kept offcuts: kerfs, trims and short offcuts.
    // 6000 bought, 5200 of pieces and 500 kept give 300, that is 5 %.
    const double perte = total - s.longueurPieces - s.chutesGardees;
    s.chutePourcent = total > 0 ? 100 * perte / total : 0;
    // The bars' own prices where every bar bought has one, else the species' price by volume.
    double prixBarres = 0;
    // With no bar bought, for instance when stock offcuts took every piece, the price by volume is
    // used instead.
    bool barresPrix = !s.achats.empty();
    for (const auto& [longueur, nb] : s.achats)
      if (auto it = s.prix.find(longueur); it != s.prix.end())
        prixBarres += nb * it->second.barre;
      else
        barresPrix = false;
    if (barresPrix)
      s.cout = prixBarres;
    else if (auto it = reglages.prixBois.find(s.essence); it != reglages.prixBois.end())
      s.cout = s.volume * it->second;
    else
      prixBoisPartout = false;
    plan.barres += static_cast<int>(s.barres.size());
    plan.lineaire += s.lineaire;
    plan.volume += s.volume;
    achete += total;
    perdu += perte;
    if (s.cout) plan.coutBois = plan.coutBois.value_or(0) + *s.cout;
    plan.sections.push_back(std::move(s));
  }
  // A total of the timber is given only when every species bought has its price.
  if (!prixBoisPartout) plan.coutBois.reset();
  // The plan's percentage is weighted by bought length, not an average of the sections'
  // percentages.
  plan.chutePourcent = achete > 0 ? 100 * perdu / achete : 0;
  // The glass cost is given only when a price per m² is set and there is glass.
  if (reglages.prixVitrage && !plan.vitrages.empty()) plan.coutVitrage = plan.surfaceVitrage * *reglages.prixVitrage;
  // Panels come out in order of thickness, the map's key order.
  for (auto& [ep, p] : panneaux) {
    if (reglages.prixPanneau) {
      p.cout = p.surface * *reglages.prixPanneau;
      plan.coutPanneaux = plan.coutPanneaux.value_or(0) + *p.cout;
    }
    plan.panneaux.push_back(p);
  }
  return plan;
}

namespace {

// A cell of the plan's tables: a text (quoted), a number (point decimal), or a word written as it is.
struct Cellule {
  // Texte cells are quoted in every table. Nombre cells hold a point decimal that tableur may
  // change. Brut cells are written as they are.
  enum Sorte { Texte, Nombre, Brut } sorte;
  std::string valeur;
};
using Rangee = std::vector<Cellule>;

Cellule texte(const std::string& t) { return {Cellule::Texte, t}; }
Cellule nombre(const std::string& n) { return {Cellule::Nombre, n}; }

// rangeesPlan builds its 12 cells in this order. rangeesVitrages builds 16 cells, which match
// these 16 columns.
constexpr const char* kColonnesPlan[] = {"ESSENCE", "EP",     "LARG",        "EP_BRUT",     "LARG_BRUT", "BARRE",
                                         "LONGUEUR_BARRE", "FICHE", "DESIGNATION", "REPERE", "LONGUEUR", "CHUTE"};
constexpr const char* kColonnesVitrages[] = {"FICHE",     "DESIGNATION", "REPERE", "NB",         "LARGEUR",
                                             "HAUTEUR",   "CINTRE",      "NAISSANCE", "FLECHE", "RAYON",
                                             "SURFACE_M2", "SURFACE_TOTALE_M2", "EP", "COMPOSITION",
                                             "COTE_GAUCHE", "COTE_DROIT"};

// Only bought bars are listed, not stock offcuts. BARRE is the bar's rank within its section,
// counted from 1, and CHUTE is repeated on each of the bar's pieces.
std::vector<Rangee> rangeesPlan(const PlanDebit& plan) {
  std::vector<Rangee> r;
  for (const SectionPlan& s : plan.sections)
    for (size_t b = 0; b < s.barres.size(); ++b)
      for (const PiecePlan& p : s.barres[b].pieces)
        r.push_back({texte(s.essence), nombre(formatNumber(s.ep)), nombre(formatNumber(s.larg)),
                     nombre(formatNumber(s.epBrut)), nombre(formatNumber(s.largBrut)), nombre(std::to_string(b + 1)),
                     nombre(formatNumber(s.barres[b].longueur)), texte(p.fiche), texte(p.designation),
                     texte(repereEcrit(p)), nombre(formatNumber(p.longueur)), nombre(formatNumber(s.barres[b].chute))});
  return r;
}

std::vector<Rangee> rangeesVitrages(const PlanDebit& plan) {
  std::vector<Rangee> r;
  for (const VitragePlan& v : plan.vitrages) {
    Rangee l{texte(v.fiche), texte(v.designation), texte(v.repere), nombre(std::to_string(v.nb)),
             nombre(formatNumber(v.largeur)), nombre(formatNumber(v.hauteur))};
    // A straight light still fills its four arch cells, with "non" and three blanks, so the later
    // columns stay in place.
    if (v.cintre.cintre)
      l.insert(l.end(), {{Cellule::Brut, "oui"}, nombre(formatNumber(v.cintre.naissance)),
                         nombre(formatNumber(v.cintre.fleche)), nombre(formatNumber(v.cintre.rayonInt))});
    else
      l.insert(l.end(), {{Cellule::Brut, "non"}, {Cellule::Brut, ""}, {Cellule::Brut, ""}, {Cellule::Brut, ""}});
    l.insert(l.end(), {nombre(formatRounded(v.surface, 4)), nombre(formatRounded(v.nb * v.surface, 4)),
                       nombre(formatNumber(v.ep)), texte(v.composition)});
    // A light beside the arch's axis: the height of each of its sides.
    if (const LigneDebit::Cintre& c = v.cintre; c.cintre && c.hauteurGauche != c.hauteurDroite)
      l.insert(l.end(), {nombre(formatNumber(c.hauteurGauche)), nombre(formatNumber(c.hauteurDroite))});
    else
      l.insert(l.end(), {{Cellule::Brut, ""}, {Cellule::Brut, ""}});
    r.push_back(std::move(l));
  }
  return r;
}

// Plain comma-separated output with LF line ends. Numbers keep their decimal point, so commas
// never occur inside an unquoted cell.
template <size_t N>
std::string csv(const char* const (&colonnes)[N], const std::vector<Rangee>& rangees) {
  std::string out;
  for (size_t k = 0; k < N; ++k) out += (k ? "," : "") + std::string(colonnes[k]);
  out += "\n";
  for (const Rangee& r : rangees) {
    for (size_t k = 0; k < r.size(); ++k)
      out += (k ? "," : "") + (r[k].sorte == Cellule::Texte ? csvQuoted(r[k].valeur) : r[k].valeur);
    out += "\n";
  }
  return out;
}

// For a spreadsheet opened by a double-click, as the cut list's: a byte-order mark, a first line
// saying what the table is, the locale's separator and decimal mark, CR LF. A number with a decimal
// comma is quoted too, so that an import that splits at commas (or at tabs, or at semicolons) keeps
// it whole.
template <size_t N>
std::string tableur(const std::string& titre, const EnTeteCsv& e, const char* const (&colonnes)[N],
                    const std::vector<Rangee>& rangees, char decimal) {
  // A decimal comma takes ';' as the separator, and otherwise ','. With ',', the number "12.5" is
  // written "12,5" and then quoted.
  const std::string sep = decimal == ',' ? ";" : ",";
  std::string out = "\xEF\xBB\xBF" + csvQuoted(titre) + sep + csvQuoted("Fiches : " + e.fiches) + sep +
                    csvQuoted("Date : " + e.date) + "\r\n";
  for (size_t k = 0; k < N; ++k) out += (k ? sep : "") + std::string(colonnes[k]);
  out += "\r\n";
  for (const Rangee& r : rangees) {
    for (size_t k = 0; k < r.size(); ++k) {
      std::string v = r[k].valeur;
      // Only numbers holding a point are changed. Whole numbers are written as they are.
      if (r[k].sorte == Cellule::Nombre && v.find('.') != std::string::npos) {
        std::replace(v.begin(), v.end(), '.', decimal);
        if (decimal == ',') v = csvQuoted(v);
      } else if (r[k].sorte == Cellule::Texte) {
        v = csvQuoted(v);
      }
      out += (k ? sep : "") + v;
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace

std::string planCsv(const PlanDebit& plan) { return csv(kColonnesPlan, rangeesPlan(plan)); }

std::string vitragesCsv(const PlanDebit& plan) { return csv(kColonnesVitrages, rangeesVitrages(plan)); }

std::string planTableur(const PlanDebit& plan, const EnTeteCsv& entete, char decimal) {
  return tableur("Plan de débit", entete, kColonnesPlan, rangeesPlan(plan), decimal);
}

std::string vitragesTableur(const PlanDebit& plan, const EnTeteCsv& entete, char decimal) {
  return tableur("Commande de vitrages", entete, kColonnesVitrages, rangeesVitrages(plan), decimal);
}

// A thickness of 0 or less is written as one still to be given, and its raw thickness as "?".
std::string dimensionsSection(const SectionPlan& s) {
  if (s.ep > 0)
    return formatRounded(s.ep, 1, ',') + " x " + formatRounded(s.larg, 1, ',') + " (brut " +
           formatRounded(s.epBrut, 1, ',') + " x " + formatRounded(s.largBrut, 1, ',') + ")";
  return "épaisseur à préciser x " + formatRounded(s.larg, 1, ',') + " (brut ? x " + formatRounded(s.largBrut, 1, ',') +
         ")";
}

std::string longueursTexte(const std::vector<double>& longueurs) {
  std::string t;
  for (double l : longueurs) t += (t.empty() ? "" : ", ") + formatRounded(l, 1, ',');
  return t;
}

// Lengths without a price are listed without one. The total is added only when every length has a
// price and there is more than one length.
std::string achatsTexte(const SectionPlan& s) {
  std::string t;
  double total = 0;
  bool prixPartout = true;
  for (const auto& [longueur, nb] : s.achats) {
    t += (t.empty() ? "" : ", ") + std::to_string(nb) + " × " + formatRounded(longueur, 1, ',');
    const auto prix = s.prix.find(longueur);
    if (prix == s.prix.end()) {
      prixPartout = false;
      continue;
    }
    t += " à " + formatRounded(prix->second.barre, 2, ',') + " €";
    if (prix->second.metre) t += " (" + formatRounded(*prix->second.metre, 2, ',') + " €/m)";
    total += nb * prix->second.barre;
  }
  if (prixPartout && s.achats.size() > 1) t += " : " + formatRounded(total, 2, ',') + " €";
  return t;
}

// The value is shown in euros for price, in metres for length (millimetres / 1000), and as a count
// of bars otherwise, plural above 1.
std::string objectifTexte(const SectionPlan& s) {
  const auto valeur = [&](double v) {
    switch (s.objectif) {
      case Objectif::Prix: return formatRounded(v, 2, ',') + " €";
      case Objectif::Longueur: return formatRounded(v / 1000, 3, ',') + " m";
      case Objectif::Barres: break;
    }
    return formatRounded(v, 0, ',') + (v > 1 ? " barres" : " barre");
  };
  const char* quoi = s.objectif == Objectif::Prix       ? "Moindre prix"
                     : s.objectif == Objectif::Longueur ? "Moindre longueur achetée"
                                                        : "Moins de barres";
  std::string t = std::string(quoi) + " : " + valeur(s.valeur);
  if (s.optimal) return t + ", optimum prouvé (borne " + valeur(s.borneObjectif) + ")";
  return t + ", non prouvé (borne " + valeur(s.borneObjectif) + ")";
}

std::string porteTexte(const PortePlan& d) {
  std::string t = "Porte " + std::to_string(d.numero) + " : " + d.fiche;
  if (!d.client.empty()) t += ", " + d.client;
  if (d.quantite > 1) t += ", " + std::to_string(d.quantite) + " portes";
  return t;
}

// The doors come first, then each section. A failed section shows only its error. After those come
// the panels, the glass order, then the totals and the costs that are known.
std::string planTexte(const PlanDebit& plan) {
  std::string out;
  for (const PortePlan& d : plan.portes) out += porteTexte(d) + "\n";
  for (const SectionPlan& s : plan.sections) {
    out += s.essence + " " + dimensionsSection(s);
    if (!s.erreur.empty()) {
      out += " : " + s.erreur + "\n";
      continue;
    }
    out += " : " + std::to_string(s.barres.size()) + " barre(s), " + formatRounded(s.lineaire, 2, ',') + " m, " +
           formatRounded(s.volume, 4, ',') + " m³, chute " + formatRounded(s.chutePourcent, 1, ',') + " %";
    if (s.cout) out += ", " + formatRounded(*s.cout, 2, ',') + " €";
    out += "\n  " + objectifTexte(s) + "\n";
    for (const BarrePlan& b : s.barres) {
      out += "  " + formatRounded(b.longueur, 1, ',') + " :";
      for (const PiecePlan& p : b.pieces)
        out += " [" + p.designation + " " + repereEcrit(p) + " " +
               formatRounded(p.longueur, 1, ',') + "]";
      out += " chute " + formatRounded(b.chute, 1, ',') + "\n";
    }
    // Stock offcuts are listed after the bought bars, matching their numbering.
    for (const BarrePlan& b : s.chutesStock) {
      out += "  chute du stock " + formatRounded(b.longueur, 1, ',') + " :";
      for (const PiecePlan& p : b.pieces)
        out += " [" + p.designation + " " + repereEcrit(p) + " " + formatRounded(p.longueur, 1, ',') + "]";
      out += " chute " + formatRounded(b.chute, 1, ',') + "\n";
    }
    if (!s.achats.empty()) out += "  À acheter : " + achatsTexte(s) + "\n";
    if (!s.aGarder.empty()) out += "  À remettre en stock : " + longueursTexte(s.aGarder) + "\n";
    for (const std::string& h : s.horsPlan) out += "  Hors plan : " + h + "\n";
  }
  for (const PanneauPlan& p : plan.panneaux) {
    out += "Panneaux " + (p.ep > 0 ? formatRounded(p.ep, 1, ',') + " mm" : std::string("(épaisseur non précisée)")) +
           " : " + std::to_string(p.nb) + ", " + formatRounded(p.surface, 3, ',') + " m²";
    if (p.cout) out += ", " + formatRounded(*p.cout, 2, ',') + " €";
    out += "\n";
  }
  if (!plan.vitrages.empty()) {
    out += "Commande de vitrages :\n";
    for (const VitragePlan& v : plan.vitrages) {
      out += "  " + std::to_string(v.nb) + " x " + formatRounded(v.largeur, 1, ',') + " x " +
             formatRounded(v.hauteur, 1, ',');
      if (v.cintre.cintre)
        out += " cintré (naissance " + formatRounded(v.cintre.naissance, 1, ',') + ", flèche " +
               formatRounded(v.cintre.fleche, 1, ',') + ", rayon " + formatRounded(v.cintre.rayonInt, 1, ',') +
               cotesDuVitrage(v.cintre) + ")";
      out += ", " + formatRounded(v.surface, 3, ',') + " m², " + v.fiche + ", " + v.designation +
             (v.repere.empty() ? "" : " " + v.repere);
      if (!v.composition.empty()) out += ", " + v.composition + ", ép. " + formatRounded(v.ep, 1, ',') + " mm";
      out += "\n";
    }
  }
  out += "Total : " + std::to_string(plan.barres) + " barre(s), " + formatRounded(plan.lineaire, 2, ',') + " m, " +
         formatRounded(plan.volume, 4, ',') + " m³, chute " + formatRounded(plan.chutePourcent, 1, ',') + " %";
  if (!plan.vitrages.empty()) out += ", vitrage " + formatRounded(plan.surfaceVitrage, 3, ',') + " m²";
  out += "\n";
  if (plan.coutBois) out += "Bois : " + formatRounded(*plan.coutBois, 2, ',') + " €\n";
  if (plan.coutVitrage) out += "Vitrage : " + formatRounded(*plan.coutVitrage, 2, ',') + " €\n";
  if (plan.coutPanneaux) out += "Panneaux : " + formatRounded(*plan.coutPanneaux, 2, ',') + " €\n";
  return out;
}

// Gives nothing for a straight light or one whose two sides are equal. This is the same test
// rangeesVitrages uses for its side columns.
std::string cotesDuVitrage(const LigneDebit::Cintre& c) {
  if (!c.cintre || c.hauteurGauche == c.hauteurDroite) return {};
  return ", côté gauche " + formatRounded(c.hauteurGauche, 1, ',') + ", côté droit " +
         formatRounded(c.hauteurDroite, 1, ',') + (c.symetriques ? ", et son symétrique" : "");
}
