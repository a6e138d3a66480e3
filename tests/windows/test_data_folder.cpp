// The window program and its data folder: held for its life, a second
// program told so and able to bring the first forward, a folder that cannot
// be one refused before the first game, and a failed save that fails the run.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>

#include "platform/folder_lock.hpp"
#include "windows/machine/machine_window.hpp"
#include "windows/program/data_folder.hpp"
#include "windows/program/program.hpp"

using namespace plindle;

namespace {

// Presses the button of the next message box named `button`, or its first
// button when `button` is empty; records what the box said. Gone, it presses
// nothing.
struct BoxAnswer : QObject {
  explicit BoxAnswer(QString name) : button(std::move(name)) { arm(); }
  void arm() {
    QTimer::singleShot(50, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return arm();
      said = box->text();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      for (QAbstractButton* b : box->buttons())
        if (button.isEmpty() || b->text() == button) return b->click();
    });
  }
  QString button, said;
  QStringList buttons;
};

std::filesystem::path path_of(const QTemporaryDir& dir, const char* name = "") {
  return std::filesystem::path(dir.path().toStdString()) / name;
}

}  // namespace

class DataFolderTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void aSecondWindowIsToldAndCanBringTheFirstForward() {
    QTemporaryDir dir;
    DataFolder first;
    QCOMPARE(first.open(path_of(dir)), DataFolder::Opened::held);
    QSignalSpy forward(&first, &DataFolder::bring_forward);

    {
      DataFolder second;
      BoxAnswer answer("Bring It Forward");
      DataFolder::Opened opened = second.open(path_of(dir));
      QCOMPARE(opened, DataFolder::Opened::brought);
      QCOMPARE(DataFolder::status(opened), 0);
      QVERIFY2(answer.said.contains("is already open in plindle (process"),
               qPrintable(answer.said));
      QVERIFY(answer.said.contains(dir.path()));
      QVERIFY(forward.wait(5000));
    }
    {
      DataFolder second;
      BoxAnswer answer("Quit");
      DataFolder::Opened opened = second.open(path_of(dir));
      QCOMPARE(opened, DataFolder::Opened::quit);
      QCOMPARE(DataFolder::status(opened), 1);
      QVERIFY(!forward.wait(300));
      QCOMPARE(forward.count(), 1);
    }
  }

  // A console holding the folder has no window to bring forward.
  void aFolderHeldByTheConsoleOffersOnlyQuit() {
    QTemporaryDir dir;
    FolderLock console;
    QCOMPARE(console.take(path_of(dir), "plindle-cli script"), FolderLock::Outcome::taken);
    DataFolder second;
    BoxAnswer answer("");
    QCOMPARE(second.open(path_of(dir)), DataFolder::Opened::quit);
    QCOMPARE(answer.buttons, QStringList{"Quit"});
    QVERIFY2(answer.said.contains("plindle-cli script (process"), qPrintable(answer.said));
  }

  // The program: a data folder that is a file, or cannot be made, stops it
  // before the first game; a save that fails at Exit ends it with status 1.
  // Bad command lines are status 2, as for the console; help prints whole,
  // also in the sanitised build, with no leak report of our own.
  void commandLines() {
    struct Case {
      QStringList args;
      int status;
      const char* out;
      const char* err;
    };
    const Case cases[] = {
        {{"--help"}, 0, "--data-dir <DIR>", ""},
        {{"--version"}, 0, "Plindle " PLINDLE_VERSION, ""},
        {{"--seed"}, 2, "", "plindle: Missing value after '--seed' (see --help)"},
        {{"--bogus"}, 2, "", "plindle: Unknown option 'bogus' (see --help)"},
        {{"--seed", "abc"}, 2, "", "plindle: --seed needs a number"},
        {{"extra"}, 2, "", "plindle: unexpected argument 'extra' (see --help)"},
        {{"--zoom", "3"}, 2, "", "plindle: --zoom takes 100%, 150% or 200%"},
    };
    for (const Case& c : cases) {
      QProcess p;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.remove("LSAN_OPTIONS");
      p.setProcessEnvironment(env);
      p.start(PLINDLE_PROGRAM, c.args);
      QVERIFY(p.waitForFinished(60000));
      QString out = p.readAllStandardOutput(), err = p.readAllStandardError();
      QVERIFY2(p.exitCode() == c.status, qPrintable(c.args.join(' ') + ": " + err));
      QVERIFY2(out.contains(c.out), qPrintable(out));
      QVERIFY2(err.contains(c.err), qPrintable(err));
      QVERIFY2(!err.contains("LeakSanitizer"), qPrintable(err));
    }
  }

  void theProgramsStatuses() {
    QTemporaryDir dir;
    std::ofstream(path_of(dir, "file")) << "x";
    for (const char* bad : {"file", "file/sub"}) {
      BoxAnswer answer("");
      PlayOptions options;
      options.data_dir = path_of(dir, bad);
      options.splash = false;
      QCOMPARE(play(*qApp, options), 1);
      QVERIFY2(answer.said.contains("Not a directory"), qPrintable(answer.said));
    }

    // game.dat read-only: Exit says why, and the program's status is 1; a
    // good save is 0.
    for (bool read_only : {true, false}) {
      QTemporaryDir data;
      std::filesystem::path file = path_of(data, "game.dat");
      std::ofstream(file)
          << "100\r\n80\r\n0\r\n125\r\n0\r\n0\r\n20\r\n0\r\n\r\n1\r\n2\r\n3\r\n1\r\n"
             "\"off\"\r\n\"no\"\r\n1\r\n";
      if (read_only) std::filesystem::permissions(file, std::filesystem::perms::owner_read);
      QTimer::singleShot(100, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* window = qobject_cast<MachineWindow*>(w))
            window->action(MenuId::exgam)->trigger();
      });
      BoxAnswer answer("");
      PlayOptions options;
      options.data_dir = path_of(data);
      options.splash = false;
      options.seed = 1;
      QCOMPARE(play(*qApp, options), read_only ? 1 : 0);
      if (read_only)
        QVERIFY2(answer.said.contains("read-only"), qPrintable(answer.said));
      else
        QCOMPARE(answer.said, QString());
    }
  }
};

QTEST_MAIN(DataFolderTest)
#include "test_data_folder.moc"
