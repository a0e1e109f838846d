// The state of one window's controls and the dispatch of their reactions; Qt views mirror it.
#pragma once

#include <cstdint>
#include <functional>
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

enum class ControlKind { TextBox, CheckBox, OptionButton, Label, Button, Frame, Shape, PictureBox, ListBox, Menu };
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

  void on(std::string_view name, std::function<void()> reaction);
  void observe(std::function<void(const Control&, Change)> view);

 private:
  int index(std::string_view name) const;
  void notify(const Control& c, Change what);
  void react(const std::string& name);

  std::string name_;
  std::vector<Control> controls_;
  std::unordered_map<std::string, int> byName_;
  std::unordered_map<std::string, std::function<void()>> reactions_;
  std::vector<std::function<void(const Control&, Change)>> views_;
};
