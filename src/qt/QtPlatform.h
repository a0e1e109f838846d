// The platform on a Qt desktop: dialogs, message boxes, printer, clock, screen, folders, windows.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <map>
#include <memory>

#include "platform/Platform.h"
#include "qt/FormWindow.h"
#include "qt/PainterSurface.h"

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  void message(const std::string& title, const std::string& text, MessageStyle style) override;
  std::optional<FileChoice> openDialog(const FileDialogSettings& settings) override;
  std::optional<FileChoice> saveDialog(const FileDialogSettings& settings) override;
  DrawingSurface& printer() override;
  std::unique_ptr<DrawingSurface> pageFile(const PageFileSettings& settings) override;
  bool showPrinter(const PrintDialogSettings& settings) override;
  double seconds() override;
  void processEvents() override;
  ScreenMetrics screen() override;
  std::string shortDate() override;
  NumberLocale locale() override;
  void openLink(const std::string& url) override;
  Folders folders() override;
  DrawingSurface* createWindow(const WindowSpec& windowSpec) override;
  void showWindow(Form& form, bool visible) override;
  void destroyWindow(Form& form) override;
  void quit() override;

  FormWindow* window(const Form& form) const;
  // When set, message boxes are not shown but logged on standard error (screenshots, tests).
  bool silentMessages = false;

 private:
  QElapsedTimer clock_;
  std::unique_ptr<PrinterSurface> printer_;
  std::map<const Form*, QPointer<FormWindow>> windows_;
};

// Today's date and the decimal separator as the user's system writes them.
std::string systemShortDate();
NumberLocale systemNumberLocale();

// Converts a dialog filter "desc|pattern|desc|pattern" into Qt's name filters.
QStringList qtNameFilters(const std::string& filter);
