// The command-line exports: printed pages as PDF, SVG or PNG, the elevation as DXF, the dossier.
#include "qt/Export.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "cutplan/DessinPlan.h"
#include "cutplan_window/ChargeFiche.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"
#include "qt/Fonts.h"
#include "qt/PageSurface.h"
#include "qt/PdfSplit.h"
#include "qt/PrinterSurface.h"
#include "qt/QtPlatform.h"
#include "qt/QuietQt.h"
#include "qt/SharedPdf.h"
#include "report/Export.h"
#include "report/QuoteCommand.h"
#include "report/Report.h"
#include "report/ThermiqueCommande.h"
#include "sheets/AtomicFile.h"
#include "sheets/SettingsFile.h"

namespace {

constexpr const char* kPrefix = "vantora export : ";
// How many sheets a core draws into one PDF before splitting it into their files.
constexpr size_t kSheetsPerDocument = 32;

// A name on the batch's one line per sheet: a line break or another control character in a file
// name is written as an escape ("\n", "\x01"), and so is the backslash that begins one.
std::string onOneLine(const std::string& name) {
  std::string out;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (u < 0x20 || u == 0x7F) {
      static const char* digits = "0123456789abcdef";
      out += "\\x";
      out += digits[u / 16];
      out += digits[u % 16];
    } else out += c;
  }
  return out;
}

// True when the file ends as a whole document of its format ends.
bool documentComplete(const std::string& path, ExportFormat format) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 64);
  std::string end(static_cast<size_t>(tail), '\0');
  in.seekg(size - tail);
  in.read(end.data(), tail);
  if (!in) return false;
  switch (format) {
    case ExportFormat::Pdf: return end.find("%%EOF") != std::string::npos;
    case ExportFormat::Svg: return end.find("</svg>") != std::string::npos;
    case ExportFormat::Png: return end.find("IEND") != std::string::npos;
    case ExportFormat::Dxf: return true;
  }
  return false;
}

// A PDF drawn into a document shared with other sheets: written once that document is split.
constexpr int kPending = -1;
struct PendingPdf {
  size_t job = 0;
  size_t part = 0;
  std::unique_ptr<OutputFile> out;
};

