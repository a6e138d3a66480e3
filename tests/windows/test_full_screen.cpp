// View > Full Screen on a square, a wide and a large screen: the machine at the
// largest scale that fits, centred and drawn sharp at that scale; a click,
// a tooltip and the focus ring where the scaled buttons stand; the menu bar
// back on Alt or at the top edge; F11 and Esc leave it with the zoom, size
// and place of before; the choice kept for the next window.
#include <QAction>
#include <QFile>
#include <QHelpEvent>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "test_screens.hpp"
#include "windows/art/image_store.hpp"
#include "windows/front/key_map.hpp"
#include "windows/front/layout.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/machine_window.hpp"
#include "windows/machine/slot_focus.hpp"
#include "windows/screens/keys_dialog.hpp"

using namespace plindle;

namespace {

// A started machine in its window on a screen, active so that the menu
// commands' keys reach it.
struct Fixture : MachineInWindow {
  Fixture(QScreen* on, double zoom)
      : MachineInWindow({.zoom = zoom, .screen = on, .show = false}) {}
  // Shows the window as the program does.
  bool show() {
    window.show_as_left();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(&window, key, modifiers);
    window.refresh();
  }
  bool covers_screen() {
    return QTest::qWaitFor([&] {
      return window.isFullScreen() && window.geometry() == screen->geometry() &&
             view()->isVisible();
    });
  }
  MachineView* view() { return window.view(); }
  // Where the machine stands on the screen.
  QRect machine() { return QRect(view()->mapToGlobal(QPoint(0, 0)), view()->size()); }
  // A point of the view as the window system hands it to the window.
  QPoint in_window(QPoint view_point) { return view()->mapTo(&window, view_point); }
};

// Within one pixel: edges at a fractional scale are rounded.
bool near(double a, double b, double within = 1.0) {
  return std::abs(a - b) <= within;
}

// The two screens, each from a zoom of its own.
void screen_rows() {
  QTest::addColumn<QString>("screen");
  QTest::addColumn<double>("zoom");
  QTest::newRow("1280x1024 from 100%") << "Square" << 1.0;
  QTest::newRow("1920x1080 from 150%") << "Wide" << 1.5;
}

bool gold(QRgb c) {
  return qRed(c) > 220 && qGreen(c) > 180 && qBlue(c) < 110;
}

}  // namespace

class FullScreenTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Plindle");
    QCoreApplication::setApplicationName("plindle-test-full-screen");
    QVERIFY2(screen_named("Square") && screen_named("Wide") && screen_named("Wall"),
             "the test's screens come from screens-full-screen.json");
  }
  void init() {
    QSettings().clear();
    use_keys(KeyMap());
  }
  void cleanupTestCase() { QSettings().clear(); }

  // The machine fills the screen one way and is centred the other, drawn at
  // its scale from pictures made at that scale, the menu bar hidden.
  void fitsItsScreenCentredAndSharp_data() { screen_rows(); }
  void fitsItsScreenCentredAndSharp() {
    QFETCH(QString, screen);
    QFETCH(double, zoom);
    Fixture f(screen_named(screen), zoom);
    QVERIFY(f.show());
    f.press(Qt::Key_F11);
    QVERIFY(f.covers_screen());
    QVERIFY(f.window.findChild<QAction*>("mnuFullScreen")->isChecked());
    QVERIFY(!f.window.menuBar()->isVisible());
    QCOMPARE(f.window.zoom(), zoom);

    const QRect s = f.screen->geometry(), m = f.machine();
    QVERIFY2(s.contains(m),
             qPrintable(QString("%1 on %2").arg(QDebug::toString(m), QDebug::toString(s))));
    const bool across = m.left() == s.left() && m.right() == s.right();
    const bool down = m.top() == s.top() && m.bottom() == s.bottom();
    QVERIFY2(across != down, "it touches one pair of the screen's edges");
    QVERIFY(near(m.left() - s.left(), s.right() - m.right()));
    QVERIFY(near(m.top() - s.top(), s.bottom() - m.bottom()));
    QVERIFY(near(m.width() * double(kClientHeight) / kClientWidth, m.height()));

    // Drawn at the scale: the store's pictures are the scaled slots' size,
    // and the view shows them pixel for pixel.
    const double scale = m.width() / double(kClientWidth);
    QVERIFY(near(f.images.zoom(), scale, 0.002));
    const QRect start = f.view()->slot_rect_at_zoom(SlotId::start);
    const QImage art = f.images.pixmap(f.m.slot(SlotId::start).image).toImage();
    QVERIFY(near(art.width(), start.width()) && near(art.height(), start.height()));
    const QImage shot = f.view()->grab().toImage();
    for (QPoint inside : {QPoint(art.width() / 2, art.height() / 2), QPoint(12, art.height() / 3)})
      QCOMPARE(QColor(shot.pixel(start.topLeft() + inside)), QColor(art.pixel(inside)));
  }

  // Start's rectangle at the scale is where a click, the tooltip and the
  // focus ring find Start.
  void startIsWhereTheScaledTableSays_data() { screen_rows(); }
  void startIsWhereTheScaledTableSays() {
    QFETCH(QString, screen);
    QFETCH(double, zoom);
    Fixture f(screen_named(screen), zoom);
    QVERIFY(f.show());
    f.press(Qt::Key_F11);
    QVERIFY(f.covers_screen());
    const double scale = f.view()->zoom();
    const QRect start = f.view()->slot_rect_at_zoom(SlotId::start);
    const SlotRect table = slot_rect(SlotId::start);
    QVERIFY(near(start.left(), table.left * scale) && near(start.top(), table.top * scale));
    QVERIFY(near(start.width(), table.width * scale) && near(start.height(), table.height * scale));

    // Through the window system, as a player's click comes.
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, {}, f.in_window(start.center()));
    f.window.refresh();
    QCOMPARE(f.m.credits, 19.0f);

    QVERIFY(f.view()->hasFocus());
    SlotFocus::of(*f.view())->focus(*spot_of(SlotId::start));
    QApplication::processEvents();
    const QImage shot = f.view()->grab().toImage();
    int ring = 0;
    for (int x = start.left() - int(8 * scale); x < start.left(); ++x)
      ring += gold(shot.pixel(x, start.center().y()));
    QVERIFY2(ring > 0, "the ring stands just outside Start");

    QHelpEvent tip(QEvent::ToolTip, start.center(), f.view()->mapToGlobal(start.center()));
    QApplication::sendEvent(f.view(), &tip);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().startsWith("Start a game"), qPrintable(QToolTip::text()));
    QToolTip::hideText();
  }

  // Alt shows the menu bar over the machine, which stays where it is; Alt
  // again hides it. The mouse at the top edge shows it, and hides it when it
  // goes down over the machine again.
  void altAndTheTopEdgeBringTheMenuBarBack() {
    Fixture f(screen_named("Square"), 1);
    QVERIFY(f.show());
    f.press(Qt::Key_F11);
    QVERIFY(f.covers_screen());
    const QRect machine = f.machine();
    QMenuBar* bar = f.window.menuBar();
    QVERIFY(!bar->isVisible());

    f.press(Qt::Key_Alt);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry().top(), 0);
    QTRY_COMPARE(f.machine(), machine);
    f.press(Qt::Key_Alt);
    QVERIFY(!bar->isVisible());
    QTRY_COMPARE(f.machine(), machine);

    const int middle = f.window.width() / 2;
    QTest::mouseMove(f.window.windowHandle(), QPoint(middle, f.window.height() / 2));
    QVERIFY(!bar->isVisible());
    QTest::mouseMove(f.window.windowHandle(), QPoint(middle, 0));
    QTRY_VERIFY(bar->isVisible());
    QTest::mouseMove(f.window.windowHandle(), QPoint(middle, f.window.height() / 2));
    QTRY_VERIFY(!bar->isVisible());

    // A key for the machine puts a bar shown by Alt away, and presses its button.
    f.press(Qt::Key_Alt);
    QVERIFY(bar->isVisible());
    f.press(Qt::Key_Space);
    QVERIFY(!bar->isVisible());
    QCOMPARE(f.m.credits, 19.0f);
  }

  // F11 or Esc: the window comes back at its zoom, size and place, the
  // menu bar over the machine again.
  void leavingBringsBackZoomSizeAndPlace_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("key");
    QTest::newRow("F11 on 1280x1024 at 100%") << "Square" << 1.0 << int(Qt::Key_F11);
    QTest::newRow("Esc on 1280x1024 at 150%") << "Square" << 1.5 << int(Qt::Key_Escape);
    // 200% needs more than 1920 x 1080: the larger screen has room for it.
    QTest::newRow("F11 on 2560x1440 at 200%") << "Wall" << 2.0 << int(Qt::Key_F11);
    QTest::newRow("Esc on 1920x1080 at 100%") << "Wide" << 1.0 << int(Qt::Key_Escape);
  }
  void leavingBringsBackZoomSizeAndPlace() {
    QFETCH(QString, screen);
    QFETCH(double, zoom);
    QFETCH(int, key);
    Fixture f(screen_named(screen), zoom);
    QVERIFY(f.show());
    const QRect before = f.window.geometry();
    const QSize view = f.view()->size();
    f.press(Qt::Key_F11);
    QVERIFY(f.covers_screen());
    f.press(Qt::Key(key));
    QTRY_COMPARE(f.window.geometry(), before);
    QVERIFY(!f.window.isFullScreen());
    QVERIFY(!f.window.findChild<QAction*>("mnuFullScreen")->isChecked());
    QCOMPARE(f.window.zoom(), zoom);
    QCOMPARE(f.view()->size(), view);
    QCOMPARE(f.window.minimumSize(), f.window.maximumSize());
    QCOMPARE(f.images.zoom(), zoom);
    QVERIFY(f.window.menuBar()->isVisible());
    QCOMPARE(f.view()->parentWidget(), &f.window);
    // Still the machine's keys and clicks.
    f.press(Qt::Key_Space);
    QCOMPARE(f.m.credits, 19.0f);
  }

  // A zoom chosen in full screen is the window's when it leaves.
  void aZoomChosenInFullScreenWaitsForTheWindow() {
    Fixture f(screen_named("Wide"), 1);
    QVERIFY(f.show());
    f.press(Qt::Key_F11);
    QVERIFY(f.covers_screen());
    const QRect machine = f.machine();
    f.window.set_zoom(1.5);
    QCOMPARE(f.machine(), machine);
    f.press(Qt::Key_F11);
    QTRY_VERIFY(!f.window.isFullScreen());
    QTRY_COMPARE(f.view()->size(), QSize(1188, 831));
  }

  // Esc belongs to a button that was given it: it presses the button, and
  // F11 still leaves.
  void escIsLeftToAButtonThatHasIt() {
    Fixture f(screen_named("Square"), 1);
    KeyMap keys;
    keys.set(*key_command_named("start"), QKeySequence(Qt::Key_Escape));
    f.window.set_keys(keys);
    QVERIFY(f.show());
    f.press(Qt::Key_F11);
    QVERIFY(f.covers_screen());
    f.press(Qt::Key_Escape);
    QCOMPARE(f.m.credits, 19.0f);
    QVERIFY(f.window.full_screen());
    f.press(Qt::Key_F11);
    QTRY_VERIFY(!f.window.isFullScreen());
  }

  // Left full screen, the machine opens full screen next time, as a cabinet
  // does; left in its window, in its window.
  void fullScreenIsKeptForTheNextWindow() {
    {
      Fixture f(screen_named("Wide"), 1);
      QVERIFY(f.show());
      f.press(Qt::Key_F11);
      QVERIFY(f.covers_screen());
    }
    QVERIFY(MachineWindow::kept_full_screen());
    {
      Fixture f(screen_named("Wide"), 1);
      QVERIFY(f.show());
      QVERIFY(f.covers_screen());
      QCOMPARE(f.machine().height(), f.screen->geometry().height());
      // Leaving a window opened full screen, it stands where windows open.
      f.press(Qt::Key_Escape);
      QTRY_VERIFY(!f.window.isFullScreen());
      QTRY_VERIFY(f.screen->availableGeometry().contains(f.window.frameGeometry()));
      QCOMPARE(f.view()->size(), QSize(kClientWidth, kClientHeight));
    }
    QVERIFY(!MachineWindow::kept_full_screen());
    Fixture f(screen_named("Wide"), 1);
    QVERIFY(f.show());
    QVERIFY(!f.window.isFullScreen());
    QCOMPARE(f.view()->size(), QSize(kClientWidth, kClientHeight));
  }

  // F11 is listed with the keys: in the Keys dialog and in the help page.
  void fullScreenIsListedWithTheKeys() {
    Fixture f(screen_named("Square"), 1);
    QVERIFY(f.show());
    f.window.open_keys();
    auto* d = qobject_cast<KeysDialog*>(f.window.keys_dialog());
    QVERIFY(d);
    const int row = static_cast<int>(*key_command_named("mnuFullScreen"));
    QCOMPARE(d->table()->item(row, 0)->text(), QString("View > Full Screen"));
    QCOMPARE(d->table()->item(row, 1)->text(), QString("F11"));
    d->reject();

    QFile page(PLINDLE_SOURCE_DIR "/assets/help/help.htm");
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = with_keys(QString::fromUtf8(page.readAll()), KeyMap());
    QVERIFY2(html.contains(QRegularExpression("<kbd>F11</kbd>.*Full Screen")), "the Keys table");
  }

  // plindle --script ... --shot OUT --full-screen: a picture of the whole
  // screen, the machine across it on the dark surround.
  void theShotIsOfTheWholeScreen() {
    QTemporaryDir dir;
    QVERIFY(QFile::copy(PLINDLE_SOURCE_DIR "/docs/shots/game.dat", dir.filePath("game.dat")));
    const QString out = dir.filePath("full.png");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.path());
    p.setProcessEnvironment(env);
    p.start(PLINDLE_PROGRAM, {"--script", PLINDLE_SOURCE_DIR "/docs/shots/rest.txt", "--shot", out,
                              "--full-screen", "--seed", "1", "--data-dir", dir.path()});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QImage shot(out);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(shot.size(), screen);
    QVERIFY(QColor(shot.pixel(4, 4)).lightness() < 30);  // the surround above the machine
    QVERIFY(QColor(shot.pixel(4, screen.height() - 4)).lightness() < 30);
    QVERIFY(QColor(shot.pixel(4, screen.height() / 2)).lightness() > 30);  // the machine
  }
};

QTEST_MAIN(FullScreenTest)
#include "test_full_screen.moc"
