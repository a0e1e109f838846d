// The platform on a Qt desktop.
#include "qt/QtPlatform.h"

#include <unistd.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <filesystem>
#include <iostream>

#include "qt/PageSurface.h"
#include "sheets/AtomicFile.h"
#include "sheets/SettingsFile.h"

QStringList qtNameFilters(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i];
    QString pattern = parts[i + 1].trimmed();
    // Qt reads the patterns from the last parentheses of each filter.
    if (desc.trimmed().endsWith("(" + pattern + ")", Qt::CaseInsensitive)) out << desc.trimmed();
    else out << desc.trimmed() + " (" + pattern + ")";
  }
  return out;
}

QtPlatform::QtPlatform() { clock_.start(); }
QtPlatform::~QtPlatform() { delete help_.data(); }

void QtPlatform::message(const std::string& title, const std::string& text, MessageStyle style) {
  QString t = QString::fromStdString(text);
  t.replace("\r\n", "\n").replace('\r', '\n');
  if (silentMessages) {
    std::cerr << title << ": " << t.toStdString() << "\n";
    return;
  }
  QMessageBox box(style == MessageStyle::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                  QString::fromStdString(title), t, QMessageBox::Ok, QApplication::activeWindow());
  // An address or a file name in a message can be copied.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
}

Answer QtPlatform::ask(const std::string& title, const std::string& text, bool cancel) {
  if (silentMessages) {
    std::cerr << title << ": " << text << " (" << (cancel ? "Annuler" : "Non") << ")\n";
    return cancel ? Answer::Cancel : Answer::No;
  }
  QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromStdString(text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  // Alt+O and Alt+N answer from the keyboard, Escape withdraws (or says no).
  QPushButton* yes = box.addButton("&Oui", QMessageBox::YesRole);
  QPushButton* no = box.addButton("&Non", QMessageBox::NoRole);
  QPushButton* withdraw = cancel ? box.addButton("&Annuler", QMessageBox::RejectRole) : nullptr;
  box.setDefaultButton(yes);
  box.setEscapeButton(withdraw ? static_cast<QAbstractButton*>(withdraw) : no);
  box.exec();
  if (box.clickedButton() == yes) return Answer::Yes;
  if (box.clickedButton() == no || !withdraw) return Answer::No;
  return Answer::Cancel;
}

namespace {

QFileDialog* makeDialog(const FileDialogSettings& s, QFileDialog::AcceptMode mode) {
  auto* d = new QFileDialog(QApplication::activeWindow(), QString::fromStdString(s.DialogTitle),
                            QString::fromStdString(s.InitDir));
  d->setAcceptMode(mode);
  d->setOption(QFileDialog::DontUseNativeDialog, true);
  QStringList filters = qtNameFilters(s.Filter);
  d->setNameFilters(filters);
  if (s.FilterIndex >= 1 && s.FilterIndex <= filters.size()) d->selectNameFilter(filters[s.FilterIndex - 1]);
  if (!s.FileName.empty()) d->selectFile(QString::fromStdString(s.FileName));
  if (mode == QFileDialog::AcceptSave) {
    d->setFileMode(QFileDialog::AnyFile);
    if (!s.DefaultExt.empty()) d->setDefaultSuffix(QString::fromStdString(s.DefaultExt));
    d->setOption(QFileDialog::DontConfirmOverwrite, !s.OverwritePrompt);
  } else {
    d->setFileMode(s.several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  // Wide enough to read customers' names whole ("M. et Mme Dumas - porte d'entrée.des"), never
  // larger than the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    d->resize(QSize(960, 600).boundedTo(screen->availableGeometry().size() * 0.9));
  return d;
}

std::optional<FileChoice> runDialog(QFileDialog* d) {
  std::unique_ptr<QFileDialog> owner(d);
  if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return std::nullopt;
  QFileInfo info(d->selectedFiles().first());
  FileChoice choice{info.absoluteFilePath().toStdString(), info.fileName().toStdString()};
  for (const QString& f : d->selectedFiles()) choice.paths.push_back(QFileInfo(f).absoluteFilePath().toStdString());
  return choice;
}

}  // namespace

std::optional<FileChoice> QtPlatform::openDialog(const FileDialogSettings& s) {
  return runDialog(makeDialog(s, QFileDialog::AcceptOpen));
}

std::optional<FileChoice> QtPlatform::saveDialog(const FileDialogSettings& s) {
  return runDialog(makeDialog(s, QFileDialog::AcceptSave));
}

DrawingSurface& QtPlatform::printer() {
  if (!printer_) {
    printer_ = std::make_unique<PrinterSurface>();
    printer_->locale = locale();
  }
  return *printer_;
}

std::unique_ptr<DrawingSurface> QtPlatform::pageFile(const PageFileSettings& s) {
  std::unique_ptr<PainterSurface> page;
  if (s.format == PageFileSettings::Pdf) {
    auto pdf = std::make_unique<PrinterSurface>();
    pdf->writeToPdf(QString::fromStdString(s.path), QString::fromStdString(s.title));
    pdf->pagesToFollow = std::max(0, s.pages - 1);
    pdf->documentTitle = s.title;
    if (s.fullPage) pdf->printer().setFullPage(true);
    pdf->documentAuthor = s.author;
    if (!s.subject.empty())
      pdf->documentSubject = s.subject;
    else if (s.pages > 1)
      pdf->documentSubject = "Élévation et fiche de fabrication";
    pdf->shownFileName = QString::fromStdString(s.shownPath);
    page = std::move(pdf);
  } else {
    auto picture = std::make_unique<PageSurface>(
        s.format == PageFileSettings::Png ? PageSurface::Format::Png : PageSurface::Format::Svg,
        QString::fromStdString(s.path));
    picture->shownFileName = QString::fromStdString(s.shownPath);
    page = std::move(picture);
  }
  page->locale = locale();
  return page;
}

bool QtPlatform::showPrinter(const PrintDialogSettings& s) {
  printer();
  QPrinter& qp = printer_->printer();
  qp.setCopyCount(s.Copies);
  // Printing to a file proposes the customer's name (Qt's dialog takes it from the document's
  // name), in the folder of the last file printed to when there was one.
  const QString name = QString::fromStdString(s.DocName);
  qp.setDocName(name.isEmpty() ? QStringLiteral("VANTORA") : name);
  if (!qp.outputFileName().isEmpty() && !name.isEmpty())
    qp.setOutputFileName(QFileInfo(qp.outputFileName()).dir().filePath(name + ".pdf"));
  QPrintDialog dlg(&qp, QApplication::activeWindow());
  dlg.setWindowTitle("Impression");
  return dlg.exec() == QDialog::Accepted;
}

double QtPlatform::seconds() { return clock_.elapsed() / 1000.0; }

void QtPlatform::every(double seconds, std::function<void()> tick) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(int(seconds * 1000));
  QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(tick));
  timer->start();
  timers_.push_back(std::move(timer));
}

std::string settingsFilePath() {
  return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           "/vantora/vantora.conf")
      .toStdString();
}

