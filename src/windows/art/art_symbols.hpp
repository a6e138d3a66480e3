// The eleven reel symbols: their SVG sources and their lettering.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "reels/strip.hpp"

namespace plindle::art {

inline constexpr int kSymbolCount = 11;
// The design box of every symbol source (4:3).
inline constexpr double kSymbolWidth = 120, kSymbolHeight = 90;

// The resource of a symbol's SVG source, for example ":/symbols/cherry.svg".
QString symbol_source(StripSymbol s);

// Paints a symbol into a box (its 4:3 design fitted and centred), lettering included.
void paint_symbol(QPainter& p, StripSymbol s, const QRectF& box);

// A BAR symbol as the pay-table strip shows it, where the lettered bars of the reel would not
// read: one, two or three thick bars in the symbol's colour with a dark outline, stacked and
// centred in an image of `size` device pixels (`scale` device pixels a pixel at 100%). Other
// symbols give an empty image.
QImage strip_bars(StripSymbol s, QSize size, double scale);

}  // namespace plindle::art
