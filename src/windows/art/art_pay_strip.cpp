// The pay-table strip: the winning lines as small symbol triples with their prizes, in ladder
// order.
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <array>

#include "payouts/pay_table.hpp"
#include "windows/art/art_lettering.hpp"
#include "windows/art/art_paint.hpp"
#include "windows/art/art_pieces.hpp"
#include "windows/art/art_symbols.hpp"

namespace plindle::art {

namespace {

StripSymbol symbol_of(Word w) {
  switch (w) {
    case Word::cherry: return StripSymbol::cherry;
    case Word::bell: return StripSymbol::bell;
    case Word::rseven: return StripSymbol::rseven;
    case Word::bseven: return StripSymbol::bseven;
    case Word::pound: return StripSymbol::pound;
    case Word::melon: return StripSymbol::melon;
    case Word::gbar: return StripSymbol::gbar;
    case Word::ybar: return StripSymbol::ybar;
    default: return StripSymbol::rbar;
  }
}

// The three symbols that show a line of the pay table.
std::array<StripSymbol, 3> line_symbols(const PayLine& line) {
  switch (line.test) {
    case LineTest::mixed_sevens:
      return {StripSymbol::rseven, StripSymbol::bseven, StripSymbol::rseven};
    case LineTest::any_bars: return {StripSymbol::gbar, StripSymbol::ybar, StripSymbol::rbar};
    case LineTest::three_alike: break;
  }
  const StripSymbol s = symbol_of(line.symbol);
  return {s, s, s};
}

// The columns of an image that carry ink, in its own pixels.
std::pair<int, int> ink_columns(const QImage& image) {
  int left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) < 40) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  return right < left ? std::make_pair(0, image.width() - 1) : std::make_pair(left, right);
}

// The strip's frame and lettering.
const QRectF kPayStrip(0, 0, 769, 26);
const QRectF kPayInner = kPayStrip.adjusted(4, 3, -4, -3);
const QSizeF kPaySymbol(22, 16.5);
constexpr double kPayTextGap = 2.5, kPaySeparator = 7, kPayBarGap = 1;

Lettering prize_lettering() {
  return lettering(Letters::pay_prize, kPayInner.top(), kPayInner.bottom());
}

bool is_bar(StripSymbol s) {
  return s == StripSymbol::gbar || s == StripSymbol::ybar || s == StripSymbol::rbar;
}

// A symbol's picture on the strip and the top of its place there. The BAR symbols become
// stacks of thick bars the strip's height, three to a line with a little glass between them:
// at this size colour and count are what tells them apart.
std::pair<const QImage&, double> pay_picture(Kit& kit, StripSymbol s, double triple) {
  if (!is_bar(s))
    return {kit.symbol(s, kPaySymbol), kPayInner.center().y() - kPaySymbol.height() / 2};
  const double scale = kit.scale();
  const QSize size(static_cast<int>((triple - 2 * kPayBarGap) * scale / 3),
                   qRound(kPayInner.height() * scale));
  const QString key = QString("strip-bars-%1-%2").arg(static_cast<int>(s)).arg(size.width());
  return {kit.cached(key, [&] { return strip_bars(s, size, scale); }), kPayInner.top()};
}

void paint_pay_table(QPainter& p, Kit& kit) {
  glass(p, kPayStrip.adjusted(1, 1, -1, -1), QColor(30, 6, 44), QColor(8, 0, 16), 4, 0.04);
  chrome_ring(p, kPayStrip, 1.8, 5);
  const Lettering prize = prize_lettering();
  const std::vector<PayStripLine> lines = pay_strip_layout(kit);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PayStripLine& l = lines[i];
    for (std::size_t k = 0; k < 3; ++k) blit(p, l.pictures[k].topLeft(), *l.images[k]);
    letter(p, l.prize, l.prize_box, prize);
    if (i + 1 < lines.size())
      p.fillRect(QRectF(l.prize_box.right() + kPaySeparator / 2 - 0.5, kPayInner.top() + 2, 1,
                        kPayInner.height() - 4),
                 QColor(255, 255, 255, 70));
  }
}

}  // namespace

std::vector<PayStripLine> pay_strip_layout(Kit& kit) {
  const Lettering prize = prize_lettering();
  std::vector<PayStripLine> lines;
  double texts = 0;
  for (int lamp = 1; lamp <= 11; ++lamp) {
    for (const PayLine& line : kPayTable) {
      if (line.lamp != lamp) continue;
      PayStripLine l;
      l.symbols = line_symbols(line);
      l.prize = prize_text(line.prize);
      const double w =
          text_path(l.prize, prize.font).boundingRect().width() + 2 * prize.outline_width;
      l.prize_box = QRectF(0, kPayInner.top(), w, kPayInner.height());
      texts += w;
      lines.push_back(l);
    }
  }
  // Every line gets the same width for its three symbols; they close up (or overlap a little)
  // by their ink, so that narrow symbols do not stand apart.
  const double n = static_cast<double>(lines.size());
  const double triple = (kPayInner.width() - texts - n * kPayTextGap - (n - 1) * kPaySeparator) / n;
  const double scale = kit.scale();
  double x = kPayInner.left();
  for (PayStripLine& l : lines) {
    std::array<std::pair<int, int>, 3> ink;
    double ink_sum = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      ink[k] = ink_columns(pay_picture(kit, l.symbols[k], triple).first);
      ink_sum += (ink[k].second - ink[k].first + 1) / scale;
    }
    const double space = (triple - ink_sum) / 2;
    double at = x;
    for (std::size_t k = 0; k < 3; ++k) {
      const auto [image, top] = pay_picture(kit, l.symbols[k], triple);
      l.images[k] = &image;
      l.pictures[k] = QRectF(QPointF(at - ink[k].first / scale, top), QSizeF(image.size()) / scale);
      at += (ink[k].second - ink[k].first + 1) / scale + space;
    }
    x += triple + kPayTextGap;
    l.prize_box.moveLeft(x);
    x += l.prize_box.width() + kPaySeparator;
  }
  return lines;
}

std::vector<Recipe> pay_strip_recipes() {
  QStringList sources = {kNarrowFont, kSansBoldFont};
  for (int i = 0; i < kSymbolCount; ++i) sources.append(symbol_source(static_cast<StripSymbol>(i)));
  return {{Image::paytable, {769, 26}, sources, paint_pay_table}};
}

}  // namespace plindle::art