// One document of one sheet, in the format of its file. 0 when written; otherwise 2 with the
// reason on `err`. With `shared`, a PDF is drawn into that document instead and kPending returned,
// its file noted in `pending`.
int exportOne(const ExportJob& job, ExportedDocument what, const ExportSettings& settings, std::ostream& err,
              bool withPlan, const std::vector<std::string>& inputs, bool force, SharedPdf* shared = nullptr,
              PendingPdf* pending = nullptr, bool withQuote = false) {
  std::optional<ExportFormat> format = exportFormat(job.output);
  const std::string ext = QFileInfo(QString::fromStdString(job.output)).suffix().toStdString();
  if (!format) {
    err << kPrefix << "format inconnu" << (ext.empty() ? std::string() : " « ." + ext + " »") << " pour « "
        << job.output << " » : choisissez .pdf, .svg, .png ou .dxf.\n";
    return 2;
  }
  if (what == ExportedDocument::Dossier && format != ExportFormat::Pdf) {
    err << kPrefix << "le dossier client s'écrit en PDF (« " << job.output << " »).\n";
    return 2;
  }
  if (what == ExportedDocument::Declaration && format != ExportFormat::Pdf) {
    err << kPrefix << "la déclaration de performance s'écrit en PDF (« " << job.output << " »).\n";
    return 2;
  }
  if (what == ExportedDocument::Pieces && format != ExportFormat::Dxf) {
    err << kPrefix << "les pièces de la liste de débit s'écrivent en DXF (« " << job.output << " »).\n";
    return 2;
  }
  if (what == ExportedDocument::Sheet && format == ExportFormat::Dxf) {
    err << kPrefix << "seule l'élévation s'exporte en DXF ; la fiche de fabrication s'écrit en PDF, SVG ou PNG.\n";
    return 2;
  }
  // An output that would destroy a sheet the command reads, or a device, is refused before
  // anything is drawn.
  std::string problem = outputProblem(job.output, inputs);
  if (problem.empty() && !force && writeProtected(job.output)) problem = kWriteProtected;
  if (!problem.empty()) {
    err << kPrefix << "« " << job.output << " » ne peut pas être écrit : " << problem << ".\n";
    return 2;
  }
  if (what == ExportedDocument::Pieces) return runPieces(job.sheet, settings.programData, job.output, err);
  if (format == ExportFormat::Dxf) return exportDxf(job.sheet, settings, job.output, err);

  auto out = std::make_unique<OutputFile>(job.output);
  if (!out->ok()) {
    err << kPrefix << out->error() << "\n";
    return 2;
  }
  const ExportedPage page = what == ExportedDocument::Sheet ? ExportedPage::Sheet : ExportedPage::Elevation;
  int code = 0;
  std::unique_ptr<PageSurface> picture;
  if (format == ExportFormat::Pdf) {
    PrinterSurface printed;
    printed.shownFileName = QFile::decodeName(job.output.c_str());
    printed.writeToPdf(QString::fromStdString(out->temporary()),
                       QFileInfo(QString::fromStdString(job.sheet)).completeBaseName());
    if (shared) pending->part = printed.drawInto(*shared);
    ExportedDoor door;
    if (what == ExportedDocument::Dossier) {
      // The cutting plan of the sheet, when asked, follows the fabrication sheet on pages of its own.
      PlanDebit plan;
      int planPages = 0;
      if (withPlan) {
        ScriptedPlatform platform(settings.programData);
        platform.dirs.userData.clear();
        Program host(platform);
        FichePlan fiche;
        std::string why;
        if (!chargeFichePlan(host, job.sheet, fiche, why)) {
          err << kPrefix << why << "\n";
          return 2;
        }
        plan = calculePlan({fiche}, ReglagesPlan{});
        for (const std::string& e : plan.erreurs) err << kPrefix << e << "\n";
        planPages = pagesPlan(plan, printed.canvasHeightTw());
      }
      // The quote, when asked, comes last: priced and numbered before anything is drawn, so that a
      // price missing leaves no dossier and takes no number.
      DocumentDevis devis;
      int quotePages = 0;
      if (withQuote) {
        QuoteCommand quote;
        quote.sheet = job.sheet;
        quote.reglages = settings.reglages;
        if (devisDeLaFiche(quote, settings.programData, err, devis, kPrefix) != 0) return 2;
        quotePages = pagesDevis(devis, printed);
      }
      // The elevation's end of pass turns the page; the fabrication sheet's ends the document, or
      // turns it for the plan's and the quote's pages.
      printed.pagesToFollow = 1 + planPages + quotePages;
      code = exportPage(job.sheet, settings, printed, err, ExportedPage::Elevation, &door);
      // The customer and the company are known once the sheet is read; the document's
      // information is written when it ends, after the second page.
      const std::string name = QFileInfo(QString::fromStdString(job.sheet)).completeBaseName().toStdString();
      printed.documentTitle = "Dossier " + (door.client.empty() ? name : door.client);
      printed.documentAuthor = door.company;
      printed.documentSubject =
          withPlan && withQuote ? "Élévation, fiche de fabrication, plan de débit et devis"
          : withPlan            ? "Élévation, fiche de fabrication et plan de débit"
          : withQuote           ? "Élévation, fiche de fabrication et devis"
                                : "Élévation et fiche de fabrication";
      if (code == 0) code = exportPage(job.sheet, settings, printed, err, ExportedPage::DossierSheet);
      if (code == 0 && withPlan) {
        imprimePlan(plan, printed, {QFileInfo(QString::fromStdString(job.sheet)).fileName().toStdString(),
                                    door.company, settings.today});
        if (std::string failure = printed.printFailure(); !failure.empty()) {
          err << kPrefix << failure << "\n";
          code = 2;
        }
      }
      if (code == 0 && withQuote) {
        imprimeDevis(devis, printed);
        if (std::string failure = printed.printFailure(); !failure.empty()) {
          err << kPrefix << failure << "\n";
          code = 2;
        }
      }
    } else if (what == ExportedDocument::Declaration) {
      code = dessineDeclarationFiche(job.sheet, settings.programData, settings.reglages, settings.today, printed, err);
    } else {
      code = exportPage(job.sheet, settings, printed, err, page);
    }
    // A document begun before a failure is closed here; the temporary file goes with it.
    printed.pagesToFollow = 0;
    printed.EndDoc();
  } else {
    picture =
        std::make_unique<PageSurface>(format == ExportFormat::Png ? PageSurface::Format::Png : PageSurface::Format::Svg,
                                      QString::fromStdString(out->temporary()));
    picture->shownFileName = QFile::decodeName(job.output.c_str());
    picture->shownBytes = job.output;
    picture->inputs = inputs;
    picture->refuseProtected = !force;
    code = exportPage(job.sheet, settings, *picture, err, page);
  }
  if (code != 0) return code;
  if (shared && format == ExportFormat::Pdf) {
    pending->out = std::move(out);
    return kPending;
  }
  // Qt's PDF and SVG writers do not say when a write to their file failed (a full disk, a size
  // limit): a document that does not end as its format ends is a cut one, and is not published.
  if (!documentComplete(out->temporary(), *format)) {
    err << kPrefix << "« " << job.output << " » n'a pas pu être écrit : le document est incomplet (disque plein ou "
        << "taille de fichier limitée ?). Le fichier qui portait ce nom, s'il existait, est inchangé.\n";
    return 2;
  }
  // A sheet's pages are put in place together: the first page ready, then those that follow, then
  // the first page itself.
  if (!out->ready()) {
    err << kPrefix << out->error() << "\n";
    return 2;
  }
  if (picture && !picture->publishFollowing()) {
    err << kPrefix << picture->printFailure() << " Rien n'a été écrit.\n";
    return 2;
  }
  if (!out->commit()) {
    err << kPrefix << out->error() << "\n";
    return 2;
  }
  // A sheet that goes on over a second page goes on in a picture of its own.
  if (picture)
    for (const std::string& next : picture->followingFiles())
      err << kPrefix << "la fiche continue sur une autre page, écrite dans « " << next << " ».\n";
  return 0;
}

