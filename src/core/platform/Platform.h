// Everything outside the program: dialogs, message boxes, printer, clock, screen, folders, windows.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "form/Form.h"
#include "util/Numbers.h"

class DrawingSurface;

enum class MessageStyle { Plain = 0, Exclamation = 48 };

struct FileDialogSettings {
  std::string DialogTitle;
  std::string Filter;        // "Fiche Fenêtres (*.DES)|*.des"
  int FilterIndex = 1;
  std::string InitDir;       // folder the dialog starts in
  std::string FileName;      // suggested name
  std::string DefaultExt;    // added when the typed name has none
  bool OverwritePrompt = true;
};

struct FileChoice {
  std::string path;    // full path
  std::string name;    // file name only (FileTitle)
};

// A printed page written to a file instead of sent to a printer.
struct PageFileSettings {
  enum Format { Pdf, Svg, Png } format = Pdf;
  std::string path;
  int pages = 1;                // PDF: the passes printed one after the other in the document
  std::string title, author;    // PDF: the document's information
  std::string shownPath;        // the file the messages name, when `path` is a temporary file
};

struct PrintDialogSettings {
  bool CancelError = false;
  int Copies = 1;
  bool PrinterDefault = false;
};

struct ScreenMetrics {
  // The usable area (taskbar rectangle) in pixels and the screen's twips per pixel.
  int left = 0, top = 0, right = 0, bottom = 0;
  double twipsPerPixelX = 15, twipsPerPixelY = 15;
  int screenHeightPx = 0;
};

struct Folders {
  std::string programData;  // shipped sheets
  std::string userData;     // what the user saves
  std::string documents;    // where file dialogs start the first time
};

// A working window of the program as the platform sees it.
struct WindowSpec {
  Form* form = nullptr;
  Rgb background{255, 255, 255};
  bool maximised = true;
  double widthTw = 0, heightTw = 0;  // client area
  // The command its frame's close button runs; none hides the window.
  std::string closeCommand;
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual void message(const std::string& title, const std::string& text, MessageStyle style) = 0;
  virtual std::optional<FileChoice> openDialog(const FileDialogSettings& settings) = 0;
  virtual std::optional<FileChoice> saveDialog(const FileDialogSettings& settings) = 0;
  // The printer page; its job starts with its first output and ends with EndDoc.
  virtual DrawingSurface& printer() = 0;
  // A page like the printer's that writes `settings.path` when its document ends (A4; PDF, SVG,
  // or PNG at 300 dpi). Its printFailure says why the file could not be written.
  virtual std::unique_ptr<DrawingSurface> pageFile(const PageFileSettings& settings) = 0;
  // Shows the print dialog; false when the user cancelled.
  virtual bool showPrinter(const PrintDialogSettings& settings) = 0;

  virtual double seconds() = 0;
  virtual void processEvents() = 0;
  virtual ScreenMetrics screen() = 0;
  virtual std::string shortDate() = 0;
  virtual NumberLocale locale() = 0;
  virtual void openLink(const std::string& url) = 0;
  virtual Folders folders() = 0;

  // Windows: the platform builds a view of the form and a canvas of the given size.
  virtual DrawingSurface* createWindow(const WindowSpec& windowSpec) = 0;
  virtual void showWindow(Form& form, bool visible) = 0;
  virtual void destroyWindow(Form& form) = 0;
  // Ends the program at once.
  virtual void quit() = 0;
};
