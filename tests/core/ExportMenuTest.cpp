// The "Exporter" menus of the main window and of the fabrication sheet: the save dialog, the file
// written through a temporary file, and failures told with their reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "fabrication/ListeDebit.h"
#include "fabrication_window/Cotations.h"
#include "commands/CustomerSheet.h"
#include "cutplan_window/PlanWindow.h"
#include "design/SheetLoad.h"
#include "desktop/Vantora.h"
#include "fabrication/Debits.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A program started with a shipped customer sheet open, exporting into a folder of its own.
struct Exports {
  ScriptedPlatform fp{VANTORA_DATA_DIR};
  Vantora p{fp};
  fs::path dir = fs::temp_directory_path() / ("vantora-exports-" + std::to_string(getpid()));

  explicit Exports(const std::string& sheet = "demo04.des", char decimal = '.') {
    fp.numberLocale = NumberLocale{decimal};
    p.canvas->locale = fp.numberLocale;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fp.dirs.documents = dir.string();
    p.start();
    EXPECT_TRUE(OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/" + sheet));
    fp.messages.clear();
  }
  ~Exports() { fs::remove_all(dir); }

  // Answers the next save dialog with `name` in the folder, then clicks `menu` of `form`.
  void exportAs(Form& form, const char* menu, const fs::path& path) {
    fp.saveAnswers.push_back(FileChoice{path.string(), path.filename().string()});
    form.click(menu);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

TEST(ExportMenus, EachEntryWritesItsFileUnderTheCustomersName) {
  struct Case {
    bool fabrication;
    const char* menu;
    const char* proposed;
    PageFileSettings::Format format;
    int pages;
    std::vector<const char*> shows;  // texts of the written pages
  } cases[] = {
      {false, "Mnu_ExportPdf", ".pdf", PageFileSettings::Pdf, 1, {"Représentation non contractuelle"}},
      {false, "Mnu_ExportSvg", ".svg", PageFileSettings::Svg, 1, {"Représentation non contractuelle"}},
      {false, "Mnu_ExportPng", ".png", PageFileSettings::Png, 1, {"Représentation non contractuelle"}},
      {false, "Mnu_ExportDossier", " - dossier.pdf", PageFileSettings::Pdf, 2,
       {"Représentation non contractuelle", "DESIGNATION"}},
      {true, "Mnu_ExportPdf", " - fiche.pdf", PageFileSettings::Pdf, 1, {"DESIGNATION"}},
      {true, "Mnu_ExportSvg", " - fiche.svg", PageFileSettings::Svg, 1, {"DESIGNATION"}},
      {true, "Mnu_ExportPng", " - fiche.png", PageFileSettings::Png, 1, {"DESIGNATION"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menu) + (c.fabrication ? " (fiche)" : ""));
    Exports e;
    if (c.fabrication) {
      e.p.DESSIN.click("Mnu_Fabrication");
      ASSERT_NE(e.p.COTATIONS, nullptr);
    }
    Form& form = c.fabrication ? *e.p.COTATIONS : e.p.DESSIN;
    const std::string client = e.p.m.Client;
    ASSERT_FALSE(client.empty());
    e.exportAs(form, c.menu, e.dir / "sortie");

    ASSERT_EQ(e.fp.saveDialogs.size(), 1u);
    const FileDialogSettings& d = e.fp.saveDialogs[0];
    EXPECT_EQ(d.FileName, client + c.proposed);
    EXPECT_TRUE(d.OverwritePrompt);
    ASSERT_EQ(e.fp.pageFiles.size(), 1u);
    EXPECT_EQ(e.fp.pageFiles[0].format, c.format);
    EXPECT_EQ(e.fp.pageFiles[0].pages, c.pages);
    if (c.pages == 2) {
      EXPECT_EQ(e.fp.pageFiles[0].title, "Dossier " + client);
      EXPECT_EQ(e.fp.pageFiles[0].author, e.p.m.Entreprise);
    }
    EXPECT_TRUE(e.fp.messages.empty()) << e.fp.messages[0].text;
    // The page went to the file, and the file alone is left: no temporary file beside it.
    EXPECT_EQ(e.files(), std::vector<std::string>{"sortie"});
    const std::string written = read(e.dir / "sortie");
    for (const char* text : c.shows) EXPECT_NE(written.find(text), std::string::npos) << text;
    EXPECT_EQ(e.fp.printDialogs.size(), 0u) << "an export asks for no printer";
    // The status line of the window the menu belongs to confirms the export.
    EXPECT_EQ(form.text("Statut"), "Exporté dans « sortie ».");
  }
}

TEST(ExportMenus, TheDrawingAndTheCutListAreWrittenAsTheCommandLineWritesThem) {
  Exports e("demo12.des");
  e.exportAs(e.p.DESSIN, "Mnu_ExportDxf", e.dir / "porte.dxf");
  const std::string dxf = read(e.dir / "porte.dxf");
  EXPECT_NE(dxf.find("$INSUNITS\n 70\n4\n"), std::string::npos);
  for (const char* layer : {"DORMANT", "OUVRANT", "REMPLISSAGE", "QUINCAILLERIE"})
    EXPECT_NE(dxf.find(std::string("\n  8\n") + layer + "\n"), std::string::npos) << layer;
  EXPECT_EQ(e.fp.saveDialogs.back().FileName, e.p.m.Client + ".dxf");
  e.exportAs(e.p.DESSIN, "Mnu_ExportSvg", e.dir / "porte.svg");
  // The second dialog started where the first export went.
  EXPECT_EQ(e.fp.saveDialogs.back().InitDir, e.dir.string());
}

TEST(ExportMenus, TheCutListIsWrittenForTheUsersSpreadsheet) {
  // The cut list is written for the user's spreadsheet: a French one reads semicolons and a
  // decimal comma, another commas and a decimal point; both take the mark of UTF-8 and a first
  // line saying whose door it is.
  for (char decimal : {',', '.'}) {
    SCOPED_TRACE(decimal);
    Exports e("demo12.des", decimal);
    e.exportAs(e.p.DESSIN, "Mnu_ExportCsv", e.dir / "debit.csv");
    const std::string csv = read(e.dir / "debit.csv");
    const std::string sep = decimal == ',' ? ";" : ",";
    const std::string debut = "\xEF\xBB\xBF\"Client : " + e.p.m.Client + "\"" + sep + "\"Fiche : demo12.des\"" + sep +
                              "\"Date : " + e.fp.shortDate() + "\"\r\nDESIGNATION" + sep + "NB" + sep + "DEBIT" + sep +
                              "LARG" + sep + "FINI" + sep + "AR" + sep + "AR_FP" + sep + "EP" + sep + "REPERE" + sep +
                              "VOLUME\r\n\"MONTANTS DORMANTS\"" + sep + "2" + sep;
    EXPECT_EQ(csv.rfind(debut, 0), 0u) << csv.substr(0, 200);
    // Every row of the plain CSV, no more.
    const std::string plain = listeDebitTexte(listeDebitFiche(e.p), true);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), std::count(plain.begin(), plain.end(), '\n') + 1);
    EXPECT_TRUE(e.fp.messages.empty());
  }
}

TEST(ExportMenus, ASpreadsheetCellKeepsTheSeparatorsAndQuotesOfItsText) {
  // A designation is the user's text: a semicolon or a quote in it stays inside its one cell.
  std::vector<LigneDebit> lignes(1);
  lignes[0].designation = "PANNEAU \"A\"; CHENE, 2 FACES";
  lignes[0].nb = 1;
  lignes[0].debit = 980;
  lignes[0].larg = 420;
  const std::string csv = listeDebitTableur(lignes, {"Dupont; fils", "dupont.des", "13/12/2026"}, ',');
  EXPECT_EQ(csv,
            "\xEF\xBB\xBF\"Client : Dupont; fils\";\"Fiche : dupont.des\";\"Date : 13/12/2026\"\r\n"
            "DESIGNATION;NB;DEBIT;LARG;FINI;AR;AR_FP;EP;REPERE;VOLUME\r\n"
            "\"PANNEAU \"\"A\"\"; CHENE, 2 FACES\";1;980;420;;;;;;\r\n"
            "\"TOTAL : BOIS 0 m3 - VITRAGE 0 m2\";;;;;;;;;0\r\n");
}

namespace {

// A line as LibreOffice splits it with its factory CSV import settings: at every comma, semicolon
// and tab outside double quotes; a doubled quote inside quotes is one quote.
std::vector<std::string> officeCells(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') cells.back() += '"', ++i;
    else if (c == '"') quoted = !quoted;
    else if (!quoted && (c == ',' || c == ';' || c == '\t')) cells.emplace_back();
    else cells.back() += c;
  }
  return cells;
}

// A cell the spreadsheet takes for a number in a locale of `decimal`; nothing for a text.
std::optional<double> officeNumber(const std::string& cell, char decimal) {
  const std::regex number(decimal == ',' ? "-?[0-9]+(,[0-9]+)?" : "-?[0-9]+(\\.[0-9]+)?");
  if (!std::regex_match(cell, number)) return std::nullopt;
  std::string t = cell;
  std::replace(t.begin(), t.end(), decimal, '.');
  return std::stod(t);
}

}  // namespace

