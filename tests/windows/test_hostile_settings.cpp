// Hostile settings: a named pipe, a folder or a device where Qt's settings
// file or its lock should be never hangs the window, nor is written through;
// the settings are left aside, said in one line, and what stood there is left
// as it was. A side window's place kept far off still opens on the screen.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <cstring>

#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "windows/art/image_store.hpp"
#include "windows/desktop/placement.hpp"
#include "windows/desktop/settings_guard.hpp"
#include "windows/machine/machine_window.hpp"

using namespace plindle;

namespace {

// The test program run as the window program up to its first setting:
// Options > Gentle Lamps chosen, then the end.
const char* const kChooseGentleLamps = "--choose-gentle-lamps";

int choose_gentle_lamps(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Plindle");
  QApplication::setApplicationName("Plindle");
  SettingsGuard settings;  // as the program has it before its first QSettings
  FrontEndRecorder rec;
  Machine m;
  StartOptions options;
  options.seed = 1;
  options.dialogs = &rec;
  options.shell = &rec;
  start_machine(m, options);
  ImageStore images;
  MachineWindow window(m, images, 1);
  window.findChild<QAction*>("mnuGentle")->trigger();
  return 0;
}

// What stands at a path, to see that it is left as it was.
struct Stood {
  mode_t type = 0;
  dev_t device = 0;
  QString target;
  qint64 size = 0;
  bool operator==(const Stood&) const = default;
};

Stood stood(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return {st.st_mode & S_IFMT, st.st_rdev, QFile::symLinkTarget(path),
          S_ISREG(st.st_mode) ? qint64(st.st_size) : 0};
}

// A home of the test's own: Qt's settings in config/, the system's in xdg/,
// temporary folders in tmp/.
struct Home {
  Home() {
    for (const char* sub : {"home", "config/Plindle", "xdg/Plindle", "tmp", "data", "aside"})
      QDir().mkpath(dir.path() + "/" + sub);
  }
  QString path(const QString& sub) const { return dir.path() + "/" + sub; }
  QString app_file() const { return path("config/Plindle/Plindle.conf"); }

  // Makes `form` at the settings file `at`: its path.
  QString make(const QString& at, const QString& form) const {
    const QString file = at == "app"      ? app_file()
                         : at == "lock"   ? app_file() + ".lock"
                         : at == "org"    ? path("config/Plindle.conf")
                         : at == "system" ? path("xdg/Plindle/Plindle.conf")
                                          : QString();
    const QByteArray name = QFile::encodeName(file);
    // Devices are made here, never taken from /dev: a failed test replaces what it names.
    const QByteArray device = QFile::encodeName(path("aside/null"));
    if (form == "pipe") ::mkfifo(name.constData(), 0600);
    if (form == "folder") QDir().mkdir(file);
    if (form == "link to a pipe") {
      ::mkfifo(QFile::encodeName(path("aside/pipe")).constData(), 0600);
      QFile::link(path("aside/pipe"), file);
    }
    if (form == "device") ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3));
    if (form == "link to a device") {
      ::mknod(device.constData(), S_IFCHR | 0600, makedev(1, 3));
      QFile::link(path("aside/null"), file);
    }
    if (form == "file") {
      QFile f(file);
      if (f.open(QIODevice::WriteOnly)) f.write("[window]\nzoom=1.5\n");
    }
    return file;
  }

  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", path("home"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("XDG_CONFIG_DIRS", path("xdg"));
    env.insert("TMPDIR", path("tmp"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
  }

  // Runs `program` here, killed after 20 s: its status, or -1 when it had to be.
  int run(const QString& program, const QStringList& args, QString* err) const {
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(dir.path());
    p.start(program, args);
    if (!p.waitForStarted(5000)) return -2;
    const bool ended = p.waitForFinished(20000);
    if (!ended) {
      p.kill();
      p.waitForFinished(5000);
    }
    *err = QString::fromLocal8Bit(p.readAllStandardError());
    return ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

  // The private folders the settings were set aside in, left behind.
  QStringList asides() const {
    return QDir(path("tmp")).entryList({"plindle-settings-*"}, QDir::AllEntries | QDir::Hidden);
  }

  QTemporaryDir dir;
};

// The lines a program said about its settings.
QStringList settings_lines(const QString& err) {
  QStringList lines;
  for (const QString& line : err.split('\n'))
    if (line.contains("the window runs on its defaults")) lines << line;
  return lines;
}

bool needs_root(const QString& form) {
  return form.contains("device") && ::geteuid() != 0;
}

}  // namespace

class HostileSettingsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Plindle");
    QCoreApplication::setApplicationName("plindle-test-hostile-settings");
  }
  void cleanupTestCase() { QSettings().clear(); }

  // The window program starts, plays its script and pictures the machine
  // whatever stands where its settings are read; it says once that they are
  // left aside, and what stood there stays as it was.
  void theProgramStartsOnItsDefaults_data() {
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("form");
    QTest::newRow("a named pipe") << "app"
                                  << "pipe";
    QTest::newRow("a named pipe as the organisation's file") << "org"
                                                             << "pipe";
    QTest::newRow("a named pipe as the system's file") << "system"
                                                       << "pipe";
    QTest::newRow("a folder") << "app"
                              << "folder";
    QTest::newRow("a link to a named pipe") << "app"
                                            << "link to a pipe";
    QTest::newRow("a link to a device") << "app"
                                        << "link to a device";
    QTest::newRow("a folder at the lock") << "lock"
                                          << "folder";
    QTest::newRow("a named pipe at the lock") << "lock"
                                              << "pipe";
  }
  void theProgramStartsOnItsDefaults() {
    QFETCH(QString, at);
    QFETCH(QString, form);
    if (needs_root(form)) QSKIP("making a device needs root");
    Home home;
    const QString hostile = home.make(at, form);
    const Stood before = stood(hostile);
    QVERIFY(before.type != 0);
    QFile script(home.path("settle"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("settle\n");
    script.close();
    QString err;
    const int status = home.run(PLINDLE_PROGRAM,
                                {"--data-dir", home.path("data"), "--script", script.fileName(),
                                 "--shot", home.path("shot.png")},
                                &err);
    QVERIFY2(status == 0, qPrintable(QString("status %1: %2").arg(status).arg(err)));
    QVERIFY(QFile::exists(home.path("shot.png")));
    const QStringList said = settings_lines(err);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].startsWith("plindle: the settings file"), qPrintable(said[0]));
    QVERIFY2(said[0].contains(hostile), qPrintable(said[0]));
    QVERIFY(stood(hostile) == before);
    if (form == "folder")
      QVERIFY(QDir(hostile).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QCOMPARE(home.asides(), QStringList());
  }

  // Plain settings are read, and said nothing about: the zoom kept there
  // makes the picture larger; the lock looked at is not left behind.
  void plainSettingsAreUsed() {
    QImage shots[2];
    for (int kept = 0; kept < 2; ++kept) {
      Home home;
      if (kept) home.make("app", "file");
      QFile script(home.path("settle"));
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write("settle\n");
      script.close();
      QString err;
      const int status = home.run(PLINDLE_PROGRAM,
                                  {"--data-dir", home.path("data"), "--script", script.fileName(),
                                   "--shot", home.path("shot.png")},
                                  &err);
      QVERIFY2(status == 0, qPrintable(err));
      QCOMPARE(settings_lines(err), QStringList());
      QVERIFY(!QFile::exists(home.app_file() + ".lock"));
      shots[kept] = QImage(home.path("shot.png"));
    }
    QVERIFY(!shots[0].isNull());
    QVERIFY2(shots[1].width() > shots[0].width() * 5 / 4,
             qPrintable(QString("%1 then %2").arg(shots[0].width()).arg(shots[1].width())));
  }

  // A setting chosen with the settings left aside (Options > Gentle Lamps)
  // is written to the private folder, never where the hostile thing stands;
  // with plain settings it is kept in the settings file.
  void aChoiceIsNeverWrittenThere_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("at");
    QTest::newRow("a folder at the lock") << "folder"
                                          << "lock";
    QTest::newRow("a link to a device") << "link to a device"
                                        << "app";
    QTest::newRow("a device") << "device"
                              << "app";
    QTest::newRow("a plain file") << "file"
                                  << "app";
  }
  void aChoiceIsNeverWrittenThere() {
    QFETCH(QString, form);
    QFETCH(QString, at);
    if (needs_root(form)) QSKIP("making a device needs root");
    Home home;
    const QString hostile = home.make(at, form);
    const Stood before = stood(hostile);
    const Stood device_before = stood(home.path("aside/null"));
    QString err;
    const int status =
        home.run(QCoreApplication::applicationFilePath(), {kChooseGentleLamps}, &err);
    QVERIFY2(status == 0, qPrintable(QString("status %1: %2").arg(status).arg(err)));
    if (form == "file") {
      QCOMPARE(settings_lines(err), QStringList());
      QSettings kept(hostile, QSettings::IniFormat);
      QCOMPARE(kept.value("view/gentle_lamps").toString(), QString("true"));
      return;
    }
    QCOMPARE(settings_lines(err).size(), 1);
    QVERIFY(stood(hostile) == before);
    QVERIFY(stood(home.path("aside/null")) == device_before);
    if (form == "folder")
      QVERIFY(QDir(hostile).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QCOMPARE(home.asides(), QStringList());
  }

  // A side window's place kept far off (an edited or damaged settings file)
  // opens it beside the machine, on the screen.
  void aPlaceKeptFarOffOpensOnTheScreen_data() {
    QTest::addColumn<QPoint>("kept");
    QTest::newRow("near the largest") << QPoint(2147483600, 2147483600);
    QTest::newRow("the largest") << QPoint(INT_MAX, INT_MAX);
    QTest::newRow("the smallest") << QPoint(INT_MIN, INT_MIN);
    QTest::newRow("far right") << QPoint(INT_MAX - 10, 100);
  }
  void aPlaceKeptFarOffOpensOnTheScreen() {
    QFETCH(QPoint, kept);
    QSettings().setValue("far/position", kept);
    QWidget machine;
    machine.resize(400, 300);
    machine.show();
    QVERIFY(QTest::qWaitForWindowExposed(&machine));
    QWidget side(&machine, Qt::Window);
    side.resize(300, 200);
    place_side_window(&side, &machine, "far");
    const QRect screen = machine.screen()->availableGeometry();
    QVERIFY2(screen.contains(QRect(side.pos(), side.size())),
             qPrintable(QString("at %1, %2").arg(side.x()).arg(side.y())));
  }

  // The placing sums never overflow, whatever frames they are given: the
  // result stands on the screen.
  void placingFarFramesStaysOnTheScreen_data() {
    QTest::addColumn<QRect>("frame");
    const int top = INT_MAX, bottom = INT_MIN;
    QTest::newRow("at the largest corner") << QRect(QPoint(top - 300, top - 200), QPoint(top, top));
    QTest::newRow("at the smallest corner")
        << QRect(QPoint(bottom, bottom), QPoint(bottom + 300, bottom + 200));
    QTest::newRow("every place there is") << QRect(QPoint(bottom, bottom), QPoint(top, top));
  }
  void placingFarFramesStaysOnTheScreen() {
    QFETCH(QRect, frame);
    const QRect screen(0, 0, 1280, 1024);
    const QRect kept = kept_on_screen(frame, screen);
    QVERIFY(screen.contains(kept.topLeft()));
    const QRect side = beside(frame, QSize(300, 200), screen);
    QVERIFY2(screen.contains(side), qPrintable(QString("at %1, %2").arg(side.x()).arg(side.y())));
    const QRect over = beside(screen, QSize(INT_MAX, INT_MAX), screen);
    QVERIFY(screen.contains(over.topLeft()));
  }
};

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kChooseGentleLamps) == 0)
    return choose_gentle_lamps(argc, argv);
  QApplication app(argc, argv);
  HostileSettingsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_hostile_settings.moc"
