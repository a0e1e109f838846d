// The help viewer: the program's HTML help with its contents list and its search.
#pragma once

#include <QUrl>
#include <QWidget>
#include <vector>

#include "help/PagesAide.h"

class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTextBrowser;
class QTreeWidget;

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(const QString& folder, QWidget* parent = nullptr);

  // A page of the help, with or without "#anchor".
  void showTopic(const QString& topic);
  // The page and anchor shown.
  QUrl source() const;
  // Types a question into the search field; the titles of the sections found, best first.
  QStringList search(const QString& question);
  QTextBrowser* browser() const { return browser_; }

 private:
  void load();
  void found(const QString& question);

  QString folder_;
  std::vector<SectionAide> sections_;
  std::vector<SectionAide> results_;
  QLineEdit* search_ = nullptr;
  QStackedWidget* lists_ = nullptr;
  QTreeWidget* contents_ = nullptr;
  QListWidget* resultList_ = nullptr;
  QTextBrowser* browser_ = nullptr;
};
