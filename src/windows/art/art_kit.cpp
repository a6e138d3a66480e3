// The kit of one scale: symbols and sprites made once and kept.
#include "windows/art/art_kit.hpp"

#include <QRectF>
#include <QtMath>

#include "windows/art/art_paint.hpp"
#include "windows/art/art_symbols.hpp"

namespace plindle::art {

// Sizes are rounded up with 1e-6 taken off first, so a product that floating error lifts just
// above a whole number gains no pixel. For example, 49 at 1.25 gives 61.25 and so 62, while 49 at
// 2 stays 98. The painter is then scaled, so paint works in 100% coordinates.
QImage render(QSizeF size, double scale, const std::function<void(QPainter&)>& paint) {
  QImage image =
      canvas(QSize(qCeil(size.width() * scale - 1e-6), qCeil(size.height() * scale - 1e-6)));
  QPainter p(&image);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  p.scale(scale, scale);
  paint(p);
  return image;
}

// Only the first call under a key runs make. Later calls return the stored image and ignore their
// own make.
const QImage& Kit::cached(const QString& key, const std::function<QImage()>& make) {
  auto it = sprites_.find(key);
  if (it != sprites_.end()) return it->second;
  QImage image = make();
  return sprites_.emplace(key, std::move(image)).first->second;
}

const QImage& Kit::sprite(const QString& key, QSizeF size,
                          const std::function<void(QPainter&)>& paint) {
  return cached(key, [&] { return render(size, scale_, paint); });
}

// The key holds the symbol number and the box size, so one symbol in two box sizes is rendered and
// kept twice.
const QImage& Kit::symbol(StripSymbol s, QSizeF box) {
  const QString key =
      QString("symbol-%1-%2x%3").arg(static_cast<int>(s)).arg(box.width()).arg(box.height());
  return sprite(key, box, [&](QPainter& q) { paint_symbol(q, s, QRectF(QPointF(0, 0), box)); });
}

}  // namespace plindle::art
