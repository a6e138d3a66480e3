// Full screen, like a cabinet.
#include "windows/machine/full_screen.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

#include "windows/front/layout.hpp"
#include "windows/machine/machine_view.hpp"

namespace plindle {

namespace {

// The cabinet's surround: near black, so that the machine's own colours lead.
const QColor kSurround(18, 16, 16);

// The mouse this close to the top of the screen brings the menu bar back.
constexpr int kTopEdge = 2;

// A closed menu hides the bar after this long, unless another menu opened.
constexpr int kHideAfterMs = 400;

}  // namespace

double fitting_scale(QSize area) {
  if (area.isEmpty()) return 1.0;
  return std::min(area.width() / static_cast<double>(kClientWidth),
                  area.height() / static_cast<double>(kClientHeight));
}

FullScreen::FullScreen(QMainWindow* window, MachineView* view, std::function<void(double)> draw_at)
    : QObject(window), window_(window), view_(view), draw_at_(std::move(draw_at)) {
  hide_timer_.setSingleShot(true);
  connect(&hide_timer_, &QTimer::timeout, this, [this] {
    if (!on_ || menu_ == Menu::hidden) return;
    QMenuBar* bar = window_->menuBar();
    if (QApplication::activePopupWidget() || bar->activeAction()) return;
    // The mouse on the bar keeps it until it moves down over the machine.
    if (bar->underMouse())
      menu_ = Menu::by_mouse;
    else
      hide_menu();
  });
  for (QMenu* menu : window_->menuBar()->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToHide, this, [this] { hide_menu_soon(); });
}

void FullScreen::enter() {
  if (on_) return;
  on_ = true;
  auto* surround = new QWidget;
  surround->setObjectName("fullScreenSurround");
  surround->setAutoFillBackground(true);
  QPalette palette = surround->palette();
  palette.setColor(QPalette::Window, kSurround);
  surround->setPalette(palette);
  surround->setMouseTracking(true);
  // The view moves onto the surround, whose place in the window changes as
  // the menu bar comes and goes: the view keeps its place on the screen.
  window_->takeCentralWidget();
  view_->setParent(surround);
  view_->show();
  window_->setCentralWidget(surround);
  surround_ = surround;
  view_tracked_ = view_->hasMouseTracking();
  view_->setMouseTracking(true);
  view_->installEventFilter(this);
  surround->installEventFilter(this);
  window_->installEventFilter(this);
  hide_menu();
  // The window takes its screen's size when the window system has made it
  // full screen; until then the machine is drawn for that size already.
  const QScreen* screen = window_->screen();
  fit(screen ? screen->geometry().size() : window_->size());
  view_->setFocus();
}

void FullScreen::leave() {
  if (!on_) return;
  on_ = false;
  hide_timer_.stop();
  view_->removeEventFilter(this);
  window_->removeEventFilter(this);
  view_->setMouseTracking(view_tracked_);
  QWidget* surround = window_->takeCentralWidget();
  window_->setCentralWidget(view_);
  view_->show();
  // Not at once: the event that left full screen may still be on its way through it.
  if (surround) surround->deleteLater();
  window_->menuBar()->show();
  menu_ = Menu::hidden;
  alt_alone_ = false;
  view_->setFocus();
}

void FullScreen::fit(QSize area) {
  const double scale = fitting_scale(area);
  if (scale != view_->zoom()) draw_at_(scale);
  place();
}

void FullScreen::place() {
  if (!surround_) return;
  // Centred in the whole window, whatever the menu bar takes of it.
  const QSize room = window_->size(), machine = view_->size();
  const QPoint at((room.width() - machine.width()) / 2, (room.height() - machine.height()) / 2);
  view_->move(at - surround_->pos());
}

void FullScreen::show_menu(Menu why) {
  menu_ = why;
  window_->menuBar()->show();
}

void FullScreen::hide_menu() {
  hide_timer_.stop();
  menu_ = Menu::hidden;
  window_->menuBar()->hide();
}

void FullScreen::hide_menu_soon() {
  if (on_ && menu_ != Menu::hidden) hide_timer_.start(kHideAfterMs);
}

bool FullScreen::eventFilter(QObject* watched, QEvent* event) {
  if (!on_) return false;
  switch (event->type()) {
    case QEvent::Resize:
      if (watched == window_) fit(window_->size());
      if (watched == surround_) place();
      break;
    case QEvent::Move:
      if (watched == surround_) place();
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (watched == window_) key(event);
      break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
      if (watched == view_ || watched == surround_) mouse(watched, event);
      break;
    default: break;
  }
  return false;
}

// Alt pressed and released alone shows the menu bar, and hides it again when
// it was shown; while Alt is down the bar shows, so that Alt and a menu's
// letter open that menu. A key for the machine puts the bar away.
void FullScreen::key(QEvent* event) {
  auto* k = static_cast<QKeyEvent*>(event);
  if (k->isAutoRepeat()) return;
  const bool alt = k->key() == Qt::Key_Alt;
  if (event->type() == QEvent::KeyPress) {
    if (alt) {
      alt_alone_ = true;
      shown_before_alt_ = menu_ != Menu::hidden;
      if (menu_ == Menu::hidden) show_menu(Menu::by_alt);
      return;
    }
    alt_alone_ = false;
    if (!(k->modifiers() & Qt::AltModifier) && menu_ != Menu::hidden &&
        !QApplication::activePopupWidget())
      hide_menu();
    return;
  }
  if (!alt) return;
  if (!alt_alone_)
    hide_menu_soon();  // Alt went with another key: a menu it opened hides the bar as it closes
  else if (shown_before_alt_)
    hide_menu();
  alt_alone_ = false;
}

// The mouse at the top edge shows the menu bar; moved down over the machine
// again it hides the bar. A click on the machine puts the bar away.
void FullScreen::mouse(QObject* watched, QEvent* event) {
  if (QApplication::activePopupWidget()) return;
  if (event->type() == QEvent::MouseButtonPress) {
    if (menu_ != Menu::hidden) hide_menu();
    return;
  }
  const auto* m = static_cast<QMouseEvent*>(event);
  const QPoint at = static_cast<QWidget*>(watched)->mapTo(window_, m->position().toPoint());
  if (at.y() < kTopEdge) {
    if (menu_ == Menu::hidden) show_menu(Menu::by_mouse);
  } else if (menu_ == Menu::by_mouse) {
    hide_menu();
  }
}

}  // namespace plindle
