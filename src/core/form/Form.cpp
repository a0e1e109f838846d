// The state of one window's controls and the dispatch of their reactions.
#include "form/Form.h"

#include <memory>
#include <stdexcept>

namespace {
// Only these kinds hold a user value. They alone raise valueChanges_ and make up values(), and
// restoreValues walks them in this same control order.
bool hasValue(ControlKind k) {
  return k == ControlKind::TextBox || k == ControlKind::CheckBox || k == ControlKind::OptionButton ||
         k == ControlKind::ListBox;
}
}  // namespace

// A second control with the same name throws. A control with no place takes its design rectangle.
// byName_ stores the control's position in controls_, so the reference returned here may dangle
// after the next add grows the vector.
Control& Form::add(Control control) {
  if (byName_.count(control.name)) throw std::logic_error("control added twice: " + control.name);
  if (control.place == Rect{}) control.place = control.design;
  byName_[control.name] = static_cast<int>(controls_.size());
  controls_.push_back(std::move(control));
  return controls_.back();
}

// An unknown name throws rather than returning a default, so a misspelt name in a wiring call such
// as on() fails at once.
int Form::index(std::string_view name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) throw std::logic_error("no control named " + std::string(name) + " in " + name_);
  return it->second;
}

bool Form::has(std::string_view name) const { return byName_.count(name) != 0; }
Control& Form::at(std::string_view name) { return controls_[index(name)]; }
const Control& Form::at(std::string_view name) const { return controls_[index(name)]; }

void Form::notify(const Control& c, Change what) {
  for (auto& v : views_) v(c, what);
}

// A name with no reaction is ignored. The depth counts nested reactions, and the Leave guard
// lowers it again even if the reaction throws.
void Form::react(const std::string& name) {
  auto it = reactions_.find(name);
  if (it == reactions_.end()) return;
  // Copy: a reaction may register reactions or outlive a rehash of the map.
  auto reaction = it->second;
  // A reaction may close the window and drop this form: the count outlives it.
  std::shared_ptr<int> depth = depth_;
  ++*depth;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{*depth};
  reaction();
}

// The watch runs only for an outermost change, where depth is zero. before sees the old value, and
// after gets a copy taken before any reaction could alter it. Inside a reaction, a change only
// runs its own reaction, nested. Depth is raised around the watch calls so that controls they set
// count as nested.
template <class F>
void Form::changing(int i, F&& change) {
  if (hasValue(controls_[i].kind)) ++valueChanges_;
  const bool outer = *depth_ == 0 && watch_.before;
  // The watch's own writes (a status line) are no change of the user's.
  if (outer) {
    ++*depth_;
    watch_.before(controls_[i]);
    --*depth_;
  }
  change();
  // The name is copied first because a reaction may add controls and move controls_ in memory.
  const std::string name = controls_[i].name;
  if (!outer) {
    react(name);
    return;
  }
  Control wanted = controls_[i];
  react(name);
  ++*depth_;
  if (watch_.after) watch_.after(wanted);
  --*depth_;
}

void Form::setText(std::string_view name, std::string text) {
  int i = index(name);
  // Setting an equal text does nothing: it is not counted or notified, and no reaction runs.
  if (controls_[i].text == text) return;
  changing(i, [&] {
    controls_[i].text = std::move(text);
    notify(controls_[i], Change::Value);
  });
}

void Form::setCheck(std::string_view name, int value) {
  int i = index(name);
  if (controls_[i].check == value) return;
  changing(i, [&] {
    controls_[i].check = value;
    notify(controls_[i], Change::Value);
  });
}

// Quiet setters still raise valueChanges_ and tell the views, but they skip changing, so there is
// no watch and no reaction.
void Form::setCheckQuietly(std::string_view name, int value) {
  Control& c = at(name);
  if (c.check == value) return;
  ++valueChanges_;
  c.check = value;
  notify(c, Change::Value);
}

void Form::setTextQuietly(std::string_view name, std::string text) {
  Control& c = at(name);
  if (c.text == text) return;
  ++valueChanges_;
  c.text = std::move(text);
  notify(c, Change::Value);
}

void Form::select(std::string_view name) {
  int i = index(name);
  if (controls_[i].selected) return;
  changing(i, [&] { selectQuietly(controls_[i].name); });
}

void Form::choose(std::string_view name) {
  int i = index(name);
  // For an already selected button, changing runs with an empty change. The count still rises (it
  // is an option button), and the watch and reaction run though no value moved.
  if (!controls_[i].selected) return select(name);
  changing(i, [] {});
}

