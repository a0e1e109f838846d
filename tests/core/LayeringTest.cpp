// Calls flow one way: the `#include "…"` lines of src/ never point to a folder above the including
// one nor to another folder of its rank, and no two units (X.h + X.cpp) include each other round a
// circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders, lowest first; a folder may include itself and the ranks below its own, never another
// folder of its rank. Kept in step with the source tree of README.md.
const std::map<std::string, int> kRank = {
    {"util", 0},
    {"form", 1},         {"model", 1},
    {"drawing", 2},      {"sheets", 2},
    {"platform", 3},
    {"program", 4},
    {"geometry", 5},
    {"elevation", 6},    {"profiles", 6},        {"design", 6},
    {"fabrication", 7},
    {"cutplan", 8},      {"commands", 8},        {"thermal", 8},         {"quote", 8},
    {"main_window", 9},  {"profile_window", 9},  {"fabrication_window", 9}, {"about", 9},
    {"cutplan_window", 9}, {"thermal_window", 9}, {"quote_window", 9},
    {"desktop", 10},     {"help", 10},
    {"report", 11},
    {"qt", 12},
    {"app", 13},
};

struct Include {
  std::string from;  // file, relative to src/
  std::string to;    // file, relative to src/
};

// "program/Program.h" from anywhere means src/core/program/Program.h; "qt/…" is src/qt/….
std::string resolve(const std::string& included) {
  std::string top = included.substr(0, included.find('/'));
  return top == "qt" || top == "app" ? included : "core/" + included;
}

// The folder that ranks a file: src/core/<folder>/… or src/<qt|app>/….
std::string folderOf(const std::string& file) {
  fs::path p(file);
  auto it = p.begin();
  std::string first = it->string();
  if (first != "core") return first;
  ++it;
  return it == p.end() ? "" : it->string();
}

// Folders of one rank stand side by side: one that leaned on another would have to rank above it,
// or the order would no longer say which of the two can change without the other. Empty when
// `inc` joins two such folders; otherwise the fault, naming the including file.
std::string sidewaysFault(const Include& inc) {
  std::string from = folderOf(inc.from), to = folderOf(inc.to);
  if (from == to || !kRank.count(from) || !kRank.count(to) || kRank.at(from) != kRank.at(to)) return {};
  return inc.from + " inclut " + inc.to + ", d'un autre dossier du même rang";
}

std::string unitOf(const std::string& file) { return fs::path(file).replace_extension().string(); }

std::vector<Include> readIncludes(const fs::path& src) {
  std::vector<Include> out;
  const std::regex line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    auto ext = e.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::string rel = fs::relative(e.path(), src).string();
    std::ifstream in(e.path());
    std::string text;
    std::smatch m;
    while (std::getline(in, text))
      if (std::regex_search(text, m, line)) out.push_back({rel, resolve(m[1])});
  }
  return out;
}

// Strongly connected groups of more than one unit (Tarjan).
std::vector<std::vector<std::string>> circles(const std::map<std::string, std::set<std::string>>& graph) {
  std::map<std::string, int> index, low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> found;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    if (auto it = graph.find(v); it != graph.end())
      for (const std::string& w : it->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    if (low[v] == index[v]) {
      std::vector<std::string> group;
      std::string w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack.erase(w);
        group.push_back(w);
      } while (w != v);
      if (group.size() > 1) {
        std::sort(group.begin(), group.end());
        found.push_back(group);
      }
    }
  };
  for (const auto& [v, _] : graph)
    if (!index.count(v)) visit(v);
  return found;
}

const fs::path kSrc = fs::path(VANTORA_SOURCE_DIR) / "src";

// The folders that work on the model, below the windows: none of their units touches a window's
// controls. The program's state declares the forms, and its transfer is the one way between the
// windows' fields and the model.
const std::set<std::string> kUnderTheWindows = {"util",    "form",     "model",     "drawing",     "sheets",
                                                "platform", "program", "geometry",  "elevation",   "profiles",
                                                "fabrication", "cutplan", "thermal", "design", "quote"};
const std::set<std::string> kTransfer = {"core/program/Program.h", "core/program/Program.cpp",
                                         "core/program/Transfer.h", "core/program/Transfer.cpp"};

// The lines of `text` that name a window's form as a member (p.DESSIN, w.CONFIG, p.COTATIONS->…).
std::vector<int> formLines(const std::string& text) {
  static const std::regex use(R"re((\.|->)\s*(DESSIN|COTATIONS|CONFIG|frmAbout)\b)re");
  std::vector<int> out;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (std::regex_search(line, use)) out.push_back(n);
  return out;
}

}  // namespace