// The settings file is the program's own: read and written by the program's checked file code,
// never through a link, never from a FIFO or a device (which would stop the start-up), and a
// file that cannot be trusted is left alone while the program keeps its settings in memory.
void QtPlatform::loadSettings() {
  if (settingsLoaded_) return;
  settingsLoaded_ = true;
  settingsPath_ = settingsFilePath();
  std::string text;
  if (!readOwnFile(settingsPath_, text, settingsProblem_, 1 << 20)) {
    settingsNotice_ = "Les réglages « " + settingsPath_ + " » ne sont ni lus ni écrits : " + settingsProblem_ + ".";
    std::cerr << "vantora : " << settingsNotice_ << "\n";
    return;
  }
  // A damaged file is not rewritten over: it is set aside under a dated name, and the program
  // starts from its defaults.
  if (std::string why = settingsTextProblem(text); !why.empty()) {
    const std::string aside =
        settingsPath_ + ".illisible-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    if (link(settingsPath_.c_str(), aside.c_str()) == 0 && unlink(settingsPath_.c_str()) == 0) {
      settingsNotice_ = "Les réglages « " + settingsPath_ + " » étaient illisibles (" + why +
                        ") : ils sont gardés dans « " + aside + " » et les réglages par défaut sont repris.";
    } else {
      settingsProblem_ = why;
      settingsNotice_ =
          "Les réglages « " + settingsPath_ + " » sont illisibles (" + why + ") : ils ne sont ni lus ni écrits.";
    }
    std::cerr << "vantora : " << settingsNotice_ << "\n";
    return;
  }
  settings_ = parseSettings(text, &settingsKept_);
}

std::string QtPlatform::setting(const std::string& key) {
  loadSettings();
  auto it = settings_.find(key);
  return it == settings_.end() ? std::string() : it->second;
}

