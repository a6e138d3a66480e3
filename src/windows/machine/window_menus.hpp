// The machine window's menu bar, made from the table of window commands.
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "ground/slots.hpp"
#include "windows/screens/keys_dialog.hpp"

class QAction;
class QActionGroup;
class QMainWindow;

namespace plindle {

class KeyMap;
struct Machine;

// What the window's menu commands do; the machine's own items go to `choose`.
struct MenuHandlers {
  std::function<void(MenuId)> choose;
  std::function<void()> open_books, toggle_recording, switch_sound, open_keys, offer_zooms;
  std::function<void(int)> choose_volume;
  std::function<void(bool)> choose_full_screen, set_gentle;
  std::function<void(double)> choose_zoom;
};

class WindowMenus {
 public:
  // Fills the window's menu bar in the table's order (key_map.hpp); Volume
  // marks `volume`, Gentle Lamps is ticked when `gentle`.
  WindowMenus(QMainWindow* window, MenuHandlers handlers, int volume, bool gentle);

  QAction* action(MenuId item) const { return items_[static_cast<std::size_t>(item)]; }
  // A command's action by its name in the table (mnuFullScreen); null for a submenu's.
  QAction* command(const QString& name) const;
  QList<QAction*> zoom_actions() const;
  QList<QAction*> volume_actions() const;

  // The machine's options ticked as the machine has them.
  void sync(const Machine& m);
  // Each menu command's shortcut as `keys` gives it.
  void apply_keys(const KeyMap& keys);
  // Keys the Keys dialog must not give: the menu bar's access keys and the
  // shortcuts of the window's actions it does not list.
  std::vector<KeysDialog::Taken> taken_keys() const;

 private:
  QMainWindow* window_;
  std::array<QAction*, kMenuCount> items_{};
  std::map<QString, QAction*> commands_;
  QActionGroup* zoom_group_ = nullptr;
  QActionGroup* volume_group_ = nullptr;
};

}  // namespace plindle
