// The machine window.
#include "windows/machine/machine_window.hpp"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <cstdio>

#include "machine/saved_file.hpp"
#include "windows/art/image_store.hpp"
#include "windows/charts/books_window.hpp"
#include "windows/desktop/cue_player.hpp"
#include "windows/desktop/placement.hpp"
#include "windows/desktop/program_paths.hpp"
#include "windows/desktop/qt_text.hpp"
#include "windows/front/key_map.hpp"
#include "windows/front/layout.hpp"
#include "windows/front/slot_help.hpp"
#include "windows/machine/books_keeper.hpp"
#include "windows/machine/full_screen.hpp"
#include "windows/machine/machine_accessible.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/money_at_stake.hpp"
#include "windows/machine/session_recorder.hpp"
#include "windows/machine/zoom_fit.hpp"
#include "windows/screens/about_window.hpp"
#include "windows/screens/help_window.hpp"
#include "windows/screens/keys_dialog.hpp"
#include "windows/screens/statistics_screen.hpp"

namespace plindle {

namespace {

const char* const kTitle = "Plindle";
// The console's names of the Statistics buttons follow the machine's order.
static_assert(static_cast<std::size_t>(Machine::StatsButton::reset) == 0 &&
              static_cast<std::size_t>(Machine::StatsButton::back) == 1);
// Where the side windows' places are kept in Qt's settings.
const QString kStatisticsPlace = "statistics", kBooksPlace = "books";
// Where full screen is kept in Qt's settings, beside the zoom.
const QString kFullScreenKey = "window/fullScreen";

// The menu captions with their access keys (unique within each menu).
const char* caption_with_mnemonic(MenuId id) {
  switch (id) {
    case MenuId::newgame: return "&New";
    case MenuId::statscreen: return "&Statistics";
    case MenuId::exgam: return "E&xit";
    case MenuId::soundon: return "&Sound On";
    case MenuId::soundoff: return "S&ound Off";
    case MenuId::fre: return "&Fast Reelspin";
    case MenuId::sre: return "Slo&w Reelspin";
    case MenuId::rre: return "R&andom Reelspin";
    case MenuId::redled: return "&Red";
    case MenuId::pled: return "&Purple";
    case MenuId::pinkled: return "Pin&k";
    case MenuId::blueled: return "&Blue";
    case MenuId::yelled: return "&Yellow";
    case MenuId::gled: return "&Green";
    case MenuId::flon: return "Flashing &Logo On";
    case MenuId::floff: return "Flas&hing Logo Off";
    case MenuId::condial: return "&Contents";
    case MenuId::aboutdial: return "&About";
    default: return "";
  }
}

}  // namespace

MachineWindow::MachineWindow(Machine& m, ImageStore& images, double zoom, QWidget* parent)
    : QMainWindow(parent), m_(m), images_(images), books_(std::make_unique<BooksHistory>()) {
  setWindowTitle(kTitle);
  setWindowIcon(application_icon());
  view_ = new MachineView(m_, images_, this);
  view_->set_gentle(QSettings().value("view/gentle_lamps", false).toBool());
  make_accessible(view_);
  setCentralWidget(view_);
  connect(view_, &MachineView::slot_clicked, this, [this](SlotId s) { click(s); });
  build_menus();
  // The commands' keys work with the menu bar hidden too (full screen).
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && !a->menu()) addAction(a);
  full_screen_ =
      new FullScreen(this, view_, [this](double scale) { draw_at(scale, "full screen"); });
  // The player's keys, as kept in Qt's settings.
  use_keys(KeyMap::load());
  apply_keys();
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { on_timer(); });
  drawing_.setInterval(0);
  connect(&drawing_, &QTimer::timeout, this, [this] {
    if (!images_.draw_more(6)) drawing_.stop();
  });
  set_zoom(zoom);
  refresh();
}

MachineWindow::~MachineWindow() = default;

