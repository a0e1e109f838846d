// `vantora thermique`: the estimate of one sheet's door, as a table or as JSON.
#include "report/ThermiqueCommande.h"

#include <sstream>

#include "design/SheetLoad.h"
#include "drawing/DrawingSurface.h"
#include "elevation/Elevation.h"
#include "sheets/SheetFile.h"
#include "thermal/DessinThermique.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"
#include "report/Json.h"
#include "report/Report.h"
#include "report/ThermiqueJson.h"
#include "sheets/SheetFormat.h"
#include "util/Numbers.h"

namespace {

// A text padded with blanks to `largeur` letters (UTF-8 counts its letters, not its bytes).
std::string cale(const std::string& texte, size_t largeur) {
  size_t n = 0;
  for (unsigned char c : texte) n += (c & 0xC0) != 0x80;
  return texte + std::string(n < largeur ? largeur - n : 1, ' ');
}

// A sheet opened with no window, as the other commands open it, with the user's settings.
struct Ouverture {
  ScriptedPlatform platform;
  Program p;
  Ouverture(const std::string& programData, const std::map<std::string, std::string>& reglages)
      : platform(programData), p(platform) {
    platform.dirs.userData.clear();
    platform.numberLocale = NumberLocale{'.'};
    platform.settings = reglages;
    loadStartingDesign(p);
  }

  // The estimate of the sheet's door with the settings `r`; nothing, with the reason on `err`
  // after `prefixe`, when the sheet cannot be read whole, its design is refused or `r` is out of
  // range.
  std::optional<EstimationThermique> estime(const std::string& fiche, const ReglagesThermiques& r,
                                            const char* prefixe, std::ostream& err) {
    std::string raison;
    if (!loadSheet(p, fiche, raison)) {
      err << prefixe << raison << "\n";
      return std::nullopt;
    }
    tellReadWarnings(prefixe, fiche, p.CMD.readWarnings, err);
    if (p.CMD.valuesRead < kSheetFieldCount) {
      err << prefixe << "« " << fiche << " » n'a pas été lue en entier : aucune estimation n'est tirée d'une fiche "
          << "incomplète ou illisible.\n";
      return std::nullopt;
    }
    if (std::string refus = valeurRefusee(p); !refus.empty()) {
      err << prefixe << fiche << " : " << refus << "\n";
      return std::nullopt;
    }
    if (std::string why = verifieReglagesThermiques(r); !why.empty()) {
      err << prefixe << why << "\n";
      return std::nullopt;
    }
    // The model code the page names comes from the pass the window would run.
    VerifieLaPorte(p);
    std::optional<EstimationThermique> e = estimationThermique(p, r);
    if (!e) err << prefixe << fiche << " : le dessin de cette porte est refusé ; aucune estimation n'en est faite.\n";
    return e;
  }
};

}  // namespace

int dessineDeclarationFiche(const std::string& fiche, const std::string& programData,
                            const std::map<std::string, std::string>& reglages, const std::string& date,
                            DrawingSurface& page, std::ostream& err) {
  Ouverture o(programData, reglages);
  const ReglagesThermiques r = lireReglagesThermiques(o.platform);
  const std::optional<EstimationThermique> e = o.estime(fiche, r, "vantora export : ", err);
  if (!e) return 2;
  const DeclarationPerformance d = declarationDe(o.p, r, date);
  page.documentTitle = "Projet de déclaration des performances - " +
                       nomDeFichierClient(o.p.m.Client, o.p.m.NomModele);
  page.documentAuthor = d.fabricant;
  page.documentSubject = "Déclaration des performances (projet), transmission thermique estimée";
  dessineDeclaration(*e, d, page);
  return 0;
}

int runThermique(const CommandeThermique& c, const std::string& programData, std::ostream& out, std::ostream& err) {
  Ouverture o(programData, c.reglages);
  ReglagesThermiques r = lireReglagesThermiques(o.platform);
  if (c.ug) r.ug = *c.ug;
  if (c.psiG) r.psiG = *c.psiG;
  if (c.up) r.up = *c.up;
  const std::optional<EstimationThermique> e = o.estime(c.fiche, r, "vantora thermique : ", err);
  if (!e) return 2;
  if (c.json) {
    out << jsonText(thermiqueJson(e)) << "\n";
    return 0;
  }
  const auto n = [](double v, int d) { return formatRounded(v, d, ','); };
  std::ostringstream t;
  t << "ESTIMATION THERMIQUE (méthode simplifiée pour les portes) : " << c.fiche << "\n";
  t << ligneUd(e) << "\n\n";
  t << cale("TERME", 32) << cale("QUANTITÉ", 12) << cale("U OU Ψ", 9) << cale("PERTES", 12) << "PART\n";
  for (const TermeThermique& term : e->termes)
    t << cale(term.nom, 32) << cale(n(term.quantite, 3) + (term.lineique ? " m" : " m²"), 12)
      << cale(n(term.coefficient, term.lineique ? 3 : 2), 9) << cale(n(term.flux, 3) + " W/K", 12) << n(term.part, 1)
      << " %\n";
  t << cale("Surface de la porte A", 32) << n(e->geometrie.A, 3) << " m² (contour extérieur du dormant)\n\n";
  for (const EstimationThermique::Constat& s : e->seuils) t << texteConstat(s) << "\n";
  if (!e->seuils.empty()) t << "\n";
  for (const std::string& l : lignesMethode(*e)) t << l << "\n";
  out << t.str();
  return 0;
}
