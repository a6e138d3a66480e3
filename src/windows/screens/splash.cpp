// The splash window.
#include "windows/screens/splash.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cstdio>
#include <exception>

namespace plindle {

Splash::Splash(QPixmap banner, std::function<void()> load, std::function<void()> hand_over,
               QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      banner_(std::move(banner)),
      hand_over_(std::move(hand_over)) {
  setObjectName("splash");
  QSize size = banner_.isNull() ? QSize(480, 300) : banner_.deviceIndependentSize().toSize();
  setFixedSize(size);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  try {
    if (load) load();
  } catch (const std::exception& e) {
    // The machine opens all the same and shows what could be loaded; what
    // went wrong is said.
    std::fprintf(stderr, "plindle: loading the pictures failed: %s\n", e.what());
  }
  timer_.setInterval(kInterval);
  connect(&timer_, &QTimer::timeout, this, &Splash::tick);
  timer_.start();
}

void Splash::tick() {
  if (++ticks_ < kTicks) return;
  timer_.stop();
  close();
  try {
    if (hand_over_) hand_over_();
  } catch (const std::exception& e) {
    // Without its window the program would wait for ever: it says why and ends.
    std::fprintf(stderr, "plindle: the machine window could not be opened: %s\n", e.what());
    QCoreApplication::exit(1);
  }
}

void Splash::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (banner_.isNull())
    p.fillRect(rect(), QColor(120, 0, 0));
  else
    p.drawPixmap(0, 0, banner_);
}

}  // namespace plindle
