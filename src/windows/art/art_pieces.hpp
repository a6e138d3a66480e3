// The machine's artwork piece by piece: reel windows, blur frames, lamps, panels, buttons, the
// logo and the fixed artwork, each painted in its own coordinates at 100%.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "reels/strip.hpp"

namespace plindle::art {

// What the pieces of one scale share: symbols and sprites rendered once at device resolution
// and then copied pixel for pixel, which keeps the build of a whole scale fast.
class Kit {
 public:
  explicit Kit(double scale) : scale_(scale) {}
  // Device pixels per pixel at 100%.
  double scale() const { return scale_; }
  // A symbol fitted into a box of the given size at 100%.
  const QImage& symbol(StripSymbol s, QSizeF box);
  // An image made once per scale under a key.
  const QImage& cached(const QString& key, const std::function<QImage()>& make);
  // A piece painted once, in its own coordinates of `size` at 100%.
  const QImage& sprite(const QString& key, QSizeF size,
                       const std::function<void(QPainter&)>& paint);

 private:
  double scale_;
  std::map<QString, QImage> sprites_;  // node-based: references stay valid
};

// The button legends and colours by role.
enum class ButtonRole { start, hold, streak, cancel, nudge };
enum class SquareState { off, blue, red };

// The pieces. Each paints at 100% coordinates (0, 0, width, height) of its image; the painter is
// already scaled to the image's pixels.
void paint_reel_window(QPainter& p, Kit& kit, const ReelWindow& w);
void paint_blur_frame(QPainter& p, Kit& kit, int phase);         // 1..4
void paint_ladder_lamp(QPainter& p, Kit& kit, int k, bool lit);  // k = 1..10
void paint_jackpot_lamp(QPainter& p, Kit& kit, bool lit);
void paint_nudge_panel(QPainter& p, Kit& kit, const QString& lit_lamps);  // e.g. "123"
void paint_streak_square(QPainter& p, Kit& kit, SquareState state);
void paint_button(QPainter& p, Kit& kit, ButtonRole role, bool lit);
void paint_nudge_now(QPainter& p, Kit& kit, bool lit);
void paint_statistics_button(QPainter& p, Kit& kit, bool reset, bool lit);
void paint_logo(QPainter& p, Kit& kit, bool second);
void paint_coins(QPainter& p, Kit& kit);
void paint_grid_frame(QPainter& p, Kit& kit);
void paint_band(QPainter& p, Kit& kit);
void paint_pay_table(QPainter& p, Kit& kit);
// How paint_pay_table lays out a line of the strip, in its coordinates at 100%: the three
// symbols, the place of each one's picture (drawn from the kit, valid while the kit lives) and
// the prize.
struct PayStripLine {
  std::array<StripSymbol, 3> symbols{};
  std::array<QRectF, 3> pictures;
  std::array<const QImage*, 3> images{};
  QString prize;
  QRectF prize_box;
};
// The strip's lines in ladder order, at the kit's scale.
std::vector<PayStripLine> pay_strip_layout(Kit& kit);
void paint_legend(QPainter& p, Kit& kit);
void paint_statistics_background(QPainter& p, Kit& kit);  // 426 x 309
void paint_splash_banner(QPainter& p, Kit& kit);          // 480 x 300
// The application icon at a size in pixels.
QImage icon_image(int size);

// The resources each kind of piece is drawn from, for the artwork check.
QStringList reel_window_sources(const ReelWindow& w);
QStringList blur_frame_sources();
QStringList ladder_lamp_sources();
QStringList jackpot_lamp_sources();
QStringList nudge_panel_sources();
QStringList streak_square_sources();
QStringList button_sources();
QStringList nudge_now_sources();
QStringList statistics_button_sources();
QStringList logo_sources();
QStringList coins_sources();
QStringList grid_frame_sources();
QStringList band_sources();
QStringList pay_table_sources();
QStringList legend_sources();

}  // namespace plindle::art
