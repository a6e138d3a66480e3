// The machine window on screens of 1280 x 800, 1366 x 768, 1920 x 1080 and
// 2560 x 1440: it opens no larger than its screen's free area, frame
// included, at the largest zoom that fits when the one kept does not; the
// zooms that do not fit are greyed, saying why; it stands whole on the
// screen; --zoom takes 200 as well as 200%.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "test_screens.hpp"
#include "windows/art/image_store.hpp"
#include "windows/front/layout.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/machine_window.hpp"

using namespace plindle;

namespace {

// A started machine in a window at `zoom`, standing on `screen` before it shows.
struct Fixture : MachineInWindow {
  Fixture(QScreen* on, double zoom)
      : MachineInWindow({.zoom = zoom, .screen = on, .show = false}) {}
  QRect free() const { return screen->availableGeometry(); }
  // Options > Zoom's items: 100%, 150%, 200%.
  QList<QAction*> zoom_items() const {
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
      if (menu->title() == "&Zoom") return menu->actions();
    return {};
  }
};

// The screens and the largest zoom each has room for, frame and menu bar included.
void screen_rows() {
  QTest::addColumn<QString>("screen");
  QTest::addColumn<double>("largest");
  QTest::newRow("1280x800") << "Laptop" << 1.0;
  QTest::newRow("1366x768") << "Small" << 1.0;
  QTest::newRow("1920x1080") << "Wide" << 1.5;
  QTest::newRow("2560x1440") << "Large" << 2.0;
}

}  // namespace

class ScreenFitTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Plindle");
    QCoreApplication::setApplicationName("plindle-test-screen-fit");
    for (const char* name : {"Laptop", "Small", "Wide", "Large"})
      QVERIFY2(screen_named(name), "the test's screens come from screens-four-sizes.json");
  }
  void init() { QSettings().clear(); }
  void cleanupTestCase() { QSettings().clear(); }

  // Kept at 200% (a larger screen before), the window opens at the largest
  // zoom its screen has room for, whole on it with its title bar.
  void aKeptZoomOpensAtTheLargestThatFits_data() { screen_rows(); }
  void aKeptZoomOpensAtTheLargestThatFits() {
    QFETCH(QString, screen);
    QFETCH(double, largest);
    Fixture f(screen_named(screen), 2.0);
    f.window.show_as_left();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QCOMPARE(f.window.zoom(), largest);
    QCOMPARE(f.window.view()->size(),
             QSize(qRound(kClientWidth * largest), qRound(kClientHeight * largest)));
    QTRY_VERIFY2(f.free().contains(f.window.frameGeometry()),
                 qPrintable(text_of(f.window.frameGeometry()) + " on " + text_of(f.free())));
    QVERIFY(f.window.frameGeometry().top() < f.window.geometry().top());  // a title bar, on it
  }

  // A zoom kept smaller than the largest stays as it is.
  void aZoomThatFitsIsKept() {
    Fixture f(screen_named("Large"), 1.5);
    f.window.show_as_left();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QCOMPARE(f.window.zoom(), 1.5);
  }

  // Options > Zoom greys the zooms the screen has no room for and says why;
  // chosen anyway, they change nothing.
  void zoomsThatDoNotFitAreGreyedWithTheReason_data() { screen_rows(); }
  void zoomsThatDoNotFitAreGreyedWithTheReason() {
    QFETCH(QString, screen);
    QFETCH(double, largest);
    Fixture f(screen_named(screen), 1.0);
    f.window.show_as_left();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    const QList<QAction*> items = f.zoom_items();
    QCOMPARE(items.size(), 3);
    for (QAction* a : items) {
      const double z = a->data().toDouble();
      const bool fits = z <= largest;
      QVERIFY2(a->isEnabled() == fits, qPrintable(a->text()));
      if (fits) continue;
      // The whole window at that zoom: the one at 100%, the machine grown.
      const QSize needs =
          f.window.frameGeometry().size() +
          QSize(qRound(kClientWidth * z) - kClientWidth, qRound(kClientHeight * z) - kClientHeight);
      QCOMPARE(a->toolTip(), QString("%1 needs %2 by %3; this screen has %4 by %5 free")
                                 .arg(a->text())
                                 .arg(needs.width())
                                 .arg(needs.height())
                                 .arg(f.free().width())
                                 .arg(f.free().height()));
      a->trigger();
      QCOMPARE(f.window.zoom(), 1.0);
      QCOMPARE(QSettings().value("window/zoom", 1.0).toDouble(), 1.0);
    }
  }

  // Moved onto a smaller screen, the window offers what that screen has room for.
  void theZoomsFollowTheScreenTheWindowIsOn() {
    Fixture f(screen_named("Large"), 1.0);
    f.window.show_as_left();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    for (QAction* a : f.zoom_items()) QVERIFY(a->isEnabled());
    f.window.move(screen_named("Laptop")->geometry().topLeft() + QPoint(20, 20));
    QTRY_COMPARE(f.window.screen(), screen_named("Laptop"));
    for (QAction* a : f.zoom_items()) QCOMPARE(a->isEnabled(), a->data().toDouble() == 1.0);
  }

  // Shown at a zoom larger than its screen, the window stands at the top-left
  // of the free area: its title bar and menus on the screen.
  void aWindowLargerThanItsScreenStandsAtItsTopLeft() {
    Fixture f(screen_named("Laptop"), 2.0);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QTRY_COMPARE(f.window.frameGeometry().topLeft(), f.free().topLeft());
  }

  // Larger than its screen one way only, it is centred the other way.
  void aWindowTallerThanItsScreenIsCentredAcross() {
    Fixture f(screen_named("Wide"), 2.0);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    const QRect frame = f.window.frameGeometry();
    QCOMPARE(frame.top(), f.free().top());
    QVERIFY2(qAbs((frame.left() - f.free().left()) - (f.free().right() - frame.right())) <= 1,
             qPrintable(text_of(frame)));
  }

  // --zoom takes 100, 150 and 200 with or without %, and 1, 1.5, 2.
  void theCommandLineZoomTakesPercentsWithoutTheSign() {
    struct Case {
      const char* zoom;
      int status;
    };
    const Case cases[] = {{"200", 0}, {"200%", 0}, {"150", 0}, {"100", 0},   {"1.5", 0},
                          {"2", 0},   {"300", 2},  {"2%", 2},  {"150%%", 2}, {"big", 2}};
    for (const Case& c : cases) {
      QProcess p;
      p.start(PLINDLE_PROGRAM, {"--zoom", c.zoom, "--paths"});
      QVERIFY(p.waitForFinished(60000));
      QVERIFY2(p.exitCode() == c.status, qPrintable(QString("--zoom %1: %2 %3")
                                                        .arg(c.zoom)
                                                        .arg(p.exitCode())
                                                        .arg(QString(p.readAllStandardError()))));
    }
  }
};

QTEST_MAIN(ScreenFitTest)
#include "test_screen_fit.moc"