void MachineWindow::build_menus() {
  QMenu* menu = nullptr;
  std::string_view menu_name;
  for (std::size_t i = 0; i < kMenuCount; ++i) {
    auto id = static_cast<MenuId>(i);
    const MenuItemInfo& info = menu_item(id);
    if (info.menu != menu_name) {
      menu_name = info.menu;
      QString title = "&" + qt(info.menu);
      menu = menuBar()->addMenu(title);
    }
    QAction* a = menu->addAction(QString::fromUtf8(caption_with_mnemonic(id)));
    a->setObjectName(qt(info.name));
    a->setCheckable(info.menu == "Options");
    // The engine owns the marks: a click only asks it, and the marks follow it.
    connect(a, &QAction::triggered, this, [this, id] { choose(id); });
    actions_[i] = a;
    if (id == MenuId::statscreen) {
      // The window's own charts of the books, beside the machine's items.
      QAction* books = menu->addAction("&Books");
      books->setObjectName("mnuBooks");
      connect(books, &QAction::triggered, this, [this] { open_books(); });
      // A session written as a script the console plays again.
      record_action_ = menu->addAction("&Record Session...");
      record_action_->setObjectName("mnuRecord");
      record_action_->setCheckable(true);
      connect(record_action_, &QAction::triggered, this, [this] { toggle_recording(); });
    }
    if (id == MenuId::soundoff) {
      // One key for the sound: the machine's Sound On or Off, whichever it is not.
      QAction* switch_sound = menu->addAction("Sw&itch Sound");
      switch_sound->setObjectName("mnuSwitchSound");
      connect(switch_sound, &QAction::triggered, this, [this] {
        choose(m_.is_checked(MenuId::soundon) ? MenuId::soundoff : MenuId::soundon);
      });
      // How loud the cues play: the window's own, beside the machine's Sound On and Off.
      QMenu* volume_menu = menu->addMenu("&Volume");
      volume_menu->menuAction()->setObjectName("mnuVolume");
      volume_group_ = new QActionGroup(this);
      for (int step : kVolumeSteps) {
        QAction* va = volume_menu->addAction(QString("%1%").arg(step));
        va->setObjectName(QString("mnuVolume%1").arg(step));
        va->setCheckable(true);
        va->setChecked(step == kept_volume());
        va->setData(step);
        volume_group_->addAction(va);
        connect(va, &QAction::triggered, this, [this, step] { choose_volume(step); });
      }
    }
    if (info.separator_after) menu->addSeparator();
    if (id == MenuId::exgam) {
      // The window's own view of the machine, after the game and before its options.
      QMenu* view_menu = menuBar()->addMenu("&View");
      full_screen_action_ = view_menu->addAction("&Full Screen");
      full_screen_action_->setObjectName("mnuFullScreen");
      full_screen_action_->setCheckable(true);
      connect(full_screen_action_, &QAction::triggered, this,
              [this](bool on) { choose_full_screen(on); });
    }
    if (id == MenuId::floff) {
      // The window's own preference, beside the machine's options.
      menu->addSeparator();
      QMenu* zoom_menu = menu->addMenu("&Zoom");
      zoom_menu->menuAction()->setObjectName("mnuZoom");
      // A greyed zoom says why in its tooltip.
      zoom_menu->setToolTipsVisible(true);
      connect(zoom_menu, &QMenu::aboutToShow, this, [this] { offer_zooms(); });
      zoom_group_ = new QActionGroup(this);
      for (double z : kZooms) {
        QAction* za = zoom_menu->addAction(QString("%1%").arg(static_cast<int>(z * 100)));
        za->setCheckable(true);
        za->setData(z);
        zoom_group_->addAction(za);
        connect(za, &QAction::triggered, this, [this, z] {
          set_zoom(z);
          QSettings().setValue("window/zoom", z);
        });
      }
      QAction* keys = menu->addAction("K&eys...");
      keys->setObjectName("mnuKeys");
      connect(keys, &QAction::triggered, this, [this] { open_keys(); });
      // For players sensitive to flashing light: the face changes at most three times a second.
      gentle_action_ = menu->addAction("Gen&tle Lamps");
      gentle_action_->setObjectName("mnuGentle");
      gentle_action_->setCheckable(true);
      gentle_action_->setChecked(view_->gentle());
      connect(gentle_action_, &QAction::toggled, this, [this](bool on) {
        view_->set_gentle(on);
        QSettings().setValue("view/gentle_lamps", on);
      });
    }
  }
}

void MachineWindow::sync_menu() {
  for (std::size_t i = 0; i < kMenuCount; ++i)
    if (actions_[i]->isCheckable()) actions_[i]->setChecked(m_.is_checked(static_cast<MenuId>(i)));
}

double MachineWindow::zoom() const {
  return zoom_;
}

