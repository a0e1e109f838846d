// The command line's quote of one sheet.
#include "report/QuoteCommand.h"

#include <filesystem>

#include "design/SheetLoad.h"
#include "main_window/DessinControls.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"
#include "quote/Numerotation.h"
#include "report/Json.h"
#include "report/Report.h"
#include "thermal/Thermique.h"
#include "sheets/AtomicFile.h"
#include "sheets/SheetFormat.h"
#include "util/Arguments.h"

namespace {

// Prefix of every message runQuote writes on err; runQuote also hands it to devisDeLaFiche, whose
// own parameter takes its place there.
constexpr const char* kPrefix = "vantora devis : ";

// A rate as a JSON key: "20", "5.5".
std::string cleTaux(double taux) {
  // The number's text may carry a comma as its decimal mark. The first comma becomes a point, so
  // the keys of "tva" and "base_ht" read alike whatever mark texteNombre uses.
  std::string t = texteNombre(taux, 2);
  if (size_t virgule = t.find(','); virgule != std::string::npos) t[virgule] = '.';
  return t;
}

}  // namespace

// Checks run in order: options, the rate's name, the PDF's extension, --force without a PDF, then
// the operands. Fields set before a failing check stay set in c, so on false only erreur should be
// used.
bool parseQuote(int argc, char** argv, int first, QuoteCommand& c, std::string& erreur) {
  Arguments args;
  if (!parseArguments(argc, argv, first,
                      {{"--tva", OptionRule::Value, "le taux de TVA (20, 10 ou 5.5)"},
                       {"--pdf", OptionRule::Value, "le fichier PDF à écrire"},
                       {"--adresse", OptionRule::Value, "l'adresse du client"},
                       {"--chantier", OptionRule::Value, "l'adresse du chantier"},
                       {"--json"},
                       {"--sans-livraison"},
                       {"--sans-pose"},
                       {"--force"}},
                      args, erreur))
    return false;
  // Without --tva, c.taux keeps the value it already held.
  if (args.has("--tva")) {
    auto t = tauxNomme(args.value("--tva"));
    if (!t) {
      erreur = "taux de TVA inconnu : « " + args.value("--tva") + " » (20, 10 ou 5.5).";
      return false;
    }
    c.taux = *t;
  }
  c.json = args.has("--json");
  c.pdf = args.value("--pdf");
  c.force = args.has("--force");
  c.adresseClient = args.value("--adresse");
  c.adresseChantier = args.value("--chantier");
  c.livraison = !args.has("--sans-livraison");
  c.pose = !args.has("--sans-pose");
  // Only the extensions ".pdf" and ".PDF" pass: "devis.Pdf" or a name with no extension is
  // refused. This is checked only when --pdf was given.
  if (args.has("--pdf") && std::filesystem::path(c.pdf).extension() != ".pdf" &&
      std::filesystem::path(c.pdf).extension() != ".PDF") {
    erreur = "le devis s'écrit en PDF ; nommez-le .pdf (« " + c.pdf + " »).";
    return false;
  }
  // A --pdf given with an empty value also trips this check.
  if (c.force && c.pdf.empty()) {
    erreur = "--force ne sert qu'avec --pdf.";
    return false;
  }
  if (args.operands.empty()) {
    erreur = "indiquez la fiche à lire.";
    return false;
  }
  // Exactly one sheet is read; with more, the second one is named in the message.
  if (args.operands.size() > 1) {
    erreur = "une seule fiche à la fois (" + args.operands[1] + " en trop).";
    return false;
  }
  c.sheet = args.operands[0];
  return true;
}

