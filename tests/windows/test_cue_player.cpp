// The cue player: every built cue loads into one output kept open; a cue sent
// starts in the output at once and sounds whole until the next cuts it off; a
// missing or unreadable file is a silent cue; a machine without a sound device
// plays silently and says so in one line.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <string_view>

#include "cue_capture.hpp"
#include "windows/desktop/cue_player.hpp"
#include "windows/desktop/terminal_notes.hpp"

using namespace plindle;
using namespace plindle::capture;

namespace {

// A RIFF/WAVE file of the given format chunk body and data bytes.
QByteArray wave(const QByteArray& format, const QByteArray& data, const QByteArray& between = {}) {
  auto u32 = [](quint32 v) {
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(v >> (8 * i));
    return b;
  };
  QByteArray body = "WAVEfmt " + u32(static_cast<quint32>(format.size())) + format + between +
                    "data" + u32(static_cast<quint32>(data.size())) + data;
  return "RIFF" + u32(static_cast<quint32>(body.size())) + body;
}

// A plain format chunk body: tag, channels, rate, bits.
QByteArray format(int tag, int channels, int rate, int bits) {
  QByteArray f(16, 0);
  auto put = [&](int at, quint32 v, int n) {
    for (int i = 0; i < n; ++i) f[at + i] = static_cast<char>(v >> (8 * i));
  };
  put(0, static_cast<quint32>(tag), 2);
  put(2, static_cast<quint32>(channels), 2);
  put(4, static_cast<quint32>(rate), 4);
  put(8, static_cast<quint32>(rate * channels * bits / 8), 4);
  put(12, static_cast<quint32>(channels * bits / 8), 2);
  put(14, static_cast<quint32>(bits), 2);
  return f;
}

std::optional<WaveSound> parse(const QByteArray& bytes, std::string* error = nullptr) {
  return parse_wave(std::span(reinterpret_cast<const unsigned char*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())),
                    error);
}

// The child run by noDeviceIsSilentInOneLine: a cue player as the program
// has it, its notes on standard error.
int no_device_child(bool verbose) {
  TerminalNotes notes(verbose);
  notes.install();
  CuePlayer player(sounds());
  player.play(Cue::ping);
  std::printf("sounding=%d loaded=%d\n", player.sounding(), player.loaded(Cue::ping));
  return 0;
}

}  // namespace

class CuePlayerTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QVERIFY2(!sounds().isEmpty(), "the tests name the built sounds folder");
    QVERIFY(capture_dir_.isValid());
    QVERIFY(use_wave_writer(capture_dir_.path(), captured()));
  }

  void everyBuiltCueLoads() {
    CuePlayer player(sounds());
    QVERIFY(player.sounding());
    for (std::size_t i = 0; i < kCueCount; ++i) {
      auto cue = static_cast<Cue>(i);
      QVERIFY2(player.loaded(cue), cue_file(cue).data());
    }
  }

  // Each cue sent, one after the other with a pause and then in a quick
  // run that cuts each off: each is in the capture from within 30 ms of the
  // moment it was sent, by the output's own clock, with 95% of its energy up
  // to its end or the next cue's start; nothing else sounds.
  void aCueSentIsHeardAtOnceAndWhole() {
    CueFiles files;
    std::vector<Sent> sent;
    {
      CuePlayer player(sounds());
      QVERIFY(player.sounding());
      TimedCues timed(player);
      for (std::size_t i = 0; i < kCueCount; ++i) {
        const auto cue = static_cast<Cue>(i);
        timed.play(cue);
        QTest::qWait(files.ms(cue) + 40);
      }
      // The winner fanfare cut off by a reel stop, itself cut off by a ping.
      for (Cue cue : {Cue::winner, Cue::reelstop, Cue::ping}) {
        timed.play(cue);
        QTest::qWait(30);
      }
      QTest::qWait(150);
      sent = timed.sent;
    }
    std::string error;
    const std::optional<WaveSound> out = read_wave(captured().toStdString(), &error);
    QVERIFY2(out, error.c_str());
    QCOMPARE(out->channels, 1);
    const std::int64_t ms = out->rate / 1000;
    const std::vector<Heard> heard = hear(*out, sent, files, 1.0, 100 * ms);
    double cues_energy = 0;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      const QString what = QString("%1 (cue %2)").arg(cue_file(sent[i].cue).data()).arg(i);
      QVERIFY2(heard[i].start >= 0, qPrintable(what + " is not in the capture"));
      QVERIFY2(heard[i].start - sent[i].after <= 30 * ms,
               qPrintable(what + QString(" starts %1 ms late")
                                     .arg((heard[i].start - sent[i].before) / double(ms))));
      QVERIFY2(heard[i].present >= 0.95,
               qPrintable(what + QString(": %1% of it heard").arg(100 * heard[i].present)));
      for (std::int64_t k = 0; k < heard[i].length; ++k) {
        const float s = files.samples(sent[i].cue)[static_cast<std::size_t>(k)];
        cues_energy += s * s;
      }
    }
    // The cut-off ones sounded only until the next started.
    QVERIFY(heard[kCueCount].length < static_cast<std::int64_t>(files.samples(Cue::winner).size()));
    QVERIFY(heard[kCueCount + 1].length <
            static_cast<std::int64_t>(files.samples(Cue::reelstop).size()));
    QVERIFY2(stray_energy(*out, heard) < 0.001 * cues_energy,
             qPrintable(QString("sound nobody sent: %1 of %2")
                            .arg(stray_energy(*out, heard))
                            .arg(cues_energy)));
  }

  void missingAndUnreadableFilesAreSilent() {
    QTemporaryDir dir;
    // ping.wav is a real cue, hold.wav is not a wave file, the rest are missing.
    QVERIFY(QFile::copy(sounds() + "/ping.wav", dir.filePath("ping.wav")));
    QFile junk(dir.filePath("hold.wav"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a wave file");
    junk.close();
    CuePlayer player(dir.path());
    QVERIFY(player.loaded(Cue::ping));
    QVERIFY(!player.loaded(Cue::hold));
    QVERIFY(!player.loaded(Cue::reelstop));
    player.play(Cue::hold);
    player.play(Cue::reelstop);
    player.play(Cue::ping);
    player.play(Cue::reelstop);
  }

  // The formats a wave file may have: each sample read at its value, and
  // what the reader does not know refused with its reason.
  void waveFilesAreReadOrRefused() {
    const QByteArray s16("\x00\x80\xff\x7f\x00\x40", 6);  // -1, 32767/32768, 0.5
    auto one = parse(wave(format(1, 1, 44100, 16), s16));
    QVERIFY(one);
    QCOMPARE(one->rate, 44100);
    QCOMPARE(one->samples, (std::vector<float>{-1.0f, 32767 / 32768.0f, 0.5f}));
    auto u8 = parse(wave(format(1, 2, 22050, 8), QByteArray("\x00\xc0", 2)));
    QVERIFY(u8);
    QCOMPARE(u8->channels, 2);
    QCOMPARE(u8->samples, (std::vector<float>{-1.0f, 0.5f}));
    auto s24 = parse(wave(format(1, 1, 48000, 24), QByteArray("\x00\x00\xc0", 3)));
    QVERIFY(s24);
    QCOMPARE(s24->samples, (std::vector<float>{-0.5f}));
    const float quarter = 0.25f;
    auto f32 = parse(
        wave(format(3, 1, 44100, 32), QByteArray(reinterpret_cast<const char*>(&quarter), 4)));
    QVERIFY(f32);
    QCOMPARE(f32->samples, (std::vector<float>{0.25f}));
    // Extensible: the sub-format names PCM; an odd-sized chunk before the
    // data is padded; a writer that never closed its file reads to the end.
    QByteArray ext = format(0xFFFE, 1, 44100, 16) + QByteArray(24, 0);
    ext[16] = 22;
    ext[24] = 1;
    auto e = parse(wave(ext, s16,
                        QByteArray("LIST\x03\x00\x00\x00"
                                   "abc\x00",
                                   12)));
    QVERIFY(e);
    QCOMPARE(e->samples.size(), std::size_t{3});
    QByteArray open_ended = wave(format(1, 1, 44100, 16), s16);
    open_ended.replace(open_ended.indexOf("data") + 4, 4, QByteArray(4, '\xff'));
    auto o = parse(open_ended);
    QVERIFY(o);
    QCOMPARE(o->samples, one->samples);

    struct Bad {
      const char* why;
      QByteArray bytes;
    };
    QByteArray past_end = wave(format(1, 1, 44100, 16), s16);
    past_end.chop(2);
    QByteArray block = format(1, 1, 44100, 16);
    block[12] = 3;
    const Bad bad[] = {
        {"not a RIFF/WAVE file", "this is not a wave file"},
        {"not PCM or float samples", wave(format(2, 1, 44100, 16), s16)},
        {"not mono or stereo", wave(format(1, 3, 44100, 16), s16)},
        {"a sample size this reader does not know", wave(format(1, 1, 44100, 12), s16)},
        {"a sample size this reader does not know", wave(format(3, 1, 44100, 16), s16)},
        {"a frame size that does not add up", wave(block, s16)},
        {"a chunk runs past the end of the file", past_end},
        {"the samples come before their format",
         "RIFF" + QByteArray("\x10\x00\x00\x00WAVEdata\x02\x00\x00\x00\x00\x00", 18)},
        {"no samples in the file", wave(format(1, 1, 44100, 16), s16).left(36)},
    };
    for (const Bad& b : bad) {
      std::string error;
      QVERIFY2(!parse(b.bytes, &error), b.why);
      QCOMPARE(QString::fromStdString(error), QString(b.why));
    }
  }

  // No sound device (ALSA only, with a configuration that has none): the
  // player is silent, plays on, and standard error holds one line; with
  // --verbose the device's own words.
  void noDeviceIsSilentInOneLine() {
    QTemporaryDir dir;
    QFile empty(dir.filePath("asound.conf"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (bool verbose : {false, true}) {
      QProcess child;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.remove("ALSOFT_CONF");
      env.insert("ALSOFT_DRIVERS", "alsa");
      env.insert("ALSA_CONFIG_PATH", empty.fileName());
      child.setProcessEnvironment(env);
      QStringList args{"--no-device-child"};
      if (verbose) args << "--verbose";
      child.start(QCoreApplication::applicationFilePath(), args);
      QVERIFY(child.waitForFinished(60000));
      const QString err = QString::fromLocal8Bit(child.readAllStandardError());
      QCOMPARE(child.exitCode(), 0);
      QCOMPARE(QString(child.readAllStandardOutput()), QString("sounding=0 loaded=1\n"));
      if (verbose) {
        QVERIFY2(err.contains("No audio device opened for the cues") &&
                     err.contains("Unknown PCM default"),
                 qPrintable(err));
      } else {
        QCOMPARE(err, QString("plindle: no sound device answered; the machine plays silently "
                              "(--verbose tells more)\n"));
      }
    }
  }

 private:
  QString captured() const { return capture_dir_.filePath("out.wav"); }
  QTemporaryDir capture_dir_;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc >= 2 && std::string_view(argv[1]) == "--no-device-child")
    return no_device_child(argc >= 3);
  CuePlayerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_cue_player.moc"