// Writes the files of the sheets drawn into `shared`, each its part of the document; 0 or 2 for
// each, with its reason on its own `err`.
std::vector<int> writeShared(const PdfSplitter& splitter, SharedPdf& shared, std::vector<PendingPdf>& pending,
                             const std::vector<ExportJob>& jobs, const std::function<std::ostream&(size_t)>& err) {
  std::vector<int> codes(pending.size(), 2);
  const bool finished = shared.finish();
  std::vector<PdfPart> parts;
  for (const PendingPdf& p : pending) parts.push_back(shared.parts()[p.part]);
  std::vector<SplitPdf> documents = finished ? splitter.split(shared.document(), parts) : std::vector<SplitPdf>(parts.size());
  for (size_t k = 0; k < pending.size(); ++k) {
    OutputFile& out = *pending[k].out;
    const std::string& output = jobs[pending[k].job].output;
    std::string error = documents[k].error;
    if (!finished) error = "le document PDF n'a pas pu être terminé";
    else if (error.empty() && documents[k].bytes.empty()) error = "le document PDF est vide";
    if (!error.empty()) {
      err(pending[k].job) << kPrefix << "« " << output << " » n'a pas pu être écrit : " << error
                          << ". Le fichier qui portait ce nom, s'il existait, est inchangé.\n";
      out.abandon(error);
    } else if (!out.write(documents[k].bytes) || !out.commit()) {
      err(pending[k].job) << kPrefix << out.error() << "\n";
    } else {
      codes[k] = 0;
    }
  }
  return codes;
}

}  // namespace

std::optional<ExportFormat> exportFormat(const std::string& path) {
  std::string ext = QFileInfo(QString::fromStdString(path)).suffix().toLower().toStdString();
  if (ext == "pdf") return ExportFormat::Pdf;
  if (ext == "svg") return ExportFormat::Svg;
  if (ext == "png") return ExportFormat::Png;
  if (ext == "dxf") return ExportFormat::Dxf;
  return std::nullopt;
}

std::string extensionOf(ExportFormat format) {
  switch (format) {
    case ExportFormat::Pdf: return ".pdf";
    case ExportFormat::Svg: return ".svg";
    case ExportFormat::Png: return ".png";
    case ExportFormat::Dxf: return ".dxf";
  }
  return {};
}

