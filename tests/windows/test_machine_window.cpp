// The machine window as a player meets it: slots where the table puts them,
// clicks and keys reaching their buttons, menu marks that follow the machine,
// the display in the machine's colour, and a scripted screenshot.
#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "machine/saved_file.hpp"
#include "machine_in_window.hpp"
#include "windows/art/image_store.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/machine_window.hpp"

using namespace plindle;

namespace {

// A started machine in its window, driven by hand in virtual time.
struct Fixture : MachineInWindow {
  // The started machine has sound switched on before the window's first refresh.
  explicit Fixture(double zoom = 1)
      : MachineInWindow({.zoom = zoom, .before_refresh = [](Machine& started, MachineWindow&) {
                           started.sound = Word::on;
                         }}) {}
  MachineView* view() { return window.view(); }
  // The centre is taken from the slot's rect at the window's current zoom, so clicks land on the
  // button at any zoom.
  QPoint centre(SlotId s) { return view()->slot_rect_at_zoom(s).center(); }
  void click(SlotId s) {
    QTest::mouseClick(view(), Qt::LeftButton, {}, centre(s));
    window.refresh();
  }
};

bool reddish(QRgb c) {
  // Strong red with both green and blue low; ledShowsTheMachinesTextInItsColour counts such pixels
  // to prove none are drawn.
  return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110;
}

}  // namespace

class MachineWindowTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt's test mode points the standard locations at test directories, so settings and saved games
  // from these tests stay away from the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void windowIsFixedAndTitled() {
    Fixture f;
    QCOMPARE(f.window.windowTitle(), QString("Plindle"));
    QCOMPARE(f.view()->size(), QSize(792, 554));
    // Equal minimum and maximum sizes fix the window so it cannot be resized; the check is
    // repeated after the zoom change.
    QCOMPARE(f.window.minimumSize(), f.window.maximumSize());
    f.window.set_zoom(2);
    QCOMPARE(f.view()->size(), QSize(1584, 1108));
    QCOMPARE(f.window.minimumSize(), f.window.maximumSize());
  }

  void slotsStandWhereTheTableSays() {
    Fixture f;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
      auto s = static_cast<SlotId>(i);
      SlotRect r = slot_rect(s);
      // At zoom 1 each slot must sit exactly on its table entry, with no scaling and no offset.
      QCOMPARE(f.view()->slot_rect_at_zoom(s), QRect(r.left, r.top, r.width, r.height));
    }
  }

  void laterSlotsAreDrawnOverEarlierOnes() {
    Fixture f;
    QImage shot = f.view()->grab().toImage();
    // The display (near black) over the logo; the Coins button over the logo.
    QRect d = f.view()->display_rect();
    // A point just inside the display's corner must be near black (lightness under 60); if the
    // logo were painted last, it would show there instead.
    QColor led(shot.pixel(d.left() + 3, d.top() + 2));
    QVERIFY2(led.lightness() < 60, "the display is drawn over the logo");
    QRect coins = f.view()->slot_rect_at_zoom(SlotId::Picture1);
    QImage coins_art = f.images.pixmap(Image::coins).toImage();
    QPoint inside(coins.width() / 2, coins.height() / 2);
    // At the centre of the Coins slot the screenshot must match the button's own art, pixel for
    // pixel.
    QCOMPARE(QColor(shot.pixel(coins.topLeft() + inside)), QColor(coins_art.pixel(inside)));
    // A hold button over the band.
    QRect hold = f.view()->slot_rect_at_zoom(SlotId::hold2);
    QImage hold_art = f.images.pixmap(Image::holdpicdark).toImage();
    // The hold button's art at (43, 28), inside the button, must show through unchanged where the
    // button lies over the band.
    QCOMPARE(QColor(shot.pixel(hold.topLeft() + QPoint(43, 28))), QColor(hold_art.pixel(43, 28)));
  }

  void clickAtTheCentreOfEachButtonReachesIt() {
    // Start: a paid game.
    {
      Fixture f;
      f.click(SlotId::start);
      // The machine starts with 20 credits (see aDisabledButtonIgnoresTheClick), and a paid start
      // takes one.
      QCOMPARE(f.m.credits, 19.0f);
    }
    // Coins with an empty bank: the warning.
    {
      Fixture f;
      f.click(SlotId::Picture1);
      QCOMPARE(f.rec.messages.size(), size_t{1});
      QCOMPARE(QString::fromStdString(f.rec.messages[0]),
               QString("You have no credits to insert!  Continue your game!"));
    }
    // The hold buttons during an offer, then Cancel.
    {
      Fixture f;
      // Holding only works during a hold offer, so the offer is set before any hold is clicked.
      f.m.hold_offer = Word::yes;
      f.click(SlotId::hold1);
      f.click(SlotId::hold3);
      QCOMPARE(f.m.held1, Word::yes);
      QCOMPARE(f.m.held2, Word::no);
      QCOMPARE(f.m.held3, Word::yes);
      f.click(SlotId::cancelbutton);
      QCOMPARE(f.m.held1, Word::no);
      QCOMPARE(f.rec.cues.back(), Cue::cancel);
    }
    // The Streak button stops the repeat offer.
    {
      Fixture f;
      // Both the yes_no timer and the Streak slot are enabled, so the click reaches a live repeat
      // offer.
      f.m.enable(TimerId::yes_no);
      f.m.enable(SlotId::stopper);
      f.click(SlotId::stopper);
      QCOMPARE(f.m.repeat_pressed, Word::yes);
    }
  }

  void aDisabledButtonIgnoresTheClick() {
    Fixture f;
    f.m.disable(SlotId::start);
    f.click(SlotId::start);
    QCOMPARE(f.m.credits, 20.0f);
    // Besides no credit being taken, the first reel must not start spinning.
    QVERIFY(!f.m.running(TimerId::reelspin1));
  }

  void eachKeyReachesItsButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("slot");
    QTest::newRow("space") << int(Qt::Key_Space) << int(SlotId::start);
    QTest::newRow("enter") << int(Qt::Key_Return) << int(SlotId::start);
    QTest::newRow("1") << int(Qt::Key_1) << int(SlotId::hold1);
    QTest::newRow("2") << int(Qt::Key_2) << int(SlotId::hold2);
    QTest::newRow("3") << int(Qt::Key_3) << int(SlotId::hold3);
    QTest::newRow("C") << int(Qt::Key_C) << int(SlotId::cancelbutton);
    QTest::newRow("S") << int(Qt::Key_S) << int(SlotId::stopper);
    QTest::newRow("I") << int(Qt::Key_I) << int(SlotId::Picture1);
  }
  void eachKeyReachesItsButton() {
    QFETCH(int, key);
    QFETCH(int, slot);
    // The key table is checked on its own first, then each key is pressed on the window.
    QCOMPARE(MachineWindow::slot_for_key(key), std::optional<SlotId>(static_cast<SlotId>(slot)));
    // And through the window: the key press reaches the machine.
    Fixture f;
    // This one setup serves every key: the hold offer lets 1, 2 and 3 hold, a held first reel
    // gives C something to release, and the running yes_no timer lets S be taken as the Streak
    // press.
    f.m.hold_offer = Word::yes;
    if (key == Qt::Key_C) f.m.held1 = Word::yes;  // Cancel has something to release
    f.m.enable(TimerId::yes_no);
    QTest::keyClick(&f.window, static_cast<Qt::Key>(key));
    f.window.refresh();
    // Each key is judged by its own effect on the machine. For key 1, held1 starts as no and must
    // become yes, since only the C row sets it beforehand.
    switch (static_cast<SlotId>(slot)) {
      case SlotId::start: QCOMPARE(f.m.credits, 19.0f); break;
      case SlotId::hold2: QCOMPARE(f.m.held2, Word::yes); break;
      case SlotId::hold3: QCOMPARE(f.m.held3, Word::yes); break;
      case SlotId::hold1: QCOMPARE(f.m.held1, Word::yes); break;
      case SlotId::cancelbutton: QCOMPARE(f.rec.cues.back(), Cue::cancel); break;
      case SlotId::stopper: QCOMPARE(f.m.repeat_pressed, Word::yes); break;
      case SlotId::Picture1: QCOMPARE(f.rec.messages.size(), size_t{1}); break;
      default: QFAIL("unexpected slot");
    }
  }

  void aKeyOnADisabledButtonDoesNothing() {
    Fixture f;
    f.m.disable(SlotId::start);
    QTest::keyClick(&f.window, Qt::Key_Space);
    QCOMPARE(f.m.credits, 20.0f);
  }

  void menuHasEveryItemInOrderWithMarksThatFollowTheMachine() {
    Fixture f;
    QStringList titles;
    for (QAction* a : f.window.menuBar()->actions()) titles << a->text();
    // The top-level menus must appear in exactly this order.
    QCOMPARE(titles, QStringList({"&Game", "&View", "&Options", "&Help"}));
    for (std::size_t i = 0; i < kMenuCount; ++i) {
      auto id = static_cast<MenuId>(i);
      // The & marks the keyboard mnemonic, so it is removed before the caption is compared with
      // the menu table's text.
      QString caption = f.window.action(id)->text().remove('&');
      QCOMPARE(caption, QString::fromUtf8(menu_item(id).caption.data(),
                                          static_cast<qsizetype>(menu_item(id).caption.size())));
    }
    auto checked = [&](MenuId id) { return f.window.action(id)->isChecked(); };
    // Without a machine file no option carries a mark.
    QVERIFY(!checked(MenuId::soundon) && !checked(MenuId::redled));
    f.window.action(MenuId::blueled)->trigger();
    QVERIFY(checked(MenuId::blueled));
    // The LED colour items behave as a group: choosing red clears blue's mark and sets the
    // machine's display colour to 255.
    f.window.action(MenuId::redled)->trigger();
    QVERIFY(checked(MenuId::redled));
    QVERIFY(!checked(MenuId::blueled));
    QCOMPARE(f.m.display().colour, 255);
    f.window.action(MenuId::soundoff)->trigger();
    QVERIFY(checked(MenuId::soundoff) && !checked(MenuId::soundon));
    // New leaves the marks as they are.
    f.window.action(MenuId::newgame)->trigger();
    QVERIFY(checked(MenuId::redled) && checked(MenuId::soundoff));
    // Items without a mark never get one.
    QVERIFY(!f.window.action(MenuId::newgame)->isCheckable());
  }

  void ledShowsTheMachinesTextInItsColour() {
    Fixture f;
    // The green LED item is chosen before the text is shown, so the text must come out in green.
    f.window.action(MenuId::gled)->trigger();
    f.m.show_text("    *** I LIKE IT ***");
    f.window.refresh();
    QImage shot = f.view()->grab().toImage();
    QRect d = f.view()->display_rect();
    int green = 0, red = 0;
    for (int y = d.top(); y <= d.bottom(); ++y)
      for (int x = d.left(); x <= d.right(); ++x) {
        QColor c(shot.pixel(x, y));
        // A pixel counts as green when green is strong and red and blue are not both high; more
        // than 150 such pixels means the text is really lit.
        green += c.green() > 180 && c.red() < 200 && c.blue() < 200;
        red += reddish(c.rgb());
      }
    QVERIFY2(green > 150, qPrintable(QString("lit green pixels: %1").arg(green)));
    QCOMPARE(red, 0);
  }

  void closeBoxSavesLikeExit() {
    QTemporaryDir dir;
    SavedFile file(dir.path().toStdString());
    Fixture f;
    // The machine saves through this file in the temporary directory, where game.dat must appear
    // once the window closes.
    f.m.file = &file;
    QSignalSpy ended(&f.window, &MachineWindow::ended);
    f.window.close();
    QVERIFY(f.m.ended);
    // Closing through the close box must end the machine and emit `ended` exactly once.
    QCOMPARE(ended.count(), 1);
    QVERIFY(QFile::exists(dir.filePath("game.dat")));
  }

  void scriptedShotHasTheWindowsSizeAndLitDots() {
    QTemporaryDir dir;
    QString out = dir.filePath("win.png");
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // The script, the fixed seed and the temporary data directory make the run repeatable and keep
    // its saved data out of other locations.
    p.start(PLINDLE_PROGRAM, {"--script", PLINDLE_SOURCE_DIR "/tests/scripts/win_payment.txt",
                              "--shot", out, "--seed", "1", "--data-dir", dir.path()});
    // The program gets up to 60 seconds to finish, and must exit with code 0.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QImage shot(out);
    QVERIFY(!shot.isNull());
    QCOMPARE(shot.width(), 792);
    QVERIFY(shot.height() > 554);  // the menu bar above the client area
    // The display shows its text in lit dots.
    int top = shot.height() - 554;
    int lit = 0;
    // Rows from top + 72 and columns 192 to 581 cover a 390 by 29 area, the display's size at zoom
    // 1; more than 100 pixels there must have a value above 150.
    for (int y = top + 72; y < top + 101; ++y)
      for (int x = 192; x < 582; ++x) lit += QColor(shot.pixel(x, y)).value() > 150;
    QVERIFY2(lit > 100, qPrintable(QString("lit pixels in the display: %1").arg(lit)));
  }
};

QTEST_MAIN(MachineWindowTest)
#include "test_machine_window.moc"
