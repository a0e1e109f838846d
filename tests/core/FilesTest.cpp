// The program's one way of writing a file and its own files: links, FIFOs, odd names, the settings
// text, and what a save cannot keep.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TempDir.h"
#include "model/DoorModel.h"
#include "sheets/AtomicFile.h"
#include "sheets/SettingsFile.h"
#include "sheets/SheetFormat.h"
#include "util/Csv.h"
#include "util/Numbers.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Every name in the folder, hidden ones included.
std::vector<std::string> names(const TempDir& d) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(d.path)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(OneWriter, ThroughALinkTheFileItPointsToIsReplacedForEveryKindOfOutput) {
  // The bytes written whole, and a file filled by another writer by its name (a PDF printer, the
  // DXF library): both replace the link's target and keep the link.
  for (bool byName : {false, true}) {
    SCOPED_TRACE(byName ? "filled by name" : "written whole");
    TempDir d;
    fs::create_directory(d.path / "vrai");
    spit(d / "vrai/porte.pdf", "ancien");
    fs::create_symlink("vrai/porte.pdf", d / "lien.pdf");
    std::string error;
    if (byName) {
      OutputFile out(d / "lien.pdf");
      ASSERT_TRUE(out.ok()) << out.error();
      std::ofstream(out.temporary(), std::ios::binary) << "nouveau";
      ASSERT_TRUE(out.commit()) << out.error();
    } else {
      ASSERT_TRUE(writeFileAtomically(d / "lien.pdf", "nouveau", error)) << error;
    }
    EXPECT_TRUE(fs::is_symlink(d / "lien.pdf"));
    EXPECT_EQ(slurp(d / "vrai/porte.pdf"), "nouveau");
    EXPECT_EQ(names(d), (std::vector<std::string>{"lien.pdf", "vrai"}));
  }
}

