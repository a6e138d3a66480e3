// A session played in the window, recorded as a console script, plays again
// in plindle-cli to the same end: the same books, reels and display.
#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/script.hpp"
#include "ground/fields.hpp"
#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "windows/art/image_store.hpp"
#include "windows/desktop/qt_text.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/machine_window.hpp"
#include "windows/machine/session_recorder.hpp"
#include "windows/program/program.hpp"
#include "windows/screens/statistics_screen.hpp"

using namespace plindle;

namespace {

// What `print` would say of every field of the machine, and of its display.
QString printout(const Machine& m) {
  QString out;
  for (const FieldInfo& f : all_fields())
    out += QString::fromStdString(std::string(f.name) + "=" + field_text(m, f) + "\n");
  return out + "display=\"" + QString::fromStdString(m.display().text) + "\"\n";
}

// A started machine in its window, the window its own message boxes and side windows.
struct Fixture : MachineInWindow {
  Fixture()
      : MachineInWindow({.seed = 7,
                         .dialogs = SentTo::window,
                         .cues_recorded = false,
                         .shell = SentTo::window}) {}
};

// Answers the next question box Yes.
void answer_yes_soon(QObject* context) {
  QTimer::singleShot(50, context, [context] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return answer_yes_soon(context);
    box->button(QMessageBox::Yes)->click();
  });
}

}  // namespace

class SessionRecordTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void aRecordedSessionPlaysAgainInTheConsole() {
    QTemporaryDir dir;
    const QString script = dir.filePath("session.txt");
    Fixture f;
    Machine& m = f.m;
    MachineWindow& window = f.window;
    m.money_in = 100;  // books of some weight, and sound for the options line
    m.money_out = 80;
    m.hopper = 125;
    window.refresh();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.start_real_time();
    // A while at rest first: the script's clock must take up the lamps' step
    // where the window's stands.
    QTest::qWait(1070);
    QString error;
    QVERIFY2(window.start_recording(script, error), qPrintable(error));
    QVERIFY(window.recording());

    // Play at real-time moments: games, holds and nudges where offered, the
    // Statistics window's Reset answered Yes, its Return.
    auto press = [&](SlotId s) {
      QTest::mouseClick(window.view(), Qt::LeftButton, {},
                        window.view()->slot_rect_at_zoom(s).center());
    };
    for (int game = 0; game < 6 || !m.slot(SlotId::start).enabled; ++game) {
      if (game > 40) break;
      press(SlotId::start);
      QTest::qWait(1400);
      if (m.hold_offer == Word::yes) press(SlotId::hold1);
      // Nudges on whichever reels take them.
      for (int n = 0; n < 12 && m.nudges > 0; ++n) {
        press(hold_slot(1 + n % 3));
        QTest::qWait(200);
      }
      press(SlotId::stopper);  // a skill selector, or nothing
      QTest::qWait(300);
    }
    // The Statistics window at rest: Reset, answered Yes; then Return.
    QTRY_VERIFY(!m.play_running());
    window.action(MenuId::statscreen)->trigger();
    QTest::qWait(700);
    auto* stats = qobject_cast<StatisticsScreen*>(window.statistics_window());
    QVERIFY(stats);
    answer_yes_soon(this);
    Q_EMIT stats->pressed(Machine::StatsButton::reset);
    QCOMPARE(m.money_in, 100.0f);  // the books of a Reset
    QTest::qWait(600);
    Q_EMIT stats->pressed(Machine::StatsButton::back);
    press(SlotId::start);
    QTest::qWait(1500);
    window.stop_recording();
    QVERIFY(!window.recording());
    QVERIFY2(m.tally.paid_games >= 3,
             qPrintable(QString("%1 games; the display: %2")
                            .arg(m.tally.paid_games)
                            .arg(QString::fromStdString(m.display().text))));
    const QString played = printout(m);