void QtPlatform::setSetting(const std::string& key, const std::string& value) {
  loadSettings();
  settings_[key] = value;
  if (!settingsProblem_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(settingsPath_).parent_path(), ec);
  std::string error;
  if (!writeFileAtomically(settingsPath_, formatSettings(settings_, settingsKept_), error, WriteRule::OwnFile)) {
    settingsNotice_ = "Les réglages n'ont pas pu être écrits dans « " + settingsPath_ + " » : " + error + ".";
    std::cerr << "vantora : " << settingsNotice_ << "\n";
  }
}

void QtPlatform::processEvents() {
  // Lets the window live for a short moment without spinning the processor.
  QEventLoop loop;
  QTimer::singleShot(15, &loop, &QEventLoop::quit);
  loop.exec();
}

int QtPlatform::windowChrome() {
  if (chromePx_ < 0) {
    // A menu bar and a status line as the working windows have them, and the title bar a window
    // manager draws above a maximised window.
    QMenuBar bar;
    bar.addMenu("&Fichier");
    QStatusBar status;
    status.addWidget(new QLabel("VANTORA"));
    chromePx_ = bar.sizeHint().height() + status.sizeHint().height() +
                QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  }
  return chromePx_;
}

ScreenMetrics QtPlatform::screen() {
  ScreenMetrics m;
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return {0, 1040, 1920, 1080, 15, 15, 1080};
  QRect avail = s->availableGeometry();
  QRect full = s->geometry();
  double dpi = s->logicalDotsPerInch() > 0 ? s->logicalDotsPerInch() : 96;
  m.left = avail.left();
  m.top = avail.top() + avail.height();  // the taskbar's top edge when it lies along the bottom
  m.right = avail.left() + avail.width();
  m.bottom = full.height();
  m.twipsPerPixelX = m.twipsPerPixelY = 1440.0 / dpi;
  m.screenHeightPx = full.height();
  m.chromePx = windowChrome();
  return m;
}

std::string systemShortDate() {
  // Without a language of the user's own (the bare "C" locale) the date is written the French
  // way, like the rest of the program; "13 Dec 2026" would also run out of its cell.
  const QLocale system = QLocale::system();
  if (system.language() == QLocale::C) return QDate::currentDate().toString("dd/MM/yyyy").toStdString();
  return system.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

NumberLocale systemNumberLocale() {
  QString point = QLocale::system().decimalPoint();
  NumberLocale l;
  l.decimal = point.isEmpty() ? '.' : point.at(0).toLatin1();
  if (l.decimal == 0) l.decimal = '.';
  return l;
}

std::string QtPlatform::shortDate() { return systemShortDate(); }

NumberLocale QtPlatform::locale() { return systemNumberLocale(); }

QUrl linkUrl(const std::string& link) { return QUrl(QString::fromStdString(link), QUrl::TolerantMode); }

bool QtPlatform::openLink(const std::string& url) { return QDesktopServices::openUrl(linkUrl(url)); }

std::string QtPlatform::findProgram(const std::string& name) {
  return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
}

std::string QtPlatform::systemDescription() {
  std::string out = "Qt : " + std::string(qVersion()) + " (compilé avec " QT_VERSION_STR ")\n";
  out += "Système : " + QSysInfo::prettyProductName().toStdString() + ", noyau " +
         QSysInfo::kernelVersion().toStdString() + ", " + QSysInfo::currentCpuArchitecture().toStdString() + "\n";
  out += "Affichage : " + QGuiApplication::platformName().toStdString() + "\n";
  int n = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect g = screen->geometry();
    out += "Écran " + std::to_string(++n) + " : " + screen->name().toStdString() + ", " + std::to_string(g.width()) +
           " × " + std::to_string(g.height()) + " points, échelle " +
           QString::number(screen->devicePixelRatio()).toStdString() + ", " +
           QString::number(screen->logicalDotsPerInch(), 'f', 0).toStdString() + " ppp\n";
  }
  out += "Réglages : " + settingsPath_ + (settingsProblem_.empty() ? "" : " (" + settingsProblem_ + ")") + "\n";
  return out;
}

