// The eleven reel symbols: SVG sources, lettering drawn in code with the embedded fonts.
#include "windows/art/art_symbols.hpp"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>

#include "windows/art/art_paint.hpp"

namespace plindle::art {

namespace {

// Gives the file stem of each symbol's SVG, which symbol_source places under :/symbols.
const char* source_name(StripSymbol s) {
  switch (s) {
    case StripSymbol::cherry: return "cherry";
    case StripSymbol::bell: return "bell";
    case StripSymbol::rseven: return "rseven";
    case StripSymbol::bseven: return "bseven";
    case StripSymbol::pound: return "pound";
    case StripSymbol::melon: return "melon";
    case StripSymbol::gbar: return "gbar";
    case StripSymbol::ybar: return "ybar";
    case StripSymbol::rbar: return "rbar";
    case StripSymbol::blue_s: return "blue_s";
    case StripSymbol::red_s: return "red_s";
  }
  return "";
}

// Counts the BAR letterings a symbol stacks, and is zero for every other symbol, which lets
// paint_symbol and strip_bars skip the bars.
int bar_count(StripSymbol s) {
  switch (s) {
    case StripSymbol::gbar: return 1;
    case StripSymbol::ybar: return 2;
    case StripSymbol::rbar: return 3;
    default: return 0;
  }
}

// Red covers rbar, and callers only ask for the colour of a symbol that has bars.
QColor bar_colour(StripSymbol s) {
  switch (s) {
    case StripSymbol::gbar: return QColor(70, 232, 80);
    case StripSymbol::ybar: return QColor(255, 214, 30);
    default: return QColor(255, 48, 40);
  }
}

// Scales a glyph path so that its ink fits a box, and centres it there.
QPainterPath fit_path(QPainterPath path, const QRectF& box) {
  // A box with no width or height gives nothing to scale against, so the path comes back
  // untouched.
  const QRectF b = path.boundingRect();
  if (b.isEmpty()) return path;
  // One factor for both axes keeps the glyph's shape: ink 50 x 100 in an 80 x 80 box gives k =
  // 0.8, so 40 x 80.
  const double k = std::min(box.width() / b.width(), box.height() / b.height());
  path = QTransform::fromScale(k, k).map(path);
  // Scaling is about the origin and moves the centre too, so the path is measured again before
  // centring.
  const QRectF c = path.boundingRect();
  return path.translated(box.center() - c.center());
}

}  // namespace

QString symbol_source(StripSymbol s) {
  // For example, bell gives :/symbols/bell.svg.
  return QString(":/symbols/%1.svg").arg(source_name(s));
}

void paint_symbol(QPainter& p, StripSymbol s, const QRectF& box) {
  // Fit the 4:3 design into the box.
  double w = box.width(), h = box.height();
  // A box wider than 4:3 has its width narrowed and any other box has its height cut: a 100 x 60
  // box gives w = 80, h = 60.
  if (w / h > kSymbolWidth / kSymbolHeight)
    w = h * kSymbolWidth / kSymbolHeight;
  else
    h = w * kSymbolHeight / kSymbolWidth;
  const QRectF r(box.center().x() - w / 2, box.center().y() - h / 2, w, h);
  const QString source = symbol_source(s);
  draw_svg(p, source, r);
  // Outline widths and shadow offsets are given in design units, so they scale with the drawn
  // size.
  const double unit = w / kSymbolWidth;  // pixels per design unit

  // The Antialiasing hint is undone on restore, leaving the caller's painter as it was.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (const int bars = bar_count(s)) {
    for (int i = 1; i <= bars; ++i) {
      // Each BAR fits its own slot, the elements lettering1 up to letteringN of the symbol's SVG,
      // mapped into r.
      const QRectF slot = svg_element(source, QString("lettering%1").arg(i), r);
      // The size 100 only sets the glyph's shape, because fit_path rescales it to the slot.
      QFont f = glass_font(100);
      f.setLetterSpacing(QFont::PercentageSpacing, 108);
      QPainterPath path = fit_path(text_path("BAR", f), slot);
      Lettering style;
      style.fill = bar_colour(s);
      style.outline = QColor(0, 0, 0);
      style.outline_width = 0.8 * unit;
      letter_path(p, path, style);
    }
  } else if (s == StripSymbol::pound) {
    const QRectF slot = svg_element(source, "lettering", r);
    QPainterPath path = fit_path(text_path(QString::fromUtf8("£"), sans_font(100, true)), slot);
    QLinearGradient gold(slot.topLeft(), slot.bottomLeft());
    gold.setColorAt(0.0, QColor(255, 250, 190));
    gold.setColorAt(0.45, QColor(255, 204, 40));
    gold.setColorAt(1.0, QColor(176, 110, 0));
    Lettering style;
    style.fill = gold;
    style.outline = QColor(40, 24, 0);
    style.outline_width = 2.2 * unit;
    style.shadow = QColor(0, 0, 0, 110);
    style.shadow_offset = QPointF(2.5 * unit, 2.5 * unit);
    letter_path(p, path, style);
  } else if (s == StripSymbol::blue_s || s == StripSymbol::red_s) {
    const QRectF slot = svg_element(source, "lettering", r);
    QPainterPath path = fit_path(text_path("S", sans_font(100, true)), slot);
    Lettering style;
    style.fill = QColor(255, 255, 255);
    style.outline = s == StripSymbol::blue_s ? QColor(4, 14, 60) : QColor(60, 0, 6);
    style.outline_width = 2.0 * unit;
    letter_path(p, path, style);
  }
  p.restore();
}

QImage strip_bars(StripSymbol s, QSize size, double scale) {
  QImage image = canvas(size);
  const int count = bar_count(s);
  if (count == 0) return image;
  // Every bar as thick as in a stack of three, so the count reads from the stack's height too;
  // edges on whole device pixels, so the dark lines between bars stay sharp.
  const int edge = std::max(1, qRound(scale));
  // Three bars and four edges fill the height: 40 pixels at edge 1 give bar 12, and two bars make
  // a stack of 27 starting at y 6.
  const int bar = (size.height() - 4 * edge) / 3;
  const int stack = count * bar + (count + 1) * edge;
  const QColor c = bar_colour(s);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const double radius = bar * 0.35;
  int y = (size.height() - stack) / 2;
  // Each outline is bar + 2 * edge tall but the next starts bar + edge lower, so neighbouring bars
  // share one edge of black between their faces.
  for (int i = 0; i < count; ++i, y += bar + edge) {
    const QRectF outline(0, y, size.width(), bar + 2 * edge);
    p.setBrush(QColor(0, 0, 0));
    // The outline's corners grow by the edge so that it hugs the curve of the face.
    p.drawRoundedRect(outline, radius + edge, radius + edge);
    // Lit from above: a pale upper edge, a shaded lower one.
    const QRectF face = outline.adjusted(edge, edge, -edge, -edge);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0.0, lighter(c, 0.6));
    g.setColorAt(0.3, c);
    g.setColorAt(0.7, c);
    g.setColorAt(1.0, darker(c, 0.35));
    p.setBrush(g);
    p.drawRoundedRect(face, radius, radius);
  }
  return image;
}

}  // namespace plindle::art
