// The side screens: the Statistics window, the About window and the splash.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "windows/art/image_store.hpp"
#include "windows/machine/machine_window.hpp"
#include "windows/screens/about_window.hpp"
#include "windows/screens/splash.hpp"
#include "windows/screens/statistics_screen.hpp"

using namespace plindle;

namespace {

// Gives a started machine in its window, with the window as its shell and no cues recorded.
// open_statistics goes through the Statistics menu action as a player would, and yields null if
// the window's statistics window is not a StatisticsScreen.
struct Fixture : MachineInWindow {
  Fixture() : MachineInWindow({.cues_recorded = false, .shell = SentTo::window}) {}
  StatisticsScreen* open_statistics() {
    window.action(MenuId::statscreen)->trigger();
    return qobject_cast<StatisticsScreen*>(window.statistics_window());
  }
};

}  // namespace

class SideScreensTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Test mode points QStandardPaths at test locations, so settings written here stay out of the
  // user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Each box is checked twice: against the model's own text for it and, for three boxes, against
  // literal strings, so that a change in the model's formatting shows up here too.
  void statisticsBoxesStandInPlaceWithTheModelsTexts() {
    Fixture f;
    f.m.money_in = 105;
    f.m.money_out = 82;
    StatisticsScreen* s = f.open_statistics();
    QVERIFY(s);
    QVERIFY(s->isVisible());
    QCOMPARE(s->windowTitle(), QString("Statistics"));
    QCOMPARE(s->size(), QSize(426, 309));
    struct Place {
      StatsBox box;
      QRect rect;
    };
    // The boxes stand in two columns, at x 91 (90 for moneyout) and x 299, in rows 32 pixels apart
    // from y 56, each 105 by 25.
    const Place places[] = {
        {StatsBox::moneyin, {91, 56, 105, 25}}, {StatsBox::moneyout, {90, 88, 105, 25}},
        {StatsBox::text6, {91, 120, 105, 25}},  {StatsBox::text2, {91, 152, 105, 25}},
        {StatsBox::text3, {91, 184, 105, 25}},  {StatsBox::pcent, {299, 56, 105, 25}},
        {StatsBox::text4, {299, 88, 105, 25}},  {StatsBox::difference, {299, 120, 105, 25}},
        {StatsBox::text1, {299, 152, 105, 25}}, {StatsBox::text5, {299, 184, 105, 25}},
    };
    for (const Place& p : places) {
      QCOMPARE(s->box(p.box)->geometry(), p.rect);
      QCOMPARE(s->box(p.box)->text(), QString::fromStdString(f.m.stats.box(p.box)));
    }
    QCOMPARE(s->box(StatsBox::moneyin)->text(), QString(" £105.00"));
    QCOMPARE(s->box(StatsBox::pcent)->text(), QString(" 78.09%"));
    QCOMPARE(s->box(StatsBox::text4)->text(), QString("80.00%"));
    QCOMPARE(s->return_button()->geometry(), QRect(59, 248, 97, 35));
    QCOMPARE(s->reset_button()->geometry(), QRect(283, 248, 97, 35));
    // Opening it again brings the same window to the front.
    QCOMPARE(f.open_statistics(), s);
  }

  void resetAnsweredYesAndNo() {
    // A fresh fixture for each answer, so the first run's reset cannot colour the second.
    for (bool yes : {false, true}) {
      Fixture f;
      f.m.money_in = 5;
      StatisticsScreen* s = f.open_statistics();
      // Whatever the recorder answers is taken as the reply to the reset question; Yes brings the
      // books back to a money_in of 100, No leaves the 5.
      f.rec.yes = yes;
      QTest::mouseClick(s->reset_button(), Qt::LeftButton);
      QCOMPARE(QString::fromStdString(f.rec.asked),
               QString("Reset Machine Statistics: Are you sure?"));
      QCOMPARE(f.m.money_in, yes ? 100.0f : 5.0f);
      // The boxes follow at the next refresh of the window's own timer.
      f.m.advance(500);
      f.window.refresh();
      QCOMPARE(s->box(StatsBox::moneyin)->text(), yes ? QString(" £100.00") : QString(" £5.00"));
    }
  }

  void returnAndTheCloseBoxStopTheTimers() {
    // Return and the close box are two ways out, and each must stop both statistics timers and
    // clear stats.open.
    for (bool close_box : {false, true}) {
      Fixture f;
      StatisticsScreen* s = f.open_statistics();
      QVERIFY(f.m.running(TimerId::percentagetimer) && f.m.running(TimerId::stats_Timer1));
      if (close_box)
        s->close();
      else
        QTest::mouseClick(s->return_button(), Qt::LeftButton);
      QVERIFY(!f.m.stats.open);
      QVERIFY(!f.m.running(TimerId::percentagetimer));
      QVERIFY(!f.m.running(TimerId::stats_Timer1));
      QVERIFY(!s->isVisible());
    }
  }

  // The window is built by hand so that both dialogs and shell go to it, and Reset then opens a
  // real modal QMessageBox whose exec blocks the mouse click.
  void aModalQuestionHoldsTheMachinesTimers() {
    // The window itself answers the machine's questions with a real message box.
    Machine m;
    ImageStore images;
    MachineWindow window(m, images, 1);
    StartOptions options;
    options.seed = 1;
    options.dialogs = &window;
    options.shell = &window;
    start_machine(m, options);
    window.show();
    window.start_real_time();
    window.action(MenuId::statscreen)->trigger();
    auto* stats = qobject_cast<StatisticsScreen*>(window.statistics_window());
    QVERIFY(stats);
    QTest::qWait(400);  // the lamps flash: butflash ticks every 150 ms
    // The two start values differ, so the later comparison holds only if both timed lambdas really
    // ran.
    std::int16_t flash_at_question = -1, flash_before_answer = -2;
    QString title;
    QTimer::singleShot(100, [&] { flash_at_question = m.flash_step; });
    // The single-shot timers fire inside the message box's event loop. At 800 ms the flash step is
    // read again and No is clicked; with no modal box the title stays empty and the title check
    // fails.
    QTimer::singleShot(800, [&] {
      flash_before_answer = m.flash_step;
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      title = box->windowTitle();
      QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
      box->button(QMessageBox::No)->click();
    });
    QTest::mouseClick(stats->reset_button(), Qt::LeftButton);  // returns when answered
    QCOMPARE(title, QString("Reset Machine Statistics"));
    QCOMPARE(flash_before_answer, flash_at_question);  // no tick ran while it was open
    // Once the box is closed, butflash ticks again and moves flash_step on.
    QTRY_VERIFY(m.flash_step != flash_at_question);    // and they run again after
  }

  void aboutWindowLabelsAndSystemInfoHere() {
    AboutWindow about;
    about.show_messages = false;
    QCOMPARE(about.windowTitle(), QString("About Plindle"));
    QCOMPARE(about.title_label()->text(), QString("Plindle"));
    QCOMPARE(about.version_label()->text(), QString("Version 1.0.0"));
    QCOMPARE(about.system_info_button()->text(), QString("&System Info..."));
    QVERIFY(!about.isModal());
    // No registry on this platform: the button says so at once.
    QSignalSpy unavailable(&about, &AboutWindow::system_info_unavailable);
    QSignalSpy started(&about, &AboutWindow::system_info_started);
    about.system_info_button()->click();
    QCOMPARE(unavailable.count(), 1);
    QCOMPARE(started.count(), 0);
  }

  // After kTicks - 1 ticks nothing is handed over; the kTicks-th hands over exactly once and hides
  // the splash.
  void splashHandsOverAfterThirtyFiveTicks() {
    int handed_over = 0;
    Splash splash(QPixmap(), nullptr, [&] { ++handed_over; });
    for (int i = 1; i < Splash::kTicks; ++i) splash.tick();
    QCOMPARE(handed_over, 0);
    splash.tick();
    QCOMPARE(handed_over, 1);
    QVERIFY(!splash.isVisible());
  }

  // The loader throws, yet the splash's own timer still counts to kTicks and hands over once; the
  // 10 s timeout leaves room for real-time ticks.
  void splashStillHandsOverWhenLoadingFails() {
    int handed_over = 0;
    Splash splash(
        QPixmap(), [] { throw std::runtime_error("no images"); }, [&] { ++handed_over; });
    // In real time, with its own timer.
    QTRY_COMPARE_WITH_TIMEOUT(handed_over, 1, 10000);
    QCOMPARE(splash.ticks(), Splash::kTicks);
  }
};

// QTEST_MAIN makes the application and runs the private slots; the moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(SideScreensTest)
#include "test_side_screens.moc"
