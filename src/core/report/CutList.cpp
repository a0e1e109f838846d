// The cut list in the command line's report.
#include "report/CutList.h"

#include "report/Json.h"

std::string listeDebitJson(const std::vector<LigneDebit>& lignes) {
  std::string out = "[";
  for (size_t i = 0; i < lignes.size(); ++i) {
    const LigneDebit& l = lignes[i];
    if (i > 0) out += ", ";
    out += JsonObject()
               .text("DESIGNATION", l.designation)
               .integer("NB", l.nb)
               .integer("DEBIT", l.debit)
               .integer("LARG", l.larg)
               .integer("FINI", l.fini)
               .integer("AR", l.ar)
               .integer("AR_FP", l.arfp)
               .number("EP", l.ep)
               .text("REPERE", l.repere)
               .number("VOLUME", l.volume)
               .str();
  }
  return out + "]";
}
