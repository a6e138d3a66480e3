// The Statistics window: the machine's books in ten boxes, Reset and Return.
// It shows what the engine's statistics model holds and adds no rule.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <map>

#include "machine/front_end.hpp"

class QLabel;
class QLineEdit;

namespace plindle {

class ImageStore;

class StatisticsScreen : public QWidget {
  Q_OBJECT
 public:
  StatisticsScreen(const Machine& m, const ImageStore& images, QWidget* parent = nullptr);

  // The zoom of the store's pictures; the window is drawn at it too.
  void set_zoom(double zoom);
  // Draws the window at `zoom` (at most the store's), its pictures made
  // smaller from the store's: where the screen has no room for it at the
  // machine's zoom clear of the reels and buttons.
  void show_at(double zoom);
  double shown_zoom() const { return shown_zoom_; }
  // Fills the boxes and the buttons from the machine.
  void refresh();

  QLineEdit* box(StatsBox b) const { return boxes_[static_cast<std::size_t>(b)]; }
  QLabel* reset_button() const { return reset_; }
  QLabel* return_button() const { return back_; }

 Q_SIGNALS:
  void pressed(plindle::Machine::StatsButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Esc closes it, as the close box does.
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
  // A picture of the store at the zoom shown.
  QPixmap shown(const QPixmap& picture);

  const Machine& m_;
  const ImageStore& images_;
  double zoom_ = 1;
  double shown_zoom_ = 1;
  // Pictures made smaller, by the store's key: the same few again and again.
  std::map<qint64, QPixmap> smaller_;
  std::array<QLineEdit*, kStatsBoxCount> boxes_{};
  std::array<QLabel*, kStatsBoxCount> labels_{};
  QLabel* reset_ = nullptr;
  QLabel* back_ = nullptr;
};

}  // namespace plindle
