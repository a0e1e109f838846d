// A glazing unit as the glazier writes its make-up, outside to inside ("44.2 / 16 argon / 4 FE"):
// its thickness, the glass that weighs, and the workshop's usual unit.
#pragma once

#include <string>
#include <string_view>

// The unit the workshop orders unless told otherwise: laminated 44.2 outside, a 16 mm cavity filled
// with argon, 4 mm low-emissivity glass inside, on a warm-edge spacer.
inline constexpr const char* kCompositionVitrageDefaut = "44.2 / 16 argon / 4 FE";
inline constexpr const char* kIntercalaireDefaut = "warm edge";
// Where the settings keep them.
inline constexpr const char* kCleCompositionVitrage = "vitrage/composition";
inline constexpr const char* kCleIntercalaire = "vitrage/intercalaire";

struct CompositionVitrage {
  std::string texte;       // as written, blanks tidied
  double epaisseur = 0;    // the whole unit, panes, films and cavities (mm)
  double verre = 0;        // the panes and films alone, what weighs (mm)
  bool lue = false;        // every layer gave its thickness
};

// The layers are separated by "/" and alternate glass and cavity: a pane is its thickness ("4",
// "4 FE"), a laminated pane two digits, a point and its count of 0.38 mm films ("44.2": 4 + 4 +
// 0.76); a cavity is its width, whatever gas follows it ("16 argon"). A text that does not read so
// is kept as written, with no thickness.
CompositionVitrage compositionVitrage(std::string_view texte);

// Glass weighs 2.5 kg per m² and per mm of its thickness.
inline constexpr double kMasseVerreKgM2Mm = 2.5;
