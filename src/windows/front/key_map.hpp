// The player's keys: one key for each button of the machine and each menu
// command, kept in Qt's settings. Enter presses Start whatever the map says.
#pragma once

#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "ground/slots.hpp"

namespace plindle {

// A command of the machine window: a button of the machine, or an item of
// its menu bar. The table of them, in the menus' order, makes the menus, the
// keys and where they are kept, the Keys dialog and the help page's keys table.
struct WindowCommand {
  enum class Kind : std::uint8_t { button, item, check, submenu };
  // Its menu action's object name; its key is kept at keys/NAME.
  QString name;
  // The menu it is in ("Game"); empty for a button.
  QString menu;
  // As the menu shows it, its access key marked ("E&xit"); a button's label.
  QString caption;
  Kind kind = Kind::item;
  std::optional<SlotId> button;
  // The machine's own menu item; none for the window's own commands.
  std::optional<MenuId> item;
  QKeySequence default_key;
  // Whether it has a key the player chooses in Keys...
  bool keyed = false;
  bool separator_after = false;
  // What the help page's keys table says of it ("Game → New").
  QString help;
};
const std::vector<WindowCommand>& window_commands();
std::optional<std::size_t> window_command_named(const QString& name);

// Something a key can do: press a button, or choose a menu command; the
// keyed rows of window_commands().
struct KeyCommand {
  // Its name in Qt's settings (keys/NAME); a menu command's is the object
  // name of its menu action.
  QString name;
  // As the Keys dialog lists it: "Start", "Game > New".
  QString label;
  // The button it presses; none for a menu command.
  std::optional<SlotId> button;
  QKeySequence default_key;
  // Its row in window_commands().
  std::size_t command = 0;
};

// The buttons first, then the menu commands in the menus' order.
const std::vector<KeyCommand>& key_commands();
std::optional<std::size_t> key_command_named(const QString& name);

class KeyMap {
 public:
  // The defaults: Space Start, 1 2 3 hold (nudge), C Cancel, S Streak,
  // I Coins; Ctrl+N New, Ctrl+T Statistics, Ctrl+Q Exit, F11 full screen,
  // F1 help.
  KeyMap();

  // The map kept in Qt's settings; the defaults for what is not kept there or
  // is kept with a key it cannot have (a fixed key, Ctrl on a button), and
  // all of them for a kept map that gives a key twice.
  static KeyMap load();
  // Keeps what differs from the defaults; the rest is removed from the settings.
  void save() const;

  // A key of one combination, or an empty sequence for none.
  const QKeySequence& key(std::size_t command) const { return keys_[command]; }
  void set(std::size_t command, const QKeySequence& key) { keys_[command] = key; }
  const QKeySequence& key(const QString& name) const;
  // The command that has `key`.
  std::optional<std::size_t> holder(const QKeySequence& key) const;
  // The button a key without Ctrl, Alt or Meta presses.
  std::optional<SlotId> slot_for_key(int key) const;
  // Whether every key is given once at most.
  bool unique() const;

  bool operator==(const KeyMap&) const = default;

 private:
  std::vector<QKeySequence> keys_;
};

// The map in use by the windows of this program (the defaults until one is used).
const KeyMap& current_keys();
void use_keys(const KeyMap& keys);

// Whether a button may have `key`: a key alone, without Ctrl, Alt or Meta.
bool key_alone(const QKeySequence& key);

// Why no command may have `key`, when the window gives it to something fixed
// ("Enter always presses Start."): Enter, on its own or the keypad's, with
// Shift or without; Tab and Shift+Tab, which move between the parts of a
// window. Empty for any other key.
QString fixed_use(const QKeySequence& key);

// The help page's text with its keys written as `keys` has them: the
// content of every <span data-keys="NAME"> is the key of the command NAME,
// and <!-- more keys --> inside the keys table becomes a row for each menu
// command whose key the page does not name.
QString with_keys(const QString& page, const KeyMap& keys);

}  // namespace plindle
