// What the pieces of one scale share: symbols and sprites rendered once at device resolution
// and then copied pixel for pixel, which keeps the build of a whole scale fast.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <functional>
#include <map>

#include "reels/strip.hpp"

namespace plindle::art {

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

// Paints in coordinates of `size` at 100% into a transparent image `scale` times as large
// (rounded up to whole pixels).
QImage render(QSizeF size, double scale, const std::function<void(QPainter&)>& paint);

}  // namespace plindle::art
