// The machine's LED display: a painter for one line of 5x7 dot cells, and a widget that shows it.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

namespace plindle {

// The machine's LED display: a dark window with one line of fixed 5x7 dot cells.
class LedPainter {
 public:
  static constexpr int kCells = 28;  // every text the machine shows fits

  // Paints `text` in `colour` (red in the low byte, green in the second, blue in the third) into
  // `rect` (device-independent pixels): text left-aligned on the cells, lit dots in the colour
  // with a slight glow, unlit dots faintly visible; a text longer than the cells is cut at the
  // right, never squeezed. Sharp at any scale of the painter or the device.
  static void paint(QPainter& p, const QRectF& rect, std::string_view text, std::int32_t colour);

  // The dot of a character position (0 = leftmost cell) at a dot row and column of its 5x7
  // glyph, in `rect`'s coordinates.
  static QRectF dot_rect(const QRectF& rect, int cell, int row, int column);

  // The colour a display value stands for: red in the low byte.
  static QColor lit_colour(std::int32_t colour);
};

// A widget that shows one display, for the side screens and tests.
class LedDisplay : public QWidget {
 public:
  explicit LedDisplay(QWidget* parent = nullptr);

  void set_text(std::string text);
  void set_colour(std::int32_t colour);
  const std::string& text() const { return text_; }
  std::int32_t colour() const { return colour_; }

  QSize sizeHint() const override;  // 390x29, the display's place in the machine window

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::string text_;
  std::int32_t colour_ = 255;
};

}  // namespace plindle
