// The window program.
#include "windows/program/program.hpp"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/script.hpp"
#include "machine/front_end.hpp"
#include "machine/saved_file.hpp"
#include "platform/paths.hpp"
#include "windows/art/image_store.hpp"
#include "windows/charts/chart_command.hpp"
#include "windows/desktop/cue_player.hpp"
#include "windows/desktop/ending_signals.hpp"
#include "windows/desktop/program_paths.hpp"
#include "windows/desktop/settings_keys.hpp"
#include "windows/machine/machine_window.hpp"
#include "windows/machine/session_recorder.hpp"
#include "windows/machine/zoom_fit.hpp"
#include "windows/program/data_folder.hpp"
#include "windows/program/measure.hpp"
#include "windows/screens/splash.hpp"

namespace plindle {

namespace {

void fail(const QString& text) {
  std::fprintf(stderr, "plindle: %s\n", text.toLocal8Bit().constData());
}

// The machine file as delivered, installed with the program.
std::filesystem::path factory_file() {
  return find_data_file("factory/game.dat").toStdString();
}

// Everything the played machine needs, in the order it is made.
struct Game {
  explicit Game(std::filesystem::path data_dir) : file(std::move(data_dir)) {}
  SavedFile file;
  Machine machine;
  ImageStore images;
  std::unique_ptr<CuePlayer> cues;
  std::unique_ptr<MachineWindow> window;
};

// The played window, while it plays: Qt's X11 and Wayland back ends end the
// program with exit(1) when the display goes away, and the books of the last
// rest are saved on the way out.
MachineWindow* g_played = nullptr;

extern "C" void save_at_exit() {
  MachineWindow* window = g_played;
  if (!window) return;
  g_played = nullptr;
  const bool saved = window->end_session();
  std::fflush(nullptr);
  std::_Exit(saved ? 0 : 1);
}

// Whether a session can be recorded at `path`: both files are written now,
// before any game, so a path that cannot be is said at once.
bool recordable(const QString& path, QString& error) {
  for (const QString& file : {path, SessionRecorder::machine_file_of(path)}) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
      error = "cannot write " + file + ": " + f.errorString();
      return false;
    }
  }
  return true;
}

}  // namespace

