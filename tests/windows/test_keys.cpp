// The player's own keys (Options > Keys...): a key given in the dialog
// presses its button or chooses its command and the old one no longer does;
// a key another row has is refused saying which; Restore Defaults; the map
// kept in Qt's settings for the next window; the tooltips and the help page
// show the keys in use.
#include <QAction>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "windows/art/image_store.hpp"
#include "windows/front/key_map.hpp"
#include "windows/front/slot_help.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/machine_window.hpp"
#include "windows/screens/help_window.hpp"
#include "windows/screens/keys_dialog.hpp"

using namespace plindle;

namespace {

// A started machine in its window, in virtual time, the window active so
// that the menu commands' keys reach it.
struct Fixture : MachineInWindow {
  Fixture() : MachineInWindow({.cues_recorded = false, .shell = SentTo::recorder}) { activate(); }
  void activate() {
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }
  void press(QKeyCombination key) {
    QTest::keyClick(&window, key.key(), key.keyboardModifiers());
    window.refresh();
  }
  KeysDialog* open_keys() {
    window.open_keys();
    auto* d = qobject_cast<KeysDialog*>(window.keys_dialog());
    if (d && !QTest::qWaitForWindowExposed(d)) return nullptr;
    return d;
  }
};

int row_of(const char* name) {
  return static_cast<int>(*key_command_named(name));
}

// Selects the row of `name` and presses `key` on the table, as a player does.
void give(KeysDialog* d, const char* name, QKeyCombination key) {
  d->table()->selectRow(row_of(name));
  d->table()->setFocus();
  QTest::keyClick(d->table(), key.key(), key.keyboardModifiers());
}

void press_ok(KeysDialog* d) {
  d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

QKeyCombination keys(const char* text) {
  return QKeySequence::fromString(text, QKeySequence::PortableText)[0];
}

}  // namespace

class KeysTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // Settings of this program's own, whatever other tests run beside it.
    QCoreApplication::setOrganizationName("Plindle");
    QCoreApplication::setApplicationName("plindle-test-keys");
    qputenv("PLINDLE_DATA_DIR", PLINDLE_SOURCE_DIR "/assets");
  }
  void init() {
    QSettings().clear();
    use_keys(KeyMap());
  }
  void cleanupTestCase() { QSettings().clear(); }

  // Given in the dialog, a key presses its button or chooses its menu
  // command; the key it had before no longer does. Down is given after
  // Enter, since the arrows move between rows.
  void aChangedKeyPressesItsButtonAndTheOldOneNoLonger_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("old_key");
    QTest::addColumn<QString>("new_key");
    QTest::addColumn<bool>("after_enter");
    QTest::newRow("Start") << "start"
                           << "Space"
                           << "X" << false;
    QTest::newRow("Hold 2 to an arrow") << "hold2"
                                        << "2"
                                        << "Down" << true;
    QTest::newRow("Coins") << "coins"
                           << "I"
                           << "F5" << false;
    QTest::newRow("Statistics") << "statscreen"
                                << "Ctrl+T"
                                << "Shift+F6" << false;
  }
  void aChangedKeyPressesItsButtonAndTheOldOneNoLonger() {
    QFETCH(QString, command);
    QFETCH(QString, old_key);
    QFETCH(QString, new_key);
    QFETCH(bool, after_enter);
    Fixture f;
    f.m.hold_offer = Word::yes;
    KeysDialog* d = f.open_keys();
    QVERIFY(d);
    const QByteArray name = command.toLatin1();
    if (after_enter) give(d, name, keys("Return"));
    give(d, name, keys(qPrintable(new_key)));
    QCOMPARE(d->table()->item(row_of(name), 1)->text(),
             QKeySequence(keys(qPrintable(new_key))).toString(QKeySequence::NativeText));
    press_ok(d);
    QCOMPARE(current_keys().key(command), QKeySequence(keys(qPrintable(new_key))));
    f.activate();

    // What the command has done so far.
    auto done = [&] {
      if (command == "start") return f.m.credits < 20;
      if (command == "hold2") return f.m.held2 == Word::yes;
      if (command == "coins") return !f.rec.messages.empty();
      return f.rec.statistics;
    };
    f.press(keys(qPrintable(old_key)));
    QVERIFY2(!done(), "the old key still works");
    f.press(keys(qPrintable(new_key)));
    QVERIFY2(done(), "the new key does nothing");
  }

  // A key another row has, or the window keeps for itself, is refused with a
  // message saying who has it; the row keeps its key.
  void aKeyInUseIsRefusedSayingWhoHasIt_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("after_enter");
    QTest::newRow("another button's") << "hold1"
                                      << "S"
                                      << "S is already the key of Streak" << false;
    QTest::newRow("a menu command's") << "soundoff"
                                      << "Ctrl+N"
                                      << "the key of Game > New" << false;
    QTest::newRow("Enter") << "cancel"
                           << "Return"
                           << "Enter always presses Start" << true;
    QTest::newRow("a menu's access key") << "flon"
                                         << "Alt+G"
                                         << "opens the Game menu" << false;
    QTest::newRow("Ctrl on a button") << "coins"
                                      << "Ctrl+K"
                                      << "a key alone" << false;
    // The window presses Start on Shift+Enter too.
    QTest::newRow("Shift+Enter on a menu command") << "newgame"
                                                   << "Shift+Return"
                                                   << "Enter always presses Start" << false;
  }
  void aKeyInUseIsRefusedSayingWhoHasIt() {
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(QString, said);
    QFETCH(bool, after_enter);
    Fixture f;
    KeysDialog* d = f.open_keys();
    const QByteArray name = command.toLatin1();
    const QString before = d->table()->item(row_of(name), 1)->text();
    if (after_enter) give(d, name, keys("Return"));
    give(d, name, keys(qPrintable(key)));
    QMessageBox* box = d->refusal();
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QVERIFY2(box->text().contains(said, Qt::CaseInsensitive), qPrintable(box->text()));
    box->button(QMessageBox::Ok)->click();
    QVERIFY(!box->isVisible());
    QCOMPARE(d->table()->item(row_of(name), 1)->text(), before);
    QCOMPARE(d->keys(), KeyMap());
  }

  void restoreDefaultsBringsTheDefaultsBack() {
    Fixture f;
    KeyMap mine;
    mine.set(*key_command_named("start"), QKeySequence(Qt::Key_X));
    mine.set(*key_command_named("exgam"), {});
    mine.set(*key_command_named("soundon"), QKeySequence(Qt::Key_F8));
    f.window.set_keys(mine);
    QCOMPARE(f.window.action(MenuId::exgam)->shortcut(), QKeySequence());
    KeysDialog* d = f.open_keys();
    QCOMPARE(d->table()->item(row_of("start"), 1)->text(), QString("X"));
    d->restore_defaults_button()->click();
    QCOMPARE(d->table()->item(row_of("start"), 1)->text(), QString("Space"));
    press_ok(d);
    QCOMPARE(current_keys(), KeyMap());
    QCOMPARE(f.window.action(MenuId::exgam)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(f.window.action(MenuId::soundon)->shortcut(), QKeySequence());
    QSettings settings;
    settings.beginGroup("keys");
    QCOMPARE(settings.childKeys(), QStringList());
    f.activate();
    f.press(keys("Space"));
    QCOMPARE(f.m.credits, 19.0f);
  }

  // Kept in Qt's settings, the map is what the next window uses; a map kept
  // there that gives a key twice is not used.
  void theMapIsKeptAndANewWindowReadsIt() {
    {
      Fixture f;
      KeysDialog* d = f.open_keys();
      give(d, "start", keys("X"));
      give(d, "newgame", keys("F9"));
      give(d, "cancel", keys("Return"));  // waits for any key
      give(d, "cancel", keys("Return"));  // refused
      d->refusal()->button(QMessageBox::Ok)->click();
      d->clear_button()->click();
      press_ok(d);
    }
    QSettings settings;
    QCOMPARE(settings.value("keys/start").toString(), QString("X"));
    QCOMPARE(settings.value("keys/newgame").toString(), QString("F9"));
    QCOMPARE(settings.value("keys/cancel").toString(), QString(""));
    QVERIFY(!settings.contains("keys/hold1"));
    use_keys(KeyMap());  // forgotten here: the next window reads them

    Fixture f;
    QCOMPARE(current_keys().key("start"), QKeySequence(Qt::Key_X));
    QCOMPARE(current_keys().key("cancel"), QKeySequence());
    QCOMPARE(f.window.action(MenuId::newgame)->shortcut(), QKeySequence(Qt::Key_F9));
    QCOMPARE(MachineWindow::slot_for_key(Qt::Key_X), std::optional<SlotId>(SlotId::start));
    QCOMPARE(MachineWindow::slot_for_key(Qt::Key_Space), std::nullopt);
    QCOMPARE(MachineWindow::slot_for_key(Qt::Key_Return), std::optional<SlotId>(SlotId::start));

    settings.setValue("keys/hold1", "X");  // Start's too
    QCOMPARE(KeyMap::load(), KeyMap());
  }

  // A key kept in the settings that the window holds for something fixed
  // (Enter for Start, Tab for moving between the parts of a window) is not
  // used: that command has its default, the others keep theirs, and Enter
  // still presses Start.
  void aKeptKeyTheWindowHoldsIsNotUsed_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::newRow("Game > New on Enter") << "newgame"
                                         << "Return";
    QTest::newRow("Statistics on the keypad's Enter") << "statscreen"
                                                      << "Num+Enter";
    QTest::newRow("Sound On on Shift+Enter") << "soundon"
                                             << "Shift+Return";
    QTest::newRow("Cancel on Enter") << "cancel"
                                     << "Return";
    QTest::newRow("Game > New on Tab") << "newgame"
                                       << "Tab";
  }
  void aKeptKeyTheWindowHoldsIsNotUsed() {
    QFETCH(QString, command);
    QFETCH(QString, key);
    QSettings settings;
    settings.setValue("keys/" + command, key);
    settings.setValue("keys/coins", "K");
    const KeyMap kept = KeyMap::load();
    const std::size_t i = *key_command_named(command);
    QCOMPARE(kept.key(i), key_commands()[i].default_key);
    QCOMPARE(kept.key("coins"), QKeySequence(Qt::Key_K));

    Fixture f;
    QCOMPARE(current_keys(), kept);
    f.press(keys("Return"));
    QCOMPARE(f.m.credits, 19.0f);
    QVERIFY2(f.rec.asked.empty(), f.rec.asked.c_str());
    QVERIFY(!f.rec.statistics);
  }

  // The tooltips of the buttons and the help page name the keys in use, also
  // when the help is already open.
  // Ctrl+B opens Books; Ctrl+M switches the machine's sound on and off
  // through its own Sound On and Sound Off; the help page lists both.
  void booksAndSwitchingSoundHaveKeys() {
    Fixture f;
    f.press(Qt::CTRL | Qt::Key_B);
    QVERIFY(f.window.books_window() && f.window.books_window()->isVisible());
    f.window.books_window()->close();
    f.activate();
    QVERIFY(!f.m.is_checked(MenuId::soundon));  // no machine file: neither is checked
    f.press(Qt::CTRL | Qt::Key_M);
    QVERIFY(f.m.is_checked(MenuId::soundon));
    QCOMPARE(f.m.sound, Word::on);
    f.press(Qt::CTRL | Qt::Key_M);
    QVERIFY(f.m.is_checked(MenuId::soundoff));
    QCOMPARE(f.m.sound, Word::off);
    const QString page = with_keys("<table><!-- more keys --></table>", current_keys());
    QVERIFY2(page.contains("<kbd>Ctrl</kbd>+<kbd>B</kbd></td><td>Game &rarr; Books"),
             qPrintable(page));
    QVERIFY2(page.contains("<kbd>Ctrl</kbd>+<kbd>M</kbd></td><td>Options &rarr; Switch Sound"),
             qPrintable(page));
  }

  void tooltipsAndTheHelpShowTheKeysInUse() {
    Fixture f;
    f.window.open_help();
    auto* help = qobject_cast<HelpWindow*>(f.window.help_window());
    QVERIFY(help && help->page_found());
    const QString page = help->browser()->toPlainText();
    QVERIFY2(page.contains("Space or Enter"), qPrintable(page));
    QVERIFY(page.contains("Ctrl+N"));
    QCOMPARE(slot_tooltip(SlotId::Picture1), QString("Turn £1 of your bank into four credits (I)"));

    KeyMap mine;
    mine.set(*key_command_named("start"), QKeySequence(Qt::Key_X));
    mine.set(*key_command_named("coins"), QKeySequence(Qt::Key_K));
    mine.set(*key_command_named("hold3"), {});
    mine.set(*key_command_named("newgame"), QKeySequence(Qt::Key_F9));
    mine.set(*key_command_named("soundoff"), QKeySequence(Qt::ALT | Qt::Key_F7));
    f.window.set_keys(mine);

    QCOMPARE(slot_tooltip(SlotId::Picture1), QString("Turn £1 of your bank into four credits (K)"));
    QCOMPARE(slot_tooltip(SlotId::start), QString("Start a game (X)"));
    QVERIFY(!slot_tooltip(SlotId::hold3).contains('('));
    MachineView* view = f.window.view();
    QCOMPARE(view->tooltip_at(view->slot_rect_at_zoom(SlotId::Picture1).center()),
             slot_tooltip(SlotId::Picture1));

    const QString now = help->browser()->toPlainText();
    QVERIFY2(now.contains("X or Enter"), qPrintable(now));
    QVERIFY(now.contains("(or X)"));
    QVERIFY(now.contains("(K)"));
    QVERIFY(!now.contains("Space or Enter"));
    QVERIFY(!now.contains("Ctrl+N"));
    QVERIFY(now.contains("F9"));
    // A key the page's table does not name gets a row of its own.
    QVERIFY(now.contains("Alt+F7"));
    QVERIFY(now.contains("Options → Sound Off"));
  }
};

QTEST_MAIN(KeysTest)
#include "test_keys.moc"
