// The names of a batch export's files: every page the batch writes is reserved, so no two sheets,
// no following page and no sheet read share a file, whatever the letter case or the links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "report/BatchNames.h"

namespace fs = std::filesystem;

namespace {

struct Case {
  const char* what;
  std::vector<std::string> sheets;  // relative to the test's folder; "out/…" lies in the output folder
  std::string ext;
  std::vector<std::pair<std::string, std::string>> links;  // out/NAME -> TARGET, made before
  std::vector<std::string> outputs;                        // the names given, in order
  std::string note;                                        // part of the last sheet's note
};

const Case kCases[] = {
    {"two folders, one name", {"a/x.des", "b/x.des"}, ".pdf", {}, {"x.pdf", "x-2.pdf"}, "« x.pdf » est déjà celui de"},
    {"letter case",
     {"a/x.des", "a/X.DES", "b/x.des"},
     ".dxf",
     {},
     {"x.dxf", "X-2.dxf", "x-3.dxf"},
     "« x.dxf » est déjà celui de"},
    {"a sheet named as another's following page",
     {"a/a.des", "a/a-suite.des"},
     ".svg",
     {},
     {"a.svg", "a-suite-2.svg"},
     "« a-suite.svg » est la page suivante de"},
    {"the same, the other way round",
     {"a/a-suite.des", "a/a.des"},
     ".png",
     {},
     {"a-suite.png", "a-2.png"},
     "la page suivante de « a.png » serait celle de"},
    {"third page, other case",
     {"a/a.des", "a/A-SUITE-3.des"},
     ".svg",
     {},
     {"a.svg", "A-SUITE-3-2.svg"},
     "est la page suivante de"},
    {"no following page in a PDF", {"a/a.des", "a/a-suite.des"}, ".pdf", {}, {"a.pdf", "a-suite.pdf"}, ""},
    {"a link to another's file",
     {"a/a.des", "a/b.des"},
     ".pdf",
     {{"b.pdf", "a.pdf"}},
     {"a.pdf", "b-2.pdf"},
     "« b.pdf » mène au fichier de"},
    {"a following page linked to another's file",
     {"a/a.des", "a/b.des"},
     ".svg",
     {{"b-suite.svg", "a.svg"}},
     {"a.svg", "b-2.svg"},
     "« b-suite.svg » mène au fichier de"},
    {"a sheet read among the outputs",
     {"a/y.des", "out/y.pdf"},
     ".pdf",
     {},
     {"y-2.pdf", "y-3.pdf"},
     "« y.pdf » est la fiche lue"},
    {"a link to a sheet read", {"a/z.des"}, ".pdf", {{"z.pdf", "../a/z.des"}}, {"z-2.pdf"}, "est la fiche lue"},
    {"a sheet read as a following page",
     {"a/w.des", "out/w-suite.svg"},
     ".svg",
     {},
     {"w-2.svg", "w-suite-2.svg"},
     "« w-suite.svg » est la fiche lue"},
};

TEST(BatchNames, NoTwoPagesOnOneFile) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directories(dir.path / "a");
    fs::create_directories(dir.path / "b");
    fs::create_directories(dir.path / "out");
    std::vector<std::string> sheets;
    for (const std::string& s : c.sheets) {
      std::ofstream(dir / s) << "sheet " << s;
      sheets.push_back(dir / s);
    }
    for (const auto& [name, target] : c.links) fs::create_symlink(target, dir.path / "out" / name);
    const std::vector<BatchName> names = batchNames(sheets, dir / "out", c.ext, c.ext == ".svg" || c.ext == ".png");
    ASSERT_EQ(names.size(), c.outputs.size());
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(names[i].sheet, sheets[i]);
      EXPECT_EQ(names[i].output, dir / ("out/" + c.outputs[i]));
    }
    EXPECT_NE(names.back().note.find(c.note), std::string::npos) << names.back().note;
  }
}

}  // namespace
