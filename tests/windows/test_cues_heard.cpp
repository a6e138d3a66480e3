// Every cue heard in full and on time: nine games played in the machine
// window in real time, the cue player's output captured by OpenAL Soft's
// wave writer, and every cue the machine sent looked for in the capture.
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "cue_capture.hpp"
#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "windows/art/image_store.hpp"
#include "windows/desktop/cue_player.hpp"
#include "windows/machine/machine_window.hpp"

using namespace plindle;
using namespace plindle::capture;

namespace {

constexpr int kGames = 9;

// Plays up to `games` games as a player does, within `budget_ms` of real
// time: Start when the machine is back at Start, the first nudge button while
// nudges are left; then lets the last game come back to Start (within the
// budget again) and its last cue end. The games played.
int play_games(Machine& m, MachineWindow& window, int games, int budget_ms) {
  QElapsedTimer clock;
  clock.start();
  int started = 0;
  while (m.game_running() || (started < games && clock.elapsed() < budget_ms)) {
    if (clock.elapsed() > 2 * budget_ms) break;
    QTest::qWait(20);
    if (m.nudges > 0 && !m.running(TimerId::addnudges)) {
      QTest::keyClick(&window, Qt::Key_1);
      QTest::qWait(250);
    } else if (!m.game_running() && m.slot(SlotId::start).enabled && m.credits > 0 &&
               started < games) {
      QTest::keyClick(&window, Qt::Key_Space);
      ++started;
    }
  }
  QTest::qWait(2500);  // the longest cue is 2 s
  return started;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

class CuesHeardTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Plindle");
    QCoreApplication::setApplicationName("plindle-test-cues-heard");
    QSettings().clear();
    QVERIFY2(!sounds().isEmpty(), "the tests name the built sounds folder");
    QVERIFY(dir_.isValid());
    QVERIFY(use_wave_writer(dir_.path(), captured()));
  }
  void cleanupTestCase() { QSettings().clear(); }

  // Each cue the machine sent over nine games (as many as a minute allows)
  // starts in the capture within 30 ms of the moment it was sent, and sounds
  // with 95% of its energy up to its end or the next cue's start; nothing
  // else sounds. The moments are the output's own clock (frames it had
  // written), so a writer that lags behind the wall clock on a loaded
  // machine moves the capture and the moments alike.
  void aSessionIsHeardInFull() {
    CueFiles files;
    std::vector<Sent> sent;
    std::chrono::steady_clock::time_point opened;
    int games = 0;
    {
      FrontEndRecorder silent;
      Machine m;
      ImageStore images;
      opened = std::chrono::steady_clock::now();
      CuePlayer player(sounds());
      QVERIFY(player.sounding());
      TimedCues timed(player);
      MachineWindow window(m, images, 1);
      StartOptions options;
      options.seed = 7;
      options.dialogs = &silent;
      options.cues = &timed;
      start_machine(m, options);
      window.set_cue_player(&player);
      window.refresh();
      window.show();
      window.action(MenuId::soundon)->trigger();
      window.start_real_time();
      games = play_games(m, window, kGames, 60000);
      sent = timed.sent;
    }
    std::string error;
    const std::optional<WaveSound> out = read_wave(captured().toStdString(), &error);
    QVERIFY2(out, error.c_str());
    QVERIFY(!sent.empty());
    const double ms = out->rate / 1000.0;
    const std::vector<Heard> heard = hear(*out, sent, files, 1.0, std::lround(100 * ms));

    // The writer's start by the wall clock: it never runs ahead of it, so the
    // earliest of (moment sent - frames written) is its start, give or take
    // its period. For the note only: the checks stand on the output's clock.
    double lag_ms = 0, first_ms = 1e18;
    for (const Sent& s : sent)
      first_ms =
          std::min(first_ms, std::chrono::duration<double, std::milli>(s.wall - opened).count() -
                                 s.before / ms);
    std::vector<double> latency;
    double heard_s = 0, expected_s = 0, cues_energy = 0, wall_latency = 0;
    int found = 0, cut_at_once = 0;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      const Heard& h = heard[i];
      cut_at_once += h.cut_at_once;
      const double wall = std::chrono::duration<double, std::milli>(sent[i].wall - opened).count();
      lag_ms = std::max(lag_ms, wall - first_ms - sent[i].before / ms);
      expected_s += h.length / double(out->rate);
      if (h.start < 0) continue;
      ++found;
      latency.push_back((h.start - sent[i].before) / ms);
      wall_latency = std::max(wall_latency, first_ms + h.start / ms - wall);
      heard_s += h.present * h.length / double(out->rate);
      for (std::int64_t k = 0; k < h.length; ++k) {
        const float v = files.samples(sent[i].cue)[static_cast<std::size_t>(k)];
        cues_energy += v * v;
      }
    }
    qInfo(
        "%d games: %zu cues sent, %d found, %d cut off by the next before they could sound; "
        "%.2f s heard of %.2f s expected; start %.1f / %.1f / %.1f ms after sending (least / "
        "median / most) by the output's clock, %.1f ms at most by the wall clock; the writer "
        "lagged the wall clock by %.1f ms at most",
        games, sent.size(), found, cut_at_once, heard_s, expected_s,
        latency.empty() ? 0 : *std::min_element(latency.begin(), latency.end()), median(latency),
        latency.empty() ? 0 : *std::max_element(latency.begin(), latency.end()), wall_latency,
        lag_ms);
    for (std::size_t i = 0; i < sent.size(); ++i) {
      if (heard[i].cut_at_once) continue;
      const QString what =
          QString("cue %1 of %2, %3").arg(i + 1).arg(sent.size()).arg(cue_file(sent[i].cue).data());
      QVERIFY2(heard[i].start >= 0, qPrintable(what + ": not in the capture"));
      QVERIFY2(
          heard[i].start - sent[i].after <= std::lround(30 * ms),
          qPrintable(what + QString(": %1 ms late").arg((heard[i].start - sent[i].before) / ms)));
      QVERIFY2(heard[i].present >= 0.95,
               qPrintable(what + QString(": %1% of it heard").arg(100 * heard[i].present)));
    }
    QVERIFY2(stray_energy(*out, heard) < 0.001 * cues_energy, "sound nobody sent");
  }

 private:
  QString captured() const { return dir_.filePath("out.wav"); }
  QTemporaryDir dir_;
};

QTEST_MAIN(CuesHeardTest)
#include "test_cues_heard.moc"