void MachineWindow::set_zoom(double zoom) {
  bool known = false;
  for (double z : kZooms) known |= z == zoom;
  if (!known) zoom = 1.0;
  // Full screen keeps its scale: the zoom is the window's again when it leaves.
  if (!full_screen() && !draw_at(zoom, QString("at %1%").arg(zoom * 100))) {
    for (QAction* a : zoom_group_->actions()) a->setChecked(a->data().toDouble() == zoom_);
    return;
  }
  zoom_ = zoom;
  for (QAction* a : zoom_group_->actions()) a->setChecked(a->data().toDouble() == zoom);
  if (full_screen()) return;
  adjustSize();
  setFixedSize(sizeHint());
  // Grown where it stands, the window is moved back onto its screen: Start,
  // Coins and the nudges must stay within reach.
  if (isVisible()) keep_on_screen(this);
  offer_zooms();
}

int MachineWindow::menu_bar_height() const {
  // As the window lays it out over the machine at 100%, hidden or not.
  const int height = menuBar()->heightForWidth(kClientWidth);
  return height >= 0 ? height : menuBar()->sizeHint().height();
}

void MachineWindow::offer_zooms() {
  if (!zoom_group_) return;
  const QRect free = available_for(this);
  const QMargins frame = expected_frame(this);
  const int bar = menu_bar_height();
  for (QAction* a : zoom_group_->actions()) {
    const double z = a->data().toDouble();
    const ZoomRoom room = room_for(z, bar, frame, free);
    const bool offered = room.fits || z == kZooms[0];
    a->setEnabled(offered);
    a->setToolTip(offered ? QString() : room.why);
  }
}

void MachineWindow::fit_zoom() {
  const double z =
      zoom_that_fits(zoom_, menu_bar_height(), expected_frame(this), available_for(this));
  if (z != zoom_) set_zoom(z);
}

double MachineWindow::opening_zoom(double wanted, const QScreen* screen) {
  if (!screen) return wanted;
  // The menu bar as the window will have it: the same style and font.
  QMenuBar bar;
  bar.addMenu("&Game");
  const int height = bar.heightForWidth(kClientWidth);
  return zoom_that_fits(wanted, height >= 0 ? height : bar.sizeHint().height(), kept_frame(),
                        screen->availableGeometry());
}

bool MachineWindow::draw_at(double scale, const QString& where) {
  QString error;
  if (!images_.prepare(scale, devicePixelRatioF(), &error)) {
    // The pictures cannot be drawn at that size: the machine stays as it is
    // drawn now, and the player is told why.
    if (isVisible())
      show_box(BoxKind::warning, kTitle,
               QString("The machine cannot be drawn %1: %2.").arg(where, error), this);
    else
      std::fprintf(stderr, "plindle: the machine cannot be drawn: %s\n",
                   error.toLocal8Bit().constData());
    return false;
  }
  // The pictures of another scale are not kept: they are drawn again if it comes back.
  images_.forget_other_scales();
  if (isVisible()) drawing_.start();
  view_->set_zoom(scale);
  // The Statistics window's pictures come from the same store, at the same scale.
  if (auto* stats = qobject_cast<StatisticsScreen*>(statistics_.data())) stats->set_zoom(scale);
  return true;
}

// --- Full screen ---

bool MachineWindow::full_screen() const {
  return full_screen_ && full_screen_->on();
}

void MachineWindow::set_full_screen(bool on) {
  if (full_screen_action_) full_screen_action_->setChecked(on);
  if (on == full_screen()) return;
  if (on) {
    normal_place_.reset();
    if (isVisible()) normal_place_ = geometry();
    // A window of fixed size cannot take the screen's.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    full_screen_->enter();
    if (isVisible())
      showFullScreen();
    else
      setWindowState(windowState() | Qt::WindowFullScreen);
    return;
  }
  full_screen_->leave();
  if (isVisible())
    showNormal();
  else
    setWindowState(windowState() & ~Qt::WindowFullScreen);
  set_zoom(zoom_);
  if (!isVisible()) return;
  if (normal_place_) {
    setGeometry(*normal_place_);
  } else {
    // Opened full screen: it stands where a window opens the first time.
    centred_ = true;
    centre_on_screen();
  }
}

void MachineWindow::choose_full_screen(bool on) {
  set_full_screen(on);
  QSettings().setValue(kFullScreenKey, on);
}

