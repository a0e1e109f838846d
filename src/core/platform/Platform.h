// Everything outside the program: dialogs, message boxes, printer, clock, screen, folders, windows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form/Form.h"
#include "util/Numbers.h"

class DrawingSurface;

enum class MessageStyle { Plain = 0, Exclamation = 48 };

// The buttons of a question: "Oui" / "Non", and "Annuler" when the question can be withdrawn.
enum class Answer { Yes, No, Cancel };

struct FileDialogSettings {
  std::string DialogTitle;
  std::string Filter;        // "Fiche Fenêtres (*.DES)|*.des"
  int FilterIndex = 1;
  std::string InitDir;       // folder the dialog starts in
  std::string FileName;      // suggested name
  std::string DefaultExt;    // added when the typed name has none
  bool OverwritePrompt = true;
  bool several = false;      // an open dialog that takes several files at once
};

struct FileChoice {
  std::string path;    // full path
  std::string name;    // file name only (FileTitle)
  std::vector<std::string> paths{};  // every file chosen, full paths, when the dialog took several
};

// A printed page written to a file instead of sent to a printer.
struct PageFileSettings {
  enum Format { Pdf, Svg, Png } format = Pdf;
  std::string path;
  int pages = 1;                // PDF: the passes printed one after the other in the document
  std::string title, author;    // PDF: the document's information
  std::string subject;          // PDF: its subject (none: the elevation's and sheet's for a dossier)
  bool fullPage = false;        // drawn from the paper's corner, with no margin (a sheet of labels)
  std::string shownPath;        // the file the messages name, when `path` is a temporary file
};

struct PrintDialogSettings {
  bool CancelError = false;
  int Copies = 1;
  bool PrinterDefault = false;
  // The document's name, without extension: what printing to a file proposes as the file's name.
  std::string DocName;
};

struct ScreenMetrics {
  // The usable area (taskbar rectangle) in pixels and the screen's twips per pixel.
  int left = 0, top = 0, right = 0, bottom = 0;
  double twipsPerPixelX = 15, twipsPerPixelY = 15;
  int screenHeightPx = 0;
  // What a maximised working window keeps of the usable height for its title, menu bar and
  // status line, in pixels.
  int chromePx = 0;
};

struct Folders {
  std::string programData;  // shipped sheets
  std::string userData;     // what the user saves
  std::string documents;    // the user's documents folder (it may not exist)
  std::string home;         // the user's home folder
};

// A working window of the program as the platform sees it.
struct WindowSpec {
  Form* form = nullptr;
  Rgb background{255, 255, 255};
  bool maximised = true;
  double widthTw = 0, heightTw = 0;  // client area
  // The command its frame's close button runs; none hides the window.
  std::string closeCommand;
  // A small box rather than a working window: fixed size, no minimise or maximise button, not in
  // the task bar, centred on the screen when shown.
  bool dialog = false;
  // The buttons that Enter and Escape press, wherever the focus is.
  std::string defaultButton, cancelButton;
  // A working window's drawing can be zoomed and moved; its fitted view keeps it left of this
  // control's left edge (none: the drawing is fitted as drawn).
  std::string roomEdge;
  // A drawing read down its length (the fabrication sheet and its cut list) is kept whole, fills
  // the width left of `roomEdge`, and scrolls under the controls with its own scroll bar.
  bool scrollsDown = false;
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual void message(const std::string& title, const std::string& text, MessageStyle style) = 0;
  // A question with "Oui" and "Non", and "Annuler" when `cancel`; closing the box answers Cancel
  // (No when there is no Cancel button).
  virtual Answer ask(const std::string& title, const std::string& text, bool cancel) = 0;
  virtual std::optional<FileChoice> openDialog(const FileDialogSettings& settings) = 0;
  virtual std::optional<FileChoice> saveDialog(const FileDialogSettings& settings) = 0;
  // The printer page; its job starts with its first output and ends with EndDoc.
  virtual DrawingSurface& printer() = 0;
  // A page like the printer's that writes `settings.path` when its document ends (A4; PDF, SVG,
  // or PNG at 300 dpi). Its printFailure says why the file could not be written.
  virtual std::unique_ptr<DrawingSurface> pageFile(const PageFileSettings& settings) = 0;
  // Shows the print dialog; false when the user cancelled.
  virtual bool showPrinter(const PrintDialogSettings& settings) = 0;
  // Shows the print preview titled `title`, its pages drawn by `draw` on the page it is given (A4,
  // as the printer's); returns once it is closed. `draw` may run several times, and its page may
  // be a real printer's when the preview's own print button is used.
  virtual void printPreview(const std::string& title, const std::function<void(DrawingSurface& page)>& draw) = 0;

  virtual double seconds() = 0;
  // Runs `tick` every `seconds` from the event loop, for as long as the program runs.
  virtual void every(double seconds, std::function<void()> tick) = 0;
  // The user's settings, kept across runs; an empty text for a key never written.
  virtual std::string setting(const std::string& key) = 0;
  virtual void setSetting(const std::string& key, const std::string& value) = 0;
  virtual void processEvents() = 0;
  virtual ScreenMetrics screen() = 0;
  virtual std::string shortDate() = 0;
  virtual NumberLocale locale() = 0;
  // Opens a web address or a mail link with the desktop's default handler; false when the desktop
  // says it could not.
  virtual bool openLink(const std::string& url) = 0;
  // The full path of a program found on the PATH; empty when there is none.
  virtual std::string findProgram(const std::string& name) = 0;
  // Starts a program on its own, without waiting for it; false when it could not be started.
  virtual bool startProgram(const std::string& path, const std::vector<std::string>& arguments) = 0;
  // What a support call asks of the machine, a line each: the toolkit's version, the system, the
  // screens with their size and scale, the settings file.
  virtual std::string systemDescription() = 0;
  // Shows a text to read and copy whole ("Copier" puts it on the clipboard). A non-empty `more` is
  // the caption of a further button; true when the user pressed it.
  virtual bool showText(const std::string& title, const std::string& text, const std::string& more) = 0;
  virtual Folders folders() = 0;

  // Windows: the platform builds a view of the form and a canvas of the given size.
  virtual DrawingSurface* createWindow(const WindowSpec& windowSpec) = 0;
  virtual void showWindow(Form& form, bool visible) = 0;
  virtual void destroyWindow(Form& form) = 0;
  // The control that has the keyboard focus in the form's window; empty when none has it.
  virtual std::string focusedControl(const Form& form) = 0;
  // Shows the help viewer at a topic: a page of the help, with or without "#anchor".
  virtual void showHelp(const std::string& topic) = 0;
  // Ends the program at once.
  virtual void quit() = 0;
};
