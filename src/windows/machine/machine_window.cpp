// The machine window: what remains around its menus, side windows and clock.
#include "windows/machine/machine_window.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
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
#include "windows/desktop/settings_keys.hpp"
#include "windows/front/key_map.hpp"
#include "windows/front/layout.hpp"
#include "windows/front/slot_help.hpp"
#include "windows/machine/books_keeper.hpp"
#include "windows/machine/full_screen.hpp"
#include "windows/machine/machine_accessible.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/money_at_stake.hpp"
#include "windows/machine/session_recorder.hpp"
#include "windows/machine/side_windows.hpp"
#include "windows/machine/window_clock.hpp"
#include "windows/machine/window_menus.hpp"
#include "windows/machine/zoom_fit.hpp"

namespace plindle {

namespace {

const char* const kTitle = "Plindle";
// The console's names of the Statistics buttons follow the machine's order.
static_assert(static_cast<std::size_t>(Machine::StatsButton::reset) == 0 &&
              static_cast<std::size_t>(Machine::StatsButton::back) == 1);
}  // namespace

MachineWindow::MachineWindow(Machine& m, ImageStore& images, double zoom, QWidget* parent)
    : QMainWindow(parent), m_(m), images_(images), books_(std::make_unique<BooksHistory>()) {
  setWindowTitle(kTitle);
  setWindowIcon(application_icon());
  view_ = new MachineView(m_, images_, this);
  view_->set_gentle(QSettings().value(settings_keys::kGentleLamps, false).toBool());
  make_accessible(view_);
  setCentralWidget(view_);
  connect(view_, &MachineView::slot_clicked, this, [this](SlotId s) { click(s); });
  SideWindowsOwner owner;
  owner.window = this;
  owner.keep_clear = [this] { return reels_and_buttons(); };
  owner.pressed = [this](Machine::StatsButton b) { press_statistics(b); };
  owner.keys_chosen = [this](const KeyMap& keys) { set_keys(keys); };
  owner.facts = [this] { return system_facts(); };
  owner.scale = [this] { return view_->zoom(); };
  owner.help_page = [] { return help_page(); };
  side_ = new SideWindows(std::move(owner), m_, images_, *books_);
  clock_ = std::make_unique<WindowClock>(
      m_, [this] { return !session_ended_; }, [this] { return recording(); },
      [this] { refresh(); });
  menus_ = std::make_unique<WindowMenus>(this, menu_handlers(), kept_volume(), view_->gentle());
  // The commands' keys work with the menu bar hidden too (full screen).
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && !a->menu()) addAction(a);
  full_screen_ =
      new FullScreen(this, view_, [this](double scale) { draw_at(scale, "full screen"); });
  // The player's keys, as kept in Qt's settings.
  use_keys(KeyMap::load());
  menus_->apply_keys(current_keys());
  drawing_.setInterval(0);
  connect(&drawing_, &QTimer::timeout, this, [this] {
    if (!images_.draw_more(6)) drawing_.stop();
  });
  set_zoom(zoom);
  refresh();
}

MachineWindow::~MachineWindow() = default;

MenuHandlers MachineWindow::menu_handlers() {
  MenuHandlers h;
  h.choose = [this](MenuId id) { choose(id); };
  h.open_books = [this] { open_books(); };
  h.toggle_recording = [this] { toggle_recording(); };
  h.switch_sound = [this] {
    choose(m_.is_checked(MenuId::soundon) ? MenuId::soundoff : MenuId::soundon);
  };
  h.open_keys = [this] { open_keys(); };
  h.offer_zooms = [this] { offer_zooms(); };
  h.choose_volume = [this](int step) { choose_volume(step); };
  h.choose_full_screen = [this](bool on) { choose_full_screen(on); };
  h.set_gentle = [this](bool on) {
    view_->set_gentle(on);
    QSettings().setValue(settings_keys::kGentleLamps, on);
  };
  h.choose_zoom = [this](double z) {
    set_zoom(z);
    QSettings().setValue(settings_keys::kZoom, z);
  };
  return h;
}

QAction* MachineWindow::action(MenuId item) const {
  return menus_->action(item);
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
    for (QAction* a : menus_->zoom_actions()) a->setChecked(a->data().toDouble() == zoom_);
    return;
  }
  zoom_ = zoom;
  for (QAction* a : menus_->zoom_actions()) a->setChecked(a->data().toDouble() == zoom);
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
  if (!menus_) return;
  const QRect free = available_for(this);
  const QMargins frame = expected_frame(this);
  const int bar = menu_bar_height();
  for (QAction* a : menus_->zoom_actions()) {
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
  side_->set_zoom(scale);
  return true;
}

