// The cut list in the command line's report.
#include "report/CutList.h"

#include "report/Json.h"

std::string listeDebitJson(const std::vector<LigneDebit>& lignes) {
  std::string out = "[";
  for (size_t i = 0; i < lignes.size(); ++i) {
    const LigneDebit& l = lignes[i];
    if (i > 0) out += ", ";
    JsonObject ligne;
    ligne.text("DESIGNATION", l.designation)
        .integer("NB", l.nb)
        .integer("DEBIT", l.debit)
        .integer("LARG", l.larg)
        .integer("FINI", l.fini)
        .integer("AR", l.ar)
        .integer("AR_FP", l.arfp)
        .number("EP", l.ep)
        .text("REPERE", l.repere)
        .number("VOLUME", l.volume);
    // A curved piece says what its blank or its shape must hold.
    if (l.cintre.cintre)
      ligne.raw("CINTRE", JsonObject()
                              .number("rayon_int", l.cintre.rayonInt)
                              .number("rayon_ext", l.cintre.rayonExt)
                              .number("corde", l.cintre.corde)
                              .number("fleche", l.cintre.fleche)
                              .number("naissance", l.cintre.naissance)
                              .str());
    out += ligne.str();
  }
  return out + "]";
}
