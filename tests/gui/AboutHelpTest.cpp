// The about box and the help window on the desktop: keys, F1, the help as built, what they look like.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include "Desktop.h"
#include "about/About.h"
#include "commands/Aide.h"
#include "desktop/Vantora.h"
#include "program/Program.h"
#include "qt/QtPlatform.h"

namespace {

// Three passes of the event loop, so that events posted by a show, a focus change or a key press
// are handled before a test checks what they did.
void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Each key gets a fresh Desktop, because closing the box sets program->about to null and leaves no
// box for the next key.
TEST(AboutBox, EnterAndEscapeCloseIt) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    Desktop d;
    AfficheAPropos(*d.program);
    FormWindow* box = d.platform.window(d.program->about->frmAbout);
    ASSERT_NE(box, nullptr);
    settle();
    EXPECT_TRUE(box->isVisible());
    QTest::keyClick(box, key);
    settle();
    // The box counts as closed when the program has dropped its about object, not merely when the
    // window is hidden.
    EXPECT_EQ(d.program->about, nullptr) << key;
  }
}

TEST(AboutBox, LooksAsDrawnRulesOnItsBackgroundIconAndLinks) {
  Desktop d;
  AfficheAPropos(*d.program);
  FormWindow* box = d.platform.window(d.program->about->frmAbout);
  settle();
  QImage shot = box->grab().toImage();
  shot.save(QString(VANTORA_PICTURES_DIR) + "/about.png");
  // 15 twips a pixel: the background, a red rule at y = 2497, the icon's stone at its place.
  EXPECT_EQ(shot.pixelColor(200, 30), QColor(255, 255, 192));
  // Twips become pixels by integer division: the rule at 2497 twips is looked for on pixel row
  // 166.
  EXPECT_EQ(shot.pixelColor(200, 2497 / 15), QColor(255, 0, 0));
  // 240 / 15 + 14 and 240 / 15 + 20 give the pixel (30, 36), which must not show the plain
  // background.
  EXPECT_NE(shot.pixelColor(240 / 15 + 14, 240 / 15 + 20), QColor(255, 255, 192));
  // The expected size is 419 by 549 pixels, since 6288 / 15 and 8238 / 15 are truncated.
  EXPECT_EQ(box->size(), QSize(6288 / 15, 8238 / 15));
  const QRect screen = box->screen()->geometry();
  // The outer frame, not just the client area, must be centred on the screen within one pixel.
  EXPECT_NEAR(box->frameGeometry().center().x(), screen.center().x(), 1);
  EXPECT_NEAR(box->frameGeometry().center().y(), screen.center().y(), 1);
  EXPECT_TRUE(box->widgetFor("LbHTTP")->cursor().shape() == Qt::PointingHandCursor);
}

TEST(AboutBox, TheMailProgramReceivesTheSubjectWithItsSpaces) {
  Desktop d;
  const QUrl url = linkUrl(lienEmail(*d.program));
  ASSERT_TRUE(url.isValid());
  EXPECT_EQ(url.scheme(), "mailto");
  EXPECT_EQ(url.path(), "contact@vantora-menuiserie.fr");
  EXPECT_EQ(url.query(QUrl::FullyDecoded), "Subject=Renseignements VANTORA    Version 9.0.0");
  EXPECT_FALSE(url.toEncoded().contains(' '));
}

TEST(Help, F1OnTheHeightFieldOpensItsTopic) {
  Desktop d;
  auto* height = qobject_cast<QLineEdit*>(d.main->widgetFor("Hautw"));
  ASSERT_NE(height, nullptr);
  d.main->activateWindow();
  height->setFocus();
  settle();
  QTest::keyClick(height, Qt::Key_F1);
  settle();
  HelpWindow* help = d.platform.helpWindow();
  ASSERT_NE(help, nullptr);
  // The topic is the page of the focused window, with the focused field's widget name as the
  // fragment.
  EXPECT_EQ(help->source().fileName(), "fenetre-principale.html");
  EXPECT_EQ(help->source().fragment(), "Hautw");
  EXPECT_NE(help->browser()->toPlainText().indexOf("HAUTEUR"), -1);
}

