// The help viewer: a text browser on the bundled pages, a contents list and a search of our own.
#include "qt/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "commands/Aide.h"

namespace {

// A topic reads "page#anchor": "a.html#b" opens a.html at b, "#b" opens index.html at b, and an
// empty topic opens index.html.
QUrl topicUrl(const QString& folder, const QString& topic) {
  const QString page = topic.section('#', 0, 0);
  const QString anchor = topic.section('#', 1);
  QUrl url = QUrl::fromLocalFile(QDir(folder).absoluteFilePath(page.isEmpty() ? "index.html" : page));
  if (!anchor.isEmpty()) url.setFragment(anchor);
  return url;
}

// This builds the topic string that topicUrl splits again.
QString topicOf(const SectionAide& s) {
  return QString::fromStdString(s.page) + (s.ancre.empty() ? QString() : "#" + QString::fromStdString(s.ancre));
}

}  // namespace

HelpWindow::HelpWindow(const QString& folder, QWidget* parent) : QWidget(parent), folder_(folder) {
  setWindowTitle("Aide de VANTORA");
  setWindowIcon(QIcon(":/vantora.svg"));
  // Never larger than the screen it opens on (a laptop's 1024 x 600).
  QSize size(1150, 780);
  // primaryScreen may be null, and then the default size stands; boundedTo limits each dimension
  // on its own, so a 1024 x 600 screen gives 973 x 570.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() * 0.95);
  resize(size);
  // Escape closes the help, as it closes a dialog; in the search box it first clears the words.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] {
    // The search box must have the focus and hold words for Escape to clear it; otherwise the
    // window closes.
    if (search_->hasFocus() && !search_->text().isEmpty()) search_->clear();
    else close();
  });

  auto* back = new QToolButton;
  back->setText("◀ Précédent");
  auto* forward = new QToolButton;
  forward->setText("Suivant ▶");
  auto* home = new QToolButton;
  home->setText("Accueil");
  search_ = new QLineEdit;
  search_->setPlaceholderText("Rechercher : jet d'eau, imposte, DEBIT…");
  search_->setClearButtonEnabled(true);

  contents_ = new QTreeWidget;
  contents_->setHeaderHidden(true);
  resultList_ = new QListWidget;
  resultList_->setWordWrap(true);
  resultList_->setSpacing(2);
  // The stack shows either the contents tree or the results list; found switches between them.
  lists_ = new QStackedWidget;
  lists_->addWidget(contents_);
  lists_->addWidget(resultList_);

  browser_ = new QTextBrowser;
  browser_->setOpenExternalLinks(true);
  // The search path lets relative names in the pages, such as images, resolve inside the help
  // folder.
  browser_->setSearchPaths({folder_});

  auto* left = new QWidget;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(new QLabel("Rechercher dans l'aide :"));
  leftLayout->addWidget(search_);
  leftLayout->addWidget(lists_);

  auto* split = new QSplitter;
  split->addWidget(left);
  split->addWidget(browser_);
  // The stretch factor gives any extra width to the browser rather than to the lists.
  split->setStretchFactor(1, 1);
  split->setSizes({300, 850});

  auto* bar = new QHBoxLayout;
  bar->addWidget(back);
  bar->addWidget(forward);
  bar->addWidget(home);
  bar->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(split);

  connect(back, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(home, &QToolButton::clicked, this, [this] { showTopic("index.html"); });
  // Every change to the text, a keystroke or a clear, runs the search again.
  connect(search_, &QLineEdit::textChanged, this, &HelpWindow::found);
  // Enter opens the best section found.
  connect(search_, &QLineEdit::returnPressed, this, [this] {
    // With no result, Enter does nothing.
    if (!results_.empty()) showTopic(topicOf(results_.front()));
  });
  // Each item stores its topic in Qt::UserRole, for both the tree and the list.
  connect(contents_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { showTopic(item->data(0, Qt::UserRole).toString()); });
  connect(resultList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toString()); });
  load();
}

void HelpWindow::load() {
  // `page` is the last level-1 item made: a level-2 section met before any level-1 gets no entry
  // in the tree, yet it is still kept in sections_ and so can be searched.
  QTreeWidgetItem* page = nullptr;
  for (const std::string& name : pagesAide()) {
    QFile f(QDir(folder_).absoluteFilePath(QString::fromStdString(name)));
    // A page that cannot be opened is skipped in silence; the message below shows only when no
    // section was read at all.
    if (!f.open(QIODevice::ReadOnly)) continue;
    const std::string html = f.readAll().toStdString();
    for (SectionAide& s : sectionsAide(name, html)) {
      if (s.niveau == 1) {
        page = new QTreeWidgetItem(contents_, {QString::fromStdString(s.titre)});
        page->setData(0, Qt::UserRole, QString::fromStdString(name));
      } else if (s.niveau == 2 && page) {
        auto* item = new QTreeWidgetItem(page, {QString::fromStdString(s.titre)});
        item->setData(0, Qt::UserRole, topicOf(s));
      }
      sections_.push_back(std::move(s));
    }
  }
  // The folder name is escaped because it goes into HTML.
  if (sections_.empty())
    browser_->setHtml("<h2>L'aide n'est pas disponible</h2><p>Ses pages sont introuvables dans le dossier « " +
                      folder_.toHtmlEscaped() + " ».</p>");
}

void HelpWindow::showTopic(const QString& topic) {
  // With no pages loaded, the browser keeps the message rather than trying to open a page that is
  // not there.
  if (sections_.empty()) return;
  browser_->setSource(topicUrl(folder_, topic));
}

QUrl HelpWindow::source() const { return browser_->source(); }

// setText emits textChanged, which calls found straight away, so results_ is filled before it is
// read; when the text does not change, results_ still holds the result of that same search.
QStringList HelpWindow::search(const QString& question) {
  search_->setText(question);
  QStringList titles;
  for (const SectionAide& s : results_) titles << QString::fromStdString(s.titre);
  return titles;
}

void HelpWindow::found(const QString& question) {
  results_ = chercheAide(sections_, question.toStdString());
  resultList_->clear();
  // Blank or whitespace-only words bring the contents back; the cast gives both branches of the
  // conditional one type.
  lists_->setCurrentWidget(question.trimmed().isEmpty() ? static_cast<QWidget*>(contents_) : resultList_);
  for (const SectionAide& s : results_) {
    // Where the section lies: the title of its page.
    QString where;
    // This is a scan of every section for each result; the last level-1 section of the same page
    // supplies the title.
    for (const SectionAide& t : sections_)
      if (t.page == s.page && t.niveau == 1) where = QString::fromStdString(t.titre);
    auto* item =
        new QListWidgetItem(QString::fromStdString(s.titre) + (s.niveau == 1 ? "" : "\n    " + where), resultList_);
    item->setData(Qt::UserRole, topicOf(s));
  }
  // The notice has no topic, and its empty flags make it neither selectable nor enabled.
  if (results_.empty() && !question.trimmed().isEmpty())
    (new QListWidgetItem("Aucune rubrique ne contient ces mots.", resultList_))->setFlags(Qt::NoItemFlags);
}