bool MachineWindow::kept_full_screen() {
  return QSettings().value(kFullScreenKey, false).toBool();
}

void MachineWindow::show_as_left() {
  // The zoom it comes back to from full screen fits too.
  fit_on_show_ = true;
  fit_zoom();
  if (kept_full_screen()) set_full_screen(true);
  show();
}

void MachineWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The window system took the window in or out of full screen (a key or a
  // menu of its own): the machine follows, as if the player had chosen it.
  if (event->type() == QEvent::WindowStateChange && isVisible() && full_screen_ &&
      isFullScreen() != full_screen())
    choose_full_screen(isFullScreen());
}

// --- Volume ---

void MachineWindow::set_cue_player(CuePlayer* cues) {
  cues_ = cues;
  if (cues_) cues_->set_volume(kept_volume());
}

void MachineWindow::choose_volume(int percent) {
  keep_volume(percent);
  if (cues_) cues_->set_volume(percent);
  for (QAction* a : volume_group_->actions()) a->setChecked(a->data().toInt() == percent);
}

void MachineWindow::refresh() {
  Changes c = m_.take_changes();
  books_->sample(m_);
  if (c.menu) sync_menu();
  view_->repaint_changes(c);
  if (auto* stats = qobject_cast<StatisticsScreen*>(statistics_.data())) {
    if (c.statistics || c.statistics_open) stats->refresh();
  }
  keep_books_at_rest();
  if (c.ended) Q_EMIT ended();
}

// --- The books on disk ---

void MachineWindow::keep_books() {
  keeper_ = std::make_unique<BooksKeeper>(m_);
}

void MachineWindow::keep_books_at_rest() {
  if (!keeper_ || session_ended_) return;
  // The books move only with an input or a timer of play: while the lamps
  // alone tick at rest there is nothing to look at.
  if (!BooksKeeper::at_rest(m_)) {
    books_may_move_ = true;
    return;
  }
  if (!books_may_move_) return;
  books_may_move_ = false;
  std::string error;
  if (keeper_->look(error)) return;
  std::fprintf(stderr, "plindle: the books could not be saved: %s\n", error.c_str());
  if (told_unsaved_) return;
  // Said once: the next rest tries again.
  told_unsaved_ = true;
  tell("booksNotSaved", "The books could not be saved: " + qt(error) +
                            ".\n\nThey are saved again after the next game, and at Exit.");
}

