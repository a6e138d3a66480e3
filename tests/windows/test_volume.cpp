// Options > Volume: the chosen step reaches the cues as the output plays
// them, in even steps of loudness; it is kept in Qt's settings for the next
// window and cue player, and never touches the machine, its Sound On/Off or
// game.dat. The output is captured by OpenAL Soft's wave writer.
#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "cue_capture.hpp"
#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "machine/saved_file.hpp"
#include "machine_in_window.hpp"
#include "windows/art/image_store.hpp"
#include "windows/desktop/cue_player.hpp"
#include "windows/machine/machine_window.hpp"

using namespace plindle;

namespace {

using capture::sounds;

// A started machine in its window with the built cues, as the program has them.
struct BuiltCues {
  CuePlayer cues{sounds()};
};
struct Fixture : BuiltCues, MachineInWindow {
  explicit Fixture(SavedFile* file = nullptr)
      : MachineInWindow(
            {.seed = 7, .file = file, .before_refresh = [this](Machine&, MachineWindow& w) {
               w.set_cue_player(&cues);
             }}) {
    window.action(MenuId::soundon)->trigger();
  }
  void choose(int percent) {
    window.findChild<QAction*>(QString("mnuVolume%1").arg(percent))->trigger();
  }
  int checked() {
    for (int step : kVolumeSteps)
      if (window.findChild<QAction*>(QString("mnuVolume%1").arg(step))->isChecked()) return step;
    return 0;
  }
  // The gain the output reports for the cues.
  float level() { return cues.gain(); }
};

double decibels(double level) {
  return 20 * std::log10(level);
}

}  // namespace

class VolumeTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Plindle");
    QCoreApplication::setApplicationName("plindle-test-volume");
    QVERIFY2(!sounds().isEmpty(), "the tests name the built sounds folder");
    QVERIFY(capture_dir_.isValid());
    QVERIFY(capture::use_wave_writer(capture_dir_.path(), captured()));
  }
  void init() { QSettings().clear(); }
  void cleanupTestCase() { QSettings().clear(); }

  // Each step heard in the cues: a cue sent after each choice is in the
  // output at the step's gain (within 1%), whole, and each step sounds at
  // least 3 dB below the one above it.
  void theStepsAreHeardInTheCues() {
    capture::CueFiles files;
    std::vector<capture::Sent> sent;
    std::vector<double> gains;
    {
      Fixture f;
      QVERIFY(f.cues.sounding());
      capture::TimedCues timed(f.cues);
      for (auto step = kVolumeSteps.rbegin(); step != kVolumeSteps.rend(); ++step) {
        f.choose(*step);
        timed.play(Cue::start);
        gains.push_back(CuePlayer::level(*step));
        QTest::qWait(files.ms(Cue::start) + 40);
      }
      sent = timed.sent;
    }
    std::string error;
    const std::optional<WaveSound> out = read_wave(captured().toStdString(), &error);
    QVERIFY2(out, error.c_str());
    const std::vector<capture::Heard> heard =
        capture::hear(*out, sent, files, gains, out->rate / 10);
    for (std::size_t i = 0; i < heard.size(); ++i) {
      const int step = kVolumeSteps[kVolumeSteps.size() - 1 - i];
      const QString what = QString("%1%: gain %2 heard, %3 chosen, %4% of the cue")
                               .arg(step)
                               .arg(heard[i].gain)
                               .arg(gains[i])
                               .arg(100 * heard[i].present);
      QVERIFY2(heard[i].start >= 0, qPrintable(what));
      QVERIFY2(std::abs(heard[i].gain - gains[i]) <= 0.01 * gains[i], qPrintable(what));
      QVERIFY2(heard[i].present >= 0.95, qPrintable(what));
      if (i > 0)
        QVERIFY2(decibels(heard[i - 1].gain) - decibels(heard[i].gain) >= 3, qPrintable(what));
    }
  }

  // Full loudness at first; each step down is clearly quieter (3 dB at the
  // least, where a linear level would change by 2 dB from 80% to 100%), as
  // the output reports its gain; one step is checked. The machine's sound
  // stays its own.
  void theChosenStepReachesEveryCue() {
    Fixture f;
    QVERIFY(f.cues.sounding());
    QCOMPARE(f.checked(), 100);
    QCOMPARE(f.level(), 1.0f);
    float louder = f.level();
    for (auto step = kVolumeSteps.rbegin() + 1; step != kVolumeSteps.rend(); ++step) {
      f.choose(*step);
      QCOMPARE(f.checked(), *step);
      QCOMPARE(f.cues.volume(), *step);
      const float level = f.level();
      QVERIFY2(level > 0 && decibels(louder) - decibels(level) >= 3,
               qPrintable(QString("%1%: %2 after %3").arg(*step).arg(level).arg(louder)));
      louder = level;
    }
    QCOMPARE(f.m.sound, Word::on);
    QVERIFY(f.window.action(MenuId::soundon)->isChecked());
    QVERIFY(!f.window.action(MenuId::soundoff)->isChecked());
    QVERIFY(!f.m.take_changes().any());
  }

  // Kept in Qt's settings: the next window sets its cue player to it.
  void theVolumeIsKeptForTheNextWindow() {
    float level = 0;
    {
      Fixture f;
      f.choose(40);
      level = f.level();
    }
    QCOMPARE(QSettings().value("sound/volume").toInt(), 40);
    Fixture f;
    QCOMPARE(f.checked(), 40);
    QCOMPARE(f.cues.volume(), 40);
    QCOMPARE(f.level(), level);
    // A value the menu does not have is not used.
    QSettings().setValue("sound/volume", 55);
    QCOMPARE(kept_volume(), 100);
  }

  // Two machines played alike, one with its volume changed, save the same
  // game.dat.
  void theMachineFileIsNotChangedByIt() {
    QTemporaryDir quiet_dir, loud_dir;
    QByteArray saved[2];
    for (int run = 0; run < 2; ++run) {
      SavedFile file((run ? quiet_dir : loud_dir).path().toStdString());
      Fixture f(&file);
      if (run) {
        f.choose(20);
        f.choose(60);
      }
      f.window.close();
      QVERIFY(f.m.ended);
      QFile dat((run ? quiet_dir : loud_dir).filePath("game.dat"));
      QVERIFY(dat.open(QIODevice::ReadOnly));
      saved[run] = dat.readAll();
    }
    QVERIFY(!saved[0].isEmpty());
    QCOMPARE(saved[1], saved[0]);
  }

 private:
  QString captured() const { return capture_dir_.filePath("out.wav"); }
  QTemporaryDir capture_dir_;
};

QTEST_MAIN(VolumeTest)
#include "test_volume.moc"
