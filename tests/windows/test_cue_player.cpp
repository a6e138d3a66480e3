// The cue player: every built cue loads; a missing or unreadable file, or no
// audio device, stays silent without an error.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "windows/desktop/cue_player.hpp"

using namespace plindle;

class CuePlayerTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void everyBuiltCueLoads() {
    QString folder = qEnvironmentVariable("PLINDLE_SOUNDS_DIR");
    QVERIFY2(!folder.isEmpty(), "the tests name the built sounds folder");
    CuePlayer player(folder);
    for (std::size_t i = 0; i < kCueCount; ++i) {
      auto cue = static_cast<Cue>(i);
      QTRY_VERIFY2(player.loaded(cue), cue_file(cue).data());
    }
    // Playing cuts the last cue off and returns at once, device or not.
    for (std::size_t i = 0; i < kCueCount; ++i) player.play(static_cast<Cue>(i));
  }

  void missingAndUnreadableFilesAreSilent() {
    QTemporaryDir dir;
    QString folder = qEnvironmentVariable("PLINDLE_SOUNDS_DIR");
    // ping.wav is a real cue, hold.wav is not a wave file, the rest are missing.
    QVERIFY(QFile::copy(folder + "/ping.wav", dir.filePath("ping.wav")));
    QFile junk(dir.filePath("hold.wav"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a wave file");
    junk.close();
    CuePlayer player(dir.path());
    QTRY_VERIFY(player.loaded(Cue::ping));
    QTRY_VERIFY(!player.loaded(Cue::hold));
    QVERIFY(!player.loaded(Cue::reelstop));
    player.play(Cue::hold);
    player.play(Cue::reelstop);
    player.play(Cue::ping);
    player.play(Cue::reelstop);
  }
};

QTEST_MAIN(CuePlayerTest)
#include "test_cue_player.moc"
