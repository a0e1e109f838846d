// The quote's pages as a PDF from the command line.
#include "qt/QuotePdf.h"

#include <QGuiApplication>
#include <iostream>

#include "qt/Fonts.h"
#include "qt/PrinterSurface.h"
#include "qt/QuietQt.h"
#include "sheets/AtomicFile.h"

// Writes the quote through a temporary file beside `path`, returning 0 once it is committed and 2
// when the output cannot be opened, the drawing fails or the commit fails, each reason printed
// after the prefix.
int writeQuotePdf(int& argc, char** argv, const DocumentDevis& doc, const std::string& path) {
  constexpr const char* kPrefix = "vantora devis : ";
  // Nothing is shown: the offscreen platform is enough for the fonts, and needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  quietQtMessages();
  QGuiApplication app(argc, argv);
  installFontSubstitutes();
  OutputFile out(path);
  if (!out.ok()) {
    std::cerr << kPrefix << out.error() << "\n";
    return 2;
  }
  std::string failure;
  {
    // The block ends the surface before the temporary file is committed or abandoned.
    PrinterSurface printed;
    printed.shownFileName = QString::fromStdString(path);
    const std::string titre = "Devis " + doc.numero;
    printed.writeToPdf(QString::fromStdString(out.temporary()), QString::fromStdString(titre));
    printed.documentTitle = titre;
    printed.documentAuthor = doc.entreprise.nom;
    printed.documentSubject = "Devis " + doc.numero + " pour " + doc.client;
    // With three pages, two passes follow: their EndDoc turns the page, and only the third ends
    // the job.
    printed.pagesToFollow = pagesDevis(doc, printed) - 1;
    imprimeDevis(doc, printed);
    failure = printed.printFailure();
  }
  // A failed drawing abandons the temporary file, so nothing is committed to `path`.
  if (!failure.empty()) {
    out.abandon(failure);
    std::cerr << kPrefix << failure << "\n";
    return 2;
  }
  if (!out.commit()) {
    std::cerr << kPrefix << out.error() << "\n";
    return 2;
  }
  return 0;
}