int play(QApplication& app, const PlayOptions& how) {
  std::string no_home;
  const std::filesystem::path dir =
      how.data_dir.empty() ? default_data_dir(&no_home) : how.data_dir;
  if (dir.empty()) {
    // An installed copy never keeps its books beside its programs.
    fail(QString::fromStdString(no_home));
    return 1;
  }
  const double zoom = how.zoom;
  const std::optional<std::uint64_t> seed = how.seed;
  QString error;
  if (!ImageStore::check(&error)) {
    fail(error);
    return 1;
  }
  if (!how.record.isEmpty() && !recordable(how.record, error)) {
    fail("the session cannot be recorded: " + error);
    return 1;
  }
  // One data folder, one machine: the folder is made and held now, before
  // the first game; a folder that cannot be one is an error here, not at the
  // first save.
  DataFolder folder;
  DataFolder::Opened opened = folder.open(dir);
  if (opened != DataFolder::Opened::held) return DataFolder::status(opened);
  auto game = std::make_shared<Game>(dir);
  game->file.held_by(&folder.lock());
  game->file.remove_leftover_saves();
  // A machine delivered to a player comes set up: sound, lamps, the display.
  if (std::string e;
      !factory_file().empty() && !game->file.set_up_from(factory_file(), e) && !e.empty())
    fail(QString::fromStdString(e));
  QObject::connect(&folder, &DataFolder::bring_forward, [game] {
    if (!game->window) return;
    game->window->showNormal();
    game->window->raise();
    game->window->activateWindow();
  });
  qreal dpr = app.primaryScreen() ? app.primaryScreen()->devicePixelRatio() : 1.0;
  // The splash's load: the whole image store, before anything is shown.
  auto load = [game, zoom, dpr] {
    QString e;
    if (!game->images.prepare(zoom, dpr, &e)) fail(e);
    game->cues = std::make_unique<CuePlayer>(sounds_folder());
  };
  const QString record = how.record;
  const bool full_screen = how.full_screen;
  auto failed = std::make_shared<bool>(false);
  auto hand_over = [game, zoom, seed, record, full_screen, failed] {
    game->window = std::make_unique<MachineWindow>(game->machine, game->images, zoom);
    game->window->set_cue_player(game->cues.get());
    StartOptions options;
    options.file = &game->file;
    options.seed = seed;
    options.cues = game->cues.get();
    options.dialogs = game->window.get();
    options.shell = game->window.get();
    start_machine(game->machine, options);
    game->window->keep_books();
    game->window->refresh();
    if (full_screen) game->window->set_full_screen(true);
    game->window->show_as_left();
    // A game.dat that did not read whole is kept aside now, and said.
    std::string kept_error;
    const QString machine_file = QString::fromStdString(game->file.path().string());
    if (!game->file.keep_unreadable_now(kept_error))
      game->window->tell("machineFileUnreadable",
                         "The machine file " + machine_file +
                             " could not be read whole, and it cannot be kept aside: " +
                             QString::fromStdString(kept_error) +
                             ".\n\nIt is not replaced while it cannot be kept.");
    else if (!game->file.kept().empty())
      game->window->tell("machineFileUnreadable",
                         "The machine file " + machine_file +
                             " could not be read whole. It is kept as " +
                             QString::fromStdString(game->file.kept().string()) +
                             ", and the machine starts from what could be read.");
    game->window->start_real_time();
    QObject::connect(game->window.get(), &MachineWindow::ended, [] { QApplication::quit(); });
    if (QString e; !record.isEmpty() && !game->window->start_recording(record, e)) {
      fail("the session cannot be recorded: " + e);
      *failed = true;
      QCoreApplication::exit(1);
      return;
    }
    g_played = game->window.get();
  };
  // Logout, shutdown, a closed terminal, Ctrl+C: the books of the last rest
  // are saved and the program ends with the status of that save.
  EndingSignals signals_caught;
  QObject::connect(&signals_caught, &EndingSignals::ending, [game] {
    const bool saved = !game->window || game->window->end_session();
    QCoreApplication::exit(saved ? 0 : 1);
  });
  // The desktop's session manager asks before it ends the session.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &folder, [game](QSessionManager&) {
    if (game->window) game->window->save_books();
  });
  static const bool at_exit = std::atexit(save_at_exit) == 0;
  (void)at_exit;
  std::unique_ptr<Splash> splash;
  if (!how.splash) {
    load();
    hand_over();
    if (*failed) return 1;
  } else {
    load();
    splash = std::make_unique<Splash>(game->images.splash_banner(), nullptr, hand_over);
    splash->show();
  }
  int status = app.exec();
  g_played = nullptr;
  game->window.reset();
  // A save that failed at Exit or the close box has been shown in its box.
  return game->file.write_failed() ? 1 : status;
}