// --- Full screen ---

bool MachineWindow::full_screen() const {
  return full_screen_ && full_screen_->on();
}

void MachineWindow::set_full_screen(bool on) {
  if (menus_) menus_->command("mnuFullScreen")->setChecked(on);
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
  QSettings().setValue(settings_keys::kFullScreen, on);
}

bool MachineWindow::kept_full_screen() {
  return QSettings().value(settings_keys::kFullScreen, false).toBool();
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
  for (QAction* a : menus_->volume_actions()) a->setChecked(a->data().toInt() == percent);
}

void MachineWindow::refresh() {
  Changes c = m_.take_changes();
  books_->sample(m_);
  if (c.menu) menus_->sync(m_);
  view_->repaint_changes(c);
  if (c.statistics || c.statistics_open) side_->refresh_statistics();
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
  clock_->stop();
  return ok;
}

bool MachineWindow::player_agrees(MenuId item) {
  if (!QSettings().value(settings_keys::kAskMoneyAtStake, true).toBool()) return true;
  clock_->catch_up();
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
  if (never->isChecked()) QSettings().setValue(settings_keys::kAskMoneyAtStake, false);
  // The machine went on meanwhile: what it does now is asked of it as it stands.
  return yes && open_for_input();
}

bool MachineWindow::open_for_input() const {
  return !m_.ended && !session_ended_;
}

// --- Input ---

void MachineWindow::record(const std::string& command) {
  if (recorder_ && !m_.in_event()) recorder_->input(command);
}

bool MachineWindow::start_recording(const QString& path, QString& error) {
  if (!recorder_) recorder_ = std::make_unique<SessionRecorder>();
  clock_->catch_up();
  bool ok = recorder_->start(m_, path, error);
  menus_->command("mnuRecord")->setChecked(ok);
  return ok;
}

bool MachineWindow::recording() const {
  return recorder_ && recorder_->recording();
}

void MachineWindow::stop_recording() {
  if (recorder_) recorder_->stop();
  menus_->command("mnuRecord")->setChecked(false);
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
    menus_->command("mnuRecord")->setChecked(recording());
    return;
  }
  show_box(BoxKind::warning, kTitle, "The session cannot be recorded: " + error + ".", this);
}

void MachineWindow::click(SlotId s) {
  if (!open_for_input()) return;
  clock_->catch_up();
  books_may_move_ = true;
  record("click " + std::string(slot_name(s)));
  m_.click(s);
  after_input();
}

void MachineWindow::press_statistics(Machine::StatsButton b) {
  // The window closing after Exit closes Statistics too: nothing reaches
  // the ended machine (nor the session's script).
  if (!open_for_input()) return;
  clock_->catch_up();
  record("click " + std::string(kStatsButtonNames[static_cast<std::size_t>(b)]));
  books_may_move_ = true;
  m_.click_statistics(b);
  after_input();
}

void MachineWindow::after_input() {
  refresh();
  clock_->arm();
}

void MachineWindow::choose(MenuId item) {
  if (!open_for_input()) return;
  if (!player_agrees(item)) {
    menus_->sync(m_);
    return;
  }
  clock_->catch_up();
  books_may_move_ = true;
  record("click " + std::string(menu_item(item).name));
  m_.choose(item);
  refresh();
  menus_->sync(m_);  // Qt moved the mark of the clicked item itself: put back the machine's
  clock_->arm();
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
    clock_->catch_up();
    record("click close");
    m_.close_window();
    refresh();
  }
  side_->close_all();
  event->accept();
}

// --- Time ---

void MachineWindow::start_real_time() {
  clock_->start();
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
  QWidget* stats = side_->statistics();
  QWidget* owner = stats && stats->isVisible() ? stats : this;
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
  side_->open_help();
}

QWidget* MachineWindow::help_window() const {
  return side_->help();
}

void MachineWindow::open_keys() {
  side_->open_keys(menus_->taken_keys());
}

QDialog* MachineWindow::keys_dialog() const {
  return side_->keys();
}

void MachineWindow::set_keys(const KeyMap& keys) {
  use_keys(keys);
  keys.save();
  menus_->apply_keys(current_keys());
  side_->keys_changed();
}

void MachineWindow::open_about() {
  side_->open_about();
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
  return side_->statistics();
}

QWidget* MachineWindow::books_window() const {
  return side_->books();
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
  side_->open_statistics();
}

void MachineWindow::open_books() {
  side_->open_books();
}

void MachineWindow::close_statistics() {
  side_->close_statistics();
}

void MachineWindow::end_program() {
  closing_ = true;
  clock_->stop();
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
