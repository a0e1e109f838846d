// A platform without a screen: records messages and dialogs and answers them from queues.
// Tests script it; the command-line report and export run the program on it.
#pragma once

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/RecordingSurface.h"
#include "platform/Platform.h"

class ScriptedPlatform : public Platform {
 public:
  explicit ScriptedPlatform(std::string programData = {}) { dirs.programData = std::move(programData); }

  struct Message {
    std::string title, text;
    MessageStyle style;
  };
  std::vector<Message> messages;
  std::vector<FileDialogSettings> openDialogs, saveDialogs;
  std::vector<PrintDialogSettings> printDialogs;
  std::deque<std::optional<FileChoice>> openAnswers, saveAnswers;
  std::deque<bool> printAnswers;
  // Questions asked, and their answers (none left: Cancel, or No without a Cancel button).
  std::vector<Message> questions;
  std::deque<Answer> answers;
  // Repeating timers: interval and tick, run by the test.
  std::vector<std::pair<double, std::function<void()>>> timers;
  std::map<std::string, std::string> settings;
  std::vector<std::string> links;
  // What the desktop answers when asked to open a link.
  bool linksOpen = true;
  // Programs on the PATH, by name; the programs started, with their arguments.
  std::map<std::string, std::string> programs;
  std::vector<std::vector<std::string>> started;
  bool programsStart = true;
  // The texts shown to copy (title, text, the further button's caption); whether that button is pressed.
  struct ShownText {
    std::string title, text, more;
  };
  std::vector<ShownText> texts;
  bool textAsksMore = false;
  // The focused control of each window; the help topics shown.
  std::map<const Form*, std::string> focus;
  std::vector<std::string> helpTopics;
  // Called for each message, e.g. to type into a field while the box is open.
  std::function<void(const Message&)> onMessage;

  ScreenMetrics metrics{0, 1040, 1920, 1080, 15, 15, 1080};
  NumberLocale numberLocale{'.'};
  Folders dirs;
  std::string today = "13/12/2026";

  // The clock: each processEvents advances it; a hook may act during pauses.
  double now = 1000;
  double tick = 0.25;
  int eventRuns = 0;
  std::function<void()> onEvents;

  bool quitCalled = false;
  std::map<const Form*, std::unique_ptr<RecordingSurface>> canvases;
  std::map<const Form*, bool> shown;
  RecordingSurface printerPage{11906 * 1.0, 16838 * 1.0};
  // When set, the print command draws here instead of on printerPage (the command-line export).
  DrawingSurface* printerSurface = nullptr;

  void message(const std::string& title, const std::string& text, MessageStyle style) override {
    messages.push_back({title, text, style});
    if (onMessage) onMessage(messages.back());
  }
  Answer ask(const std::string& title, const std::string& text, bool cancel) override {
    questions.push_back({title, text, MessageStyle::Plain});
    if (answers.empty()) return cancel ? Answer::Cancel : Answer::No;
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void every(double seconds, std::function<void()> tick) override { timers.emplace_back(seconds, std::move(tick)); }
  std::string setting(const std::string& key) override {
    auto it = settings.find(key);
    return it == settings.end() ? std::string() : it->second;
  }
  void setSetting(const std::string& key, const std::string& value) override { settings[key] = value; }
  std::optional<FileChoice> openDialog(const FileDialogSettings& s) override {
    openDialogs.push_back(s);
    if (openAnswers.empty()) return std::nullopt;
    auto a = openAnswers.front();
    openAnswers.pop_front();
    return a;
  }
  std::optional<FileChoice> saveDialog(const FileDialogSettings& s) override {
    saveDialogs.push_back(s);
    if (saveAnswers.empty()) return std::nullopt;
    auto a = saveAnswers.front();
    saveAnswers.pop_front();
    return a;
  }
  DrawingSurface& printer() override { return printerSurface ? *printerSurface : printerPage; }
  // The pages written to files: each one's settings; the file holds the page's recorded drawing.
  std::vector<PageFileSettings> pageFiles;
  std::unique_ptr<DrawingSurface> pageFile(const PageFileSettings& s) override {
    pageFiles.push_back(s);
    struct FilePage : RecordingSurface {
      explicit FilePage(std::string path) : RecordingSurface(11906, 16838), path(std::move(path)) {}
      std::string path;
      void EndDoc() override {
        RecordingSurface::EndDoc();
        std::ofstream(path, std::ios::binary) << dump();
      }
    };
    return std::make_unique<FilePage>(s.path);
  }
  // The previews shown: their titles and the page each one drew.
  std::vector<std::string> previewTitles;
  std::vector<std::unique_ptr<RecordingSurface>> previewPages;
  void printPreview(const std::string& title, const std::function<void(DrawingSurface&)>& draw) override {
    previewTitles.push_back(title);
    previewPages.push_back(std::make_unique<RecordingSurface>(11906, 16838));
    draw(*previewPages.back());
  }
  bool showPrinter(const PrintDialogSettings& s) override {
    printDialogs.push_back(s);
    if (printAnswers.empty()) return false;
    bool a = printAnswers.front();
    printAnswers.pop_front();
    return a;
  }
  double seconds() override { return now; }
  void processEvents() override {
    ++eventRuns;
    now += tick;
    if (onEvents) onEvents();
  }
  ScreenMetrics screen() override { return metrics; }
  std::string shortDate() override { return today; }
  NumberLocale locale() override { return numberLocale; }
  bool openLink(const std::string& url) override {
    links.push_back(url);
    return linksOpen;
  }
  std::string findProgram(const std::string& name) override {
    auto it = programs.find(name);
    return it == programs.end() ? std::string() : it->second;
  }
  bool startProgram(const std::string& path, const std::vector<std::string>& arguments) override {
    std::vector<std::string> line{path};
    line.insert(line.end(), arguments.begin(), arguments.end());
    started.push_back(line);
    return programsStart;
  }
  std::string systemDescription() override { return "Système : plate-forme de test"; }
  bool showText(const std::string& title, const std::string& text, const std::string& more) override {
    texts.push_back({title, text, more});
    return !more.empty() && textAsksMore;
  }
  Folders folders() override { return dirs; }
  DrawingSurface* createWindow(const WindowSpec& windowSpec) override {
    auto& s = canvases[windowSpec.form];
    s = std::make_unique<RecordingSurface>(windowSpec.widthTw, windowSpec.heightTw);
    return s.get();
  }
  void showWindow(Form& form, bool visible) override { shown[&form] = visible; }
  void destroyWindow(Form& form) override {
    shown.erase(&form);
    canvases.erase(&form);
  }
  void quit() override { quitCalled = true; }
  std::string focusedControl(const Form& form) override {
    auto it = focus.find(&form);
    return it == focus.end() ? std::string() : it->second;
  }
  void showHelp(const std::string& topic) override { helpTopics.push_back(topic); }

  RecordingSurface& canvasOf(const Form& f) { return *canvases.at(&f); }
};
