// The LED display: the dark glass, the dot matrix, the lit dots with their glow, and the widget.
#include "windows/art/led_display.hpp"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "windows/art/led_font.hpp"

namespace plindle {
namespace {

// Every cell is five dot columns wide with one dark column after it; the last gap is left out so
// that the cells span the glass evenly.
constexpr int kCellPitch = kLedGlyphColumns + 1;
constexpr int kDotColumns = LedPainter::kCells * kCellPitch - 1;

// Proportions of the window, as fractions of its height (the width only sets the dot pitch).
constexpr double kBezel = 0.07;       // the frame round the glass
constexpr double kSideMargin = 0.20;  // glass edge to the first and last dot column
constexpr double kRowSpan = 0.70;     // the seven dot rows, at most
// Rows a little further apart than columns: taller letters read better on the narrow line.
constexpr double kRowStretch = 1.3;
constexpr double kDotFill = 0.84;   // a dot's diameter as a share of the pitch
constexpr double kGlowSize = 3.0;   // a lit dot's glow, as a multiple of the dot
constexpr double kUnlitSize = 0.9;  // a dark dot looks a little smaller than a lit one

struct Geometry {
  double x0 = 0, y0 = 0;            // top-left of the first dot's pitch square
  double pitch_x = 0, pitch_y = 0;  // centre to centre
  double dot_w = 0, dot_h = 0;      // a dot's ellipse
};

Geometry geometry(const QRectF& r) {
  Geometry g;
  const double h = r.height();
  g.pitch_x = std::max(0.0, r.width() - 2 * kSideMargin * h) / kDotColumns;
  g.pitch_y = std::min(g.pitch_x * kRowStretch, kRowSpan * h / kLedGlyphRows);
  g.x0 = r.left() + (r.width() - g.pitch_x * kDotColumns) / 2;
  g.y0 = r.top() + (h - g.pitch_y * kLedGlyphRows) / 2;
  g.dot_w = g.pitch_x * kDotFill;
  g.dot_h = std::min(g.pitch_y, g.pitch_x * 1.15) * kDotFill;
  return g;
}

QRectF dot_at(const Geometry& g, int dot_column, int row, double scale = 1.0) {
  const double cx = g.x0 + (dot_column + 0.5) * g.pitch_x;
  const double cy = g.y0 + (row + 0.5) * g.pitch_y;
  const double w = g.dot_w * scale, h = g.dot_h * scale;
  return {cx - w / 2, cy - h / 2, w, h};
}

QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A dark LED still shows its colour faintly through the glass.
QColor unlit_colour(const QColor& lit) {
  return mix(QColor(24, 24, 27), lit, 0.10);
}

// The window without its dots: bezel and glass.
void paint_glass(QPainter& p, const QRectF& r) {
  const double h = r.height();
  const double bezel = std::max(1.0, kBezel * h);
  const double radius = bezel * 1.2;

  // The window is set into the logo: the upper lip in shade, the lower one catching the light.
  QLinearGradient frame(r.topLeft(), r.bottomLeft());
  frame.setColorAt(0.0, QColor(12, 12, 14));
  frame.setColorAt(0.5, QColor(38, 38, 42));
  frame.setColorAt(1.0, QColor(118, 118, 126));
  p.setPen(Qt::NoPen);
  p.setBrush(frame);
  p.drawRoundedRect(r, radius, radius);

  const QRectF glass = r.adjusted(bezel, bezel, -bezel, -bezel);
  QLinearGradient dark(glass.topLeft(), glass.bottomLeft());
  dark.setColorAt(0.0, QColor(3, 3, 4));
  dark.setColorAt(1.0, QColor(12, 12, 15));
  p.setBrush(dark);
  p.drawRoundedRect(glass, radius * 0.6, radius * 0.6);

  // The lip's shadow falls on the top of the glass.
  QLinearGradient shadow(glass.topLeft(), QPointF(glass.left(), glass.top() + 0.2 * h));
  shadow.setColorAt(0.0, QColor(0, 0, 0, 200));
  shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
  p.setBrush(shadow);
  p.drawRect(glass);
}

// The dark dots of the first `count` cells.
void paint_unlit(QPainter& p, const Geometry& g, const QColor& lit, int count) {
  QPainterPath dots;
  dots.setFillRule(Qt::WindingFill);
  for (int row = 0; row < kLedGlyphRows; ++row) {
    for (int column = 0; column < count * kCellPitch; ++column) {
      if (column % kCellPitch == kLedGlyphColumns) continue;
      dots.addEllipse(dot_at(g, column, row, kUnlitSize));
    }
  }
  p.setPen(Qt::NoPen);
  p.setBrush(unlit_colour(lit));
  p.drawPath(dots);
}

// The lit dots of glyphs standing in successive cells from the geometry's first cell, each dot
// with a soft glow under it.
void paint_lit(QPainter& p, const Geometry& g, const QColor& lit, const LedGlyph* const* glyphs,
               int count) {
  p.setPen(Qt::NoPen);
  QColor glow = lit, rim = lit;
  glow.setAlpha(140);
  rim.setAlpha(0);
  QPainterPath dots;
  dots.setFillRule(Qt::WindingFill);
  for (int cell = 0; cell < count; ++cell) {
    const LedGlyph& glyph = *glyphs[cell];
    for (int row = 0; row < kLedGlyphRows; ++row) {
      for (int column = 0; column < kLedGlyphColumns; ++column) {
        if (!led_dot(glyph, row, column)) continue;
        const int dot_column = cell * kCellPitch + column;
        const QRectF halo = dot_at(g, dot_column, row, kGlowSize);
        QRadialGradient light(halo.center(), halo.width() / 2);
        light.setColorAt(0.0, glow);
        light.setColorAt(1.0, rim);
        p.setBrush(light);
        p.drawEllipse(halo);
        dots.addEllipse(dot_at(g, dot_column, row));
      }
    }
  }
  p.setBrush(lit);
  p.drawPath(dots);
}

// How far a dot's glow reaches past its centre, in the rect's units.
double glow_reach(const Geometry& g) {
  return kGlowSize * std::max(g.dot_w, g.dot_h) / 2;
}

constexpr int kPhases = 4;       // cells land on quarter device pixels
constexpr int kGlyphSlots = 96;  // printable ASCII, then the pound sign

int glyph_slot(char32_t c) {
  return c == 0xA3 ? 95 : static_cast<int>(c) - 32;
}

// Where a cell lands on the device: the whole pixel its first dot column's pitch starts in, and
// the quarter pixel past it.
struct Placement {
  int left = 0;
  int quarter = 0;
};

Placement place_cell(const Geometry& g, double phase_x, double scale, int cell) {
  const double x = phase_x + (g.x0 + cell * kCellPitch * g.pitch_x) * scale;
  Placement at{static_cast<int>(std::floor(x)), 0};
  at.quarter = static_cast<int>(std::lround((x - at.left) * kPhases));
  if (at.quarter == kPhases) {
    at.left += 1;
    at.quarter = 0;
  }
  return at;
}

// Everything of one display at one size, device scale, device-pixel position and colour that is
// rendered once and then copied pixel for pixel: the dark window, and each glyph's lit dots at
// each quarter-pixel offset, made when first needed.
struct Renders {
  QSizeF size;
  QPointF phase;  // where the rect starts within its first device pixel
  double scale = 0;
  QRgb colour = 0;
  Geometry g;      // of the rect moved to the origin
  int margin = 0;  // device pixels round a cell's image that its glow may reach
  QImage window;
  std::array<QImage, kGlyphSlots * kPhases> glyphs;

