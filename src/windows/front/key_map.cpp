// The player's keys.
#include "windows/front/key_map.hpp"

#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <set>

#include "windows/desktop/qt_text.hpp"

namespace plindle {

namespace {

const QString kGroup = "keys";

std::vector<KeyCommand> make_commands() {
  std::vector<KeyCommand> c = {
      {"start", "Start", SlotId::start, QKeySequence(Qt::Key_Space)},
      {"hold1", "Hold 1", SlotId::hold1, QKeySequence(Qt::Key_1)},
      {"hold2", "Hold 2", SlotId::hold2, QKeySequence(Qt::Key_2)},
      {"hold3", "Hold 3", SlotId::hold3, QKeySequence(Qt::Key_3)},
      {"cancel", "Cancel", SlotId::cancelbutton, QKeySequence(Qt::Key_C)},
      {"streak", "Streak", SlotId::stopper, QKeySequence(Qt::Key_S)},
      {"coins", "Coins", SlotId::Picture1, QKeySequence(Qt::Key_I)},
  };
  for (std::size_t i = 0; i < kMenuCount; ++i) {
    const auto id = static_cast<MenuId>(i);
    const MenuItemInfo& info = menu_item(id);
    QKeySequence key;
    switch (id) {
      case MenuId::newgame: key = QKeySequence(Qt::CTRL | Qt::Key_N); break;
      case MenuId::statscreen: key = QKeySequence(Qt::CTRL | Qt::Key_T); break;
      case MenuId::exgam: key = QKeySequence(Qt::CTRL | Qt::Key_Q); break;
      case MenuId::condial: key = QKeySequence(Qt::Key_F1); break;
      default: break;
    }
    c.push_back({qt(info.name), qt(info.menu) + " > " + qt(info.caption), std::nullopt, key});
    // The window's own commands, where its menus show them.
    if (id == MenuId::statscreen)
      c.push_back({"mnuBooks", "Game > Books", std::nullopt, QKeySequence(Qt::CTRL | Qt::Key_B)});
    if (id == MenuId::soundoff)
      c.push_back({"mnuSwitchSound", "Options > Switch Sound", std::nullopt,
                   QKeySequence(Qt::CTRL | Qt::Key_M)});
    if (id == MenuId::exgam)
      c.push_back({"mnuFullScreen", "View > Full Screen", std::nullopt, QKeySequence(Qt::Key_F11)});
    if (id == MenuId::floff) c.push_back({"mnuKeys", "Options > Keys...", std::nullopt, {}});
  }
  return c;
}

// The map in use: made when first asked for, after the tables it reads.
KeyMap& in_use() {
  static KeyMap keys;
  return keys;
}

}  // namespace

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
  settings.beginGroup(kGroup);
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
  settings.beginGroup(kGroup);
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
    QString label = commands[i].label.toHtmlEscaped();
    label.replace(" &gt; ", " &rarr; ");
    more += "<tr><td>" + key_html(keys.key(i)) + "</td><td>" + label + "</td></tr>\n";
  }
  out.replace("<!-- more keys -->", more);
  return out;
}

}  // namespace plindle
