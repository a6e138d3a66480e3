// The player's keys.
#include "windows/front/key_map.hpp"

#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <set>

#include "windows/desktop/qt_text.hpp"
#include "windows/desktop/settings_keys.hpp"

namespace plindle {

namespace {

// The caption with its access key marked: the first `access` in it.
QString with_access(const QString& caption, QChar access) {
  QString marked = caption;
  const qsizetype at = marked.indexOf(access);
  if (at >= 0) marked.insert(at, '&');
  return marked;
}

std::vector<WindowCommand> make_table() {
  using Kind = WindowCommand::Kind;
  std::vector<WindowCommand> t;
  auto add = [&t](QString name, QString menu, QString caption, Kind kind, QKeySequence key,
                  bool keyed, QString help) -> WindowCommand& {
    WindowCommand c;
    c.name = std::move(name);
    c.menu = std::move(menu);
    c.caption = std::move(caption);
    c.kind = kind;
    c.default_key = std::move(key);
    c.keyed = keyed;
    c.help = std::move(help);
    return t.emplace_back(std::move(c));
  };
  auto button = [&add](const char* name, const char* label, SlotId slot, Qt::Key key,
                       const char* help) {
    add(name, {}, label, Kind::button, QKeySequence(key), true, help).button = slot;
  };
  // One of the machine's menu items: its name, menu and caption are the
  // machine's; its options carry the machine's marks.
  auto item = [&add](MenuId id, char access, QKeySequence key = {}, const char* help = "") {
    const MenuItemInfo& info = menu_item(id);
    add(qt(info.name), qt(info.menu), with_access(qt(info.caption), QChar(access)),
        info.menu == "Options" ? Kind::check : Kind::item, std::move(key), true, help)
        .item = id;
  };
  // One of the window's own commands, beside the machine's.
  auto own = [&add](const char* name, const char* menu, const char* caption, Kind kind,
                    bool keyed = false, QKeySequence key = {}, const char* help = "") {
    add(name, menu, caption, kind, std::move(key), keyed, help);
  };
  auto separator = [&t] { t.back().separator_after = true; };

  // The buttons, by the words of the help page's keys table.
  button("start", "Start", SlotId::start, Qt::Key_Space, "START (also stops the nudge selectors)");
  button("hold1", "Hold 1", SlotId::hold1, Qt::Key_1, "HOLD or NUDGE under reel 1, 2, 3");
  button("hold2", "Hold 2", SlotId::hold2, Qt::Key_2, "HOLD or NUDGE under reel 1, 2, 3");
  button("hold3", "Hold 3", SlotId::hold3, Qt::Key_3, "HOLD or NUDGE under reel 1, 2, 3");
  button("cancel", "Cancel", SlotId::cancelbutton, Qt::Key_C, "CANCEL");
  button("streak", "Streak", SlotId::stopper, Qt::Key_S, "STREAK (stops the repeat offer)");
  button("coins", "Coins", SlotId::Picture1, Qt::Key_I, "Coins (insert: bank money into credits)");

  item(MenuId::newgame, 'N', QKeySequence(Qt::CTRL | Qt::Key_N));
  item(MenuId::statscreen, 'S', QKeySequence(Qt::CTRL | Qt::Key_T));
  // The window's own charts of the books.
  own("mnuBooks", "Game", "&Books", Kind::item, true, QKeySequence(Qt::CTRL | Qt::Key_B));
  // A session written as a script the console plays again.
  own("mnuRecord", "Game", "&Record Session...", Kind::check);
  separator();
  item(MenuId::exgam, 'x', QKeySequence(Qt::CTRL | Qt::Key_Q));
  // The window's own view of the machine, after the game and before its options.
  own("mnuFullScreen", "View", "&Full Screen", Kind::check, true, QKeySequence(Qt::Key_F11),
      "View → Full Screen (Esc leaves it too)");
  item(MenuId::soundon, 'S');
  item(MenuId::soundoff, 'o');
  // One key for the sound: the machine's Sound On or Off, whichever it is not.
  own("mnuSwitchSound", "Options", "Sw&itch Sound", Kind::item, true,
      QKeySequence(Qt::CTRL | Qt::Key_M));
  // How loud the cues play: the window's own.
  own("mnuVolume", "Options", "&Volume", Kind::submenu);
  separator();
  item(MenuId::fre, 'F');
  item(MenuId::sre, 'w');
  item(MenuId::rre, 'a');
  separator();
  item(MenuId::redled, 'R');
  item(MenuId::pled, 'P');
  item(MenuId::pinkled, 'k');
  item(MenuId::blueled, 'B');
  item(MenuId::yelled, 'Y');
  item(MenuId::gled, 'G');
  separator();
  item(MenuId::flon, 'L');
  item(MenuId::floff, 'h');
  separator();
  // The window's own preferences, after the machine's options.
  own("mnuZoom", "Options", "&Zoom", Kind::submenu);
  own("mnuKeys", "Options", "K&eys...", Kind::item, true);
  // For players sensitive to flashing light: the face changes at most three times a second.
  own("mnuGentle", "Options", "Gen&tle Lamps", Kind::check);
  item(MenuId::condial, 'C', QKeySequence(Qt::Key_F1), "Help → Contents (this page)");
  item(MenuId::aboutdial, 'A');

  for (WindowCommand& c : t)
    if (c.help.isEmpty() && !c.menu.isEmpty())
      c.help = c.menu + " → " + QString(c.caption).remove('&');
  return t;
}

std::vector<KeyCommand> make_commands() {
  std::vector<KeyCommand> c;
  const auto& table = window_commands();
  // The buttons first, then the menu commands in the menus' order.
  for (bool buttons : {true, false})
    for (std::size_t i = 0; i < table.size(); ++i) {
      const WindowCommand& w = table[i];
      if (!w.keyed || w.button.has_value() != buttons) continue;
      const QString label = w.button ? w.caption : w.menu + " > " + QString(w.caption).remove('&');
      c.push_back({w.name, label, w.button, w.default_key, i});
    }
  return c;
}

// The map in use: made when first asked for, after the tables it reads.
KeyMap& in_use() {
  static KeyMap keys;
  return keys;
}

}  // namespace

const std::vector<WindowCommand>& window_commands() {
  static const std::vector<WindowCommand> table = make_table();
  return table;
}

std::optional<std::size_t> window_command_named(const QString& name) {
  const auto& t = window_commands();
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i].name == name) return i;
  return std::nullopt;
}