TEST(Layering, NoFileIncludesAFolderAboveItsOwn) {
  std::vector<std::string> faults;
  for (const Include& inc : readIncludes(kSrc)) {
    std::string from = folderOf(inc.from), to = folderOf(inc.to);
    if (!kRank.count(from)) {
      faults.push_back(inc.from + " : le dossier « " + from + " » n'a pas de place dans l'ordre");
      continue;
    }
    if (!kRank.count(to)) {
      faults.push_back(inc.from + " inclut " + inc.to + " : dossier inconnu");
      continue;
    }
    if (kRank.at(to) > kRank.at(from)) faults.push_back(inc.from + " inclut " + inc.to + ", d'un dossier plus haut");
  }
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << all;
}

TEST(Layering, NoFolderIncludesAnotherOfItsOwnRank) {
  std::string all;
  for (const Include& inc : readIncludes(kSrc))
    if (std::string fault = sidewaysFault(inc); !fault.empty()) all += "\n  " + fault;
  EXPECT_TRUE(all.empty()) << all;
}

// The check itself: only an include between two different folders of one rank is a fault, and the
// fault names the file that includes.
TEST(Layering, TheCheckSeesAnIncludeBetweenFoldersOfOneRank) {
  struct Case {
    Include inc;
    bool fault;
  };
  const Case cases[] = {
      {{"core/profile_window/ProfileWindow.cpp", "core/fabrication_window/Cotations.h"}, true},
      {{"core/main_window/Demo.cpp", "core/about/About.h"}, true},
      {{"core/help/PagesAide.cpp", "core/desktop/Vantora.h"}, true},
      {{"core/elevation/Elevation.cpp", "core/profiles/ProfileDiagrams.h"}, true},
      {{"core/main_window/Demo.cpp", "core/main_window/Limits.h"}, false},
      {{"core/desktop/Vantora.cpp", "core/main_window/Demo.h"}, false},
      {{"core/fabrication_window/Cotations.cpp", "core/commands/Status.h"}, false},
      {{"core/commands/Status.cpp", "core/program/Program.h"}, false},
      {{"qt/Application.cpp", "core/desktop/Vantora.h"}, false},
  };
  for (const Case& c : cases) {
    std::string fault = sidewaysFault(c.inc);
    EXPECT_EQ(!fault.empty(), c.fault) << c.inc.from << " -> " << c.inc.to;
    if (c.fault) {
      EXPECT_EQ(fault.rfind(c.inc.from + " inclut " + c.inc.to, 0), 0u) << fault;
    }
  }
}

TEST(Layering, NoUnitsIncludeEachOtherRoundACircle) {
  std::map<std::string, std::set<std::string>> graph;
  for (const Include& inc : readIncludes(kSrc)) {
    std::string a = unitOf(inc.from), b = unitOf(inc.to);
    graph[a];
    if (a != b) graph[a].insert(b);
  }
  auto found = circles(graph);
  std::string all;
  for (const auto& group : found) {
    all += "\n  cercle :";
    for (const std::string& u : group) all += " " + u;
  }
  EXPECT_TRUE(found.empty()) << all;
}

// The check itself: a circle of three units and one include upwards are both seen.
TEST(Layering, TheCheckSeesACircleAndAnUpwardInclude) {
  std::map<std::string, std::set<std::string>> graph = {
      {"core/a/A", {"core/a/B"}}, {"core/a/B", {"core/a/C"}}, {"core/a/C", {"core/a/A"}}, {"core/a/D", {"core/a/A"}}};
  auto found = circles(graph);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], (std::vector<std::string>{"core/a/A", "core/a/B", "core/a/C"}));
  EXPECT_EQ(folderOf(resolve("program/Program.h")), "program");
  EXPECT_EQ(folderOf(resolve("qt/FormWindow.h")), "qt");
  EXPECT_GT(kRank.at(folderOf(resolve("desktop/Vantora.h"))), kRank.at("geometry"));
}

TEST(Layering, NothingBelowTheWindowsTouchesAWindowsControls) {
  std::string all;
  for (const auto& e : fs::recursive_directory_iterator(kSrc)) {
    if (!e.is_regular_file() || (e.path().extension() != ".h" && e.path().extension() != ".cpp")) continue;
    const std::string rel = fs::relative(e.path(), kSrc).string();
    if (!kUnderTheWindows.count(folderOf(rel)) || kTransfer.count(rel)) continue;
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int n : formLines(text)) all += "\n  " + rel + ":" + std::to_string(n) + " touche les contrôles d'une fenêtre";
  }
  EXPECT_TRUE(all.empty()) << all;
}

// The check itself: a form named as a member is seen, the window's name in a text is not.
TEST(Layering, TheCheckSeesAFormNamedBelowTheWindows) {
  EXPECT_EQ(formLines("int a;\n  p.DESSIN.setCheck(\"CheckTOMw\", 0);\n"), std::vector<int>{2});
  EXPECT_EQ(formLines("w->CONFIG.text(x);"), std::vector<int>{1});
  EXPECT_TRUE(formLines("return \"corrigez la porte dans la fenêtre DESSIN.\";").empty());
  EXPECT_TRUE(kUnderTheWindows.count(folderOf("core/geometry/Dessin.cpp")));
}