void MachineWindow::tell(const QString& name, const QString& text) {
  // Over the machine without holding play up.
  auto* box = new QMessageBox(QMessageBox::Warning, kTitle, text, QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setObjectName(name);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

bool MachineWindow::save_books() {
  if (!keeper_ || session_ended_) return true;
  std::string error;
  bool ok = keeper_->end_session(error);
  if (!ok && !error.empty())
    std::fprintf(stderr, "plindle: the books could not be saved: %s\n", error.c_str());
  return ok;
}

bool MachineWindow::end_session() {
  bool ok = save_books();
  session_ended_ = true;
  timer_.stop();
  return ok;
}

bool MachineWindow::player_agrees(MenuId item) {
  if (!QSettings().value(kAskMoneyAtStakeKey, true).toBool()) return true;
  catch_up();
  const QString question = money_at_stake_question(m_, item);
  if (question.isEmpty()) return true;
  QMessageBox box(QMessageBox::Question, kTitle, question, QMessageBox::Yes | QMessageBox::No,
                  this);
  box.setObjectName("moneyAtStake");
  box.setDefaultButton(QMessageBox::No);  // the safe answer
  box.setEscapeButton(QMessageBox::No);
  auto* never = new QCheckBox("Do not ask again", &box);
  box.setCheckBox(never);
  const bool yes = box.exec() == QMessageBox::Yes;
  if (never->isChecked()) QSettings().setValue(kAskMoneyAtStakeKey, false);
  // The machine went on meanwhile: what it does now is asked of it as it stands.
  return yes && open_for_input();
}

bool MachineWindow::open_for_input() const {
  return !m_.ended && !session_ended_;
}

// --- Input ---

void MachineWindow::catch_up() {
  if (real_time_ && !m_.in_event()) keep_time();
}

// While a session is recorded the machine keeps time as the console does
// (every tick due, in order, however late), so that its script plays the
// same; otherwise a late timer ticks once and goes on from now.
void MachineWindow::keep_time() {
  if (recorder_ && recorder_->recording())
    m_.advance_to(clock_.elapsed());
  else
    m_.pump_realtime(clock_.elapsed());
}

void MachineWindow::record(const std::string& command) {
  if (recorder_ && !m_.in_event()) recorder_->input(command);
}

bool MachineWindow::start_recording(const QString& path, QString& error) {
  if (!recorder_) recorder_ = std::make_unique<SessionRecorder>();
  catch_up();
  bool ok = recorder_->start(m_, path, error);
  if (record_action_) record_action_->setChecked(ok);
  return ok;
}

bool MachineWindow::recording() const {
  return recorder_ && recorder_->recording();
}

void MachineWindow::stop_recording() {
  if (recorder_) recorder_->stop();
  if (record_action_) record_action_->setChecked(false);
}

void MachineWindow::toggle_recording() {
  if (recorder_ && recorder_->recording()) {
    stop_recording();
    return;
  }
  QString path = QFileDialog::getSaveFileName(this, "Record Session", "session.txt",
                                              "Console scripts (*.txt);;All files (*)");
  QString error;
  if (path.isEmpty() || start_recording(path, error)) {
    if (record_action_) record_action_->setChecked(recorder_ && recorder_->recording());
    return;
  }
  show_box(BoxKind::warning, kTitle, "The session cannot be recorded: " + error + ".", this);
}

void MachineWindow::click(SlotId s) {
  if (!open_for_input()) return;
  catch_up();
  books_may_move_ = true;
  record("click " + std::string(slot_name(s)));
  m_.click(s);
  refresh();
  arm_timer();
}

void MachineWindow::choose(MenuId item) {
  if (!open_for_input()) return;
  if (!player_agrees(item)) {
    sync_menu();
    return;
  }
  catch_up();
  books_may_move_ = true;
  record("click " + std::string(menu_item(item).name));
  m_.choose(item);
  refresh();
  sync_menu();  // Qt moved the mark of the clicked item itself: put back the machine's
  arm_timer();
}

std::optional<SlotId> MachineWindow::slot_for_key(int key) {
  return plindle::slot_for_key(key);
}

void MachineWindow::keyPressEvent(QKeyEvent* event) {
  auto s = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)
               ? std::nullopt
               : slot_for_key(event->key());
  if (!s) {
    // Esc leaves full screen; a button given Esc keeps it, and so does a
    // menu command (its key is a shortcut, taken before this).
    if (event->key() == Qt::Key_Escape && full_screen() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      choose_full_screen(false);
      event->accept();
      return;
    }
    QMainWindow::keyPressEvent(event);
    return;
  }
  if (!event->isAutoRepeat()) click(*s);
  event->accept();
}

void MachineWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  drawing_.start();
  framed_ = frame_margins(this);
  remember_frame(this);
  offer_zooms();
  // Centred on the screen when it first opens (opened full screen, when it
  // leaves full screen).
  if (centred_ || full_screen()) return;
  centred_ = true;
  centre_on_screen();
}

void MachineWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  offer_zooms();
  // Some window managers frame a window only after it shows: with its title
  // bar known, the window fits its screen again, title bar included.
  const QMargins frame = frame_margins(this);
  if (!isVisible() || full_screen() || frame.isNull() || frame == framed_) return;
  framed_ = frame;
  remember_frame(this);
  if (fit_on_show_) fit_zoom();
  keep_on_screen(this);
}

void MachineWindow::centre_on_screen() {
  if (QScreen* s = screen()) {
    // Whole on the screen, title bar included; larger than its free area,
    // at its top-left.
    const QRect free = s->availableGeometry();
    QRect frame = geometry().marginsAdded(expected_frame(this));
    frame.moveCenter(free.center());
    move(kept_on_screen(frame, free).topLeft());
  }
}

void MachineWindow::closeEvent(QCloseEvent* event) {
  // The close box leaves like Exit, and asks like it.
  if (open_for_input() && !closing_ && !player_agrees(MenuId::exgam)) {
    event->ignore();
    return;
  }
  if (open_for_input() && !closing_) {
    // The close box saves and ends the machine like Exit.
    catch_up();
    record("click close");
    m_.close_window();
    refresh();
  }
  if (statistics_) statistics_->close();
  if (about_) about_->close();
  if (books_window_) books_window_->close();
  if (help_) help_->close();
  event->accept();
}

// --- Time ---