const std::vector<KeyCommand>& key_commands() {
  static const std::vector<KeyCommand> commands = make_commands();
  return commands;
}

std::optional<std::size_t> key_command_named(const QString& name) {
  const auto& c = key_commands();
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i].name == name) return i;
  return std::nullopt;
}

bool key_alone(const QKeySequence& key) {
  return key.count() == 1 &&
         !(key[0].keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QString fixed_use(const QKeySequence& key) {
  if (key.count() != 1) return {};
  const int k = key[0].key();
  if (k == Qt::Key_Tab || k == Qt::Key_Backtab) return "Tab moves between the parts of a window.";
  // The window presses Start on Enter whatever the Shift (slot_for_key).
  const bool plain =
      !(key[0].keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if ((k == Qt::Key_Return || k == Qt::Key_Enter) && plain) return "Enter always presses Start.";
  return {};
}

KeyMap::KeyMap() {
  for (const KeyCommand& c : key_commands()) keys_.push_back(c.default_key);
}

KeyMap KeyMap::load() {
  KeyMap map;
  QSettings settings;
  settings.beginGroup(settings_keys::kKeysGroup);
  const auto& commands = key_commands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const KeyCommand& c = commands[i];
    if (!settings.contains(c.name)) continue;
    const QString text = settings.value(c.name).toString();
    const QKeySequence key = QKeySequence::fromString(text, QKeySequence::PortableText);
    // A key this program cannot read, or could not have given, is not used.
    if (!text.isEmpty() && (key.count() != 1 || key[0].key() == Qt::Key_unknown)) continue;
    if (c.button && !key.isEmpty() && !key_alone(key)) continue;
    if (!fixed_use(key).isEmpty()) continue;
    map.keys_[i] = key;
  }
  return map.unique() ? map : KeyMap();
}

void KeyMap::save() const {
  QSettings settings;
  settings.beginGroup(settings_keys::kKeysGroup);
  const auto& commands = key_commands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (keys_[i] == commands[i].default_key)
      settings.remove(commands[i].name);
    else
      settings.setValue(commands[i].name, keys_[i].toString(QKeySequence::PortableText));
  }
}

const QKeySequence& KeyMap::key(const QString& name) const {
  static const QKeySequence none;
  auto i = key_command_named(name);
  return i ? keys_[*i] : none;
}

std::optional<std::size_t> KeyMap::holder(const QKeySequence& key) const {
  if (key.isEmpty()) return std::nullopt;
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return i;
  return std::nullopt;
}

std::optional<SlotId> KeyMap::slot_for_key(int key) const {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return SlotId::start;
  const auto& commands = key_commands();
  for (std::size_t i = 0; i < commands.size(); ++i)
    if (commands[i].button && keys_[i].count() == 1 && keys_[i][0] == QKeyCombination(Qt::Key(key)))
      return commands[i].button;
  return std::nullopt;
}

bool KeyMap::unique() const {
  std::set<int> seen;
  for (const QKeySequence& k : keys_)
    if (!k.isEmpty() && !seen.insert(k[0].toCombined()).second) return false;
  return true;
}

const KeyMap& current_keys() {
  return in_use();
}

void use_keys(const KeyMap& keys) {
  in_use() = keys;
}

namespace {

// "Ctrl+N" as <kbd>Ctrl</kbd>+<kbd>N</kbd>.
QString key_html(const QKeySequence& key) {
  if (key.isEmpty()) return "no key";
  const QString whole = key.toString(QKeySequence::NativeText);
  const QString last = QKeySequence(key[0].key()).toString(QKeySequence::NativeText);
  QStringList parts;
  if (whole.endsWith(last)) {
    const QString mods = whole.chopped(last.size());
    for (const QString& m : mods.split('+', Qt::SkipEmptyParts)) parts << m;
    parts << last;
  } else {
    parts << whole;
  }
  for (QString& p : parts) p = "<kbd>" + p.toHtmlEscaped() + "</kbd>";
  return parts.join('+');
}

}  // namespace

QString with_keys(const QString& page, const KeyMap& keys) {
  static const QRegularExpression span(R"re((<span data-keys="([^"]*)">)(.*?)(</span>))re",
                                       QRegularExpression::DotMatchesEverythingOption);
  QString out;
  std::set<QString> named;
  qsizetype from = 0;
  for (auto it = span.globalMatch(page); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString name = m.captured(2);
    out += page.mid(from, m.capturedStart(3) - from);
    if (key_command_named(name)) {
      named.insert(name);
      out += key_html(keys.key(name));
    } else {
      out += m.captured(3);  // not one of ours: as the page has it
    }
    from = m.capturedEnd(3);
  }
  out += page.mid(from);

  QString more;
  const auto& commands = key_commands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].button || named.count(commands[i].name) || keys.key(i).isEmpty()) continue;
    QString help = window_commands()[commands[i].command].help.toHtmlEscaped();
    help.replace("→", "&rarr;");
    more += "<tr><td>" + key_html(keys.key(i)) + "</td><td>" + help + "</td></tr>\n";
  }
  out.replace("<!-- more keys -->", more);
  return out;
}

}  // namespace plindle
