// Printed documents drawn one after the other into one PDF, then split into files of their own.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "qt/PrinterSurface.h"
#include "qt/SharedPdf.h"
#include "qt/PdfSplit.h"

namespace {

// What a command printed.
std::string output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
    pclose(pipe);
  }
  return text;
}

// The words of a PDF, one space between them, page after page.
std::string words(const std::string& pdf) {
  std::istringstream in(output("pdftotext '" + pdf + "' -"));
  std::string word, all;
  while (in >> word) all += (all.empty() ? "" : " ") + word;
  return all;
}

// One job drawn into `shared`: a word on each page, ended under `title` unless cut short.
void print(SharedPdf& shared, const QTemporaryDir& dir, const std::vector<std::string>& pages,
           const std::string& title, bool ended = true) {
  PrinterSurface page;
  page.writeToPdf(dir.filePath("jamais-ecrit.pdf"), "sans titre");
  page.drawInto(shared);
  for (size_t k = 0; k < pages.size(); ++k) {
    if (k > 0) page.NewPage();
    page.CurrentX = 1440;
    page.CurrentY = 1440;
    page.Print(pages[k]);
  }
  if (!ended) return;
  page.documentTitle = title;
  page.EndDoc();
  EXPECT_EQ(page.printFailure(), "") << title;
}

TEST(SharedPdf, EachJobIsSplitWithItsOwnPagesAndTitleAndAJobCutShortGivesNothing) {
  const PdfSplitter splitter;
  if (!splitter.ok() || std::system("pdftotext -v >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "qpdf or pdftotext is not installed";
  QTemporaryDir dir;
  SharedPdf shared;
  print(shared, dir, {"UN"}, "Premier");
  print(shared, dir, {"PERDU", "ENCORE"}, "Coupé", false);
  print(shared, dir, {}, "Vide");
  print(shared, dir, {"DEUX", "TROIS"}, "Second");
  ASSERT_TRUE(shared.finish());
  ASSERT_EQ(shared.parts().size(), 4u);
  const std::vector<SplitPdf> split = splitter.split(shared.document(), shared.parts());
  ASSERT_EQ(split.size(), 4u);
  // Neither the job cut short nor the one that drew nothing has a document.
  EXPECT_NE(split[1].error, "");
  EXPECT_EQ(split[1].bytes, "");
  EXPECT_NE(split[2].error, "");

  const struct {
    size_t part;
    const char* pages;
    const char* title;
    const char* words;
  } expected[] = {{0, "1", "Premier", "UN"}, {3, "2", "Second", "DEUX TROIS"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.title);
    ASSERT_EQ(split[e.part].error, "");
    const std::string pdf = dir.filePath(QString::fromUtf8(e.title) + ".pdf").toStdString();
    std::ofstream(pdf, std::ios::binary) << split[e.part].bytes;
    const std::string info = output("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find(std::string("Title:           ") + e.title + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find(std::string("Pages:           ") + e.pages + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         VANTORA "), std::string::npos) << info;
    EXPECT_EQ(words(pdf), e.words);
  }
  // The same parts give the same bytes.
  EXPECT_EQ(splitter.split(shared.document(), shared.parts())[3].bytes, split[3].bytes);
}

}  // namespace
