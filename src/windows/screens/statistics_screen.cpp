// The Statistics window.
#include "windows/screens/statistics_screen.hpp"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "windows/art/image_store.hpp"
#include "windows/desktop/qt_text.hpp"

namespace plindle {

namespace {

// The top of each of the five rows at 100%: row r of either column takes kRows[r], so rows stand
// 32 pixels apart and each is kRowHeight (25) high.
constexpr int kRows[5] = {56, 88, 120, 152, 184};
constexpr int kRowHeight = 25;

struct Place {
  int left, top, width, height;
};

// Where each box and its label stand in the client area at 100%.
Place box_place(StatsBox b, int row, bool right) {
  if (right) return {299, kRows[row], 105, kRowHeight};
  return {b == StatsBox::moneyout ? 90 : 91, kRows[row], 105, kRowHeight};
}
// Labels sit left of their boxes in the same row: 81 wide from 208 on the right, 73 wide from 8 on
// the left.
Place label_place(int row, bool right) {
  return right ? Place{208, kRows[row], 81, kRowHeight} : Place{8, kRows[row], 73, kRowHeight};
}
constexpr Place kReturnPlace{59, 248, 97, 35};
constexpr Place kResetPlace{283, 248, 97, 35};

}  // namespace

StatisticsScreen::StatisticsScreen(const Machine& m, const ImageStore& images, QWidget* parent)
    : QWidget(parent, Qt::Window), m_(m), images_(images) {
  setWindowTitle("Statistics");
  setObjectName("Statistics");
  for (int column = 0; column < 2; ++column) {
    const StatsRow* rows = column == 0 ? kStatsLeftColumn : kStatsRightColumn;
    for (int row = 0; row < 5; ++row) {
      auto i = static_cast<std::size_t>(rows[row].box);
      labels_[i] = new QLabel(qt(rows[row].label), this);
      labels_[i]->setAttribute(Qt::WA_TranslucentBackground);
      boxes_[i] = new QLineEdit(this);
      boxes_[i]->setReadOnly(true);
      boxes_[i]->setFocusPolicy(Qt::NoFocus);
      boxes_[i]->setObjectName(qt(stats_box_name(rows[row].box)));
    }
  }
  back_ = new QLabel(this);
  back_->setObjectName("picture2");
  reset_ = new QLabel(this);
  reset_->setObjectName("Picture1");
  for (QLabel* b : {back_, reset_}) {
    b->setCursor(Qt::PointingHandCursor);
    b->installEventFilter(this);
  }
  set_zoom(1);
}

// Setting the store's zoom also shows the window at that zoom, so shown_zoom_ equals zoom_ and
// shown() hands the store's pictures back unchanged.
void StatisticsScreen::set_zoom(double zoom) {
  zoom_ = zoom;
  show_at(zoom);
}

void StatisticsScreen::show_at(double zoom) {
  // The shown zoom never exceeds the store's, so pictures are only ever made smaller. For example,
  // show_at(2) with zoom_ 1.5 draws at 1.5. The cache is emptied because its pictures were scaled
  // for the previous ratio.
  shown_zoom_ = std::min(zoom, zoom_);
  smaller_.clear();
  place();
  refresh();
  update();
}

QPixmap StatisticsScreen::shown(const QPixmap& picture) {
  // When no scaling is needed, or the picture is null, the store's picture is returned as is.
  // Nothing is cached for it.
  if (shown_zoom_ == zoom_ || picture.isNull()) return picture;
  // The cache is keyed by the pixmap's cacheKey, so the same store picture is scaled once per
  // shown zoom. try_emplace reports whether the entry is new.
  auto [at, made] = smaller_.try_emplace(picture.cacheKey());
  if (made) {
    const qreal ratio = picture.devicePixelRatio();
    // For example, a picture 852 by 618 device-independent pixels, with zoom_ 2 and shown_zoom_
    // 1.5, becomes 639 by 463.5. That size is multiplied by the device pixel ratio before toSize
    // rounds it. The ratio is then set again on the result so it draws at the smaller logical
    // size.
    const QSizeF size = QSizeF(picture.deviceIndependentSize()) * (shown_zoom_ / zoom_);
    at->second =
        picture.scaled((size * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    at->second.setDevicePixelRatio(ratio);
  }
  return at->second;
}

void StatisticsScreen::place() {
  auto z = [&](int v) { return static_cast<int>(std::lround(v * shown_zoom_)); };
  // Each rectangle is built from the scaled corners, not a scaled width, so places that touch at
  // 100% still touch after rounding. For example, at 1.5 a left box from 91 to 196 becomes 137 to
  // 293 inclusive.
  auto rect = [&](Place p) {
    return QRect(QPoint(z(p.left), z(p.top)),
                 QPoint(z(p.left + p.width) - 1, z(p.top + p.height) - 1));
  };
  // The client area is 426 by 309 at 100%. The fonts below scale with it too.
  setFixedSize(z(426), z(309));
  QFont label_font(legend_family());
  label_font.setPixelSize(z(14));
  label_font.setBold(true);
  QFont box_font(legend_family());
  box_font.setPixelSize(z(13));
  for (int column = 0; column < 2; ++column) {
    const StatsRow* rows = column == 0 ? kStatsLeftColumn : kStatsRightColumn;
    for (int row = 0; row < 5; ++row) {
      auto i = static_cast<std::size_t>(rows[row].box);
      labels_[i]->setGeometry(rect(label_place(row, column == 1)));
      labels_[i]->setFont(label_font);
      boxes_[i]->setGeometry(rect(box_place(rows[row].box, row, column == 1)));
      boxes_[i]->setFont(box_font);
    }
  }
  back_->setGeometry(rect(kReturnPlace));
  reset_->setGeometry(rect(kResetPlace));
  update();
}

void StatisticsScreen::refresh() {
  for (std::size_t i = 0; i < kStatsBoxCount; ++i) {
    QString text = qt(m_.stats.boxes[i]);
    // A box is set only when its text differs, so an unchanged box is not set again on every
    // refresh.
    if (boxes_[i]->text() != text) boxes_[i]->setText(text);
  }
  back_->setPixmap(shown(images_.pixmap(m_.stats.back)));
  reset_->setPixmap(shown(images_.pixmap(m_.stats.reset)));
}

void StatisticsScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, shown(images_.statistics_background()));
}

bool StatisticsScreen::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed only on back_ and reset_. A left press on either emits its button and
  // is consumed; every other event goes on to QWidget's filter.
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == reset_) Q_EMIT pressed(Machine::StatsButton::reset);
    if (watched == back_) Q_EMIT pressed(Machine::StatsButton::back);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void StatisticsScreen::closeEvent(QCloseEvent* event) {
  // The close box is Return: the window's timers stop with it.
  if (m_.stats.open) Q_EMIT pressed(Machine::StatsButton::back);
  event->accept();
}

void StatisticsScreen::keyPressEvent(QKeyEvent* event) {
  // Esc alone, or with only the keypad flag, closes the window. With Shift, Ctrl or another
  // modifier it goes to QWidget like any other key.
  if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace plindle
