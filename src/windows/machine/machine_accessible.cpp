// The machine view's accessible parts.
#include "windows/machine/machine_accessible.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWindow>
#include <array>
#include <bit>

#include "payouts/pay_table.hpp"
#include "platform/format.hpp"
#include "reels/strip.hpp"
#include "windows/desktop/qt_text.hpp"
#include "windows/front/slot_help.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/slot_focus.hpp"

namespace plindle {

namespace {

// The hold button a slot is (1..3), or 0.
int hold_of(SlotId s) {
  // A linear search over the three hold slots. Returning 0 for any other slot lets callers test
  // the result in an if with an initializer.
  for (int k = 1; k <= 3; ++k)
    if (s == hold_slot(k)) return k;
  return 0;
}

// Spoken names for the strip symbols. The final empty return only serves a value outside the cases
// listed.
QString symbol_name(StripSymbol s) {
  switch (s) {
    case StripSymbol::cherry: return "cherry";
    case StripSymbol::bell: return "bell";
    case StripSymbol::rseven: return "red seven";
    case StripSymbol::bseven: return "blue seven";
    case StripSymbol::pound: return "pound";
    case StripSymbol::melon: return "melon";
    case StripSymbol::gbar: return "green bar";
    case StripSymbol::ybar: return "yellow bar";
    case StripSymbol::rbar: return "red bar";
    case StripSymbol::blue_s: return "blue S ball";
    case StripSymbol::red_s: return "red S ball";
  }
  return {};
}

// The lamp of the ladder a slot is (1..11), or 0.
int lamp_of(SlotId s) {
  for (int k = 1; k <= static_cast<int>(kLampLines.size()); ++k)
    if (s == cash_slot(k)) return k;
  return 0;
}

// A ladder lamp as the ladder prints it: "£3 lamp", "£1.60 lamp", "£25 jackpot lamp".
QString lamp_label(int k) {
  // Trims the pence as slot_tooltip does: a £25 jackpot prize reads "£25 jackpot lamp".
  const PayLine& line = line_of_lamp(k);
  const Number text = money(line.prize);
  QString prize = qt(text.view());
  if (prize.endsWith(".00")) prize.chop(3);
  return prize + (line.prize == kJackpot ? " jackpot lamp" : " lamp");
}

// What a reel shows on the win line: the middle of its window.
QString reel_state(const Machine& m, int k) {
  // A still reel's picture is looked up in kWindows for the symbol in its middle row. The effect
  // pictures read "spinning". Any other picture falls back to the machine's own word for that
  // reel's line symbol.
  const Image picture = m.slot(reel_slot(k)).image;
  for (const ReelWindow& w : kWindows)
    if (w.picture == picture) return symbol_name(w.middle);
  if (picture >= Image::effect1 && picture <= Image::effect4) return "spinning";
  return qt(m.words.text(m.line_symbol(k)));
}

// The nudge panel's lamps, from its picture: nudge0 none, nudge3 the third,
// nudge123 the first three.
QString nudge_state(Image picture) {
  // Keeps the picture's name after its first five characters. "nudge3" gives "3", which reads
  // "lamp 3 lit"; "nudge0" or nothing left reads "dark".
  const QString lit = qt(image_name(picture)).mid(5);
  if (lit.isEmpty() || lit == "0") return "dark";
  if (lit.size() == 1) return "lamp " + lit + " lit";
  if (lit.size() == 2) return "lamps 1 and 2 lit";
  // Three or more characters name the run up to the last one: "123" reads "lamps 1 to 3 lit".
  return "lamps 1 to " + lit.right(1) + " lit";
}

// Lit or dark, as the lamp's or the button's picture is named.
QString light_state(Image picture) {
  // Goes only by the end of the picture's name. A picture named neither way gives an empty word,
  // and name() then speaks just the label.
  const std::string_view name = image_name(picture);
  if (name.ends_with("light")) return "lit";
  if (name.ends_with("dark")) return "dark";
  return {};
}

// One part of the machine: the display, a lamp, a reel or a button.
class PartAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleTextInterface {
 public:
  // The constructor calls remember() at once, so the first announce compares against the part as
  // it was when made, not against empty values.
  PartAccessible(QAccessibleInterface* parent, MachineView* view, int spot)
      : parent_(parent), view_(view), spot_(spot), slot_(spot_slot(spot)) {
    remember();
  }