namespace {

// Plays a script in virtual time, then shows the machine as it stands in the
// real window and saves a grab of it, menu bar included.
int shot(const QCommandLineParser& args, double zoom, std::optional<std::uint64_t> seed) {
  QString script = args.value("script");
  QString out = args.value("shot");
  std::ifstream in(script.toStdString(), std::ios::binary);
  if (!in) {
    fail("cannot open the script '" + script + "'");
    return 1;
  }
  ScriptOptions options;
  options.seed = seed;
  options.program = "plindle --script";
  options.factory_file = factory_file().string();
  if (args.isSet("data-dir")) options.data_dir = args.value("data-dir").toStdString();
  // What the script opened besides the machine window is shown in the picture's company.
  struct Opened : Shell {
    bool about = false, help = false;
    void open_about() override { about = true; }
    void open_help() override { help = true; }
  } opened;
  options.shell = &opened;
  bool saved = false;
  QString error;
  options.at_end = [&](Machine& m) {
    ImageStore images;
    if (!images.build(zoom, 1.0, &error)) return;
    MachineWindow window(m, images, zoom);
    if (args.isSet("full-screen")) window.set_full_screen(true);
    window.show();
    window.refresh();
    QApplication::processEvents();
    if (window.full_screen()) {
      // The window system makes the window full screen in its own time.
      QDeadlineTimer deadline(5000);
      while (window.size() != window.screen()->geometry().size() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
      QApplication::processEvents();
    }
    saved = window.grab().save(out);
    if (!saved) error = "cannot write the picture '" + out + "'";
    // The side windows the script left open, each beside the picture:
    // OUT-statistics.png, OUT-about.png, OUT-help.png; the Keys dialog when
    // asked for, OUT-keys.png.
    QString base = out.endsWith(".png", Qt::CaseInsensitive) ? out.chopped(4) : out;
    if (saved && m.stats.open) {
      window.open_statistics();
      QApplication::processEvents();
      saved = window.statistics_window()->grab().save(base + "-statistics.png");
    }
    if (saved && opened.about) {
      window.open_about();
      QApplication::processEvents();
      saved = window.findChild<QDialog*>("frmAbout")->grab().save(base + "-about.png");
    }
    if (saved && opened.help) {
      window.open_help();
      QApplication::processEvents();
      saved = window.help_window()->grab().save(base + "-help.png");
    }
    if (saved && args.isSet("shot-keys")) {
      window.open_keys();
      QApplication::processEvents();
      saved = window.keys_dialog()->grab().save(base + "-keys.png");
    }
    if (!saved && error.isEmpty()) error = "cannot write the pictures beside '" + out + "'";
  };
  int status = run_script(in, std::cout, std::cerr, options);
  if (status != 0) return status;
  if (!saved) {
    fail(error.isEmpty() ? QString("the script ended the machine before its picture") : error);
    return 1;
  }
  return 0;
}

}  // namespace

int run_window_program(QApplication& app) {
  // The icon drawn from the logo, on every window of the program.
  QApplication::setWindowIcon(application_icon());
  QCommandLineParser args;
  args.setApplicationDescription(
      "Plindle: a three-reel British pub fruit machine.\n\n"
      "Keys: Space or Enter Start, 1 2 3 hold or nudge, C Cancel, S Streak, I Coins;\n"
      "Ctrl+N New, Ctrl+T Statistics, Ctrl+Q Exit, F11 full screen (Esc leaves it), F1 help;\n"
      "Options > Keys... changes them.");
  QCommandLineOption help_option(QStringList{"h", "help"}, "Show this help and leave.");
  QCommandLineOption version_option(QStringList{"v", "version"}, "Show the version and leave.");
  args.addOption(help_option);
  args.addOption(version_option);
  args.addOption({"data-dir", "The folder of the machine file game.dat.", "DIR"});
  args.addOption({"seed", "Make every draw reproducible.", "N"});
  args.addOption({"zoom", "Window zoom: 100, 150 or 200 (with or without %), or 1, 1.5, 2.", "Z"});
  args.addOption({"no-splash", "Open the machine at once, without the splash window."});
  args.addOption({"full-screen",
                  "Open the machine full screen (View > Full Screen); with --shot, its picture."});
  args.addOption({"verbose", "Pass on every note of Qt to the terminal."});
  args.addOption({"record",
                  "Record the session as a script for plindle-cli script (and FILE.game.dat, "
                  "the machine file it starts from).",
                  "FILE"});
  args.addOption(
      {"script", "Play FILE in virtual time with the script console's commands.", "FILE"});
  args.addOption({"shot", "With --script: save a picture of the window to OUT.png.", "OUT"});
  args.addOption({"shot-keys", "With --shot: save a picture of the Keys dialog to OUT-keys.png."});
  args.addOption({"contact-sheet", "Save every named image with its name to OUT.png.", "OUT"});
  args.addOption({"measure", "Measure start-up, idle load, repaint time and memory, then exit."});
  args.addOption({"chart",
                  "Draw the charts of a series from plindle-cli simulate --series, or of a report "
                  "from plindle-cli simulate --json.",
                  "FILE"});
  args.addOption({"out", "With --chart: the picture to write, OUT.png or OUT.svg.", "OUT"});
  QCommandLineOption write_icon("write-icon", "Save the application icon to OUT.png.", "OUT");
  write_icon.setFlags(QCommandLineOption::HiddenFromHelp);
  args.addOption(write_icon);
  QCommandLineOption paths("paths", "Print where the sounds and the help page are found.");
  paths.setFlags(QCommandLineOption::HiddenFromHelp);
  args.addOption(paths);
  // A bad command line is status 2, as for the console; help and the version
  // are printed and flushed here, and the program ends through main.
  if (!args.parse(QCoreApplication::arguments())) {
    QString why = args.errorText();
    if (why.endsWith('.')) why.chop(1);
    fail(why + " (see --help)");
    return 2;
  }
  if (args.isSet(help_option) || args.isSet(version_option)) {
    QString text = args.isSet(help_option) ? args.helpText()
                                           : QCoreApplication::applicationName() + " " +
                                                 QCoreApplication::applicationVersion() + "\n";
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (!args.positionalArguments().isEmpty()) {
    fail("unexpected argument '" + args.positionalArguments().first() + "' (see --help)");
    return 2;
  }

  double zoom = QSettings().value(settings_keys::kZoom, 1.0).toDouble();
  if (args.isSet("zoom")) {
    auto z = zoom_named(args.value("zoom"));
    if (!z) {
      fail("--zoom takes 100%, 150% or 200%");
      return 2;
    }
    zoom = *z;
  } else if (zoom_named(QString::number(zoom)) != zoom) {
    zoom = 1;
  }
  std::optional<std::uint64_t> seed;
  if (args.isSet("seed")) {
    bool ok = false;
    seed = args.value("seed").toULongLong(&ok);
    if (!ok) {
      fail("--seed needs a number");
      return 2;
    }
  }

  if (args.isSet("write-icon")) {
    QString out = args.value("write-icon");
    if (!application_icon().pixmap(256, 256).save(out)) {
      fail("cannot write the picture '" + out + "'");
      return 1;
    }
    return 0;
  }
  if (args.isSet("paths")) {
    std::printf("sounds %s\nhelp %s\n", sounds_folder().toLocal8Bit().constData(),
                MachineWindow::help_page().toLocal8Bit().constData());
    return 0;
  }
  if (args.isSet("contact-sheet")) {
    QString out = args.value("contact-sheet");
    if (!contact_sheet(zoom).save(out)) {
      fail("cannot write the picture '" + out + "'");
      return 1;
    }
    return 0;
  }
  if (args.isSet("chart") != args.isSet("out")) {
    fail("--chart and --out go together");
    return 2;
  }
  if (args.isSet("chart")) {
    QString error;
    int status = draw_chart(args.value("chart"), args.value("out"), error);
    if (status != 0) fail(error);
    return status;
  }
  if (args.isSet("shot") != args.isSet("script")) {
    fail("--script and --shot go together");
    return 2;
  }
  if (args.isSet("script")) return shot(args, zoom, seed);
  if (args.isSet("measure")) return measure(app, zoom);
  PlayOptions options;
  if (args.isSet("data-dir")) options.data_dir = args.value("data-dir").toStdString();
  // Played, the window opens at the largest zoom up to the one wanted that
  // its screen has room for; the one wanted stays kept for a larger screen.
  options.zoom = MachineWindow::opening_zoom(zoom, app.primaryScreen());
  options.seed = seed;
  options.splash = !args.isSet("no-splash");
  options.full_screen = args.isSet("full-screen");
  options.record = args.value("record");
  return play(app, options);
}

}  // namespace plindle
