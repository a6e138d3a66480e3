// View > Full Screen: the machine window over its whole screen, like a
// cabinet. The machine stands at the largest scale that fits the screen,
// centred on a dark surround and drawn at that scale; the menu bar hides and
// comes back on Alt or with the mouse at the top edge, over the machine.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <functional>

class QMainWindow;
class QWidget;

namespace plindle {

class MachineView;

// The largest scale at which the whole machine fits `area`: it touches one
// pair of the area's edges.
double fitting_scale(QSize area);

class FullScreen : public QObject {
  Q_OBJECT
 public:
  // `draw_at` draws the machine at a scale: the image store, the view and
  // what else is drawn from the store.
  FullScreen(QMainWindow* window, MachineView* view, std::function<void(double)> draw_at);

  bool on() const { return on_; }
  // Puts the view on the surround and hides the menu bar. The caller shows
  // the window full screen; the scale follows the window's size from now on.
  void enter();
  // Puts the view back as the window's central widget with the menu bar;
  // the caller brings back the zoom and the place.
  void leave();

  // The dark surround (while on).
  QWidget* surround() const { return surround_.data(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Menu { hidden, by_alt, by_mouse };
  void fit(QSize area);
  void place();
  void show_menu(Menu why);
  void hide_menu();
  // Hides the menu bar a moment after a menu closed, unless another opened
  // or the mouse is on the bar.
  void hide_menu_soon();
  void key(QEvent* event);
  void mouse(QObject* watched, QEvent* event);

  QMainWindow* window_;
  MachineView* view_;
  std::function<void(double)> draw_at_;
  QPointer<QWidget> surround_;
  QTimer hide_timer_;
  Menu menu_ = Menu::hidden;
  bool on_ = false;
  bool view_tracked_ = false;
  // Alt is down and no other key has come since: its release alone shows or
  // hides the menu bar.
  bool alt_alone_ = false;
  bool shown_before_alt_ = false;
};

}  // namespace plindle
