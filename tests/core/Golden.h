// Reference drawings kept as text under tests/golden: a difference writes the new drawing beside
// the reference as *.out, to be looked at and accepted with tools/accept-golden.sh.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline void expectGolden(const std::string& name, const std::string& drawn) {
  namespace fs = std::filesystem;
  const fs::path golden = fs::path(VANTORA_SOURCE_DIR) / "tests/golden" / (name + ".txt");
  std::ifstream in(golden, std::ios::binary);
  std::ostringstream kept;
  kept << in.rdbuf();
  const fs::path out = golden.string() + ".out";
  if (drawn == kept.str()) {
    fs::remove(out);
    return;
  }
  std::ofstream(out, std::ios::binary) << drawn;
  ADD_FAILURE() << "drawing differs from " << golden << "; the new one is in " << out
                << "; after looking at it, accept it with tools/accept-golden.sh";
}
