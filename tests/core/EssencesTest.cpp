/*
 * Checks that essenceNommee finds a species whatever its case, accents, surrounding spaces or
 * trailing words, and that an unknown or empty name becomes a hardwood of density 700. Also checks
 * that lambdaDuBois gives the tabulated conductivities.
 */
#include <gtest/gtest.h>

#include "model/Essences.h"

TEST(Essences, ASpeciesIsFoundHoweverItIsWrittenAndAnUnknownOneIsAHardwood) {
  struct Cas {
    const char* texte;
    const char* nom;
    double rho;
    bool dur;
    bool connue;
  };
  // "Pinède" begins like "Pin" yet stays unknown. An unknown text keeps its own spelling as its
  // name, and the empty one is named "Non précisée".
  const Cas cas[] = {
      {"Chêne", "Chêne", 710, true, true},         {" CHÊNE rouvre ", "Chêne", 710, true, true},
      {"chene", "Chêne", 710, true, true},         {"Pin sylvestre", "Pin", 520, false, true},
      {"Pinède", "Pinède", 700, true, false},      {"Épicéa", "Épicéa", 450, false, true},
      {"", "Non précisée", 700, true, false},      {"Mélèze", "Mélèze", 600, true, true},
      {"\xC9PIC\xC9" "A", "\xC9PIC\xC9" "A", 700, true, false},  // bytes that are not UTF-8
  };
  for (const Cas& c : cas) {
    const Essence e = essenceNommee(c.texte);
    EXPECT_EQ(e.nom, c.nom) << c.texte;
    EXPECT_EQ(e.masseVolumique, c.rho) << c.texte;
    EXPECT_EQ(e.dur(), c.dur) << c.texte;
    EXPECT_EQ(e.connue, c.connue) << c.texte;
  }
}

TEST(Essences, TheConductivityFollowsTheTabulatedDensities) {
  EXPECT_NEAR(lambdaDuBois(450), 0.12, 1e-12);
  EXPECT_NEAR(lambdaDuBois(500), 0.13, 1e-12);
  EXPECT_NEAR(lambdaDuBois(700), 0.18, 1e-12);
  EXPECT_NEAR(essenceNommee("Chêne").lambda, 0.1825, 1e-12);
}