void Form::endEdit(std::string_view name, bool enter) {
  if (!endEdit_) return;
  // A box shown by a reaction takes the focus from the text box being typed in: the user has not
  // left it, and the typing goes on as one edit.
  if (*depth_ > 0 && !enter) return;
  auto reaction = endEdit_;
  const std::string n = at(name).name;
  // While the end-edit reaction runs, depth is at least 1, so a focus loss it causes returns early
  // at the check above.
  std::shared_ptr<int> depth = depth_;
  ++*depth;
  reaction(n, enter);
  --*depth;
}

void Form::onEndEdit(std::function<void(const std::string&, bool)> reaction) { endEdit_ = std::move(reaction); }

std::vector<ControlValue> Form::values() const {
  std::vector<ControlValue> out;
  for (const Control& c : controls_)
    if (hasValue(c.kind)) out.push_back({c.text, c.check, c.selected, c.listIndex});
  return out;
}

// The count rises once for the whole restore, even if nothing differs. Values match controls by
// position: a short list leaves the later controls as they are, and extra entries are ignored.
void Form::restoreValues(const std::vector<ControlValue>& values) {
  ++valueChanges_;
  size_t k = 0;
  for (Control& c : controls_) {
    if (!hasValue(c.kind)) continue;
    if (k >= values.size()) break;
    const ControlValue& v = values[k++];
    if (ControlValue{c.text, c.check, c.selected, c.listIndex} == v) continue;
    c.text = v.text;
    c.check = v.check;
    c.selected = v.selected;
    c.listIndex = v.listIndex;
    notify(c, Change::Value);
  }
}

void Form::setTitle(std::string title) {
  if (caption == title) return;
  caption = std::move(title);
  for (auto& v : titleViews_) v(caption);
}

void Form::selectQuietly(std::string_view name) {
  int i = index(name);
  if (controls_[i].selected) return;
  // Buttons with the same group string form one group, so all buttons with an empty group deselect
  // each other.
  const std::string group = controls_[i].group;
  for (auto& other : controls_) {
    if (other.kind == ControlKind::OptionButton && other.group == group && other.selected) {
      other.selected = false;
      notify(other, Change::Value);
    }
  }
  controls_[i].selected = true;
  notify(controls_[i], Change::Value);
}

// Unlike select, this is not counted, runs no reaction and selects no other button.
void Form::deselect(std::string_view name) {
  Control& c = at(name);
  if (!c.selected) return;
  c.selected = false;
  notify(c, Change::Value);
}

void Form::setListIndex(std::string_view name, int listIndex) {
  int i = index(name);
  if (controls_[i].listIndex == listIndex) return;
  changing(i, [&] {
    controls_[i].listIndex = listIndex;
    notify(controls_[i], Change::Value);
  });
}

void Form::setVisible(std::string_view name, bool visible) {
  Control& c = at(name);
  if (c.visible == visible) return;
  c.visible = visible;
  notify(c, Change::Visible);
}

void Form::setEnabled(std::string_view name, bool enabled) {
  Control& c = at(name);
  if (c.enabled == enabled) return;
  c.enabled = enabled;
  notify(c, Change::Enabled);
}

void Form::setCaption(std::string_view name, std::string caption) {
  Control& c = at(name);
  if (c.caption == caption) return;
  c.caption = std::move(caption);
  notify(c, Change::Caption);
}

void Form::setPlace(std::string_view name, Rect place) {
  Control& c = at(name);
  if (c.place == place) return;
  c.place = place;
  notify(c, Change::Place);
}

void Form::setFontSize(std::string_view name, double size) {
  Control& c = at(name);
  if (c.font.size == size) return;
  c.font.size = size;
  notify(c, Change::Font);
}

// Always notifies, even for equal items, and leaves listIndex unchanged.
void Form::setItems(std::string_view name, std::vector<std::string> items) {
  Control& c = at(name);
  c.items = std::move(items);
  notify(c, Change::Items);
}

// An unknown name throws here, while a known control without a reaction does nothing.
void Form::click(std::string_view name) { react(at(name).name); }

// Replaces any earlier reaction of the control, and the control must already have been added.
void Form::on(std::string_view name, std::function<void()> reaction) {
  reactions_[at(name).name] = std::move(reaction);
}

void Form::observe(std::function<void(const Control&, Change)> view) { views_.push_back(std::move(view)); }

Control placedControl(const std::string& name, ControlKind kind, Rect r) {
  Control c;
  c.name = name;
  c.kind = kind;
  c.design = r;
  c.place = r;
  return c;
}

Control menuControl(const std::string& name, const std::string& caption, const std::string& parent) {
  Control c = placedControl(name, ControlKind::Menu, {});
  c.caption = caption;
  c.parent = parent;
  return c;
}