void MachineWindow::start_real_time() {
  clock_.start();
  // The engine's clock has stood at its start-up time until now.
  m_.scheduler.set_now(0);
  real_time_ = true;
  arm_timer();
}

void MachineWindow::arm_timer() {
  if (!real_time_ || m_.ended || session_ended_) return;
  Millis due = m_.next_due();
  if (due == Scheduler<kTimerCount>::kNever) {
    timer_.stop();
    return;
  }
  Millis wait = due - clock_.elapsed();
  timer_.start(static_cast<int>(std::clamp<Millis>(wait, 0, 60000)));
}

void MachineWindow::on_timer() {
  if (session_ended_) return;
  // Inside a click or tick (a message box's own event loop) the ticks wait
  // for it to end; the input that opened the box re-arms the timer.
  if (m_.in_event()) return;
  keep_time();
  refresh();
  arm_timer();
}

// --- Message boxes ---

int MachineWindow::show_box(BoxKind kind, const QString& title, const QString& text,
                            QWidget* owner) {
  auto make = [&] {
    auto* box =
        kind == BoxKind::question
            ? new QMessageBox(QMessageBox::Question, title, text,
                              QMessageBox::Yes | QMessageBox::No, owner)
            : new QMessageBox(kind == BoxKind::warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                              title, text, QMessageBox::Ok, owner);
    if (kind == BoxKind::question) {
      box->setDefaultButton(QMessageBox::No);  // the safe answer
      box->setEscapeButton(QMessageBox::No);
    }
    return box;
  };
  QPointer<QMessageBox>& kept = boxes_[static_cast<std::size_t>(kind)];
  if (kept && kept->isVisible()) {
    // A box over an open box of its kind: one of its own, for this once.
    std::unique_ptr<QMessageBox> extra(make());
    return extra->exec();
  }
  if (!kept) {
    kept = make();
  } else {
    if (kept->parentWidget() != owner) kept->setParent(owner, kept->windowFlags());
    kept->setWindowTitle(title);
    kept->setText(text);
  }
  return kept->exec();
}

void MachineWindow::warning(std::string_view text) {
  show_box(BoxKind::warning, kTitle, qt(text), this);
}

bool MachineWindow::question(std::string_view text, std::string_view title) {
  QWidget* owner = statistics_ && statistics_->isVisible() ? statistics_.data() : this;
  const bool yes = show_box(BoxKind::question, qt(title), qt(text), owner) == QMessageBox::Yes;
  if (recorder_) recorder_->answered(yes);
  return yes;
}

void MachineWindow::message(std::string_view text) {
  show_box(BoxKind::message, kTitle, qt(text), this);
}

// --- Shell ---

QString MachineWindow::help_page() {
  return find_data_file("help/help.htm");
}

void MachineWindow::open_help() {
  // The guide in a window of our own, beside the machine: it opens whether or
  // not the desktop has a browser; the browser is only its extra.
  if (!help_) help_ = new HelpWindow(help_page(), this);
  help_->open_beside(this, reels_and_buttons());
}

QWidget* MachineWindow::help_window() const {
  return help_.data();
}

void MachineWindow::open_keys() {
  if (!keys_) {
    // Keys the dialog must not give: the menu bar's access keys and the
    // shortcuts of menu commands it does not list.
    std::vector<KeysDialog::Taken> taken;
    for (QAction* a : menuBar()->actions()) {
      const QKeySequence key = QKeySequence::mnemonic(a->text());
      if (!key.isEmpty())
        taken.push_back({key, key.toString(QKeySequence::NativeText) + " opens the " +
                                  QString(a->text()).remove('&') + " menu."});
    }
    for (QAction* a : findChildren<QAction*>())
      if (!a->shortcut().isEmpty() && !key_command_named(a->objectName()))
        taken.push_back({a->shortcut(), a->shortcut().toString(QKeySequence::NativeText) +
                                            " is the key of " + QString(a->text()).remove('&') +
                                            "."});
    keys_ = new KeysDialog(current_keys(), std::move(taken), this);
    keys_->setAttribute(Qt::WA_DeleteOnClose);
    connect(keys_, &QDialog::accepted, this, [this] { set_keys(keys_->keys()); });
  }
  keys_->open();
  keys_->raise();
  keys_->activateWindow();
}

QDialog* MachineWindow::keys_dialog() const {
  return keys_.data();
}

