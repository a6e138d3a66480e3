// The machine window: the view of one machine with its menus (window_menus),
// side windows (side_windows) and real-time clock (window_clock); zoom, full
// screen, volume, the books on disk, session recording and message boxes.
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

#include "machine/front_end.hpp"
#include "windows/screens/system_info_window.hpp"

class QAction;
class QDialog;
class QMessageBox;
class QScreen;

namespace plindle {

class BooksHistory;
class BooksKeeper;
class CuePlayer;
class FullScreen;
class HelpWindow;
class KeyMap;
struct MenuHandlers;
class SessionRecorder;
class SideWindows;
class WindowClock;
class WindowMenus;
class ImageStore;
class MachineView;

class MachineWindow : public QMainWindow, public Dialogs, public Shell {
  Q_OBJECT
 public:
  // The machine must have been started with this window as its dialogs and shell.
  MachineWindow(Machine& m, ImageStore& images, double zoom, QWidget* parent = nullptr);
  ~MachineWindow() override;

  // Real time: the engine's clock follows the monotonic clock from now on,
  // one precise timer armed for the next due tick. Without it (screenshots,
  // tests) time moves only when the caller moves it.
  void start_real_time();

  // Takes the engine's change set and redraws what it names.
  void refresh();

  // The zoom: 1, 1.5 or 2; the window stays fixed-size at it. Chosen in full
  // screen, it is the window's when it leaves full screen. Options > Zoom
  // offers only the zooms its screen has room for, frame included (100%
  // always), saying why of the others.
  void set_zoom(double zoom);
  double zoom() const;
  // The zoom a window opens at on `screen` when the player wants `wanted`:
  // the largest up to it that fits (the frame as a window of this program
  // last had it).
  static double opening_zoom(double wanted, const QScreen* screen);

  // View > Full Screen (F11; Esc leaves it unless a button has Esc): the
  // machine at the largest scale that fits its screen, centred on a dark
  // surround, the menu bar hidden until Alt or the mouse at the top edge.
  // Leaving brings back the zoom, the size and the place.
  void set_full_screen(bool on);
  bool full_screen() const;
  // Shows the window as the player left the last one: full screen when it
  // was (a cabinet stays a cabinet), else at its zoom where it opens, or the
  // largest zoom that fits its screen when that one does not.
  void show_as_left();
  // Whether the player left the machine full screen (kept in Qt's settings).
  static bool kept_full_screen();

  // The cue player that Options > Volume sets; it plays at the kept volume.
  void set_cue_player(CuePlayer* cues);

  // The slot keys in use (Options > Keys...); by default Space or Enter for
  // Start, 1 2 3 for the hold (nudge) buttons, C Cancel, S Streak, I Coins.
  static std::optional<SlotId> slot_for_key(int key);

  MachineView* view() const { return view_; }
  QAction* action(MenuId item) const;
  QWidget* statistics_window() const;
  // The reels and the buttons where they stand on the screen: the side
  // windows open beside the machine, and never over these.
  std::vector<QRect> reels_and_buttons() const;
  // The Books window (once opened) and the history of this run it draws.
  void open_books();
  QWidget* books_window() const;
  const BooksHistory& books_history() const { return *books_; }
  // The help window (once opened).
  QWidget* help_window() const;
  // Options > Keys...: the dialog, open until it is answered.
  void open_keys();
  QDialog* keys_dialog() const;
  // Uses `keys` from now on, keeps them in Qt's settings and shows them in
  // the menus, the tooltips and the help.
  void set_keys(const KeyMap& keys);

  // Dialogs
  void warning(std::string_view text) override;
  bool question(std::string_view text, std::string_view title) override;
  void message(std::string_view text) override;

  // Shell
  void open_help() override;
  void open_about() override;
  void open_statistics() override;
  void close_statistics() override;
  void end_program() override;

  // What System Info shows beyond Qt's own facts: the sound output, the
  // data folder, the settings file.
  SystemFacts system_facts() const;

