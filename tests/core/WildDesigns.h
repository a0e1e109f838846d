// A seeded generator of designs, from plausible doors to absurd ones, for the property tests.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "model/DoorModel.h"
#include "sheets/SheetFormat.h"

// A design made from `base`: a third keep it with one stored value made wild, a third change every
// length a little, a third draw every value anew. Lengths range over -1e20 … 1e20, counts over
// 0 … 1000, the model family, arch, side part and transom flags over their choices.
inline DoorModel wildDesign(const DoorModel& base, std::mt19937_64& random) {
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  auto chance = [&](double p) { return uniform(0, 1) < p; };
  auto pick = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(random)); };
  auto wildNumber = [&]() -> double {
    static const double kEdges[] = {1e20, -1e20, 1e10, -1e10, 1e6, -1e6, -1, 0, 1e-9, 0.5, 32767, 4294967296.0};
    if (chance(0.5)) return kEdges[pick(std::size(kEdges))];
    double v = std::pow(10.0, uniform(-3, 20));
    return chance(0.3) ? -v : v;
  };
  auto text = [&]() -> std::string {
    switch (pick(4)) {
      case 0:
        return "";
      case 1:
        return "DUPONT Jean-Marie";
      case 2:
        return std::string(300, 'W');
      default:
        return "Chêne « massif » €";
    }
  };
  auto isCount = [](const std::string& name) {
    return name == "NB_TRbas" || name == "NB_PB_Horiz" || name == "NB_PB_Verti";
  };

  DoorModel m = base;
  const auto& fields = sheetFields();
  const int mode = pick(3);
  const size_t chosen = static_cast<size_t>(pick(static_cast<int>(fields.size())));
  for (size_t i = 0; i < fields.size(); ++i) {
    const SheetField& f = fields[i];
    const bool wild = mode == 2 || (mode == 0 && i == chosen);
    switch (f.kind) {
      case SheetKind::Text:
        if (mode == 2) m.*f.text = text();
        break;
      case SheetKind::Number:
        if (isCount(f.name))
          m.*f.number = wild ? (chance(0.8) ? pick(1001) : wildNumber()) : m.*f.number;
        else if (wild)
          m.*f.number = wildNumber();
        else if (mode == 1)
          m.*f.number = m.*f.number * uniform(0.5, 1.5);
        break;
      case SheetKind::Integer:
        if (isCount(f.name))
          m.*f.integer = static_cast<int16_t>(wild || mode == 1 ? pick(1001) : m.*f.integer);
        else if (wild)
          m.*f.integer = static_cast<int16_t>(chance(0.9) ? pick(2) : pick(65536) - 32768);
        else if (mode == 1)
          m.*f.integer = static_cast<int16_t>(pick(2));
        break;
    }
  }
  // One family at a time, as the window's buttons leave it, most of the time.
  std::array<int16_t DoorModel::*, 6> families = {&DoorModel::MOD_GJ,  &DoorModel::MOD_4P, &DoorModel::MOD_1P1V,
                                                  &DoorModel::MOD_2P1V, &DoorModel::MOD_GC, &DoorModel::MOD_CENTRAL};
  if (mode != 2 || chance(0.7)) {
    for (auto f : families) m.*f = 0;
    m.*families[static_cast<size_t>(pick(6))] = 1;
  }
  if (mode == 1) {
    m.MOD_CINTRE = static_cast<int16_t>(pick(2));
    m.MOD_TIERCE = static_cast<int16_t>(pick(2));
    m.Check_IMP = static_cast<int16_t>(pick(2));
  }
  return m;
}