void MachineWindow::set_keys(const KeyMap& keys) {
  use_keys(keys);
  keys.save();
  apply_keys();
  if (help_) help_->keys_changed();
}

void MachineWindow::apply_keys() {
  const auto& commands = key_commands();
  for (std::size_t i = 0; i < commands.size(); ++i)
    if (!commands[i].button)
      if (auto* a = findChild<QAction*>(commands[i].name)) a->setShortcut(current_keys().key(i));
}

void MachineWindow::open_about() {
  if (!about_) {
    auto* about = new AboutWindow(this);
    about->facts = [this] { return system_facts(); };
    about_ = about;
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

SystemFacts MachineWindow::system_facts() const {
  SystemFacts facts;
  facts.sound_output = cues_ ? cues_->output_name() : QStringLiteral("none (no cue player)");
  if (const auto* file = dynamic_cast<const SavedFile*>(m_.file))
    facts.data_folder = QString::fromStdString(file->path().parent_path().string());
  else
    facts.data_folder = "none: this machine is not saved";
  facts.settings_file = QSettings().fileName();
  return facts;
}

QWidget* MachineWindow::statistics_window() const {
  return statistics_.data();
}

std::vector<QRect> MachineWindow::reels_and_buttons() const {
  std::vector<QRect> rects;
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    const auto s = static_cast<SlotId>(i);
    if (!is_button(s) && s != SlotId::reel1 && s != SlotId::reel2 && s != SlotId::reel3) continue;
    const QRect r = view_->slot_rect_at_zoom(s);
    rects.emplace_back(view_->mapToGlobal(r.topLeft()), r.size());
  }
  return rects;
}

void MachineWindow::open_statistics() {
  if (!statistics_) {
    auto* stats = new StatisticsScreen(m_, images_, this);
    stats->set_zoom(view_->zoom());
    connect(stats, &StatisticsScreen::pressed, this, [this](Machine::StatsButton b) {
      // The window closing after Exit closes Statistics too: nothing reaches
      // the ended machine (nor the session's script).
      if (!open_for_input()) return;
      catch_up();
      record("click " + std::string(kStatsButtonNames[static_cast<std::size_t>(b)]));
      books_may_move_ = true;
      m_.click_statistics(b);
      refresh();
      arm_timer();
    });
    statistics_ = stats;
    statistics_->installEventFilter(this);
  }
  auto* stats = static_cast<StatisticsScreen*>(statistics_.data());
  stats->refresh();
  if (!statistics_->isVisible()) {
    // At the machine's zoom where the screen has room for it clear of the
    // reels and buttons, else at the largest smaller zoom that has.
    const std::vector<QRect> keep_clear = reels_and_buttons();
    const double scale = images_.zoom();
    stats->show_at(scale);
    bool clear = place_side_window(statistics_, this, kStatisticsPlace, keep_clear);
    for (auto z = std::rbegin(kZooms); !clear && z != std::rend(kZooms); ++z) {
      if (*z >= scale) continue;
      stats->show_at(*z);
      clear = place_side_window(statistics_, this, kStatisticsPlace, keep_clear);
    }
  }
  statistics_->show();
  statistics_->raise();
  statistics_->activateWindow();
}

void MachineWindow::open_books() {
  if (!books_window_) {
    books_window_ = new BooksWindow(*books_, this);
    books_window_->installEventFilter(this);
  }
  if (!books_window_->isVisible())
    place_side_window(books_window_, this, kBooksPlace, reels_and_buttons());
  books_window_->show();
  books_window_->raise();
  books_window_->activateWindow();
}

bool MachineWindow::eventFilter(QObject* watched, QEvent* event) {
  // Where the player left a side window is where it opens next time.
  if (event->type() == QEvent::Hide) {
    if (watched == statistics_.data()) remember_place(statistics_, kStatisticsPlace);
    if (watched == books_window_.data()) remember_place(books_window_, kBooksPlace);
  }
  return QMainWindow::eventFilter(watched, event);
}

void MachineWindow::close_statistics() {
  if (statistics_) statistics_->hide();
}

void MachineWindow::end_program() {
  closing_ = true;
  timer_.stop();
  // Ends after the current event: the windows close and no timer ticks again.
  QMetaObject::invokeMethod(
      this,
      [this] {
        close();
        QApplication::quit();
      },
      Qt::QueuedConnection);
}

}  // namespace plindle