TEST(Help, F1InTheProfileWindowOpensItsPage) {
  Desktop d;
  d.program->DESSIN.click("Cmd_Config");
  settle();
  FormWindow* config = d.platform.window(d.program->config->CONFIG);
  QWidget* box = config->widgetFor("EPw");
  box->setFocus();
  QTest::keyClick(box, Qt::Key_F1);
  settle();
  ASSERT_NE(d.platform.helpWindow(), nullptr);
  EXPECT_EQ(d.platform.helpWindow()->source().fileName(), "parametres-profils.html");
  EXPECT_EQ(d.platform.helpWindow()->source().fragment(), "EPw");
}

// The help as the build writes it: every page, every link and picture in place.
TEST(Help, EveryLinkOfTheBuiltHelpResolves) {
  const QDir dir(VANTORA_HELP_DIR);
  // Group 2 captures the target of every href or src attribute, whether it is a page, an anchor or
  // a picture.
  const QRegularExpression link(R"re((href|src)="([^"]*)")re");
  const QRegularExpression anchor(R"re((?:name|id)="([^"]+)")re");
  auto read = [&](const QString& name) {
    QFile f(dir.filePath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  };
  int links = 0;
  for (const std::string& page : pagesAide()) {
    const QString html = read(QString::fromStdString(page));
    ASSERT_FALSE(html.isEmpty()) << page;
    EXPECT_EQ(html.indexOf("{{"), -1) << page;
    for (auto it = link.globalMatch(html); it.hasNext();) {
      const QString target = it.next().captured(2);
      ++links;
      if (target.startsWith("http") || target.startsWith("mailto:")) continue;
      // A target such as "#Hautw" has an empty part before the '#' and is checked against the
      // current page; "modeles.html#Option6" is checked against modeles.html with the fragment
      // Option6.
      const QString file =
          target.section('#', 0, 0).isEmpty() ? QString::fromStdString(page) : target.section('#', 0, 0);
      ASSERT_TRUE(dir.exists(file)) << page << ": " << target.toStdString();
      if (file.endsWith(".png")) {
        EXPECT_FALSE(QImage(dir.filePath(file)).isNull()) << file.toStdString();
      }
      const QString fragment = target.section('#', 1);
      if (fragment.isEmpty()) continue;
      QStringList names;
      // The target file is read again for each link that carries a fragment, and its anchors are
      // gathered from both name and id attributes.
      for (auto a = anchor.globalMatch(read(file)); a.hasNext();) names << a.next().captured(1);
      EXPECT_TRUE(names.contains(fragment)) << page << ": " << target.toStdString();
    }
  }
  // More than 100 links guards against a pattern that silently matches nothing.
  EXPECT_GT(links, 100);
}

TEST(Help, SearchFindsJetDEauAndShowsItsTopic) {
  QtPlatform platform;
  platform.helpFolder = VANTORA_HELP_DIR;
  platform.showHelp("index.html");
  HelpWindow* help = platform.helpWindow();
  const QStringList found = help->search("jet d'eau");
  ASSERT_FALSE(found.isEmpty());
  EXPECT_EQ(found.first(), "JET D'EAU");
  // Enter in the search field opens it.
  QLineEdit* field = help->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  // Return in the search field opens the first result, which sends the browser to the page and
  // anchor of the field it documents.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(help->source().fileName(), "fenetre-principale.html");
  EXPECT_EQ(help->source().fragment(), "JetEauw");
  help->grab().save(QString(VANTORA_PICTURES_DIR) + "/help-search.png");
  // The search is cleared before the topic is shown by page and fragment.
  help->search("");
  help->showTopic("modeles.html#Option6");
  settle();
  help->grab().save(QString(VANTORA_PICTURES_DIR) + "/help.png");
  EXPECT_EQ(help->source().fragment(), "Option6");
}

}  // namespace
