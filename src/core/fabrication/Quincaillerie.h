// What the door weighs, part by part, and the hardware a joiner orders for it as drawn.
#pragma once

#include <string>
#include <vector>

#include "program/GeometryState.h"

struct DoorModel;

// The weight of the door's parts (kg), from its pieces as listed: the timber and the panels by their
// finished volume and the species' density (a curved member by its own ring, not its blank), the
// glass by its area and its panes' thickness (2.5 kg per m² and mm). The side part and the transom
// are apart from the frame: they are set and carried with it, the leaf alone hangs on its hinges.
struct PoidsPorte {
  double vantail = 0, dormant = 0, tierce = 0, imposte = 0;
};
PoidsPorte poidsDesPieces(const std::vector<LigneDebit>& lignes, double masseVolumique);
// The same for the current design, its species' density from the ESSENCE typed.
PoidsPorte poidsDeLaPorte(const Debits& d, const DoorModel& m);

// One article of hardware: what to order, how many, and the sizes that define it.
struct ArticleQuincaillerie {
  struct Cote {
    std::string cle;      // for the report: "hauteur_axe_mm"
    std::string libelle;  // for the sheet: "AXE A"
    double valeur = 0;
    std::string unite;    // "MM", "KG"
  };
  std::string designation;
  int nb = 0;
  std::vector<Cote> cotes;
  std::string regle;  // why this count, when a rule chose it (the hinges)
};

// The hinges a leaf hangs on: 3 up to 2250 mm high and 80 kg; one more above 2250 mm, and one more
// for each 40 kg (or part) above 80 kg; 6 at most, beyond which the leaf wants pivots.
int nombrePaumelles(double hauteurVantail, double poidsVantail);
inline constexpr const char* kReglePaumelles =
    "3 jusqu'à 2250 mm de haut et 80 kg, une de plus au-delà de 2250 mm, une de plus par 40 kg au-delà "
    "de 80 kg, 6 au plus";

// The hardware of the door as drawn: the lock at its axis, the lever handles on their plate, the
// knob of a round frieze, the hinges of an opening leaf, the threshold's aluminium profile. A fixed
// leaf has neither lock nor handle nor hinges.
std::vector<ArticleQuincaillerie> quincaillerie(const DoorModel& m, const Debits& d, double poidsVantail);

// "SERRURE A CYLINDRE (3 POINTS) : 1 - AXE A 1050 MM, ENTREE 65 MM", as the sheet lists it.
std::string texteArticle(const ArticleQuincaillerie& a, char decimal);
// "POIDS DU VANTAIL : 78,4 KG", with the fixed parts the door has: " - TIERCE 21,3 KG".
std::string textePoids(const PoidsPorte& p, char decimal);
