// The cues' output follows the desktop's default: played through a sound
// server of the test's own (PulseAudio with two silent outputs), the cue
// player's stream moves to the new default when it changes, unless the
// player's own OpenAL settings pin it. Without PulseAudio the test is skipped
// (status 77).
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "cue_capture.hpp"
#include "windows/desktop/cue_player.hpp"
#include "windows/desktop/sound_output_settings.hpp"

using namespace plindle;

namespace {

bool g_no_server = false;

// The child: a cue player as the program opens it, kept open until its
// standard input closes.
int child(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  CuePlayer player(capture::sounds());
  std::printf("open\n");
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}

}  // namespace

class SoundOutputTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QProcess server_;

  QString run_path() const { return dir_.filePath("run"); }
  QString home() const { return dir_.filePath("home"); }

  // What a client of the test's server needs, and nothing of the desktop's.
  QProcessEnvironment client_env() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", run_path());
    env.insert("HOME", home());
    env.insert("PULSE_SERVER", "unix:" + run_path() + "/pulse/native");
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "ALSOFT_CONF", "ALSOFT_DRIVERS",
                             "PULSE_SINK", "PULSE_COOKIE"})
      env.remove(name);
    return env;
  }

  // What pactl says, or nothing when it fails.
  std::optional<QString> pactl(const QStringList& args) const {
    QProcess p;
    p.setProcessEnvironment(client_env());
    p.start("pactl", args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  // The index of the output named `name`.
  QString sink_index(const QString& name) const {
    for (const QString& line : pactl({"list", "short", "sinks"}).value_or("").split('\n')) {
      const QStringList f = line.split('\t');
      if (f.size() > 1 && f[1] == name) return f[0];
    }
    return {};
  }

  // The outputs the streams play on, by index.
  QStringList stream_sinks() const {
    QStringList sinks;
    for (const QString& line : pactl({"list", "short", "sink-inputs"}).value_or("").split('\n')) {
      const QStringList f = line.split('\t');
      if (f.size() > 1) sinks << f[1];
    }
    return sinks;
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir().mkpath(run_path()) && QDir().mkpath(home()));
    QFile::setPermissions(run_path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty() ||
        QStandardPaths::findExecutable("pactl").isEmpty()) {
      g_no_server = true;
      QSKIP("PulseAudio is not installed");
    }
    server_.setProcessEnvironment(client_env());
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                 "--disallow-module-loading", "--load=module-native-protocol-unix",
                                 "--load=module-null-sink sink_name=first",
                                 "--load=module-null-sink sink_name=second", "--log-level=error"});
    const bool up = server_.waitForStarted(10000) &&
                    QTest::qWaitFor([&] { return !sink_index("second").isEmpty(); }, 10000);
    if (!up) {
      g_no_server = true;
      QSKIP("PulseAudio did not start here");
    }
  }

  void cleanupTestCase() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) server_.kill();
  }

  // The stream moves when the default changes, unless the player's OpenAL
  // settings keep it where it opened (their word is kept either way).
  void theCuesFollowTheDefaultOutput_data() {
    QTest::addColumn<QString>("home_settings");   // ~/.alsoftrc, none when empty
    QTest::addColumn<QString>("given_settings");  // through ALSOFT_CONF, none when empty
    QTest::addColumn<bool>("follows");
    QTest::newRow("no settings of the player's") << ""
                                                 << "" << true;
    QTest::newRow("other settings of the player's") << "[general]\nperiod_size = 1024\n"
                                                    << "" << true;
    QTest::newRow("the player's file pins it") << "[pulse]\nallow-moves = false\n"
                                               << "" << false;
    QTest::newRow("the player's ALSOFT_CONF is theirs") << ""
                                                        << "[general]\n"
                                                        << false;
  }
  void theCuesFollowTheDefaultOutput() {
    QFETCH(QString, home_settings);
    QFETCH(QString, given_settings);
    QFETCH(bool, follows);
    const QString first = sink_index("first"), second = sink_index("second");
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY(pactl({"set-default-sink", "first"}).has_value());

    QProcessEnvironment env = client_env();
    QFile rc(home() + "/.alsoftrc");
    rc.remove();
    if (!home_settings.isEmpty()) {
      QVERIFY(rc.open(QIODevice::WriteOnly));
      rc.write(home_settings.toUtf8());
      rc.close();
    }
    if (!given_settings.isEmpty()) {
      QFile given(dir_.filePath("given.conf"));
      QVERIFY(given.open(QIODevice::WriteOnly));
      given.write(given_settings.toUtf8());
      given.close();
      env.insert("ALSOFT_CONF", given.fileName());
    }
    QProcess player;
    player.setProcessEnvironment(env);
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player.start(QCoreApplication::applicationFilePath(), {"--child"});
    QVERIFY(QTest::qWaitFor([&] { return player.canReadLine(); }, 20000));
    QCOMPARE(player.readLine().trimmed(), QByteArray("open"));
    QTRY_COMPARE_WITH_TIMEOUT(stream_sinks(), QStringList{first}, 10000);

    QVERIFY(pactl({"set-default-sink", "second"}).has_value());
    if (follows) {
      QTRY_COMPARE_WITH_TIMEOUT(stream_sinks(), QStringList{second}, 10000);
    } else {
      // The server moves a stream it may move at once; given time, this one stays.
      QTest::qWait(1000);
      QCOMPARE(stream_sinks(), QStringList{first});
    }
    player.closeWriteChannel();
    QVERIFY(player.waitForFinished(20000));
    QCOMPARE(player.exitCode(), 0);
  }

  // What counts as the player's word on moving streams.
  void thePlayersSettingsAreRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sets");
    QTest::newRow("in [pulse]") << "[pulse]\nallow-moves = false\n" << true;
    QTest::newRow("any case, spaced") << "[ Pulse ]\n  Allow-Moves=true # mine\n" << true;
    QTest::newRow("at the top") << "pulse/allow-moves = true\n" << true;
    QTest::newRow("in [general]") << "[general]\npulse/allow-moves = false\n" << true;
    QTest::newRow("commented out") << "[pulse]\n#allow-moves = false\n" << false;
    QTest::newRow("another back end's") << "[alsa]\nallow-moves = true\n" << false;
    QTest::newRow("another pulse key") << "[pulse]\nspawn-server = false\n" << false;
    QTest::newRow("the shipped file") << "## allow-moves: (global)\n#allow-moves = false\n"
                                      << false;
  }
  void thePlayersSettingsAreRead() {
    QFETCH(QString, text);
    QFETCH(bool, sets);
    QCOMPARE(sets_pulse_moves(text.toStdString()), sets);
  }
};

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--child") return child(argc, argv);
  QCoreApplication app(argc, argv);
  SoundOutputTest test;
  const int failed = QTest::qExec(&test, argc, argv);
  return failed == 0 && g_no_server ? 77 : failed;
}

#include "test_sound_output.moc"
