// Calls flow one way: the `#include "…"` lines of src/ never point to a folder above the including
// one, and no two units (X.h + X.cpp) include each other round a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders, lowest first; a folder may include its own rank and those below. Kept in step with
// the source tree of README.md.
const std::map<std::string, int> kRank = {
    {"util", 0},
    {"form", 1},         {"model", 1},
    {"drawing", 2},      {"sheets", 2},
    {"platform", 3},
    {"program", 4},
    {"geometry", 5},
    {"elevation", 6},    {"profiles", 6},        {"fabrication", 6},  {"cutplan", 6},
    {"commands", 7},
    {"main_window", 8},  {"profile_window", 8},  {"fabrication_window", 8}, {"about", 8},
    {"cutplan_window", 8},
    {"desktop", 9},      {"help", 9},
    {"report", 10},
    {"qt", 11},
    {"app", 12},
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
  EXPECT_GT(kRank.at(folderOf(resolve("main_window/MainWindow.h"))), kRank.at("geometry"));
}
