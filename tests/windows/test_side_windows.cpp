// Statistics, Books and Help on screens of 1600 x 1200 and 1366 x 768: each
// opens beside the machine where the screen has room, else over it but
// never over its reels or buttons; a place remembered over where the machine
// now stands is not used again; Esc closes each.
#include <QAction>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <vector>

#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "test_screens.hpp"
#include "windows/art/image_store.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/machine_window.hpp"

using namespace plindle;

namespace {

enum class Side { statistics, books, help };

const char* name_of(Side side) {
  switch (side) {
    case Side::statistics: return "Statistics";
    case Side::books: return "Books";
    default: return "Help";
  }
}

// The machine at `zoom` opened on a screen as the program opens it (centred),
// then moved to `at` (relative to the screen) when given.
struct Fixture : MachineInWindow {
  explicit Fixture(QScreen* on, std::optional<QPoint> at = std::nullopt, double zoom = 1)
      : MachineInWindow({.zoom = zoom, .shell = SentTo::window, .screen = on}) {
    if (!QTest::qWaitForWindowExposed(&window)) return;
    if (at) move_machine(*at);
  }
  bool move_machine(QPoint at) {
    window.move(screen->geometry().topLeft() + at);
    return QTest::qWaitFor(
        [&] { return window.frameGeometry().topLeft() == screen->geometry().topLeft() + at; });
  }
  QWidget* open(Side side) {
    switch (side) {
      case Side::statistics:
        // As the player opens it: the machine's own command.
        window.action(MenuId::statscreen)->trigger();
        window.refresh();
        return window.statistics_window();
      case Side::books: window.open_books(); return window.books_window();
      default: window.open_help(); return window.help_window();
    }
  }
  // Where the reels and the buttons stand on the screen.
  std::vector<QRect> reels_and_buttons() const {
    std::vector<QRect> rects;
    for (SlotId s :
         {SlotId::reel1, SlotId::reel2, SlotId::reel3, SlotId::Picture1, SlotId::cancelbutton,
          SlotId::hold1, SlotId::hold2, SlotId::hold3, SlotId::stopper, SlotId::start}) {
      const QRect r = window.view()->slot_rect_at_zoom(s);
      rects.emplace_back(window.view()->mapToGlobal(r.topLeft()), r.size());
    }
    return rects;
  }
  // The machine's face on the screen, below its title and menu bars.
  QRect face() const { return {window.view()->mapToGlobal(QPoint(0, 0)), window.view()->size()}; }
};

// What a side window must keep clear of, at least.
enum class Clear { reels_and_buttons, face, machine };

}  // namespace

Q_DECLARE_METATYPE(Side)
Q_DECLARE_METATYPE(Clear)

class SideWindowsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Plindle");
    QCoreApplication::setApplicationName("plindle-test-side-windows");
    QVERIFY2(screen_named("Desk") && screen_named("Small"),
             "the test's screens come from screens-side-windows.json");
  }
  void init() { QSettings().clear(); }
  void cleanupTestCase() { QSettings().clear(); }

  // Each side window stands whole on the machine's screen and never over its
  // reels or buttons; with room beside the machine it covers none of it.
  void sideWindowsKeepClearOfTheReelsAndButtons_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QPoint>("at");  // (-1, -1): where the machine opens, centred
    QTest::addColumn<Side>("side");
    QTest::addColumn<Clear>("clear");
    QTest::addColumn<double>("zoom");
    const QPoint centred(-1, -1);
    struct Row {
      const char* name;
      const char* screen;
      QPoint at;
      Side side;
      Clear clear;
      double zoom = 1;
    };
    const Row rows[] = {
        // 1600 x 1200, the machine centred: no room beside it for Statistics,
        // but a corner of the screen that leaves the machine's face alone.
        {"1600x1200 centred: Statistics", "Desk", centred, Side::statistics, Clear::face},
        {"1600x1200 centred: Books", "Desk", centred, Side::books, Clear::machine},
        {"1600x1200 centred: Help", "Desk", centred, Side::help, Clear::reels_and_buttons},
        {"1600x1200 at the left: Statistics", "Desk", {0, 100}, Side::statistics, Clear::machine},
        {"1600x1200 at the left: Books", "Desk", {0, 100}, Side::books, Clear::machine},
        {"1600x1200 at the left: Help", "Desk", {0, 100}, Side::help, Clear::machine},
        {"1600x1200 at the right: Help", "Desk", {800, 300}, Side::help, Clear::machine},
        {"1366x768 centred: Statistics", "Small", centred, Side::statistics,
         Clear::reels_and_buttons},
        {"1366x768 centred: Books", "Small", centred, Side::books, Clear::reels_and_buttons},
        {"1366x768 centred: Help", "Small", centred, Side::help, Clear::reels_and_buttons},
        {"1366x768 at the top-left: Statistics", "Small", {0, 0}, Side::statistics, Clear::machine},
        {"1366x768 at the bottom-right: Books", "Small", {570, 185}, Side::books, Clear::machine},
        // Zoomed, the machine leaves no room for Statistics at its zoom
        // clear of the reels and buttons: it opens smaller.
        {"1600x1200 at 150%: Statistics", "Desk", centred, Side::statistics,
         Clear::reels_and_buttons, 1.5},
        {"1600x1200 at 150%: Books", "Desk", centred, Side::books, Clear::reels_and_buttons, 1.5},
        {"1600x1200 at 150%: Help", "Desk", centred, Side::help, Clear::reels_and_buttons, 1.5},
        {"1600x1200 at 200%: Statistics", "Desk", centred, Side::statistics,
         Clear::reels_and_buttons, 2},
        {"1600x1200 at 200%: Books", "Desk", centred, Side::books, Clear::reels_and_buttons, 2},
        {"1600x1200 at 200%: Help", "Desk", centred, Side::help, Clear::reels_and_buttons, 2},
    };
    for (const Row& r : rows)
      QTest::newRow(r.name) << r.screen << r.at << r.side << r.clear << r.zoom;
  }
  void sideWindowsKeepClearOfTheReelsAndButtons() {
    QFETCH(QString, screen);
    QFETCH(QPoint, at);
    QFETCH(Side, side);
    QFETCH(Clear, clear);
    QFETCH(double, zoom);
    Fixture f(screen_named(screen), at == QPoint(-1, -1) ? std::nullopt : std::optional(at), zoom);
    QVERIFY(f.window.isVisible());
    QWidget* w = f.open(side);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect frame = w->frameGeometry(), free = f.screen->availableGeometry();
    const QString where =
        QString("%1 at %2, the machine at %3")
            .arg(name_of(side), text_of(frame), text_of(f.window.frameGeometry()));
    QVERIFY2(free.contains(frame), qPrintable(where));
    for (const QRect& r : f.reels_and_buttons())
      QVERIFY2(!frame.intersects(r), qPrintable(where + " over " + text_of(r)));
    if (clear == Clear::face) QVERIFY2(!frame.intersects(f.face()), qPrintable(where));
    if (clear == Clear::machine)
      QVERIFY2(!frame.intersects(f.window.frameGeometry()), qPrintable(where));
    // Books smaller than its charts scrolls them rather than squeeze them.
    for (QWidget* chart : w->findChildren<QWidget*>())
      if (chart->inherits("QChartView")) QVERIFY2(chart->height() >= 200, qPrintable(where));
  }

  // Left by the player in the screen's bottom-right corner, clear of the
  // machine; then the machine moved into that corner, its Start button under
  // the place: the side window opens clear of the reels and buttons again.
  void aRememberedPlaceOverTheMachineIsNotUsedAgain_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Side>("side");
    QTest::newRow("1600x1200: Statistics") << "Desk" << Side::statistics;
    QTest::newRow("1600x1200: Books") << "Desk" << Side::books;
    QTest::newRow("1366x768: Statistics") << "Small" << Side::statistics;
    QTest::newRow("1366x768: Books") << "Small" << Side::books;
  }
  void aRememberedPlaceOverTheMachineIsNotUsedAgain() {
    QFETCH(QString, screen);
    QFETCH(Side, side);
    Fixture f(screen_named(screen), QPoint(0, 0));
    QWidget* w = f.open(side);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect free = f.screen->availableGeometry();
    const QPoint corner = free.bottomRight() + QPoint(1, 1) -
                          QPoint(w->frameGeometry().width(), w->frameGeometry().height());
    w->move(corner);
    QTRY_COMPARE(w->frameGeometry().topLeft(), corner);
    QVERIFY(!w->frameGeometry().intersects(f.window.frameGeometry()));
    const QRect left = w->frameGeometry();
    w->close();
    QTRY_VERIFY(!w->isVisible());

    const QSize machine = f.window.frameGeometry().size();
    QVERIFY(f.move_machine(free.bottomRight() + QPoint(1, 1) -
                           QPoint(machine.width(), machine.height()) -
                           f.screen->geometry().topLeft()));
    bool over = false;
    for (const QRect& r : f.reels_and_buttons()) over |= left.intersects(r);
    QVERIFY2(over, qPrintable(text_of(left) + " is not over the machine now"));

    QCOMPARE(f.open(side), w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect frame = w->frameGeometry();
    QVERIFY(free.contains(frame));
    for (const QRect& r : f.reels_and_buttons())
      QVERIFY2(!frame.intersects(r), qPrintable(text_of(frame) + " over " + text_of(r)));
  }

  // Esc closes each side window; for Statistics, as Return does.
  void escClosesEachSideWindow_data() {
    QTest::addColumn<Side>("side");
    QTest::newRow("Statistics") << Side::statistics;
    QTest::newRow("Books") << Side::books;
    QTest::newRow("Help") << Side::help;
  }
  void escClosesEachSideWindow() {
    QFETCH(Side, side);
    Fixture f(screen_named("Desk"));
    QWidget* w = f.open(side);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QWidget* at = w->focusWidget() ? w->focusWidget() : w;
    QTest::keyClick(at, Qt::Key_Escape);
    f.window.refresh();
    QTRY_VERIFY(!w->isVisible());
    if (side == Side::statistics) {
      QVERIFY(!f.m.stats.open);
      QVERIFY(!f.m.running(TimerId::stats_Timer1));
    }
    QVERIFY(f.window.isVisible());
  }
};

QTEST_MAIN(SideWindowsTest)
#include "test_side_windows.moc"
