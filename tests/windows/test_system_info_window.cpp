// About > System Info: without a registry tool (as on this platform) the
// machine's facts in a window of our own, with Copy; never a dead end.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "machine/front_end.hpp"
#include "machine/saved_file.hpp"
#include "windows/art/image_store.hpp"
#include "windows/desktop/cue_player.hpp"
#include "windows/machine/machine_window.hpp"
#include "windows/screens/about_window.hpp"
#include "windows/screens/system_info_window.hpp"

using namespace plindle;

class SystemInfoWindowTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void theFactsNameThisMachine() {
    SystemFacts facts{"the default output", "/home/p/.local/share/plindle", "/home/p/x.conf"};
    const QString text = system_facts_text(facts);
    const QStringList lines = text.trimmed().split('\n');
    QVERIFY2(lines.contains(QStringLiteral("Plindle: ") + PLINDLE_VERSION), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Qt: ") + qVersion()));
    QVERIFY(text.contains("Operating system: " + QSysInfo::prettyProductName()));
    // A line for each screen, with its size, free area and scale.
    const QList<QScreen*> screens = QGuiApplication::screens();
    QVERIFY(!screens.isEmpty());
    QCOMPARE(lines.filter(QRegularExpression("^Screen .*: \\d+ by \\d+ at .*, scale ")).size(),
             screens.size());
    QVERIFY(lines.contains("Sound output: the default output"));
    QVERIFY(lines.contains("Data folder: /home/p/.local/share/plindle"));
    QVERIFY(lines.contains("Settings file: /home/p/x.conf"));
    QVERIFY(system_facts_text({}).contains("Sound output: unknown\n"));
  }

  // From the machine window's About: the window shows the facts of the
  // machine it plays (its data folder) and Copy puts them on the clipboard.
  void aboutSystemInfoShowsAndCopies() {
    QTemporaryDir dir;
    SavedFile file(dir.path().toStdString());
    Machine m;
    ImageStore images;
    MachineWindow window(m, images, 1);
    StartOptions options;
    options.file = &file;
    options.dialogs = &window;
    options.shell = &window;
    start_machine(m, options);
    window.refresh();
    window.show();
    window.open_about();
    auto* about = window.findChild<AboutWindow*>("frmAbout");
    QVERIFY(about);
    QSignalSpy unavailable(about, &AboutWindow::system_info_unavailable);
    about->system_info_button()->click();
    QCOMPARE(unavailable.count(), 1);
    SystemInfoWindow* info = about->system_info_window();
    QVERIFY(info);
    QVERIFY(info->isVisible());
    QVERIFY(!QApplication::activeModalWidget());  // play goes on beside it
    QVERIFY2(info->text().contains("Data folder: " + dir.path()), qPrintable(info->text()));
    QVERIFY(info->text().contains("Settings file: "));
    QApplication::clipboard()->clear();
    info->findChild<QPushButton*>("systemInfoCopy")->click();
    QCOMPARE(QApplication::clipboard()->text(), info->text());
    QVERIFY2(info->text().contains("Sound output: none (no cue player)"), qPrintable(info->text()));
    // Asked again, the same window comes forward.
    about->system_info_button()->click();
    QCOMPARE(about->system_info_window(), info);
  }

  // The sound output in use is the one the cue player opened.
  void theSoundOutputIsTheCuePlayers() {
    qputenv("ALSOFT_DRIVERS", "null");  // the sound library's output that plays to nothing
    CuePlayer cues(qEnvironmentVariable("PLINDLE_SOUNDS_DIR"));
    qunsetenv("ALSOFT_DRIVERS");
    QVERIFY(cues.sounding());
    Machine m;
    ImageStore images;
    MachineWindow window(m, images, 1);
    window.set_cue_player(&cues);
    QVERIFY2(window.system_facts().sound_output.endsWith("(OpenAL Soft)"),
             qPrintable(window.system_facts().sound_output));
    QVERIFY(!window.system_facts().sound_output.startsWith("none"));
  }
};

QTEST_MAIN(SystemInfoWindowTest)
#include "test_system_info_window.moc"
