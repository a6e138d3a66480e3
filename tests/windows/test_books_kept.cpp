// The played window keeps its books on disk: saved each time the machine
// comes back to rest, never in the middle of a game, and a session ended by a
// signal or by the display going away leaves the books of its last rest.
#include <sys/stat.h>
#include <unistd.h>

#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "machine/front_end.hpp"
#include "machine/saved_file.hpp"
#include "machine_in_window.hpp"
#include "platform/folder_lock.hpp"
#include "windows/art/image_store.hpp"
#include "windows/machine/books_keeper.hpp"
#include "windows/machine/machine_window.hpp"
#include "windows/program/program.hpp"

using namespace plindle;

namespace {

// The books the machine starts from: sound off, so no cue is played.
const char* const kStartBooks =
    "100\r\n80\r\n0\r\n125\r\n0\r\n0\r\n20\r\n0\r\n\r\n1\r\n2\r\n3\r\n1\r\n\"off\"\r\n\"no\"\r\n1\r"
    "\n";

// Draws that make the next game a plain losing one (reels 5, 6, 7; no holds,
// no nudges), whatever the seed.
const std::vector<double> kLosingGame = {0.25, 0.3125, 0.375, 0.99, 0.99,
                                         0.99, 0.99,   0.99,  0.99, 0.99};

std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

unsigned long long inode_of(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

MachineWindow* played_window() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<MachineWindow*>(w)) return window;
  return nullptr;
}

// A machine on game.dat in a folder of its own, in its window, keeping its
// books; time moves only when the test moves it.
struct Folder {
  explicit Folder(const QTemporaryDir& dir) : folder(dir.path().toStdString()), file(folder) {
    std::ofstream(folder / "game.dat", std::ios::binary) << kStartBooks;
  }
  std::filesystem::path folder;
  SavedFile file;
};
struct Fixture : Folder, MachineInWindow {
  explicit Fixture(const QTemporaryDir& dir)
      : Folder(dir),
        MachineInWindow({.seed = 7,
                         .dialogs = SentTo::window,
                         .cues_recorded = false,
                         .shell = SentTo::window,
                         .file = &file,
                         .before_refresh = [](Machine&, MachineWindow& w) { w.keep_books(); }}) {}
  std::filesystem::path game_dat() const { return folder / "game.dat"; }
  // Presses Start on a losing game and moves time `ms` on, tick by tick.
  void start_game(Millis ms) {
    m.random.force(kLosingGame);
    QTest::keyClick(&window, Qt::Key_Space);
    run(ms);
  }
  void run(Millis ms) {
    for (Millis t = 0; t < ms; t += 10) {
      m.advance(10);
      window.refresh();
    }
  }
};

}  // namespace

class BooksKeptTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void savedAtEveryRestAndNeverMidGame() {
    QTemporaryDir dir;
    Fixture f(dir);
    QCOMPARE(contents(f.game_dat()), std::string(kStartBooks));

    f.start_game(100);  // the reels spin: the stake is in the books, the game is not over
    QVERIFY(!BooksKeeper::at_rest(f.m));
    QCOMPARE(f.m.money_in, 100.25f);
    QCOMPARE(contents(f.game_dat()), std::string(kStartBooks));

    f.run(5000);
    QVERIFY(BooksKeeper::at_rest(f.m));
    QCOMPARE(f.m.credits, 19.0f);
    const std::string first_rest = saved_values(f.m);
    QCOMPARE(contents(f.game_dat()), first_rest);

    // Resting with nothing new writes nothing: the same file stands there.
    const auto inode = inode_of(f.game_dat());
    f.run(3000);
    QCOMPARE(inode_of(f.game_dat()), inode);

    // An option chosen at rest is kept at once.
    f.window.action(MenuId::soundon)->trigger();
    QCOMPARE(contents(f.game_dat()), saved_values(f.m));
    const std::string sound_on = saved_values(f.m);
    QVERIFY(sound_on != first_rest);

