// The splash window: a banner while the image store loads, then, after 35
// ticks of 100 ms, the hand-over to the machine window.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace plindle {

class Splash : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTicks = 35;
  static constexpr int kInterval = 100;

  // `load` runs at once (the image store); `hand_over` on the 35th tick. An
  // error thrown by either is not reported and does not stop the hand-over.
  Splash(QPixmap banner, std::function<void()> load, std::function<void()> hand_over,
         QWidget* parent = nullptr);

  int ticks() const { return ticks_; }
  // One tick of the splash timer (the timer calls it every 100 ms).
  void tick();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap banner_;
  std::function<void()> hand_over_;
  QTimer timer_;
  int ticks_ = 0;
};

}  // namespace plindle