TEST(ExportMenus, ASpreadsheetSplittingAtCommaSemicolonAndTabReadsEveryCellWhole) {
  // Opened with a spreadsheet's factory import settings, every cell of every shipped sheet's cut
  // list stays whole, in both kinds of locale: the numbers read as the rows' numbers (a volume of
  // 21.9 dm3 from "21,9"), and the total line's figures read in the locale.
  const char* sheets[] = {"ParamQMB01", "demo01", "demo02", "demo03", "demo04", "demo05", "demo06", "demo07",
                          "demo08",     "demo09", "demo10", "demo11", "demo12", "demo13", "demo14", "demo15"};
  for (char decimal : {',', '.'})
    for (const char* sheet : sheets) {
      SCOPED_TRACE(std::string(sheet) + " " + decimal);
      ScriptedPlatform fp{VANTORA_DATA_DIR};
      Program p{fp};
      loadStartingDesign(p);
      std::string why;
      ASSERT_TRUE(loadSheet(p, std::string(VANTORA_DATA_DIR) + "/" + sheet + ".des", why)) << why;
      const std::vector<LigneDebit> lignes = listeDebitFiche(p);
      ASSERT_FALSE(lignes.empty());
      const std::string csv = listeDebitTableur(lignes, {"Dupont, père; fils", "porte.des", "13/12/2026"}, decimal);

      std::vector<std::vector<std::string>> rows;
      for (size_t at = 3, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
        rows.push_back(officeCells(csv.substr(at, end - at)));
      ASSERT_EQ(rows.size(), lignes.size() + 3);
      EXPECT_EQ(rows[0], (std::vector<std::string>{"Client : Dupont, père; fils", "Fiche : porte.des", "Date : 13/12/2026"}));
      ASSERT_EQ(rows[1].size(), 10u);
      EXPECT_EQ(rows[1][9], "VOLUME");
      const auto number = [&](const std::string& cell) {
        const std::optional<double> v = officeNumber(cell, decimal);
        EXPECT_TRUE(v || cell.empty()) << "« " << cell << " » lu comme un texte";
        return v.value_or(0);
      };
      for (size_t i = 0; i < lignes.size(); ++i) {
        const LigneDebit& l = lignes[i];
        const std::vector<std::string>& r = rows[i + 2];
        ASSERT_EQ(r.size(), 10u) << csv;
        EXPECT_EQ(r[0], l.designation);
        EXPECT_EQ((std::vector<double>{number(r[1]), number(r[2]), number(r[3]), number(r[4]), number(r[5]), number(r[6])}),
                  (std::vector<double>{double(l.nb), double(l.debit), double(l.larg), double(l.fini), double(l.ar),
                                       double(l.arfp)}));
        EXPECT_EQ(number(r[7]), l.ep);
        EXPECT_EQ(r[8], l.repere);
        EXPECT_NEAR(number(r[9]), l.volume, 0.05);
      }
      // The total line: its words' figures and its volume, in the locale.
      const std::vector<std::string>& t = rows.back();
      ASSERT_EQ(t.size(), 10u) << csv;
      std::smatch m;
      ASSERT_TRUE(std::regex_match(t[0], m, std::regex("TOTAL : BOIS (\\S+) m3 - VITRAGE (\\S+) m2"))) << t[0];
      const TotalDebit total = totalDebit(lignes);
      EXPECT_NEAR(number(m[1].str()), total.boisDm3 / 1000, 0.00005);
      EXPECT_NEAR(number(m[2].str()), total.vitrageM2, 0.005);
      EXPECT_NEAR(number(t[9]), total.boisDm3, 0.05);
    }
}

TEST(ExportMenus, AFailureIsToldAndLeavesThePreviousFileAsItWas) {
  Exports e;
  // No such folder: the reason names the file.
  e.exportAs(e.p.DESSIN, "Mnu_ExportPdf", e.dir / "absent" / "porte.pdf");
  ASSERT_EQ(e.fp.messages.size(), 1u);
  EXPECT_EQ(e.fp.messages[0].title, "Exportation impossible");
  EXPECT_NE(e.fp.messages[0].text.find((e.dir / "absent" / "porte.pdf").string()), std::string::npos);
  EXPECT_NE(e.fp.messages[0].text.find("dossier introuvable"), std::string::npos);

  // A design the drawing refuses: its own message, and the file it would replace untouched.
  for (const char* menu : {"Mnu_ExportSvg", "Mnu_ExportDxf", "Mnu_ExportDossier"}) {
    SCOPED_TRACE(menu);
    std::ofstream(e.dir / "porte") << "ancien";
    e.p.DESSIN.setText("Hautw", "100");
    e.fp.messages.clear();
    e.exportAs(e.p.DESSIN, menu, e.dir / "porte");
    ASSERT_FALSE(e.fp.messages.empty());
    EXPECT_EQ(e.fp.messages[0].title, "Dimensions non valides");
    EXPECT_EQ(read(e.dir / "porte"), "ancien");
    EXPECT_EQ(e.files(), std::vector<std::string>{"porte"});
  }

  // A dialog cancelled writes nothing and says nothing.
  e.fp.messages.clear();
  e.p.DESSIN.click("Mnu_ExportPng");
  EXPECT_TRUE(e.fp.messages.empty());
  EXPECT_EQ(e.files(), std::vector<std::string>{"porte"});
}

TEST(ExportMenus, AFileProtectedFromWritingIsReplacedOnlyOnceTheUserSaysSo) {
  // The main window's export, and the cutting plan's.
  for (bool plan : {false, true}) {
    Exports e;
    if (plan) AffichePlanDebit(e.p);
    Form& form = plan ? e.p.planDebit->PLAN : e.p.DESSIN;
    const fs::path file = e.dir / (plan ? "plan.csv" : "porte.svg");
    for (Answer answer : {Answer::No, Answer::Yes}) {
      SCOPED_TRACE(file.filename().string() + (answer == Answer::Yes ? " yes" : " no"));
      std::ofstream(file) << "ancien";
      fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      e.fp.questions.clear();
      e.fp.answers.push_back(answer);
      e.exportAs(form, plan ? "Mnu_ExportCsv" : "Mnu_ExportSvg", file);
      ASSERT_EQ(e.fp.questions.size(), 1u);
      EXPECT_EQ(e.fp.questions[0].text,
                "« " + file.filename().string() + " » est protégé en écriture. Le remplacer quand même ?");
      EXPECT_EQ(read(file) == "ancien", answer == Answer::No);
      fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
      fs::remove(file);
    }
  }
}

TEST(PrintPreview, ShowsThePageAsItPrintsAndARefusedDoorNot) {
  for (bool fiche : {false, true}) {
    SCOPED_TRACE(fiche ? "fiche" : "elevation");
    Exports e;
    if (fiche) e.p.DESSIN.click("Mnu_Fabrication");
    Form& form = fiche ? *e.p.COTATIONS : e.p.DESSIN;
    // The page the printer gets.
    e.fp.printAnswers = {true};
    form.click(fiche ? "CmdDessinImpression" : "Cmd_Impression");
    const std::string printed = e.fp.printerPage.dump();
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(form.text("Statut"), fiche ? "Fiche de fabrication envoyée à l'imprimante." : "Porte envoyée à l'imprimante.");
    // Printing to a file proposes the customer's name.
    EXPECT_EQ(e.fp.printDialogs.back().DocName, e.p.m.Client);

    form.click("Mnu_Apercu");
    ASSERT_EQ(e.fp.previewPages.size(), 1u);
    EXPECT_EQ(e.fp.previewPages[0]->dump(), printed);
    EXPECT_EQ(e.fp.printDialogs.size(), 1u) << "a preview asks for no printer";
    EXPECT_EQ(e.p.m.Surface, fiche ? e.p.cotationsCanvas : e.p.canvas);
  }

  // A door the drawing refuses is said once, and no empty page is shown.
  Exports e;
  e.p.DESSIN.setText("Hautw", "900");
  e.fp.messages.clear();
  e.p.DESSIN.click("Mnu_Apercu");
  EXPECT_TRUE(e.fp.previewPages.empty());
  EXPECT_EQ(e.fp.messages.size(), 1u);
  EXPECT_EQ(e.p.DESSIN.text("Statut"), "Aperçu impossible : la porte est refusée, corrigez-la dans la fenêtre DESSIN.");
}