TEST(OneWriter, TheProgramsOwnFilesAreNeverWrittenOrReadThroughALinkOrFromAFifo) {
  TempDir d;
  spit(d / "autre.conf", "autre");
  fs::create_symlink(d / "autre.conf", d / "lien.conf");
  ASSERT_EQ(mkfifo((d / "tube.conf").c_str(), 0600), 0);
  fs::create_directory(d.path / "dossier.conf");
  for (const char* name : {"lien.conf", "tube.conf", "dossier.conf"}) {
    SCOPED_TRACE(name);
    std::string error, bytes;
    EXPECT_FALSE(writeFileAtomically(d / name, "x", error, WriteRule::OwnFile));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(ownFileProblem(d / name), "");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(readOwnFile(d / name, bytes, error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_NE(ownFileProblem(d / "lien.conf").find("lien symbolique"), std::string::npos);
  EXPECT_EQ(slurp(d / "autre.conf"), "autre");
  EXPECT_TRUE(fs::is_symlink(d / "lien.conf"));

  // A regular file or none at all is the program's to use.
  std::string bytes, error;
  EXPECT_TRUE(readOwnFile(d / "absent.conf", bytes, error));
  EXPECT_EQ(bytes, "");
  ASSERT_TRUE(writeFileAtomically(d / "propre.conf", "a=1", error, WriteRule::OwnFile)) << error;
  EXPECT_TRUE(readOwnFile(d / "propre.conf", bytes, error));
  EXPECT_EQ(bytes, "a=1");
}

TEST(OneWriter, ANameThatIsNoTextIsWrittenAsGivenAndLeavesNoTemporaryFile) {
  TempDir d;
  const std::string folder = d / "dossier\xff\xfe";
  fs::create_directory(folder);
  const std::string target = folder + "/porte\xe9\x80.svg";
  OutputFile out(target);
  ASSERT_TRUE(out.ok()) << out.error();
  // The name a writer converts to its own text type is plain UTF-8 and leads to the file made.
  for (unsigned char c : out.temporary()) EXPECT_LT(c, 0x80u) << out.temporary();
  std::ofstream(out.temporary(), std::ios::binary) << "<svg/>";
  ASSERT_TRUE(out.commit()) << out.error();
  EXPECT_EQ(slurp(target), "<svg/>");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"porte\xe9\x80.svg"});
}

TEST(Settings, ReadBackAsWrittenAndAsQtWroteThemBefore) {
  const std::map<std::string, std::string> values = {
      {"dernierDossier", "/home/jean/Fiches, 2026; \"portes\" = \\ été"},
      {"fichesRecentes", "/a/b.des\n/c/\x01" "d e.des\n"},
      {"arobase", "@chez moi"},
  };
  EXPECT_EQ(parseSettings(formatSettings(values)), values);
  // A file from the desktop's settings of an earlier version.
  const std::string qt =
      "[General]\n"
      "dernierDossier=/home/jean/\xc3\xa9t\xc3\xa9\n"
      "fichesRecentes=/a/b.des\\n/c/d.des\\n\n"
      "virgule=\"a, b\"\n"
      "controle=x\\x1y\n";
  const auto read = parseSettings(qt);
  EXPECT_EQ(read.at("dernierDossier"), "/home/jean/été");
  EXPECT_EQ(read.at("fichesRecentes"), "/a/b.des\n/c/d.des\n");
  EXPECT_EQ(read.at("virgule"), "a, b");
  EXPECT_EQ(read.at("controle"), "x\x01y");
}

TEST(Settings, WhatThisVersionDoesNotUnderstandIsWrittenBack) {
  // A section written by another version of the program, and a comment.
  const std::string other =
      "[General]\n"
      "; gardé\n"
      "dernierDossier=/home/jean\n"
      "\n"
      "[planDebit]\n"
      "trait=3\n"
      "longueurs=\"2400, 3000\"\n";
  std::string kept;
  auto values = parseSettings(other, &kept);
  EXPECT_EQ(values, (std::map<std::string, std::string>{{"dernierDossier", "/home/jean"}}));
  values["fichesRecentes"] = "/a.des\n";
  const std::string written = formatSettings(values, kept);
  EXPECT_NE(written.find("; gardé\n[planDebit]\ntrait=3\nlongueurs=\"2400, 3000\"\n"), std::string::npos) << written;
  // Read and written again, the file stays as it is.
  std::string keptAgain;
  EXPECT_EQ(formatSettings(parseSettings(written, &keptAgain), keptAgain), written);
  // Bytes that are no text are no settings.
  EXPECT_EQ(settingsTextProblem(other), "");
  for (const std::string& bad :
       {std::string("[General]\0x=1", 13), std::string("\xff\xfe[General]"), std::string("a=\xc3")})
    EXPECT_NE(settingsTextProblem(bad), "") << bad;
}

TEST(Numbers, ANumberTooLargeToHoldIsToldApartFromANonNumber) {
  struct Case {
    const char* text;
    char decimal;
    bool tooLarge;
  } cases[] = {
      {"1.79769313486232E+308", '.', true}, {"1e309", '.', true},   {"-1E+400", '.', true},
      {"1,5E+999", ',', true},              {"1e-400", '.', false}, {"abc", '.', false},
      {"2150", '.', false},                 {"1.7976931348623157E+308", '.', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberTooLarge(c.text, c.decimal), c.tooLarge);
    if (c.tooLarge) {
      EXPECT_FALSE(parseNumber(c.text, c.decimal));
    }
  }
}

// The cutting plan's figures: a half goes away from zero (not to the even neighbour), and a value
// rounded to nothing below zero is written "0", never "-0".
TEST(Numbers, FiguresAreRoundedToTheirPlacesAHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    char decimal;
    const char* text;
  } cases[] = {
      {2.5, 0, '.', "3"}, {-2.5, 0, '.', "-3"},    {0.125, 2, ',', "0,13"},   {1234.5678, 1, ',', "1234,6"},
      {7, 2, '.', "7"},   {-0.00004, 4, '.', "0"}, {2999.96, 1, ',', "3000"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatRounded(c.value, c.decimals, c.decimal), c.text) << c.value;
}

TEST(Csv, AQuotedCellKeepsItsSeparatorsAndDoublesItsQuotes) {
  EXPECT_EQ(csvQuoted(""), "\"\"");
  EXPECT_EQ(csvQuoted("CHENE"), "\"CHENE\"");
  EXPECT_EQ(csvQuoted("PANNEAU \"A\"; 2,5 \"\""), "\"PANNEAU \"\"A\"\"; 2,5 \"\"\"\"\"");
}

TEST(Sheet, WhatASaveCannotKeepIsNamedOnceEach) {
  DoorModel m;
  m.Client = "Łukasz Dvořák";
  m.Essence = "Chêne \"massif\"\nŁ";
  m.Tel = "01 € 02";
  const std::vector<CharacterNotKept> lost = charactersNotKept(m);
  EXPECT_EQ(describeCharactersNotKept(lost),
            "« Ł » devient « ? », « ř » devient « ? », « \" » devient « ' », retour à la ligne devient une espace");
  m.Client = m.Essence = "Chêne € œ";
  EXPECT_TRUE(charactersNotKept(m).empty());
}

}  // namespace
