// The joiner's price grid and his company's identity, as the quotes need them, and their text file.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Prices are before tax, in euros. A list keeps the order the joiner wrote it in; the first of a
// list is the one a quote takes unless another is chosen.
struct Tarifs {
  using Prix = std::vector<std::pair<std::string, double>>;

  // Timber per m³ by species, and the waste bought with the rough volume, in %.
  Prix bois;
  double chuteBois = 15;
  // Glass per m² by make-up, and what a shaped (arched) unit costs more, each.
  Prix vitrages;
  std::string vitrageRetenu;
  std::optional<double> supplementCintre;
  // Panels per m² by build-up.
  Prix panneaux;
  std::string panneauRetenu;
  // Hardware, each: the lock by type; hinges, handle, threshold and weather bar; a knob only when
  // priced.
  Prix serrures;
  std::string serrureRetenue;
  std::optional<double> paumelle, poignee, bouton, seuil, jetDEau;
  // Finishing per m² of the door's face.
  std::optional<double> finition;
  // Labour: the hourly rate, the hours of a door by family (the base for one not listed), and
  // what each option adds.
  std::optional<double> tauxHoraire;
  double heuresBase = 0;
  Prix heuresFamille;  // "GC", "GJ", "1P1V", "CENTRAL", "4P", "2P1V"
  double heuresCintre = 0, heuresTierce = 0, heuresImposte = 0, heuresGrandCadre = 0, heuresPetitsBois = 0;
  // Delivery and fitting, at their selling price; no line when not priced.
  std::optional<double> livraison, pose;
  // What the costs are multiplied by for overheads and margin (delivery and fitting excepted).
  double coefficient = 1;
  // The highest Ud (W/m²·K) a door may have for the 5.5 % rate of energy-saving work.
  double seuilUd = 1.7;
  // The values shipped with the program, to be replaced by the joiner's own.
  bool exemple = false;
};

struct Entreprise {
  std::string nom, formeJuridique, adresse, telephone, email;
  std::string siret, registre, numeroTva, capital;
  // The ten-year liability insurer (name, address, policy) and where it covers the work.
  std::string assureur, couverture;
  int validiteMois = 3;
  double acompte = 30;  // % of the total with tax
  std::string paiement;
  bool exemple = false;
};

struct ReglagesDevis {
  Tarifs tarifs;
  Entreprise entreprise;
};

// The grid and identity shipped as examples: plausible values, flagged as examples.
ReglagesDevis reglagesExemple();

// True when `siret` (spaces allowed) is 14 digits whose key holds: the Luhn sum, or for the
// establishments of La Poste (SIREN 356 000 000) the sum of the digits, a multiple of 5.
bool siretValide(const std::string& siret);

// Why the values cannot make a quote, in French, one reason a line: a negative price, a rate
// outside 0–100 %, a SIRET whose key fails, a coefficient or a validity of zero; empty when they can.
std::vector<std::string> verifieReglagesDevis(const ReglagesDevis& r);

// The settings file: "[section]" headings, "clé = valeur" lines, "#" comments, numbers with a
// decimal comma or point. Reading starts from the examples' layout but no value: what the file
// does not give is absent. A line that does not read is named in `erreurs`, with its number.
ReglagesDevis lireReglagesDevis(const std::string& texte, std::vector<std::string>& erreurs);
// The file that lireReglagesDevis reads back as `r`, with a comment on each section.
std::string ecritReglagesDevis(const ReglagesDevis& r);

// Where the quotes' settings and their numbers are kept: vantora/ in the user's configuration
// folder ($XDG_CONFIG_HOME, otherwise ~/.config).
std::string dossierDevis();
std::string fichierReglagesDevis();  // dossierDevis()/devis.conf

// The settings the user keeps: the file when there is one, otherwise the examples. False with the
// reasons when the file is there but cannot be read or holds a value refused; `r` then holds what
// could be read.
bool chargeReglagesDevis(ReglagesDevis& r, std::vector<std::string>& erreurs);
// Writes the settings through the atomic writer, as one of the program's own files; false with the
// French reason.
bool enregistreReglagesDevis(const ReglagesDevis& r, std::string& erreur);
