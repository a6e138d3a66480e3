// The eleven reel symbols: their SVG sources and their lettering.
#pragma once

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

// Paints a symbol into a box (its 4:3 design fitted and centred), lettering included. `small`
// is for the pay-table strip: the word BAR, which would not read there, becomes a band of the
// bar's colour.
void paint_symbol(QPainter& p, StripSymbol s, const QRectF& box, bool small = false);

}  // namespace plindle::art