  // What the part shows beside its name: "lit", "held", "cherry" (empty: nothing to say).
  QString state_word() const {
    const Machine& m = view_->machine();
    if (!slot_) return {};
    const SlotId s = *slot_;
    const Image picture = m.slot(s).image;
    // "held" is tested first, so a held button is not read as plain "lit". It needs both the
    // machine's hold and the lit hold picture; anything else falls through to the lit-or-dark
    // test.
    if (int k = hold_of(s); k && m.held(k) == Word::yes && picture == Image::holdpiclight)
      return "held";
    for (int k = 1; k <= 3; ++k)
      if (s == reel_slot(k)) return reel_state(m, k);
    for (int k = 1; k <= 9; ++k)
      if (s == grid_slot(k))
        return picture == Image::sred ? "lit red" : picture == Image::sblue ? "lit blue" : "dark";
    if (s == SlotId::nudgepanel) return nudge_state(picture);
    // The Coins glow belongs to the view, not to the machine's picture, so it is asked of the
    // view.
    if (s == SlotId::Picture1) return view_->coins_glow() ? "glowing" : QString();
    return light_state(picture);
  }

  QString label() const {
    if (!slot_) return "Display";
    const SlotId s = *slot_;
    // A hold button's label follows its picture: nudge pictures read "Nudge reel 2", any other
    // picture "Hold reel 2".
    if (int k = hold_of(s)) {
      const Image picture = view_->machine().slot(s).image;
      const bool nudge = picture == Image::nudgepiclight || picture == Image::nudgepicdark;
      return QString(nudge ? "Nudge reel %1" : "Hold reel %1").arg(k);
    }
    if (int k = lamp_of(s)) return lamp_label(k);
    for (int k = 1; k <= 3; ++k)
      if (s == reel_slot(k)) return QString("Reel %1").arg(k);
    for (int k = 1; k <= 9; ++k)
      if (s == grid_slot(k)) return QString("Streak lamp %1").arg(k);
    switch (s) {
      case SlotId::Picture1: return "Coins";
      case SlotId::start: return "Start";
      case SlotId::cancelbutton: return "Cancel";
      case SlotId::stopper: return "Streak";
      case SlotId::nudgepanel: return "Nudges";
      case SlotId::nudgenow: return "Nudge Now";
      default: return {};
    }
  }

  QString display_text() const { return qt(view_->machine().display().text); }

  // The name as spoken: the label and what it shows; the display's text itself.
  QString name() const {
    // simplified() collapses the display's runs of spaces before the text is spoken. A blank
    // display says so instead of giving an empty name.
    if (!slot_) {
      const QString text = display_text().simplified();
      return text.isEmpty() ? "Display, blank" : text;
    }
    const QString state = state_word();
    // A reel showing a cherry is named, for example, "Reel 1, cherry".
    return state.isEmpty() ? label() : label() + ", " + state;
  }

  bool button() const { return slot_ && is_button(*slot_); }

