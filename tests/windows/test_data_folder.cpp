// The window program and its data folder: held for its life, a second
// program told so and able to bring the first forward through a socket only
// its user can reach, a folder that cannot be one refused before the first
// game, and a failed save that fails the run.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <memory>
#include <vector>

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

// An environment variable set (or, null, removed) for a test's length.
struct Env {
  Env(const char* n, const QByteArray& value) : name(n), had(qEnvironmentVariableIsSet(n)) {
    old = qgetenv(n);
    if (value.isNull())
      qunsetenv(n);
    else
      qputenv(n, value);
  }
  ~Env() {
    if (had)
      qputenv(name, old);
    else
      qunsetenv(name);
  }
  const char* name;
  bool had;
  QByteArray old;
};

bool is_socket(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// A second program on `folder` whose player asks for the first's window.
DataFolder::Opened second_brings_forward(const std::filesystem::path& folder) {
  DataFolder second;
  BoxAnswer answer("Bring It Forward");
  return second.open(folder);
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
      // Brought means the holder said it comes forward.
      QCOMPARE(forward.count(), 1);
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

  // The socket a second program asks through is in a folder only this user
  // can enter: the user's runtime folder when it is theirs and closed to
  // others, else one of the program's own in the temporary folder.
  void theSocketIsInAFolderOnlyItsUserCanEnter_data() {
    QTest::addColumn<QString>("runtime");  // XDG_RUNTIME_DIR: none, closed or open to others
    QTest::addColumn<bool>("in_runtime");
    QTest::newRow("the runtime folder") << "closed" << true;
    QTest::newRow("no runtime folder") << "none" << false;
    QTest::newRow("a runtime folder open to others") << "open" << false;
  }
  void theSocketIsInAFolderOnlyItsUserCanEnter() {
    QFETCH(QString, runtime);
    QFETCH(bool, in_runtime);
    QTemporaryDir temp, run, data;
    if (runtime == "open") QCOMPARE(::chmod(QFile::encodeName(run.path()).constData(), 0755), 0);
    Env tmpdir("TMPDIR", temp.path().toLocal8Bit());
    Env xdg("XDG_RUNTIME_DIR", runtime == "none" ? QByteArray() : run.path().toLocal8Bit());
    DataFolder first;
    QCOMPARE(first.open(path_of(data)), DataFolder::Opened::held);
    const QString folder =
        in_runtime ? run.path() + "/plindle" : temp.path() + QString("/plindle-%1").arg(::getuid());
    const QString socket = DataFolder::server_name(path_of(data));
    QCOMPARE(QFileInfo(socket).path(), folder);
    QVERIFY2(is_socket(socket), qPrintable(socket));
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, ::getuid());
    QCOMPARE(st.st_mode & 07777, mode_t(0700));
  }

  // A folder of sockets that another user could have made or can enter is
  // refused by both sides: the holder listens nowhere, the second program
  // sends nothing and offers only Quit.
  void aSocketFolderOthersCanReachIsRefusedByBothSides_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("another user's") << "chown";
    QTest::newRow("open to its group") << "0770";
    QTest::newRow("open to all") << "0777";
    QTest::newRow("a link to a private folder") << "link";
  }
  void aSocketFolderOthersCanReachIsRefusedByBothSides() {
    QFETCH(QString, how);
    QTemporaryDir run, elsewhere, data;
    const QString folder = run.path() + "/plindle";
    if (how == "link") {
      QVERIFY(QFile::link(elsewhere.path(), folder));
    } else {
      QVERIFY(QDir().mkdir(folder));
      if (how == "chown") {
        if (::geteuid() != 0) QSKIP("giving a folder to another user needs root");
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
      } else {
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), how.toUInt(nullptr, 8)), 0);
      }
    }
    Env xdg("XDG_RUNTIME_DIR", run.path().toLocal8Bit());
    DataFolder first;
    QCOMPARE(first.open(path_of(data)), DataFolder::Opened::held);
    QCOMPARE(DataFolder::server_name(path_of(data)), QString());
    const QStringList inside = QDir(folder).entryList(QDir::AllEntries | QDir::System |
                                                      QDir::NoDotAndDotDot | QDir::Hidden);
    QVERIFY2(inside.isEmpty(), qPrintable(inside.join(' ')));
    QVERIFY(QDir(elsewhere.path())
                .isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));

    DataFolder second;
    BoxAnswer answer("");
    QCOMPARE(second.open(path_of(data)), DataFolder::Opened::quit);
    QCOMPARE(answer.buttons, QStringList{"Quit"});
  }

  // Connections that ask for nothing are closed, so that none is held for
  // ever; a second program's request still comes through them.
  void idleConnectionsAreClosedAndARequestStillComesThrough() {
    QTemporaryDir data;
    DataFolder first;
    QCOMPARE(first.open(path_of(data)), DataFolder::Opened::held);
    QSignalSpy forward(&first, &DataFolder::bring_forward);
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 40; ++i) {
      idle.push_back(std::make_unique<QLocalSocket>());
      idle.back()->connectToServer(DataFolder::server_name(path_of(data)));
      QVERIFY(idle.back()->waitForConnected(1000));
    }
    QCOMPARE(second_brings_forward(path_of(data)), DataFolder::Opened::brought);
    QTRY_COMPARE(forward.count(), 1);
    auto connected = [&] {
      return std::count_if(idle.begin(), idle.end(), [](const auto& s) {
        return s->state() != QLocalSocket::UnconnectedState;
      });
    };
    QTRY_COMPARE_WITH_TIMEOUT(connected(), 0, 5000);
  }

  // The holder's socket comes back when it is removed, or when the server
  // closes it (as it does when it runs out of file descriptors).
  void aSocketGoneComesBack_data() {
    QTest::addColumn<bool>("removed");
    QTest::newRow("removed") << true;
    QTest::newRow("closed by the server") << false;
  }
  void aSocketGoneComesBack() {
    QFETCH(bool, removed);
    QTemporaryDir data;
    DataFolder first;
    QCOMPARE(first.open(path_of(data)), DataFolder::Opened::held);
    QSignalSpy forward(&first, &DataFolder::bring_forward);
    const QString socket = DataFolder::server_name(path_of(data));
    QVERIFY(is_socket(socket));
    if (removed) {
      QVERIFY(QFile::remove(socket));
    } else {
      auto* server = first.findChild<QLocalServer*>();
      QVERIFY(server);
      server->close();
    }
    QVERIFY(!is_socket(socket));
    QTRY_VERIFY_WITH_TIMEOUT(is_socket(socket), 10000);
    QCOMPARE(second_brings_forward(path_of(data)), DataFolder::Opened::brought);
    QCOMPARE(forward.count(), 1);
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
