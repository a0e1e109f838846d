// The drawing scale, the dimension check, the view of the pass and every coordinate of the door.
#pragma once

#include <cstdint>

class Program;
struct DoorModel;

// The overall dimensions the drawing accepts, in millimetres, limits included: the height and width
// fields as typed (the transom and the tierce part come on top). The help quotes them.
inline constexpr double kHautMini = 1400, kHautMaxi = 3000, kLargMini = 500, kLargMaxi = 2060;
// The gap between the finished floor and the leaf, limits included: below the floor or higher than a
// doormat's passage, the stiles would not be those of a door.
inline constexpr double kJeuSousPorteMaxi = 100;
// Above these heights of door and transom together the print goes from 1/10 to 1/11, then to 1/13.75.
inline constexpr double kHautUnOnzieme = 2300, kHautUnTreizieme = 2500;

// What a pass draws on, in m.DessinEcran: the printer page (0), the window's canvas (1), or
// nothing at all (2): the door's own millimetres, its frame's outer top-left corner at the origin,
// from which the pieces are measured.
inline constexpr int16_t kEnMillimetres = 2;

// The hand the elevation draws, as the sheet and the report print it: "FX" for a fixed leaf, "GP"
// when the lock is on the right (always so beside a side part), else "DP".
const char* sensDessine(const DoorModel& m);

// Clear gap between `nombre` bars of width `largeur` across `portee`. A negative count typed in a
// field means no bar; a huge one must not overflow the product.
double espacement(double portee, double nombre, double largeur);

// The scale of the pass and where it places the door (the view, `Geometry::vue`), the dimension
// check, and the door's coordinates in millimetres: the model itself keeps its millimetres.
void DefinitionDessin(Program& p);

// The scale of the printed elevation and the denominator of its title, 1/10 reduced for tall doors,
// and further for a drawing that does not fit its page at that scale.
struct EchellesImpression {
  double Echelle = 5.67;
  double EchelleTitre = 10;
};
// The page's scales, largest first: the height of door and transom picks the first one tried, and
// a drawing that does not fit the page at it takes the next smaller one at which it does.
inline constexpr double kTitresPage[] = {10, 11, 13.75, 15, 20};
// The part of the printed page an elevation may take, in twips from the page frame's corner: inside
// the inner frame, below the title band and above the line "Représentation non contractuelle".
inline constexpr double kZoneGauche = 60, kZoneDroite = 10540, kZoneHaut = 840, kZoneBas = 13900;
// Room kept between the drawing and the zone's edges (a thick stroke is 19 twips wide on paper).
inline constexpr double kZoneMarge = 5;
// From the height and width of the whole drawing (door with transom, door with side part), in
// millimetres; a width of 0 is not checked.
EchellesImpression echellesImpression(double hauteurTotale, double largeurTotale = 0);
// What printing the design would use; nothing of the model or the pass is touched.
EchellesImpression echellesImpression(const DoorModel& m);