  // Tells what changed since the last call.
  void announce() {
    // Keeps the values last told, then remember() reads the current ones, and only the differences
    // are sent. A second call with nothing changed sends no event.
    const QString old_name = name_, old_text = text_;
    const bool old_disabled = disabled_, old_checked = checked_;
    remember();
    // A text update is sent only for the display, replacing the whole old text with the new one
    // from position 0.
    if (!slot_ && text_ != old_text) {
      QAccessibleTextUpdateEvent update(this, 0, old_text, text_);
      QAccessible::updateAccessibility(&update);
    }
    if (name_ != old_name) {
      QAccessibleEvent event(this, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
    if (disabled_ != old_disabled || checked_ != old_checked) {
      // One state-change event carries both flags, and each flag is set only when that value
      // changed.
      QAccessible::State changed;
      changed.disabled = disabled_ != old_disabled;
      changed.checked = checked_ != old_checked;
      QAccessibleStateChangeEvent event(this, changed);
      QAccessible::updateAccessibility(&event);
    }
  }

  // QAccessibleInterface
  bool isValid() const override { return view_ != nullptr; }
  // Parts have no QObject of their own, so their window comes from the view's interface.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return parent_->window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return parent_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name: return name();
      // The description is the tooltip text, so a screen reader hears what a mouse user reads.
      case QAccessible::Description: return slot_ ? slot_tooltip(*slot_) : display_tooltip();
      case QAccessible::Value: return slot_ ? state_word() : display_text();
      default: return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    // spot_rect is in view coordinates, while Qt expects screen coordinates. Only the top-left
    // corner is mapped, and the size is kept.
    const QRect r = spot_rect(*view_, spot_);
    return QRect(view_->mapToGlobal(r.topLeft()), r.size());
  }

  QAccessible::Role role() const override {
    return button() ? QAccessible::Button : QAccessible::StaticText;
  }

  QAccessible::State state() const override {
    QAccessible::State st;
    st.focusable = true;
    const SlotFocus* focus = SlotFocus::of(*view_);
    // With no SlotFocus on the view, no part counts as focused.
    st.focused = focus && focus->shown() == spot_;
    if (slot_) {
      const Machine& m = view_->machine();
      st.disabled = !m.slot(*slot_).enabled;
      // Hold buttons are checkable, and checked while the machine holds their reel.
      if (int k = hold_of(*slot_)) {
        st.checkable = true;
        st.checked = m.held(k) == Word::yes;
      }
    }
    st.readOnly = !button();
    return st;
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    // Every part offers actions, since any part can take the focus. Only the display, which has no
    // slot, offers text.
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    if (t == QAccessible::TextInterface && !slot_)
      return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  // QAccessibleActionInterface: press a button as a click does; focus any part.
  QStringList actionNames() const override {
    if (button()) return {pressAction(), setFocusAction()};
    return {setFocusAction()};
  }
  void doAction(const QString& action) override {
    // view_ is a QPointer, so it is null once the view is gone. Then no action runs.
    if (!view_) return;
    if (action == pressAction() && button()) Q_EMIT view_->slot_clicked(*slot_);
    if (action == setFocusAction()) {
      view_->setFocus(Qt::OtherFocusReason);
      if (SlotFocus* focus = SlotFocus::of(*view_)) focus->focus(spot_);
    }
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    // The key named is the one in use. Under the defaults, Start reports "Space".
    if (action != pressAction() || !button()) return {};
    const QString key = key_name(*slot_);
    return key.isEmpty() ? QStringList() : QStringList{key};
  }

  // QAccessibleTextInterface: the display's line, read-only, one cell a character.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  // The display's line, read-only: no selection and no cursor to move.
  QString text(int start, int end) const override { return display_text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(display_text().size()); }
  QRect characterRect(int offset) const override {
    const int count = characterCount();
    if (offset < 0 || offset >= count) return {};
    const QRect r = rect();
    // The part's rectangle is split evenly into one cell for each character. With a width of 390
    // and 10 characters, offset 3 spans from 117 to 156 past the left edge.
    const int left = r.left() + r.width() * offset / count;
    const int right = r.left() + r.width() * (offset + 1) / count;
    return QRect(left, r.top(), right - left, r.height());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QRect r = rect();
    if (!r.contains(point) || characterCount() == 0) return -1;
    // This is the inverse of characterRect. A point 120 pixels in, with a width of 390 and 10
    // characters, gives 1200 / 390 = offset 3. A point outside the part, or an empty display,
    // gives -1.
    return (point.x() - r.left()) * characterCount() / r.width();
  }
  void scrollToSubstring(int, int) override {}
  // The whole text is reported as one run with no attributes.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  // Stores the values that the next announce compares with. The text is kept only for the display.
  void remember() {
    name_ = name();
    if (!slot_) text_ = display_text();
    const QAccessible::State st = state();
    disabled_ = st.disabled;
    checked_ = st.checked;
  }

  // This is the ViewAccessible that made the part. It frees the part through its id when the
  // view's interface is destroyed.
  QAccessibleInterface* parent_;
  QPointer<MachineView> view_;
  int spot_;
  std::optional<SlotId> slot_;
  // What assistive technology was last told.
  QString name_, text_;
  bool disabled_ = false, checked_ = false;
};

// The view: the machine as a whole, its parts in reading order. The parts are
// made when an assistive tool first asks for them; until then nobody is told
// of their changes, and the view's repaints cost nothing more.
class ViewAccessible : public QAccessibleWidget {
 public:
  explicit ViewAccessible(MachineView* view) : QAccessibleWidget(view, QAccessible::Grouping) {}
  // Parts are registered with QAccessible, so they are freed through their ids. An id of 0 means
  // the parts were never made.
  ~ViewAccessible() override {
    for (QAccessible::Id id : ids_)
      if (id) QAccessible::deleteAccessibleInterface(id);
  }

  // All parts are made together, so a first part that exists means every part does.
  bool asked() const { return parts_[0] != nullptr; }

  PartAccessible* part(int spot) const {
    // The first call to this function makes and registers every part at once. It can be reached
    // from const overrides, which is why const_cast is used. The spot is not range-checked here;
    // child() checks it.
    if (!asked()) {
      auto* view = static_cast<MachineView*>(widget());
      auto* self = const_cast<ViewAccessible*>(this);
      for (int i = 0; i < kSpotCount; ++i) {
        auto* p = new PartAccessible(self, view, i);
        self->parts_[static_cast<std::size_t>(i)] = p;
        self->ids_[static_cast<std::size_t>(i)] = QAccessible::registerAccessibleInterface(p);
      }
    }
    return parts_[static_cast<std::size_t>(spot)];
  }

  void announce(const Changes& c) {
    if (!asked()) return;
    // Spot 0 is the display; each later spot is taken to have a slot, which the next lines
    // dereference without a check.
    if (c.display) part(0)->announce();
    for (int i = 1; i < kSpotCount; ++i) {
      const SlotId s = *spot_slot(i);
      // Coins glows by the view's own reckoning, outside the change set.
      if (s == SlotId::Picture1 || (c.slots >> static_cast<int>(s) & 1)) part(i)->announce();
    }
  }

  int childCount() const override { return kSpotCount; }
  QAccessibleInterface* child(int index) const override {
    return index >= 0 && index < kSpotCount ? part(index) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Asking for the index makes the parts, if they were not made yet.
    for (int i = 0; i < kSpotCount; ++i)
      if (part(i) == child) return i;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Compares in screen coordinates, as rect() gives them; the first part in reading order that
    // contains the point wins.
    for (int i = 0; i < kSpotCount; ++i)
      if (part(i)->rect().contains(x, y)) return part(i);
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    const SlotFocus* focus = SlotFocus::of(*static_cast<MachineView*>(widget()));
    // Gives the spot that SlotFocus shows, if any; otherwise the widget's own answer.
    if (auto spot = focus ? focus->shown() : std::nullopt) return part(*spot);
    return QAccessibleWidget::focusChild();
  }
  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name: return "Fruit machine";
      case QAccessible::Description:
        return "Tab and Shift+Tab go round the display, the lamps, the reels and the buttons; "
               "each button says its key";
      default: return QAccessibleWidget::text(t);
    }
  }

