// The zooms that fit a screen.
#include "windows/machine/zoom_fit.hpp"

#include <cmath>

#include "windows/front/layout.hpp"

namespace plindle {

namespace {

// Equality is exact: 150 / 100 gives exactly 1.5, so typed percents match, while 1.49 matches
// nothing.
bool offered(double zoom) {
  for (double z : kZooms)
    if (z == zoom) return true;
  return false;
}

}  // namespace

std::optional<double> zoom_named(const QString& text) {
  QString number = text;
  const bool percent = number.endsWith('%');
  if (percent) number.chop(1);
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (!ok) return std::nullopt;
  // 100 and 1 are both 100%: a percent without its sign is still one.
  if (offered(value / 100)) return value / 100;
  // "150%" gives 1.5 above. "2" fails as 0.02 and passes here as a scale. "2%" is refused, because
  // a percent is never read as a scale.
  if (!percent && offered(value)) return value;
  return std::nullopt;
}

QSize client_at(double zoom, int menu_bar_height) {
  // Rounded as the view rounds its own size.
  return {static_cast<int>(std::lround(kClientWidth * zoom)),
          static_cast<int>(std::lround(kClientHeight * zoom)) + menu_bar_height};
}

ZoomRoom room_for(double zoom, int menu_bar_height, const QMargins& frame, const QRect& available) {
  const QSize needs = client_at(zoom, menu_bar_height).grownBy(frame);
  const QSize free = available.size();
  // The frame is added to the client, so the whole window, title bar and borders included, must
  // fit.
  if (needs.width() <= free.width() && needs.height() <= free.height()) return {};
  return {false, QString("%1% needs %2 by %3; this screen has %4 by %5 free")
                     .arg(std::lround(zoom * 100))
                     .arg(needs.width())
                     .arg(needs.height())
                     .arg(free.width())
                     .arg(free.height())};
}

double zoom_that_fits(double wanted, int menu_bar_height, const QMargins& frame,
                      const QRect& available) {
  double best = kZooms[0];
  // Each fitting zoom up to `wanted` replaces the last, so the largest wins because kZooms is
  // ascending. kZooms[0] stays when none fits.
  for (double z : kZooms)
    if (z <= wanted && room_for(z, menu_bar_height, frame, available).fits) best = z;
  return best;
}

}  // namespace plindle