    // The session ends in the middle of the second game: the file keeps the
    // books of the rest before it, and nothing reaches the machine after.
    f.start_game(100);
    QCOMPARE(f.m.money_in, 100.5f);
    QVERIFY(f.window.end_session());
    QCOMPARE(contents(f.game_dat()), sound_on);
    const auto credits = f.m.credits;
    f.run(5000);
    QTest::keyClick(&f.window, Qt::Key_Space);
    f.window.action(MenuId::exgam)->trigger();
    QCOMPARE(f.m.credits, credits);
    QVERIFY(!f.m.ended);
    QCOMPARE(contents(f.game_dat()), sound_on);
  }

  // A save that fails is said once, in a box that does not hold play up, and
  // is tried again at the next rest with new books.
  void aFailedSaveIsSaidOnceAndTriedAgain() {
    QTemporaryDir dir;
    Fixture f(dir);
    std::filesystem::permissions(f.game_dat(), std::filesystem::perms::owner_read);
    f.start_game(5000);
    QVERIFY(BooksKeeper::at_rest(f.m));
    QCOMPARE(contents(f.game_dat()), std::string(kStartBooks));
    auto boxes = f.window.findChildren<QMessageBox*>("booksNotSaved");
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0]->text().contains("read-only"), qPrintable(boxes[0]->text()));
    QVERIFY(!QApplication::activeModalWidget());
    boxes[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    f.start_game(5000);
    QCOMPARE(f.window.findChildren<QMessageBox*>("booksNotSaved").size(), 0);

    std::filesystem::permissions(
        f.game_dat(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    f.start_game(5000);
    QCOMPARE(contents(f.game_dat()), saved_values(f.m));
    QCOMPARE(f.m.money_in, 100.75f);
  }

  // The folder taken away under the window (renamed, a new one made at its
  // path by someone else): the window's saves never go over the new
  // game.dat, and its books are kept beside it.
  void aFolderTakenAwayIsNeverSavedOver() {
    QTemporaryDir dir;
    Fixture f(dir);
    FolderLock lock;
    QCOMPARE(lock.take(f.folder, "plindle"), FolderLock::Outcome::taken);
    f.file.held_by(&lock);
    f.start_game(5000);
    QCOMPARE(contents(f.game_dat()), saved_values(f.m));

    std::filesystem::rename(f.folder, f.folder.string() + ".old");
    std::filesystem::create_directory(f.folder);
    std::ofstream(f.game_dat(), std::ios::binary) << kStartBooks;
    FolderLock other;
    QCOMPARE(other.take(f.folder, "plindle-cli script"), FolderLock::Outcome::taken);
    f.start_game(5000);
    QCOMPARE(contents(f.game_dat()), std::string(kStartBooks));
    QVERIFY(!f.file.unsaved().empty());
    QCOMPARE(contents(f.file.unsaved()), saved_values(f.m));
    auto boxes = f.window.findChildren<QMessageBox*>("booksNotSaved");
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0]->text().contains(QString::fromStdString(f.file.unsaved().string())),
             qPrintable(boxes[0]->text()));
    std::filesystem::remove_all(f.folder.string() + ".old");
  }

  // The lock file removed while the window plays does not free the folder.
  void theFolderStaysHeldWithoutItsLockFile() {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    FolderLock::Outcome second = FolderLock::Outcome::taken;
    QTimer::singleShot(500, [&] {
      std::filesystem::remove(folder / FolderLock::kFileName);
      FolderLock lock;
      second = lock.take(folder, "plindle");
      if (MachineWindow* w = played_window()) w->close();
    });
    PlayOptions options;
    options.data_dir = folder;
    options.splash = false;
    QCOMPARE(play(*qApp, options), 0);
    QCOMPARE(second, FolderLock::Outcome::busy);
  }

  // A game.dat that does not read whole is kept aside at start-up, and the
  // window says where, once; the console says it on standard error.
  void anUnreadableFileIsKeptAsideAndSaid() {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::string damaged = "100\r\nnan\r\n0\r\n";
    std::ofstream(folder / "game.dat", std::ios::binary) << damaged;
    QStringList said;
    QTimer::singleShot(500, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->objectName() == "machineFileUnreadable" && box->isVisible())
          said << box->text();
      if (MachineWindow* w = played_window()) w->close();
    });
    PlayOptions options;
    options.data_dir = folder;
    options.splash = false;
    QCOMPARE(play(*qApp, options), 0);
    QCOMPARE(said.size(), 1);
    const std::filesystem::path kept = folder / "game.dat.unreadable";
    QVERIFY2(said[0].contains(QString::fromStdString(kept.string())), qPrintable(said[0]));
    QCOMPARE(contents(kept), damaged);
    QVERIFY(!std::filesystem::exists(folder / "game.dat.unreadable.1"));
  }

  // The whole program, as a child: a game played to rest in real time, then
  // the next one started and the program ended by a signal or by the display
  // going away (Qt's X11 and Wayland back ends call exit(1) then).
  void endedBySignalOrLostDisplay_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("mid_game");
    QTest::newRow("SIGTERM mid-game") << "TERM" << true;
    QTest::newRow("SIGHUP mid-game") << "HUP" << true;
    QTest::newRow("SIGINT mid-game") << "INT" << true;
    QTest::newRow("SIGTERM at rest") << "TERM" << false;
    QTest::newRow("display gone mid-game") << "exit" << true;
  }
  void endedBySignalOrLostDisplay() {
    QFETCH(QString, how);
    QFETCH(bool, mid_game);
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::ofstream(folder / "game.dat", std::ios::binary) << kStartBooks;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--child", dir.path(), how, mid_game ? "mid" : "rest"});
    QVERIFY(child.waitForFinished(120000));
    const QString err = child.readAllStandardError();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(err));
    const std::string rest = contents(folder / "rest.txt");
    QVERIFY2(!rest.empty(), qPrintable(err));
    QVERIFY(rest != kStartBooks);
    QCOMPARE(contents(folder / "game.dat"), rest);
  }
};

namespace {

// The child: plays one losing game to rest, writes the books of that rest to
// rest.txt, then ends as `how` says, in the middle of the next game or at rest.
int child(char** argv) {
  int argc = 1;
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Plindle");
  QApplication::setApplicationName("Plindle");
  const std::filesystem::path folder = argv[2];
  const std::string how = argv[3];
  const bool mid_game = std::string_view(argv[4]) == "mid";
  int stage = 0;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    MachineWindow* w = played_window();
    if (!w || !w->isVisible()) return;
    auto& m = const_cast<Machine&>(w->machine());
    if (stage == 0) {
      m.random.force(kLosingGame);
      QTest::keyClick(w, Qt::Key_Space);
      stage = 1;
    } else if (stage == 1 && BooksKeeper::at_rest(m) && m.credits == 19) {
      std::ofstream(folder / "rest.txt", std::ios::binary) << saved_values(m);
      if (mid_game) {
        m.random.force(kLosingGame);
        QTest::keyClick(w, Qt::Key_Space);
      }
      stage = 2;
      if (how == "exit") return std::exit(1);
      ::raise(how == "TERM" ? SIGTERM : how == "HUP" ? SIGHUP : SIGINT);
    }
  });
  driver.start(20);
  PlayOptions options;
  options.data_dir = folder;
  options.splash = false;
  options.seed = 1;
  return play(app, options);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == "--child") return child(argv);
  QApplication app(argc, argv);
  BooksKeptTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_books_kept.moc"