  // Where the help page is looked for.
  static QString help_page();

  // The played machine's books kept on disk from now on: saved each time it
  // comes back to rest with books that changed (the window program's; the
  // console's and a picture's machines are saved only by Exit).
  void keep_books();
  // The session ends other than through Exit or the close box (a signal, the
  // desktop's end of session, the display gone): the books of the last rest
  // are saved if they are not yet, and nothing reaches the machine after.
  // True when the file holds them.
  bool end_session();
  // Saves the books of the last rest if they are not yet (the desktop's
  // session manager asks before it ends the session); play goes on.
  bool save_books();

  const Machine& machine() const { return m_; }

  // A warning over the machine that does not hold play up, its box named
  // `name`.
  void tell(const QString& name, const QString& text);

  // Records the session from now on as a console script (and its machine
  // file beside it); false with `error` when it cannot be written.
  bool start_recording(const QString& path, QString& error);
  void stop_recording();
  bool recording() const;

 Q_SIGNALS:
  // The machine has ended (Exit or the close box).
  void ended();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  MenuHandlers menu_handlers();
  // Full screen as the player chose it: kept for the next window.
  void choose_full_screen(bool on);
  // Draws the machine at a scale (a zoom, or the full screen's); false with
  // the player told why when the pictures cannot be drawn at it.
  bool draw_at(double scale, const QString& where);
  void centre_on_screen();
  // The zoom items greyed where the window's screen has no room for them.
  void offer_zooms();
  // The zoom brought down to the largest that fits the window's screen.
  void fit_zoom();
  int menu_bar_height() const;
  void choose_volume(int percent);
  void click(SlotId s);
  void choose(MenuId item);
  void press_statistics(Machine::StatsButton b);
  // After an input: the window redrawn and the clock armed again.
  void after_input();
  // Saves the books when the machine has come back to rest with new ones.
  void keep_books_at_rest();
  // Exit and New with money at stake ask the player first (unless they
  // said not to ask again); true to go on.
  bool player_agrees(MenuId item);
  // Whether an input may still reach the machine: not after it ended.
  bool open_for_input() const;
  // An input for the session's script, when one is recorded.
  void record(const std::string& command);
  void toggle_recording();
  // Shows the box of a kind over `owner` until it is answered; returns the
  // button pressed.
  enum class BoxKind { warning, question, message };
  int show_box(BoxKind kind, const QString& title, const QString& text, QWidget* owner);

  Machine& m_;
  ImageStore& images_;
  MachineView* view_ = nullptr;
  std::unique_ptr<WindowMenus> menus_;
  SideWindows* side_ = nullptr;  // a child of the window
  std::unique_ptr<WindowClock> clock_;
  FullScreen* full_screen_ = nullptr;
  CuePlayer* cues_ = nullptr;
  // The window's zoom, which full screen leaves as it is.
  double zoom_ = 1.0;
  // Where the window stood before full screen (none when it was not shown yet).
  std::optional<QRect> normal_place_;
  // Draws the pictures not drawn yet a few at a time once the window shows,
  // so that its first frame waits only for the pictures it shows.
  QTimer drawing_;
  bool closing_ = false;
  bool centred_ = false;
  // Opened as the player left it: the zoom fits the screen again when the
  // window manager's frame arrives.
  bool fit_on_show_ = false;
  // The window manager's frame as last seen.
  QMargins framed_;
  std::unique_ptr<BooksHistory> books_;
  std::unique_ptr<BooksKeeper> keeper_;
  bool told_unsaved_ = false;    // the player was told a save failed
  bool books_may_move_ = false;  // an input or a timer of play since the last look
  bool session_ended_ = false;
  std::unique_ptr<SessionRecorder> recorder_;
  // One message box of each kind, made when first needed and shown again
  // after: a new QMessageBox each time leaves its icons in Qt's pixmap cache.
  std::array<QPointer<QMessageBox>, 3> boxes_;
};

}  // namespace plindle
