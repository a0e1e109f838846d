// A drawing pass works on its own copy of the door: the model is the door in millimetres again
// once the pass is over.
#pragma once

#include "program/Program.h"

// The pass drops what the design does not draw (the side part's width of a door without one) and
// fills in defaults; all of that belongs to the pass. Its lengths stay millimetres: the scale and
// the place of the drawing are the pass's view (`Geometry::vue`). What the pass found out about
// the design stays: whether it was refused, the scale it drew at, where it drew.
class PasseDeDessin {
 public:
  explicit PasseDeDessin(Program& p) : p_(p), modele_(p.m) {}
  ~PasseDeDessin() {
    const DoorModel& passe = p_.m;
    DoorModel m = modele_;
    m.Surface = passe.Surface;
    m.DessinEcran = passe.DessinEcran;
    m.EtatDessin = passe.EtatDessin;
    m.Echelle = passe.Echelle;
    p_.m = m;
  }
  PasseDeDessin(const PasseDeDessin&) = delete;
  PasseDeDessin& operator=(const PasseDeDessin&) = delete;

 private:
  Program& p_;
  const DoorModel modele_;
};