// Steps run in order: quote settings, sheet, read checks, Ud, pricing, number. Each refusal
// returns 2 before prochainNumeroDevis, so a quote that is not priced takes no number.
int devisDeLaFiche(const QuoteCommand& c, const std::string& programData, std::ostream& err, DocumentDevis& doc,
                   const std::string& prefixe) {
  // This local name takes the place of the file's constant, so every message here carries the
  // caller's prefix.
  const char* kPrefix = prefixe.c_str();
  ReglagesDevis reglages;
  std::vector<std::string> erreurs;
  if (!chargeReglagesDevis(reglages, erreurs)) {
    for (const std::string& e : erreurs) err << kPrefix << e << "\n";
    return 2;
  }
  // The sheet, read as the Open command reads it, over the starting design.
  ScriptedPlatform platform(programData);
  platform.dirs.userData.clear();
  platform.numberLocale = NumberLocale{'.'};
  platform.settings = c.reglages;
  Program p(platform);
  Form dessin{"DESSIN"};
  buildDessin(dessin);
  p.hooks.fieldLabel = [&dessin](const std::string& field) { return fieldLabel(dessin, field); };
  loadStartingDesign(p);
  std::string raison;
  if (!loadSheet(p, c.sheet, raison)) {
    err << kPrefix << raison << "\n";
    return 2;
  }
  tellReadWarnings(kPrefix, c.sheet, p.CMD.readWarnings, err);
  // A sheet read only in part would leave the remaining fields with the starting design's values,
  // so it is refused.
  if (p.CMD.valuesRead < kSheetFieldCount) {
    refuseSheetReadPartly(kPrefix, c.sheet, err);
    return 2;
  }
  if (std::string refus = valeurRefusee(p); !refus.empty()) {
    err << kPrefix << c.sheet << " : " << refus << "\n";
    return 2;
  }
  DemandeDevis demande;
  demande.taux = c.taux;
  demande.livraison = c.livraison;
  demande.pose = c.pose;
  // The door's Ud is its thermal estimate with the user's settings; a design that has none (or
  // settings out of range) leaves 5.5 % refused for want of it.
  {
    const ReglagesThermiques r = lireReglagesThermiques(platform);
    if (verifieReglagesThermiques(r).empty()) {
      // The model is saved and put back around the estimate, so the pricing below sees it as the
      // sheet left it, whatever the estimate changed. With settings out of range, demande.ud keeps
      // its default.
      const DoorModel avant = p.m;
      if (const std::optional<EstimationThermique> e = estimationThermique(p, r)) demande.ud = e->Ud;
      p.m = avant;
    }
  }
  Devis devis = devisDeLaPorte(p, reglages, demande);
  // Every reason is written, and each missing price goes on its own line.
  if (!devis.chiffre()) {
    if (!devis.refus.empty()) err << kPrefix << c.sheet << " : " << devis.refus << "\n";
    if (!devis.refusTva.empty()) err << kPrefix << devis.refusTva << "\n";
    for (const std::string& m : devis.manquants)
      err << kPrefix << "prix manquant dans la grille : " << m << " ; le devis n'est pas chiffré.\n";
    return 2;
  }
  // The date is read once, so the number's year and the printed date agree, even around midnight
  // on the last day of a year.
  const DateDevis date = aujourdhui();
  std::string pourquoi;
  auto numero = prochainNumeroDevis(fichierNumerosDevis(), date.annee, pourquoi);
  if (!numero) {
    err << kPrefix << pourquoi << "\n";
    return 2;
  }
  doc.devis = std::move(devis);
  doc.entreprise = reglages.entreprise;
  doc.numero = *numero;
  doc.date = texteDate(date);
  // The end of validity is the quote's date moved by the settings' validiteMois.
  doc.finValidite = texteDate(finDeValidite(date, reglages.entreprise.validiteMois));
  doc.client = p.m.Client;
  doc.adresseClient = c.adresseClient;
  doc.adresseChantier = c.adresseChantier;
  // Only the sheet's file name is kept, not its folder.
  doc.fiche = std::filesystem::path(c.sheet).filename().string();
  // doc.devis is read here because devis has been moved. Warnings go to err even when the quote
  // succeeds.
  for (const std::string& a : doc.devis.avertissements) err << kPrefix << a << "\n";
  return 0;
}

int runQuote(const QuoteCommand& c, const std::string& programData, std::ostream& out, std::ostream& err,
             DocumentDevis& doc) {
  // The output is checked before the quote, so no number is used up for a PDF that cannot be
  // written. The write protection counts only when there is no other problem and --force is not
  // given.
  if (!c.pdf.empty()) {
    std::string problem = outputProblem(c.pdf, {c.sheet});
    if (problem.empty() && !c.force && writeProtected(c.pdf)) problem = kWriteProtected;
    if (!problem.empty()) {
      err << kPrefix << "« " << c.pdf << " » ne peut pas être écrit : " << problem << ".\n";
      return 2;
    }
  }
  if (int code = devisDeLaFiche(c, programData, err, doc, kPrefix); code != 0) return code;
  // The JSON is one line, so it gets a newline; the text is written as texteDevis returns it. No
  // PDF is written here.
  out << (c.json ? quoteJson(doc) + "\n" : texteDevis(doc));
  return 0;
}

std::string quoteJson(const DocumentDevis& doc) {
  const Devis& d = doc.devis;
  Json lignes = Json::array();
  for (const LigneDevis& l : d.lignes)
    lignes.push_back({{"designation", l.designation},
                      {"quantite", l.quantite},
                      {"unite", l.unite},
                      {"prix_unitaire_ht", enEuros(l.prixUnitaire)},
                      {"total_ht", enEuros(l.total)},
                      {"taux_tva", l.tauxTva}});
  Json tva = Json::object(), bases = Json::object();
  // Each rate in tvaParTaux must also be in baseParTaux, or at() throws std::out_of_range.
  for (const auto& [taux, montant] : d.tvaParTaux) {
    tva[cleTaux(taux)] = enEuros(montant);
    bases[cleTaux(taux)] = enEuros(d.baseParTaux.at(taux));
  }
  // The keys come out in the order written here, because Json keeps the order of insertion.
  Json j = {{"numero", doc.numero},
            {"date", doc.date},
            {"valable_jusqu_au", doc.finValidite},
            {"client", doc.client},
            {"fiche", doc.fiche},
            {"porte", d.porte},
            {"lignes", lignes},
            {"total_ht", enEuros(d.totalHt)},
            {"base_ht", bases},
            {"tva", tva},
            {"total_tva", enEuros(d.totalTva)},
            {"total_ttc", enEuros(d.totalTtc)},
            {"acompte", enEuros(d.acompte)},
            {"regle_tva", d.regleTva},
            {"attestation", d.attestation},
            {"avertissements", d.avertissements}};
  return jsonText(j);
}