    // The console plays the script from the machine file beside it.
    QVERIFY(QDir(dir.path()).mkdir("replay"));
    QVERIFY(QFile::copy(SessionRecorder::machine_file_of(script), dir.filePath("replay/game.dat")));
    QFile recorded(script);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(recorded.readAll());
    QVERIFY2(text.contains("\nanswer yes\nclick stats.Picture1\n"), qPrintable(text));
    QVERIFY(text.contains("\nrnd "));
    text += "print";
    for (const FieldInfo& field : all_fields()) text += " " + qt(field.name);
    text += " display\n";
    QFile replay(dir.filePath("replay.txt"));
    QVERIFY(replay.open(QIODevice::WriteOnly));
    replay.write(text.toUtf8());
    replay.close();
    QProcess p;
    p.start(PLINDLE_CLI, {"script", "--data-dir", dir.filePath("replay"), replay.fileName()});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(QString(p.readAllStandardError()), QString());
    QCOMPARE(p.exitCode(), 0);
    // Field by field, so that a difference names its field.
    const QStringList replayed = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    const QStringList window_lines = played.split('\n');
    QCOMPARE(replayed.size(), window_lines.size());
    for (qsizetype i = 0; i < replayed.size(); ++i) QCOMPARE(replayed[i], window_lines[i]);
  }

  void aSessionStartsFromAMachineAtRest() {
    QTemporaryDir dir;
    Fixture f;
    Machine& m = f.m;
    MachineWindow& window = f.window;
    QString error;
    // A game under way, then the Statistics window open: neither can be set going by a script.
    QTest::mouseClick(window.view(), Qt::LeftButton, {},
                      window.view()->slot_rect_at_zoom(SlotId::start).center());
    QVERIFY(m.play_running());
    QVERIFY(!window.start_recording(dir.filePath("game.txt"), error));
    QVERIFY2(error.contains("at rest"), qPrintable(error));
    m.advance(20000);
    window.refresh();
    QVERIFY(!m.play_running());
    window.action(MenuId::statscreen)->trigger();
    QVERIFY(!window.start_recording(dir.filePath("stats.txt"), error));
    QVERIFY(!window.recording());
  }

  // The machine's words as game.dat may hold them, of every character
  // class: the script sets each one so that the console reads it back the same.
  void everyWordPlaysBackTheSame() {
    QTemporaryDir dir;
    const QString script = dir.filePath("words.txt");
    Fixture f;
    const std::vector<std::string> words = {"on",           "",      "o n",    "o\tn",
                                            "#on",          "on#",   "a,b",    "\x01\x1f\x7f",
                                            "\xc2\xa3\xff", " lead", "trail\t"};
    std::vector<std::string_view> named;
    std::size_t next = 0;
    MachineState& st = f.m;
    for (const FieldInfo& field : all_fields()) {
      if (next == words.size()) break;
      if (auto* member = std::get_if<Word MachineState::*>(&field.member)) {
        st.*(*member) = f.m.words.intern(words[next++]);
        named.push_back(field.name);
      }
    }
    QCOMPARE(next, words.size());
    QString error;
    QVERIFY2(f.window.start_recording(script, error), qPrintable(error));
    f.window.stop_recording();
    QFile recorded(script);
    QVERIFY(recorded.open(QIODevice::Append));
    QString print = "print";
    for (std::string_view name : named) print += " " + qt(name);
    recorded.write((print + "\n").toUtf8());
    recorded.close();
    QVERIFY(QDir(dir.path()).mkdir("replay"));
    QProcess p;
    p.start(PLINDLE_CLI, {"script", "--data-dir", dir.filePath("replay"), script});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(QString(p.readAllStandardError()), QString());
    QCOMPARE(p.exitCode(), 0);
    std::string expected;
    for (const FieldInfo& field : all_fields())
      if (std::find(named.begin(), named.end(), field.name) != named.end())
        expected += std::string(field.name) + "=" + field_text(f.m, field) + "\n";
    QCOMPARE(p.readAllStandardOutput().toStdString(), expected);
  }

  // The close box ends the machine and closes the Statistics window with it:
  // the script ends with the close, and nothing reaches the ended machine.
  void theScriptEndsWithTheCloseBox() {
    QTemporaryDir dir;
    const QString script = dir.filePath("closed.txt");
    Fixture f;
    QString error;
    QVERIFY2(f.window.start_recording(script, error), qPrintable(error));
    f.window.action(MenuId::statscreen)->trigger();
    f.m.advance(1000);
    f.window.refresh();
    QVERIFY(f.window.statistics_window()->isVisible());
    f.window.close();
    QVERIFY(f.m.ended);
    QVERIFY(!f.window.statistics_window()->isVisible());
    f.window.stop_recording();
    QFile recorded(script);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(recorded.readAll());
    QVERIFY2(text.trimmed().endsWith("click close"), qPrintable(text));
  }

  // A session that cannot be recorded is said before any game, with or
  // without the splash, and the program ends with status 1.
  void aSessionThatCannotBeRecordedEndsTheProgram() {
    for (bool splash : {false, true}) {
      QTemporaryDir dir;
      PlayOptions options;
      options.data_dir = dir.filePath("data").toStdString();
      options.record = dir.filePath("no/such/folder/session.txt");
      options.splash = splash;
      // Were it to play on, its window is closed so the test goes on to fail.
      QTimer::singleShot(8000, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (qobject_cast<MachineWindow*>(w)) w->close();
      });
      QCOMPARE(play(*qApp, options), 1);
      QVERIFY(!QFile::exists(dir.filePath("data/game.dat")));
    }
  }
};

QTEST_MAIN(SessionRecordTest)
#include "test_session_record.moc"
