// The platform on a Qt desktop: dialogs, message boxes, printer, clock, screen, folders, windows.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QUrl>
#include <QTimer>
#include <vector>
#include <map>
#include <memory>

#include "platform/Platform.h"
#include "qt/FormWindow.h"
#include "qt/HelpWindow.h"
#include "qt/PrinterSurface.h"

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  void message(const std::string& title, const std::string& text, MessageStyle style) override;
  Answer ask(const std::string& title, const std::string& text, bool cancel) override;
  std::optional<FileChoice> openDialog(const FileDialogSettings& settings) override;
  std::optional<FileChoice> saveDialog(const FileDialogSettings& settings) override;
  DrawingSurface& printer() override;
  std::unique_ptr<DrawingSurface> pageFile(const PageFileSettings& settings) override;
  bool showPrinter(const PrintDialogSettings& settings) override;
  void printPreview(const std::string& title, const std::function<void(DrawingSurface&)>& draw) override;
  double seconds() override;
  void every(double seconds, std::function<void()> tick) override;
  // What the window's status line says of the settings file once read: set aside, not read, or
  // not written; empty when all is well.
  std::string settingsNotice() {
    loadSettings();
    return settingsNotice_;
  }
  std::string setting(const std::string& key) override;
  void setSetting(const std::string& key, const std::string& value) override;
  void processEvents() override;
  ScreenMetrics screen() override;
  std::string shortDate() override;
  NumberLocale locale() override;
  bool openLink(const std::string& url) override;
  std::string findProgram(const std::string& name) override;
  std::string systemDescription() override;
  bool showText(const std::string& title, const std::string& text, const std::string& more) override;
  bool startProgram(const std::string& path, const std::vector<std::string>& arguments) override;
  Folders folders() override;
  DrawingSurface* createWindow(const WindowSpec& windowSpec) override;
  void showWindow(Form& form, bool visible) override;
  void destroyWindow(Form& form) override;
  void quit() override;
  std::string focusedControl(const Form& form) override;
  void showHelp(const std::string& topic) override;

  FormWindow* window(const Form& form) const;
  // The help viewer, once shown.
  HelpWindow* helpWindow() const { return help_.data(); }
  // When set, message boxes are not shown but logged on standard error (screenshots, tests).
  bool silentMessages = false;
  // Where the help pages are; by default the "aide" folder beside the shipped sheets.
  std::string helpFolder;

 private:
  // The height a maximised working window keeps for its title, menu bar and status line.
  int windowChrome();
  int chromePx_ = -1;
  QElapsedTimer clock_;
  std::unique_ptr<PrinterSurface> printer_;
  std::map<const Form*, QPointer<FormWindow>> windows_;
  QPointer<HelpWindow> help_;
  std::vector<std::unique_ptr<QTimer>> timers_;
  // The settings, read from their file at the first question and written whole at each change.
  void loadSettings();
  bool settingsLoaded_ = false;
  std::string settingsPath_, settingsProblem_;
  // The lines of the file the program does not understand, written back as they were; what the
  // user is told of the file, for the window's status line.
  std::string settingsKept_, settingsNotice_;
  std::map<std::string, std::string> settings_;
};

// Where the settings are kept: vantora/vantora.conf in the user's configuration folder.
std::string settingsFilePath();

// Today's date and the decimal separator as the user's system writes them.
std::string systemShortDate();
NumberLocale systemNumberLocale();

// The address handed to the desktop for a link: the spaces of a mail subject travel
// percent-encoded, and come back as spaces.
QUrl linkUrl(const std::string& link);

// Converts a dialog filter "desc|pattern|desc|pattern" into Qt's name filters.
QStringList qtNameFilters(const std::string& filter);
