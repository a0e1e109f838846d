// The names of a batch export's files: one per sheet in one folder, no two landing on one file.
#pragma once

#include <string>
#include <vector>

struct BatchName {
  std::string sheet, output;
  // Why the output is not named after the sheet alone, said on the sheet's line; empty when it is.
  std::string note;
};

// One output per sheet in `folder`, named after the sheet with the extension `ext` (".pdf"). Every
// name the batch writes is reserved, the pages that follow a first page included when
// `pagesContinue` ("x-suite.svg", "x-suite-3.svg"): a name that would be another sheet's file, one of
// its following pages, or the same file in other letter case or through a link, or one of the
// sheets the batch reads, is numbered instead ("x-2.pdf", "x-3.pdf" …), and the note says why.
std::vector<BatchName> batchNames(const std::vector<std::string>& sheets, const std::string& folder,
                                  const std::string& ext, bool pagesContinue);
