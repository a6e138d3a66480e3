// A player's first minutes: windows that stay on a 1600 x 1200 screen and
// open beside the machine, a tooltip on every button and lamp, Coins that
// glows when the credits run out, a quiet terminal, and a machine that comes
// set up on its first start.
#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "windows/art/image_store.hpp"
#include "windows/desktop/placement.hpp"
#include "windows/desktop/terminal_notes.hpp"
#include "windows/front/slot_help.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/machine_window.hpp"

using namespace plindle;

namespace {

struct Fixture : MachineInWindow {
  explicit Fixture(double zoom = 1)
      : MachineInWindow(
            {.zoom = zoom, .cues_recorded = false, .shell = SentTo::window, .show = false}) {}
};

QRect available() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

}  // namespace

class FirstMinutesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    QCOMPARE(available().size(), QSize(1600, 1200));
  }

  void placementKeepsFramesOnTheScreenAndBesideTheMachine() {
    const QRect screen(0, 0, 1600, 1200);
    struct Case {
      QRect frame, expected;
    };
    const Case kept[] = {
        {{900, 500, 1584, 1127}, {16, 73, 1584, 1127}},  // 200% grown where it stood
        {{100, 100, 800, 600}, {100, 100, 800, 600}},    // inside: unchanged
        {{-50, -20, 800, 600}, {0, 0, 800, 600}},        // off the top-left
        {{10, 10, 1700, 1300}, {0, 0, 1700, 1300}},      // larger: its corner on the screen
    };
    for (const Case& c : kept) QCOMPARE(kept_on_screen(c.frame, screen), c.expected);
    const QRect machine(400, 300, 800, 600);
    QCOMPARE(beside(machine, {426, 330}, screen),
             QRect(1174, 300, 426, 330));  // no room: least over it
    QCOMPARE(beside(QRect(0, 0, 800, 600), {426, 330}, screen), QRect(800, 0, 426, 330));
    QCOMPARE(beside(QRect(1000, 0, 600, 600), {426, 330}, screen), QRect(574, 0, 426, 330));
    QCOMPARE(beside(QRect(300, 700, 600, 600), {426, 900}, screen), QRect(900, 300, 426, 900));
  }

  // Zoomed to 200% near the bottom-right corner, the window moves back onto
  // the screen whole.
  void aZoomKeepsTheWindowOnTheScreen() {
    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.window.move(900, 600);
    QTRY_COMPARE(f.window.frameGeometry().topLeft(), QPoint(900, 600));
    const QSize frame = f.window.frameGeometry().size() - f.window.geometry().size();
    f.window.set_zoom(2);
    QCOMPARE(f.window.geometry().size(), QSize(1584, 1108 + f.window.menuBar()->height()));
    QTRY_VERIFY2(available().contains(f.window.frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(f.window.frameGeometry().x())
                                .arg(f.window.frameGeometry().y())
                                .arg(f.window.frameGeometry().width())
                                .arg(f.window.frameGeometry().height())));
    QCOMPARE(f.window.frameGeometry().size() - f.window.geometry().size(), frame);
    // The pictures of 100% are let go; those of 200% follow in the moments after.
    QCOMPARE(f.images.scales(), std::size_t{1});
    QTRY_VERIFY(!f.images.draw_more(0));
  }

  // Statistics and Books open beside the machine, owned by it, fit the
  // screen, and open next time where the player left them.
  void sideWindowsOpenBesideTheMachineAndRememberTheirPlace() {
    QSettings().clear();
    Fixture f;
    f.window.show();
    f.window.move(100, 100);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.window.open_statistics();
    QWidget* stats = f.window.statistics_window();
    QVERIFY(stats && stats->isVisible());
    QCOMPARE(stats->parentWidget(), &f.window);
    QTRY_VERIFY(!stats->frameGeometry().intersects(f.window.frameGeometry()));
    QVERIFY(available().contains(stats->frameGeometry()));
    QVERIFY(qAbs(stats->frameGeometry().left() - f.window.frameGeometry().right()) < 4);

    f.window.open_books();
    QWidget* books = f.window.books_window();
    QCOMPARE(books->parentWidget(), &f.window);
    QVERIFY(available().contains(books->frameGeometry()));
    QVERIFY(books->frameGeometry().height() <= available().height());

    // Moved by the player, closed, opened again: where it was left.
    stats->move(300, 700);
    QTRY_COMPARE(stats->frameGeometry().topLeft(), QPoint(300, 700));
    stats->close();
    f.window.open_statistics();
    QTRY_COMPARE(stats->frameGeometry().topLeft(), QPoint(300, 700));
  }

  // F1 and Help > Contents open the guide in a window of the program's own,
  // beside the machine, whatever browser the desktop has.
  void helpOpensBesideTheMachine() {
    Fixture f;
    f.window.show();
    f.window.move(100, 100);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QAction* contents = f.window.action(MenuId::condial);
    QCOMPARE(contents->shortcut(), QKeySequence(Qt::Key_F1));
    contents->trigger();
    QWidget* help = f.window.help_window();
    QVERIFY(help);
    QCOMPARE(help->objectName(), QString("helpWindow"));
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->parentWidget(), &f.window);
    QVERIFY(available().contains(help->frameGeometry()));
    QTRY_VERIFY(!help->frameGeometry().intersects(f.window.frameGeometry()));
    auto* page = help->findChild<QTextBrowser*>("helpBrowser");
    QVERIFY(page);
    QVERIFY2(page->toPlainText().contains("Your first game"),
             qPrintable(page->toPlainText().left(200)));
    // Opened again, it is the same window.
    contents->trigger();
    QCOMPARE(f.window.help_window(), help);
  }

  // Every button and lamp says what it is; buttons name their key.
  void tooltipsOnEveryButtonAndLamp() {
    QCOMPARE(slot_tooltip(SlotId::start), QString("Start a game (Space)"));
    QCOMPARE(slot_tooltip(SlotId::Picture1), QString("Turn £1 of your bank into four credits (I)"));
    QCOMPARE(slot_tooltip(SlotId::cash2),
             QString("£1.60 lamp: lights for mixed sevens on the win line"));
    QVERIFY(slot_tooltip(SlotId::cash11).startsWith("£25 jackpot lamp: lights for three bells"));
    Fixture f;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
      auto s = static_cast<SlotId>(i);
      bool lamp = s == SlotId::nudgepanel || s == SlotId::nudgenow;
      for (int k = 1; k <= 11; ++k) lamp |= s == cash_slot(k);
      for (int k = 1; k <= 9; ++k) lamp |= s == grid_slot(k);
      if (!is_button(s) && !lamp) continue;
      const QString tip =
          f.window.view()->tooltip_at(f.window.view()->slot_rect_at_zoom(s).center());
      QVERIFY2(!tip.isEmpty(), slot_name(s).data());
      if (is_button(s)) {
        QVERIFY2(tip.endsWith("(" + key_name(s) + ")"), qPrintable(tip));
        QCOMPARE(MachineWindow::slot_for_key(QKeySequence(key_name(s))[0].key()), std::optional(s));
      }
    }
    QVERIFY(
        f.window.view()->tooltip_at(f.window.view()->display_rect().center()).contains("credits"));
  }

  // At no credits with money in the bank, Coins glows; the machine's own
  // Coins picture is the same.
  void coinsGlowWhenTheCreditsRunOut() {
    Fixture f;
    f.window.show();
    QVERIFY(!f.window.view()->coins_glow());
    const QRect halo = f.window.view()->coins_glow_rect();
    const QPoint edge(halo.left() + 3, halo.center().y());  // in the glow, outside the button
    const QRgb before = f.window.view()->grab().toImage().pixel(edge);
    const Image coins = f.m.slot(SlotId::Picture1).image;
    f.m.credits = 0;
    f.m.bank = 2;
    f.window.refresh();
    QVERIFY(f.window.view()->coins_glow());
    const QRgb glowing = f.window.view()->grab().toImage().pixel(edge);
    QVERIFY2(qGray(glowing) > qGray(before) + 40,
             qPrintable(QString("%1 -> %2").arg(qGray(before)).arg(qGray(glowing))));
    QCOMPARE(f.m.slot(SlotId::Picture1).image, coins);
    // Credits bought: the glow goes.
    f.m.credits = 4;
    f.window.refresh();
    QVERIFY(!f.window.view()->coins_glow());
    QCOMPARE(f.window.view()->grab().toImage().pixel(edge), before);
    // No money to buy credits with: no glow either.
    f.m.credits = 0;
    f.m.bank = 0.2f;
    f.window.refresh();
    QVERIFY(!f.window.view()->coins_glow());
  }

  // What Qt says of a machine without sound or a runtime folder is one line
  // at most; real errors and, with --verbose, everything come through.
  void theTerminalStaysQuiet() {
    struct Note {
      QtMsgType type;
      const char* category;
      const char* text;
    };
    const Note notes[] = {
        {QtWarningMsg, "default",
         "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/x'"},
        {QtWarningMsg, "qt.multimedia.pulseaudio",
         "PulseAudioService: pa_context_connect() failed"},
        {QtWarningMsg, "default", "No audio device detected"},
        {QtWarningMsg, "default", "No audio device detected"},
        {QtWarningMsg, "default", "This plugin does not support propagateSizeHints()"},
        {QtDebugMsg, "default", "a debug note"},
        {QtCriticalMsg, "default", "a real error"},
        {QtWarningMsg, "default", "QPainter::begin: something is wrong"},
    };
    for (bool verbose : {false, true}) {
      QStringList printed;
      TerminalNotes filter(verbose, [&](const QString& line) { printed << line; });
      for (const Note& n : notes) filter.note(n.type, n.category, n.text);
      if (verbose) {
        QCOMPARE(printed.size(), int(std::size(notes)));
      } else {
        QCOMPARE(printed.size(), 3);
        QVERIFY(printed[0].contains("no sound device"));
        QCOMPARE(printed[1], QString("a real error"));
        QCOMPARE(printed[2], QString("QPainter::begin: something is wrong"));
      }
    }
  }

  // The first start in a folder without game.dat: the machine as delivered,
  // lit and sounding, and nothing on the terminal.
  void theFirstStartComesSetUp() {
    QTemporaryDir data;
    QFile script(data.filePath("print.txt"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("print sound flashing_logo display soundon fre redled flon money_in hopper\n");
    script.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(PLINDLE_PROGRAM, {"--script", script.fileName(), "--shot", data.filePath("first.png"),
                              "--seed", "1", "--data-dir", data.filePath("home")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(QString(p.readAllStandardError()), QString());
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString(p.readAllStandardOutput()),
             QString("sound=on\nflashing_logo=yes\ndisplay=\"£0.00                20\"\n"
                     "soundon=checked\nfre=checked\nredled=checked\nflon=checked\n"
                     "money_in=100\nhopper=125\n"));
    QVERIFY(QFile::exists(data.filePath("home/game.dat")));
  }
};

QTEST_MAIN(FirstMinutesTest)
#include "test_first_minutes.moc"
