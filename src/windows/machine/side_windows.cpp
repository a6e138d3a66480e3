// The machine window's side windows.
#include "windows/machine/side_windows.hpp"

#include <QEvent>
#include <iterator>

#include "windows/art/image_store.hpp"
#include "windows/charts/books_window.hpp"
#include "windows/desktop/placement.hpp"
#include "windows/desktop/settings_keys.hpp"
#include "windows/machine/zoom_fit.hpp"
#include "windows/screens/about_window.hpp"
#include "windows/screens/help_window.hpp"
#include "windows/screens/statistics_screen.hpp"

namespace plindle {

namespace {

// Qt settings keys under which the Statistics and Books windows' places are kept:
// `place_side_window` reads them and `remember_place` writes them.
const QString kStatisticsPlace = settings_keys::kStatisticsPlace;
const QString kBooksPlace = settings_keys::kBooksPlace;

// Show, raise and activate, so a window that is already open but behind others comes to the front
// with focus.
void bring_up(QWidget* w) {
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace

// The parent is the owner's window, so these side windows are deleted with it.
SideWindows::SideWindows(SideWindowsOwner owner, Machine& m, ImageStore& images,
                         const BooksHistory& books)
    : QObject(owner.window),
      owner_(std::move(owner)),
      window_(owner_.window),
      m_(m),
      images_(images),
      books_(books) {}

QWidget* SideWindows::help() const {
  return help_.data();
}

QDialog* SideWindows::keys() const {
  return keys_.data();
}

// The Statistics screen is built once, at the owner's scale, with its presses passed on to the
// owner. The event filter lets its hiding record where it stood. It is refreshed on every open,
// not only the first.
void SideWindows::open_statistics() {
  if (!statistics_) {
    auto* stats = new StatisticsScreen(m_, images_, window_);
    stats->set_zoom(owner_.scale());
    connect(stats, &StatisticsScreen::pressed, this,
            [this](Machine::StatsButton b) { owner_.pressed(b); });
    statistics_ = stats;
    statistics_->installEventFilter(this);
  }
  auto* stats = static_cast<StatisticsScreen*>(statistics_.data());
  stats->refresh();
  if (!statistics_->isVisible()) {
    // At the machine's zoom where the screen has room for it clear of the
    // reels and buttons, else at the largest smaller zoom that has.
    const std::vector<QRect> keep_clear = owner_.keep_clear();
    const double scale = images_.zoom();
    stats->show_at(scale);
    bool clear = place_side_window(statistics_, window_, kStatisticsPlace, keep_clear);
    // Walks `kZooms` from its end, skipping any zoom at or above the current scale. With zooms 1,
    // 1.5 and 2 at scale 2, it tries 1.5 and then 1 until a place clear of the reels and buttons
    // is found. If none is clear, the window stays at the last zoom tried.
    for (auto z = std::rbegin(kZooms); !clear && z != std::rend(kZooms); ++z) {
      if (*z >= scale) continue;
      stats->show_at(*z);
      clear = place_side_window(statistics_, window_, kStatisticsPlace, keep_clear);
    }
  }
  bring_up(statistics_);
}

void SideWindows::close_statistics() {
  if (statistics_) statistics_->hide();
}

void SideWindows::set_zoom(double scale) {
  // Does nothing until the Statistics screen has been made, since the cast of a null pointer gives
  // null.
  if (auto* stats = qobject_cast<StatisticsScreen*>(statistics_.data())) stats->set_zoom(scale);
}

void SideWindows::refresh_statistics() {
  if (auto* stats = qobject_cast<StatisticsScreen*>(statistics_.data())) stats->refresh();
}

void SideWindows::open_books() {
  if (!books_window_) {
    books_window_ = new BooksWindow(books_, window_);
    books_window_->installEventFilter(this);
  }
  // Placed only when hidden, so an open Books window is not moved by opening it again.
  if (!books_window_->isVisible())
    place_side_window(books_window_, window_, kBooksPlace, owner_.keep_clear());
  bring_up(books_window_);
}

void SideWindows::open_help() {
  // The guide in a window of our own, beside the machine: it opens whether or
  // not the desktop has a browser; the browser is only its extra.
  if (!help_) help_ = new HelpWindow(owner_.help_page(), window_);
  help_->open_beside(window_, owner_.keep_clear());
}

void SideWindows::keys_changed() {
  if (help_) help_->keys_changed();
}

void SideWindows::open_keys(std::vector<KeysDialog::Taken> taken) {
  if (!keys_) {
    keys_ = new KeysDialog(current_keys(), std::move(taken), window_);
    // Deleted on close, so the guarded pointer goes null and the next open builds a fresh dialog
    // from the current keys and the new `taken`.
    keys_->setAttribute(Qt::WA_DeleteOnClose);
    connect(keys_, &QDialog::accepted, this, [this] { owner_.keys_chosen(keys_->keys()); });
  }
  keys_->open();
  keys_->raise();
  keys_->activateWindow();
}

void SideWindows::open_about() {
  if (!about_) {
    auto* about = new AboutWindow(window_);
    about->facts = owner_.facts;
    about_ = about;
  }
  bring_up(about_);
}

void SideWindows::close_all() {
  if (statistics_) statistics_->close();
  if (about_) about_->close();
  if (books_window_) books_window_->close();
  if (help_) help_->close();
}

bool SideWindows::eventFilter(QObject* watched, QEvent* event) {
  // Where the player left a side window is where it opens next time.
  if (event->type() == QEvent::Hide) {
    if (watched == statistics_.data()) remember_place(statistics_, kStatisticsPlace);
    if (watched == books_window_.data()) remember_place(books_window_, kBooksPlace);
  }
  // Events are never swallowed; the filter only watches for Hide.
  return QObject::eventFilter(watched, event);
}

}  // namespace plindle
