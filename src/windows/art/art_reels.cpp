// The reel windows and the spinning-reel blur frames: the symbols on a cream strip behind the
// reel's glass.
#include <QLinearGradient>
#include <QtMath>
#include <algorithm>

#include "windows/art/art_paint.hpp"
#include "windows/art/art_pieces.hpp"
#include "windows/art/art_symbols.hpp"

namespace plindle::art {

namespace {

constexpr double kReelWidth = 115, kReelHeight = 250, kCell = kReelHeight / 3;
const QSizeF kSymbolBox(92, 69);  // about 80% of a cell

// The cream strip with faint separators between its cells.
void paint_strip(QPainter& p, int cells) {
  const QRectF r(0, 0, kReelWidth, cells * kCell);
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0.0, QColor(232, 220, 188));
  g.setColorAt(0.3, QColor(255, 250, 236));
  g.setColorAt(0.7, QColor(253, 246, 226));
  g.setColorAt(1.0, QColor(226, 212, 178));
  p.fillRect(r, g);
  for (int i = 1; i < cells; ++i) {
    const double y = i * kCell;
    p.fillRect(QRectF(0, y - 0.6, kReelWidth, 1.0), QColor(170, 150, 110, 150));
    p.fillRect(QRectF(0, y + 0.4, kReelWidth, 0.8), QColor(255, 255, 255, 160));
  }
}

void place_symbol(QPainter& p, Kit& kit, StripSymbol s, double cell_top) {
  blit(p,
       QPointF((kReelWidth - kSymbolBox.width()) / 2, cell_top + (kCell - kSymbolBox.height()) / 2),
       kit.symbol(s, kSymbolBox));
}

const QImage& reel_glass(Kit& kit) {
  return kit.sprite("reel-glass", {kReelWidth, kReelHeight}, [](QPainter& q) {
    draw_svg(q, ":/reel.svg", QRectF(0, 0, kReelWidth, kReelHeight));
  });
}

// The whole strip in order, smeared vertically, as a spinning reel shows it.
constexpr int kBlurCells = 19;
const QImage& smeared_strip(Kit& kit) {
  return kit.cached("smeared-strip", [&kit] {
    const QImage strip = render({kReelWidth, kBlurCells * kCell}, kit.scale(), [&kit](QPainter& q) {
      paint_strip(q, kBlurCells);
      for (int i = 0; i < kBlurCells; ++i)
        place_symbol(q, kit, kStrip[static_cast<std::size_t>(i % kPositions)], i * kCell);
    });
    // Smeared at a quarter of the height (the smear leaves no detail along the reel to lose)
    // and stretched back when a frame is drawn: two box passes, a third of a cell long.
    QImage small = strip
                       .scaled(strip.width(), std::max(1, strip.height() / 4),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int radius = std::max(1, qRound(0.09 * kCell * kit.scale() / 4));
    return box_blur(box_blur(small, radius, Qt::Vertical), radius, Qt::Vertical);
  });
}

void paint_reel_window(QPainter& p, Kit& kit, const ReelWindow& w) {
  blit(p, {0, 0},
       kit.sprite("reel-strip", {kReelWidth, kReelHeight}, [](QPainter& q) { paint_strip(q, 3); }));
  const StripSymbol rows[3] = {w.top, w.middle, w.bottom};
  for (int i = 0; i < 3; ++i) place_symbol(p, kit, rows[i], i * kCell);
  blit(p, {0, 0}, reel_glass(kit));
}

void paint_blur_frame(QPainter& p, Kit& kit, int phase) {
  const QImage& smear = smeared_strip(kit);
  // Each phase stands three and a quarter cells further up the strip, so the four frames in
  // turn move the symbols down the window by fractions of a cell.
  const double top_cell = 10.75 - (phase - 1) * 3.25;
  const double rows_per_cell = smear.height() / static_cast<double>(kBlurCells);
  const QRectF source(0, top_cell * rows_per_cell, smear.width(), 3 * rows_per_cell);
  const QRect target = device_rect(p, QRectF(0, 0, kReelWidth, kReelHeight));
  p.save();
  p.resetTransform();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(target), smear, source);
  p.restore();
  blit(p, {0, 0}, reel_glass(kit));
}

}  // namespace

std::vector<Recipe> reel_recipes() {
  std::vector<Recipe> book;
  // The symbols are lettered (BAR, the S balls), so their fonts are sources too.
  for (const ReelWindow& w : kWindows) {
    QStringList sources = {
        ":/reel.svg", symbol_source(w.top), symbol_source(w.middle), symbol_source(w.bottom),
        kNarrowFont,  kSansBoldFont};
    sources.removeDuplicates();
    book.push_back(
        {w.picture, {115, 250}, sources, [w](QPainter& p, Kit& k) { paint_reel_window(p, k, w); }});
  }
  QStringList strip = {":/reel.svg", kNarrowFont, kSansBoldFont};
  for (StripSymbol s : kStrip) strip.append(symbol_source(s));
  strip.removeDuplicates();
  for (int phase = 1; phase <= 4; ++phase)
    book.push_back(
        {image_at(Image::effect1, phase - 1), {115, 250}, strip, [phase](QPainter& p, Kit& k) {
           paint_blur_frame(p, k, phase);
         }});
  return book;
}

}  // namespace plindle::art
