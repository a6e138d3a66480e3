// The table of window commands against what the player sees: each menu
// command is in its menu, in the table's order, with its caption, access key,
// key and tick box; the help page's keys table names a command of ours in
// each of its keys and says of each keyed command what the table says.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTextDocumentFragment>
#include <QtTest>

#include "machine_in_window.hpp"
#include "windows/front/key_map.hpp"

using namespace plindle;

namespace {

// The machine in its window, not shown: only its menus are read.
struct Fixture : MachineInWindow {
  Fixture() : MachineInWindow({.shell = SentTo::recorder, .show = false}) {}
};

QString help_page() {
  // The page as the sources hold it, beside this test's own folder.
  QFile file(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../assets/help/help.htm");
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// The rows of the page's keys table, each as its two cells' plain text.
struct Row {
  QString key, says;
};
std::vector<Row> keys_table(const QString& page) {
  std::vector<Row> rows;
  const qsizetype from = page.indexOf("<h2 id=\"keys\">");
  const qsizetype to = page.indexOf("</table>", from);
  if (from < 0 || to < 0) return rows;
  static const QRegularExpression row("<tr><td>(.*?)</td><td>(.*?)</td></tr>");
  auto plain = [](const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
  };
  for (auto it = row.globalMatch(page.mid(from, to - from)); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    rows.push_back({plain(m.captured(1)), plain(m.captured(2))});
  }
  return rows;
}

}  // namespace

class WindowCommandsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Plindle");
    QCoreApplication::setApplicationName("plindle-test-window-commands");
    QSettings().clear();
  }
  void cleanupTestCase() { QSettings().clear(); }

  void eachMenuCommandIsInItsMenuAsTheTableHasIt() {
    Fixture f;
    // The menu bar walked as the player sees it: each menu's commands in order.
    QStringList seen;
    for (QAction* title : f.window.menuBar()->actions())
      for (QAction* a : title->menu()->actions())
        if (!a->isSeparator()) seen << title->text() + " " + a->objectName();
    QStringList want;
    for (const WindowCommand& c : window_commands())
      if (!c.menu.isEmpty()) want << "&" + c.menu + " " + c.name;
    QCOMPARE(seen, want);

    for (const WindowCommand& c : window_commands()) {
      if (c.menu.isEmpty()) continue;
      auto* a = f.window.findChild<QAction*>(c.name);
      QVERIFY2(a, qPrintable(c.name));
      QCOMPARE(a->text(), c.caption);
      QVERIFY2(!QKeySequence::mnemonic(a->text()).isEmpty(), qPrintable(c.name));
      QCOMPARE(a->isCheckable(), c.kind == WindowCommand::Kind::check);
      QCOMPARE(a->menu() != nullptr, c.kind == WindowCommand::Kind::submenu);
      if (c.item) QCOMPARE(f.window.action(*c.item), a);
      QCOMPARE(a->shortcut(), c.keyed ? c.default_key : QKeySequence());
    }
  }

  // Within a menu no two commands share an access key.
  void accessKeysAreUniqueWithinEachMenu() {
    Fixture f;
    for (QAction* title : f.window.menuBar()->actions()) {
      QSet<QString> keys;
      for (QAction* a : title->menu()->actions()) {
        if (a->isSeparator()) continue;
        const QString key = QKeySequence::mnemonic(a->text()).toString();
        QVERIFY2(!keys.contains(key), qPrintable(title->text() + " " + a->text()));
        keys.insert(key);
      }
    }
  }

  void theHelpPagesKeysTableSaysWhatTheTableDoes() {
    const QString page = help_page();
    QVERIFY(!page.isEmpty());
    // Every key the page names is one of ours.
    static const QRegularExpression span("data-keys=\"([^\"]*)\"");
    for (auto it = span.globalMatch(page); it.hasNext();) {
      const QString name = it.next().captured(1);
      QVERIFY2(key_command_named(name), qPrintable(name));
    }
    // Shown with the default keys, each command that has one is in a row of
    // the table that names its key and says what the table says of it.
    const std::vector<Row> rows = keys_table(with_keys(page, KeyMap()));
    QVERIFY(!rows.empty());
    for (const KeyCommand& c : key_commands()) {
      if (c.default_key.isEmpty()) continue;
      const QString key = c.default_key.toString(QKeySequence::NativeText);
      const QString says = window_commands()[c.command].help;
      bool found = false;
      for (const Row& r : rows) {
        if (!r.key.split(' ').contains(key)) continue;  // "Space or Enter", "1 2 3"
        found = true;
        QVERIFY2(r.says == says, qPrintable(c.name + ": " + r.says + " / " + says));
      }
      QVERIFY2(found, qPrintable(c.name));
    }
  }
};

QTEST_MAIN(WindowCommandsTest)
#include "test_window_commands.moc"
