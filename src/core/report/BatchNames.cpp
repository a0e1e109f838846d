// The names of a batch export's files: one per sheet in one folder, no two landing on one file.
#include "report/BatchNames.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>

#include "drawing/DrawingSurface.h"
#include "sheets/AtomicFile.h"

namespace {

std::string folded(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// True when `name` is one of the following pages of `first`: "first-suite", "first-suite-3" …
bool follows(const std::string& name, const std::string& first) {
  const std::string suite = first + "-suite";
  if (name == suite) return true;
  if (name.size() <= suite.size() + 1 || name.compare(0, suite.size() + 1, suite + "-") != 0) return false;
  const std::string number = name.substr(suite.size() + 1);
  if (number[0] == '0') return false;
  for (char c : number)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return number.size() > 1 || number[0] >= '3';
}

// The pages whose real place is checked against the other files: links may lead any of them
// anywhere. A sheet takes two pages; a third is checked for good measure.
constexpr int kPagesChecked = 3;

}  // namespace

std::vector<BatchName> batchNames(const std::vector<std::string>& sheets, const std::string& folder,
                                  const std::string& ext, bool pagesContinue) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> inputs;  // identity -> the sheet
  for (const std::string& sheet : sheets) inputs.emplace(fileIdentity(sheet), sheet);
  struct Taken {
    std::string stem;  // folded
    std::string sheet;
  };
  std::vector<Taken> stems;
  std::map<std::string, std::string> files;  // identity of every page reserved -> its sheet
  std::vector<BatchName> names;
  for (const std::string& sheet : sheets) {
    const std::string stem = fs::path(sheet).stem().string();
    std::string note;
    for (int n = 1;; ++n) {
      const std::string candidate = n == 1 ? stem : stem + "-" + std::to_string(n);
      const std::string name = candidate + ext;
      const std::string path = (fs::path(folder) / name).string();
      const std::string key = folded(candidate);
      // The reason this name cannot be had, if any.
      std::string clash;
      for (const Taken& t : stems) {
        if (key == t.stem)
          clash = "« " + name + " » est déjà celui de " + t.sheet;
        else if (pagesContinue && follows(key, t.stem))
          clash = "« " + name + " » est la page suivante de " + t.sheet;
        else if (pagesContinue && follows(t.stem, key))
          clash = "la page suivante de « " + name + " » serait celle de " + t.sheet;
        if (!clash.empty()) break;
      }
      std::vector<std::string> pages{path};
      for (int page = 2; pagesContinue && page <= kPagesChecked; ++page) pages.push_back(followingPageFile(path, page));
      std::vector<std::string> ids;
      for (size_t k = 0; k < pages.size() && clash.empty(); ++k) {
        const std::string id = fileIdentity(pages[k]);
        const std::string shown = fs::path(pages[k]).filename().string();
        if (auto in = inputs.find(id); in != inputs.end())
          clash = "« " + shown + " » est la fiche lue « " + in->second + " »";
        else if (auto out = files.find(id); out != files.end())
          clash = "« " + shown + " » mène au fichier de " + out->second;
        ids.push_back(id);
      }
      if (!clash.empty()) {
        if (note.empty()) note = clash;
        continue;
      }
      stems.push_back({key, sheet});
      for (const std::string& id : ids) files.emplace(id, sheet);
      names.push_back({sheet, path, note});
      break;
    }
  }
  return names;
}
