// The machine window's menus.
#include "windows/machine/window_menus.hpp"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "ground/machine.hpp"
#include "windows/desktop/cue_player.hpp"
#include "windows/front/key_map.hpp"
#include "windows/machine/zoom_fit.hpp"

namespace plindle {

// The commands are read once, in table order, and each menu's items, submenus and separators are
// added as they come, so the table's order is the menus' order.
WindowMenus::WindowMenus(QMainWindow* window, MenuHandlers h, int volume, bool gentle)
    : window_(window) {
  QMenu* menu = nullptr;
  QString menu_name;
  for (const WindowCommand& c : window_commands()) {
    if (c.menu.isEmpty()) continue;  // a button
    // A new top-level menu starts whenever the name differs from the previous command's, so one
    // menu's commands must stand together in the table. The '&' makes the name's first letter an
    // access key, which taken_keys reports.
    if (c.menu != menu_name) {
      menu_name = c.menu;
      menu = window->menuBar()->addMenu("&" + c.menu);
    }
    if (c.kind == WindowCommand::Kind::submenu) {
      QMenu* sub = menu->addMenu(c.caption);
      sub->menuAction()->setObjectName(c.name);
      // Any submenu not named mnuZoom fills the Volume group; the reference lets one line store
      // the new group in the member it belongs to.
      QActionGroup*& group = c.name == "mnuZoom" ? zoom_group_ : volume_group_;
      group = new QActionGroup(window);
      if (c.name == "mnuZoom") {
        // A greyed zoom says why in its tooltip.
        sub->setToolTipsVisible(true);
        QObject::connect(sub, &QMenu::aboutToShow, window, h.offer_zooms);
        for (double z : kZooms) {
          // The caption is the scale as a whole percent (1.5 gives "150%"), while the exact scale
          // rides in the action's data.
          QAction* za = sub->addAction(QString("%1%").arg(static_cast<int>(z * 100)));
          za->setCheckable(true);
          za->setData(z);
          group->addAction(za);
          QObject::connect(za, &QAction::triggered, window,
                           [choose = h.choose_zoom, z] { choose(z); });
        }
      } else {
        for (int step : kVolumeSteps) {
          QAction* va = sub->addAction(QString("%1%").arg(step));
          va->setObjectName(QString("mnuVolume%1").arg(step));
          va->setCheckable(true);
          // Only the step equal to `volume` starts checked; a value not among kVolumeSteps leaves
          // none checked.
          va->setChecked(step == volume);
          va->setData(step);
          group->addAction(va);
          QObject::connect(va, &QAction::triggered, window,
                           [choose = h.choose_volume, step] { choose(step); });
        }
      }
    } else {
      QAction* a = menu->addAction(c.caption);
      a->setObjectName(c.name);
      a->setCheckable(c.kind == WindowCommand::Kind::check);
      // Every plain and check command is stored under its table name for command(); submenus are
      // not stored.
      commands_[c.name] = a;
      if (c.item) {
        // sync() reads every index of items_, so each MenuId below kMenuCount needs a command in
        // the table.
        items_[static_cast<std::size_t>(*c.item)] = a;
        // The machine owns the marks: a click only asks it, and the marks follow it.
        QObject::connect(a, &QAction::triggered, window,
                         [choose = h.choose, id = *c.item] { choose(id); });
      } else if (c.name == "mnuBooks") {
        QObject::connect(a, &QAction::triggered, window, h.open_books);
      } else if (c.name == "mnuRecord") {
        QObject::connect(a, &QAction::triggered, window, h.toggle_recording);
      } else if (c.name == "mnuSwitchSound") {
        QObject::connect(a, &QAction::triggered, window, h.switch_sound);
      } else if (c.name == "mnuFullScreen") {
        QObject::connect(a, &QAction::triggered, window, h.choose_full_screen);
      } else if (c.name == "mnuKeys") {
        QObject::connect(a, &QAction::triggered, window, h.open_keys);
      } else if (c.name == "mnuGentle") {
        a->setChecked(gentle);
        // The tick is set before the handler is connected, and toggled is used rather than
        // triggered, so the first tick does not call set_gentle and each later change passes the
        // new state.
        QObject::connect(a, &QAction::toggled, window, h.set_gentle);
      }
    }
    if (c.separator_after) menu->addSeparator();
  }
}

QAction* WindowMenus::command(const QString& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : it->second;
}

QList<QAction*> WindowMenus::zoom_actions() const {
  return zoom_group_->actions();
}

QList<QAction*> WindowMenus::volume_actions() const {
  return volume_group_->actions();
}

void WindowMenus::sync(const Machine& m) {
  for (std::size_t i = 0; i < kMenuCount; ++i)
    if (items_[i]->isCheckable()) items_[i]->setChecked(m.is_checked(static_cast<MenuId>(i)));
}

void WindowMenus::apply_keys(const KeyMap& keys) {
  const auto& commands = key_commands();
  // Position i in key_commands() is position i in the KeyMap. Button commands have no menu action
  // and are skipped, as is a name command() does not find.
  for (std::size_t i = 0; i < commands.size(); ++i)
    if (!commands[i].button)
      if (QAction* a = command(commands[i].name)) a->setShortcut(keys.key(i));
}

std::vector<KeysDialog::Taken> WindowMenus::taken_keys() const {
  std::vector<KeysDialog::Taken> taken;
  for (QAction* a : window_->menuBar()->actions()) {
    // The letter after '&' in a menu-bar caption, such as "&Help", gives the access key Alt+H.
    const QKeySequence key = QKeySequence::mnemonic(a->text());
    if (!key.isEmpty())
      taken.push_back({key, key.toString(QKeySequence::NativeText) + " opens the " +
                                QString(a->text()).remove('&') + " menu."});
  }
  // Every action in the window with a shortcut counts, except those key_command_named finds in the
  // key table, whose keys the dialog itself hands out.
  for (QAction* a : window_->findChildren<QAction*>())
    if (!a->shortcut().isEmpty() && !key_command_named(a->objectName()))
      taken.push_back({a->shortcut(), a->shortcut().toString(QKeySequence::NativeText) +
                                          " is the key of " + QString(a->text()).remove('&') +
                                          "."});
  return taken;
}

}  // namespace plindle