bool QtPlatform::showText(const std::string& title, const std::string& text, const std::string& more) {
  QDialog box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(title));
  auto* layout = new QVBoxLayout(&box);
  auto* shown = new QPlainTextEdit(QString::fromStdString(text), &box);
  shown->setReadOnly(true);
  shown->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(shown);
  auto* buttons = new QDialogButtonBox(&box);
  QPushButton* copy = buttons->addButton("&Copier", QDialogButtonBox::ActionRole);
  QPushButton* further = more.empty() ? nullptr : buttons->addButton(QString::fromStdString(more), QDialogButtonBox::ActionRole);
  buttons->addButton("&Fermer", QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  // "Copier" keeps the box open: the text is on the clipboard and still there to read.
  QObject::connect(copy, &QPushButton::clicked, &box, [&text] {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  });
  bool asked = false;
  if (further)
    QObject::connect(further, &QPushButton::clicked, &box, [&box, &asked] {
      asked = true;
      box.accept();
    });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    box.resize(QSize(640, 360).boundedTo(screen->availableGeometry().size() * 0.9));
  box.exec();
  return asked;
}

bool QtPlatform::startProgram(const std::string& path, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(path), args);
}

std::string QtPlatform::focusedControl(const Form& form) {
  FormWindow* w = window(form);
  return w ? w->focusedControl() : std::string();
}

void QtPlatform::showHelp(const std::string& topic) {
  if (!help_) {
    std::string folder = helpFolder.empty() ? folders().programData + "/aide" : helpFolder;
    help_ = new HelpWindow(QString::fromStdString(folder));
  }
  help_->showTopic(QString::fromStdString(topic));
  help_->show();
  help_->raise();
  help_->activateWindow();
}

Folders QtPlatform::folders() {
  Folders f;
  QString app = QCoreApplication::applicationDirPath();
  QString installed = QDir(app).absoluteFilePath("../share/vantora");
  f.programData = (QFileInfo::exists(app + "/ParamQMB01.des") || !QFileInfo::exists(installed)) ? app.toStdString()
                                                                                             : QDir::cleanPath(installed).toStdString();
  f.userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
  f.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  f.home = QDir::homePath().toStdString();
  return f;
}

DrawingSurface* QtPlatform::createWindow(const WindowSpec& windowSpec) {
  ScreenMetrics m = screen();
  double tpp = m.twipsPerPixelX;
  int w = int(windowSpec.widthTw / tpp), h = int(windowSpec.heightTw / tpp);
  auto* win = new FormWindow(*windowSpec.form, QColor(windowSpec.background.r, windowSpec.background.g, windowSpec.background.b), w, h, tpp,
                             windowSpec.closeCommand);
  windows_[windowSpec.form] = win;
  // The canvas takes the whole usable screen; with its menu bar and status line a working window
  // would open taller than the screen once it is not maximised. Its frame is left room too.
  if (!windowSpec.dialog)
    win->resize(win->size().boundedTo(QSize(m.right - m.left - kFrameAllowance, m.top - 2 * kFrameAllowance)));
  if (windowSpec.dialog) win->makeDialog();
  win->setKeys(windowSpec.defaultButton, windowSpec.cancelButton);
  if (!windowSpec.dialog) win->enableZoom(windowSpec.roomEdge);
  if (windowSpec.scrollsDown) win->scrollDownToDrawing();
  win->canvas().locale = locale();
  return &win->canvas();
}

FormWindow* QtPlatform::window(const Form& form) const {
  auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second.data();
}

void QtPlatform::showWindow(Form& form, bool visible) {
  FormWindow* w = window(form);
  if (!w) return;
  if (visible && w->isDialog()) {
    // A box belongs to the window it was opened from: it stays above it and out of the task bar.
    QWidget* owner = QApplication::activeWindow();
    if (owner && owner != w && owner->windowHandle()) {
      w->winId();
      w->windowHandle()->setTransientParent(owner->windowHandle());
    }
    // Centred on the screen, outside frame included, its title bar never above the usable area
    // (nor under a panel at the top), where it could no longer be taken to move the box.
    w->show();
    if (QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
      const QRect screen = s->geometry(), usable = s->availableGeometry();
      const QRect frame = w->frameGeometry();
      w->move(std::max(usable.left(), screen.left() + (screen.width() - frame.width()) / 2),
              std::max(usable.top(), screen.top() + (screen.height() - frame.height()) / 2));
    }
    w->raise();
    w->activateWindow();
  } else if (visible) {
    w->showMaximized();
    w->raise();
    w->activateWindow();
  } else {
    w->hide();
  }
}

void QtPlatform::destroyWindow(Form& form) {
  FormWindow* w = window(form);
  windows_.erase(&form);
  if (!w) return;
  w->detach();
  w->hide();
  w->deleteLater();
}

void QtPlatform::quit() { QCoreApplication::exit(0); }
