// The state of one window's controls and the dispatch of their reactions; Qt views mirror it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct FontSpec {
  std::string face = "MS Sans Serif";
  double size = 8;
  bool bold = false, italic = false;
  bool underline = false;
  bool operator==(const FontSpec&) const = default;
};

struct Rect {
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// StatusLine: one line of text along the bottom of the window, outside its design area.
enum class ControlKind { TextBox, CheckBox, OptionButton, Label, Button, Frame, Shape, PictureBox, ListBox, Menu, StatusLine };
enum class Align { Left, Center, Right };

struct Control {
  std::string name;
  ControlKind kind = ControlKind::Label;
  std::string caption, tag, tip;
  Rect design;   // twips, as designed for a 15350 x 10800 window
  Rect place;    // twips, after the layout ratios
  Rgb fore{0, 0, 0}, back{255, 255, 255}, border{0, 0, 0};
  bool transparent = false;     // labels drawn straight on their background
  bool bordered = false;        // a single border line around the control
  int borderWidth = 1;          // shapes: width of their border, in pixels
  // Push buttons: background under the mouse and while pressed; `border` draws their outline.
  Rgb hover{255, 230, 140}, pressed{200, 140, 40};
  FontSpec font;
  Align align = Align::Left;
  bool visible = true, enabled = true;
  std::string text;             // text boxes
  int check = 0;                // check boxes: 0, 1, 2 (greyed)
  bool selected = false;        // option buttons
  std::string group;            // option-button group
  std::string parent;           // menu of a menu entry, container of a control
  std::vector<std::string> items;  // list boxes
  int listIndex = -1;
  std::string shortcut;         // menu entries
  bool wrap = false;            // labels: long captions wrap within the label
  bool link = false;            // labels: clicked like a link, under a hand pointer
  std::string picture;          // picture boxes: one of the program's pictures ("vantora.svg")
};

// A control of that kind placed at `r` as designed, before any layout ratio.
Control placedControl(const std::string& name, ControlKind kind, Rect r);
// A menu, or an entry of the menu `parent`.
Control menuControl(const std::string& name, const std::string& caption, const std::string& parent = {});

// What the user can change in a control: its part of a snapshot of the window.
struct ControlValue {
  std::string text;
  int check = 0;
  bool selected = false;
  int listIndex = -1;
  bool operator==(const ControlValue&) const = default;
};

// What changed in a control, for the views that mirror it.
enum class Change { Value, Visible, Enabled, Place, Caption, Items, Font };

class Form {
 public:
  explicit Form(std::string name = {}) : name_(std::move(name)) {}
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  std::string caption;
  // What the F1 key does in this window; nothing when empty.
  std::function<void()> help;

  Control& add(Control control);
  bool has(std::string_view name) const;
  Control& at(std::string_view name);
  const Control& at(std::string_view name) const;
  std::vector<Control>& controls() { return controls_; }
  const std::vector<Control>& controls() const { return controls_; }

  // Values. Each setter runs the control's reaction, nested, only when the value changes.
  const std::string& text(std::string_view name) const { return at(name).text; }
  void setText(std::string_view name, std::string text);
  int check(std::string_view name) const { return at(name).check; }
  void setCheck(std::string_view name, int value);
  bool selected(std::string_view name) const { return at(name).selected; }
  // Selects an option button and deselects the others of its group.
  void select(std::string_view name);
  // The same selection shown to the user, without running the button's reaction.
  void selectQuietly(std::string_view name);
  // A value the program brings in line with its model: shown to the user, no reaction run.
  void setCheckQuietly(std::string_view name, int value);
  void setTextQuietly(std::string_view name, std::string text);
  void deselect(std::string_view name);
  void setListIndex(std::string_view name, int index);

  void setVisible(std::string_view name, bool visible);
  void setEnabled(std::string_view name, bool enabled);
  void setCaption(std::string_view name, std::string caption);
  void setPlace(std::string_view name, Rect place);
  void setFontSize(std::string_view name, double size);
  void setItems(std::string_view name, std::vector<std::string> items);

  // A button click, menu entry or any reaction that is not a value change.
  void click(std::string_view name);
  // The user picks an option button: it is selected, or, when it already was, its reaction runs
  // again (a predefined model applied anew after its members were changed).
  void choose(std::string_view name);
  // An edit of a text box ends: Enter pressed (`enter`), or the focus gone elsewhere.
  void endEdit(std::string_view name, bool enter);
  void onEndEdit(std::function<void(const std::string& name, bool enter)> reaction);

  // The values of the text boxes, check boxes, option buttons and lists, in control order; and the
  // same put back without running any reaction (the views are told).
  std::vector<ControlValue> values() const;
  void restoreValues(const std::vector<ControlValue>& values);
  // Counts the changes of the values above so far, whoever made them: equal counts, same values.
  uint64_t valueChanges() const { return valueChanges_; }

  // Changes that start outside every reaction: the user's own, or a command's that is not a
  // reaction. `before` runs before the value changes; `after` once its reactions are done, with
  // the control as it was just after the change (what the user asked for).
  struct Watch {
    std::function<void(const Control&)> before;
    std::function<void(const Control& wanted)> after;
  };
  void watch(Watch w) { watch_ = std::move(w); }

  // The window's title.
  void setTitle(std::string title);
  void observeTitle(std::function<void(const std::string&)> view) { titleViews_.push_back(std::move(view)); }

  void on(std::string_view name, std::function<void()> reaction);
  // What happens to the window itself rather than to one of its controls: its view says it was
  // resized, and the program's reaction (if any) runs.
  void onResize(std::function<void()> reaction) { resized_ = std::move(reaction); }
  void resized() {
    if (resized_) resized_();
  }
  void observe(std::function<void(const Control&, Change)> view);

 private:
  int index(std::string_view name) const;
  void notify(const Control& c, Change what);
  void react(const std::string& name);
  // Runs `change` (which sets the value of control i and notifies), inside the watch when no
  // reaction is running.
  template <class F>
  void changing(int i, F&& change);

  std::string name_;
  std::vector<Control> controls_;
  // Looked up by views of names, without making a string for each look-up.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::string, std::function<void()>> reactions_;
  std::function<void()> resized_;
  uint64_t valueChanges_ = 0;
  std::vector<std::function<void(const Control&, Change)>> views_;
  std::vector<std::function<void(const std::string&)>> titleViews_;
  std::function<void(const std::string&, bool)> endEdit_;
  Watch watch_;
  std::shared_ptr<int> depth_ = std::make_shared<int>(0);  // reactions running
};