 private:
  std::array<PartAccessible*, kSpotCount> parts_{};
  std::array<QAccessible::Id, kSpotCount> ids_{};
};

QAccessibleInterface* make_interface(const QString&, QObject* object) {
  // Only a MachineView gets this interface. For any other object the function returns null and
  // leaves it to Qt's other factories.
  if (auto* view = qobject_cast<MachineView*>(object)) return new ViewAccessible(view);
  return nullptr;
}

ViewAccessible* interface_of(const MachineView& view) {
  return dynamic_cast<ViewAccessible*>(
      QAccessible::queryAccessibleInterface(const_cast<MachineView*>(&view)));
}

}  // namespace

void make_accessible(MachineView* view) {
  // The static initializer installs the factory once in the process, however many views are made
  // accessible.
  static const bool installed = [] {
    QAccessible::installFactory(make_interface);
    return true;
  }();
  (void)installed;
  // An interface Qt made before the factory was there gives way to ours.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(view);
  // Removes an interface Qt made earlier, so that the next query goes through the factory and gets
  // a ViewAccessible.
  if (made && !dynamic_cast<ViewAccessible*>(made))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  QObject::connect(view, &MachineView::accessible_changes, view, [view](const Changes& c) {
    // interface_of gives null when the view's interface is not ours; then nothing is announced.
    if (ViewAccessible* iface = interface_of(*view)) iface->announce(c);
  });
  auto* focus = new SlotFocus(view);
  QObject::connect(focus, &SlotFocus::moved, view, [view](int spot) {
    // With no assistive tool active, nothing is sent. The part() call below would otherwise make
    // every part for nobody.
    if (!QAccessible::isActive()) return;
    // The focus is news even to a tool that has not asked for the parts yet.
    if (ViewAccessible* iface = interface_of(*view)) {
      // part() makes the parts if they were not yet asked for, so that the focus event has a part
      // to name.
      QAccessibleEvent event(iface->part(spot), QAccessible::Focus);
      QAccessible::updateAccessibility(&event);
    }
  });
}

}  // namespace plindle