int runExport(int& argc, char** argv, const std::vector<ExportJob>& jobs, const std::string& programData,
              ExportedDocument what, bool linePerSheet, bool withPlan, bool force, bool withQuote) {
  // Nothing is shown: the offscreen platform is enough for the fonts, and needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  quietQtMessages();
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("vantora");
  QGuiApplication::setApplicationVersion(VANTORA_VERSION);
  installFontSubstitutes();

  ExportSettings settings{programData, systemNumberLocale(), systemShortDate()};
  // The thermal settings the user keeps, as the windows would take them.
  std::string text, error;
  if (readOwnFile(settingsFilePath(), text, error) && settingsTextProblem(text).empty())
    settings.reglages = parseSettings(text);
  // No output of the command may replace one of the sheets it reads.
  std::vector<std::string> inputs;
  for (const ExportJob& job : jobs) inputs.push_back(job.sheet);
  // Each sheet is its own document, drawn by its own program: a batch shares the sheets among the
  // machine's cores. The PDFs a core draws go into one document of its own, split into their
  // files at the end: Qt embeds the fonts of every document it ends, which is most of what a
  // sheet costs.
  struct Outcome {
    std::ostringstream err;
    int code = 0;
    bool done = false;
  };
  std::vector<Outcome> outcomes(jobs.size());
  std::mutex lock;
  std::atomic<size_t> next{0};
  size_t reported = 0;
  int failures = 0;
  // The reasons and the lines come out in the order of the sheets, each as soon as it and those
  // before it are done.
  const auto report = [&](size_t i) {
    const ExportJob& job = jobs[i];
    const int code = outcomes[i].code;
    std::cerr << outcomes[i].err.str() << std::flush;
    if (code != 0) ++failures;
    if (!linePerSheet) return;
    if (code == 0)
      std::cout << onOneLine(job.sheet) << " → " << onOneLine(job.output)
                << (job.note.empty() ? std::string() : " (" + onOneLine(job.note) + ")") << std::endl;
    else
      std::cout << onOneLine(job.sheet) << " : échec, rien n'a été écrit" << std::endl;
  };
  const auto done = [&](size_t i, int code) {
    std::lock_guard<std::mutex> held(lock);
    outcomes[i].code = code;
    outcomes[i].done = true;
    for (; reported < jobs.size() && outcomes[reported].done; ++reported) report(reported);
  };
  // Without qpdf, each PDF stays a document of its own.
  std::optional<PdfSplitter> splitter;
  if (jobs.size() > 1 && std::any_of(jobs.begin(), jobs.end(), [](const ExportJob& j) {
        return exportFormat(j.output) == ExportFormat::Pdf;
      }))
    splitter.emplace();
  const bool sharesPdf = splitter && splitter->ok();
  const auto work = [&] {
    std::unique_ptr<SharedPdf> shared;
    std::vector<PendingPdf> pending;
    const auto writePending = [&] {
      if (!shared) return;
      const std::vector<int> codes =
          writeShared(*splitter, *shared, pending, jobs, [&](size_t i) -> std::ostream& { return outcomes[i].err; });
      for (size_t k = 0; k < pending.size(); ++k) done(pending[k].job, codes[k]);
      pending.clear();
      shared.reset();
    };
    for (size_t i = next++; i < jobs.size(); i = next++) {
      if (sharesPdf && !shared) shared = std::make_unique<SharedPdf>();
      PendingPdf drawn;
      drawn.job = i;
      const int code =
          exportOne(jobs[i], what, settings, outcomes[i].err, withPlan, inputs, force, shared.get(), &drawn, withQuote);
      if (code != kPending) {
        done(i, code);
        continue;
      }
      pending.push_back(std::move(drawn));
      // A very long batch still says how it goes, and holds no more than so many sheets in memory.
      if (pending.size() >= kSheetsPerDocument) writePending();
    }
    writePending();
  };
  const size_t workers = std::min<size_t>(jobs.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  std::vector<std::thread> helpers;
  if (workers > 1) {
    // The printer support is loaded here, once: its first load is not made for two threads at once.
    { QPrinter warmUp(QPrinter::HighResolution); }
    for (size_t k = 1; k < workers; ++k) helpers.emplace_back(work);
  }
  work();
  for (std::thread& t : helpers) t.join();
  return failures == 0 ? 0 : 2;
}

int writeOutput(const char* command, const std::string& path, const std::string& bytes,
                const std::vector<std::string>& inputs, bool force) {
  std::string error;
  if (bytes.empty()) error = "rien n'a été produit";
  else if (!force && writeProtected(path))
    error = kWriteProtected;
  if (error.empty() && writeOutputFile(path, bytes, inputs, error)) return 0;
  std::cerr << command << " : « " << path << " » n'a pas pu être écrit : " << error
            << ". Le fichier qui portait ce nom, s'il existait, est inchangé.\n";
  return 2;
}