  bool fits(QSizeF s, QPointF ph, double sc, QRgb c) const {
    return !window.isNull() && size == s && colour == c && scale == sc &&
           std::abs(phase.x() - ph.x()) < 1e-3 && std::abs(phase.y() - ph.y()) < 1e-3;
  }

  // An image of one cell as tall as the display, the cell's first dot pitch starting `quarter`
  // quarter pixels after `margin` pixels; `paint` draws the cell at the origin of a geometry.
  template <typename Paint>
  QImage render_cell(int quarter, Paint paint) const {
    Geometry local = g;
    local.x0 = 0;
    const double width = kLedGlyphColumns * g.pitch_x * scale + 2 * margin + 1;
    QImage image(static_cast<int>(std::ceil(width)), window.height(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter ip(&image);
    ip.setRenderHint(QPainter::Antialiasing);
    ip.translate(margin + static_cast<double>(quarter) / kPhases, phase.y());
    ip.scale(scale, scale);
    paint(ip, local);
    return image;
  }
};

Renders& renders_for(QSizeF size, QPointF phase, double scale, const QColor& lit) {
  // A few at a time: the machine window and a side screen may show displays of different sizes.
  static thread_local std::array<Renders, 4> all;
  static thread_local std::size_t next = 0;
  for (Renders& r : all) {
    if (r.fits(size, phase, scale, lit.rgb())) return r;
  }
  Renders& r = all[next];
  next = (next + 1) % all.size();
  r = Renders{};
  r.size = size;
  r.phase = phase;
  r.scale = scale;
  r.colour = lit.rgb();
  r.g = geometry(QRectF(QPointF(0, 0), size));
  r.margin = static_cast<int>(std::ceil(glow_reach(r.g) * scale)) + 1;
  const QSize pixels(static_cast<int>(std::ceil(phase.x() + size.width() * scale)),
                     static_cast<int>(std::ceil(phase.y() + size.height() * scale)));
  r.window = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  r.window.fill(Qt::transparent);
  {
    QPainter ip(&r.window);
    ip.setRenderHint(QPainter::Antialiasing);
    ip.translate(phase);
    ip.scale(scale, scale);
    paint_glass(ip, QRectF(QPointF(0, 0), size));
  }
  // The dark matrix is stamped cell by cell: one path of every dot would take far longer.
  std::array<QImage, kPhases> unlit;
  QPainter ip(&r.window);
  for (int cell = 0; cell < LedPainter::kCells; ++cell) {
    const Placement at = place_cell(r.g, phase.x(), scale, cell);
    QImage& image = unlit[at.quarter];
    if (image.isNull()) {
      image = r.render_cell(at.quarter,
                            [&](QPainter& cp, const Geometry& cg) { paint_unlit(cp, cg, lit, 1); });
    }
    ip.drawImage(at.left - r.margin, 0, image);
  }
  return r;
}

// Paints from the renders when the painter only moves and scales evenly; false otherwise.
bool paint_rendered(QPainter& p, const QRectF& rect, const std::vector<char32_t>& cells, int shown,
                    const QColor& lit) {
  const QTransform device = p.deviceTransform();
  if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m11() != device.m22()) {
    return false;
  }
  const double scale = device.m11();
  const QRectF target = device.mapRect(rect);
  if (target.width() < 1 || target.height() < 1) return false;
  if (target.width() > 16384 || target.height() > 16384) return false;
  const QPointF origin(std::floor(target.left()), std::floor(target.top()));
  const QPointF phase = target.topLeft() - origin;

  // The device itself may add a scale of its own (its pixel ratio); images tagged with it land
  // one image pixel on one device pixel.
  p.save();
  p.resetTransform();
  const QTransform base = p.deviceTransform();
  const double ratio = base.m11();
  if (base.type() > QTransform::TxScale || ratio <= 0 || base.m22() != ratio) {
    p.restore();
    return false;
  }
  const QTransform to_base = base.inverted();
  Renders& r = renders_for(rect.size(), phase, scale, lit);
  auto draw = [&](QImage image, QPointF at) {  // shares the pixels, copies nothing
    image.setDevicePixelRatio(ratio);
    p.drawImage(to_base.map(origin + at), image);
  };
  draw(r.window, {0, 0});

  for (int cell = 0; cell < shown; ++cell) {
    const char32_t c = cells[cell];
    if (!led_has_glyph(c) || c == U' ') continue;
    const Placement at = place_cell(r.g, phase.x(), scale, cell);
    QImage& image = r.glyphs[glyph_slot(c) * kPhases + at.quarter];
    if (image.isNull()) {
      const LedGlyph* glyph = &led_glyph(c);
      image = r.render_cell(
          at.quarter, [&](QPainter& cp, const Geometry& cg) { paint_lit(cp, cg, lit, &glyph, 1); });
    }
    draw(image, {static_cast<double>(at.left - r.margin), 0});
  }
  p.restore();
  return true;
}

}  // namespace

QColor LedPainter::lit_colour(std::int32_t colour) {
  const auto value = static_cast<std::uint32_t>(colour);
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QRectF LedPainter::dot_rect(const QRectF& rect, int cell, int row, int column) {
  return dot_at(geometry(rect), cell * kCellPitch + column, row);
}

void LedPainter::paint(QPainter& p, const QRectF& rect, std::string_view text,
                       std::int32_t colour) {
  if (rect.isEmpty()) return;
  const QColor lit = lit_colour(colour);
  const std::vector<char32_t> cells = led_cells(text);
  const int shown = std::min<int>(kCells, static_cast<int>(cells.size()));
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipRect(rect, Qt::IntersectClip);
  if (!paint_rendered(p, rect, cells, shown, lit)) {
    // Rotated or sheared: no pixel grid to line up with, so everything is drawn afresh.
    paint_glass(p, rect);
    paint_unlit(p, geometry(rect), lit, kCells);
    std::vector<const LedGlyph*> glyphs(shown);
    for (int cell = 0; cell < shown; ++cell) glyphs[cell] = &led_glyph(cells[cell]);
    paint_lit(p, geometry(rect), lit, glyphs.data(), shown);
  }
  p.restore();
}

LedDisplay::LedDisplay(QWidget* parent) : QWidget(parent) {}

void LedDisplay::set_text(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  update();
}

void LedDisplay::set_colour(std::int32_t colour) {
  if (colour == colour_) return;
  colour_ = colour;
  update();
}

QSize LedDisplay::sizeHint() const {
  return {390, 29};
}

void LedDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  LedPainter::paint(p, QRectF(rect()), text_, colour_);
}

}  // namespace plindle
