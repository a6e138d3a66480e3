// Painting helpers shared by the machine's artwork.
#include "windows/art/art_paint.hpp"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QtMath>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace plindle::art {

namespace {

// Families of the three embedded font files. ok is true only when every file gave a family name,
// so a fallback name below never counts as loaded.
struct Fonts {
  QString narrow, sans;
  bool ok = false;
};

// The function-local static is built on the first call and kept for the program's life. Each file
// is registered with the font database once, and a failed registration is not retried by later
// calls.
const Fonts& fonts() {
  static const Fonts f = [] {
    Fonts r;
    // The first family the file declares. It is empty when Qt cannot add the file or the file
    // names no family.
    auto add = [](const char* resource) -> QString {
      const int id = QFontDatabase::addApplicationFont(resource);
      if (id < 0) return {};
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      return families.isEmpty() ? QString() : families.first();
    };
    r.narrow = add(kNarrowFont);
    r.sans = add(kSansFont);
    // The bold file is registered so that a bold font of the sans family can find its face. Its
    // family name is only checked for ok, not stored.
    const QString sans_bold = add(kSansBoldFont);
    r.ok = !r.narrow.isEmpty() && !r.sans.isEmpty() && !sans_bold.isEmpty();
    // Fall back to the family names so that a broken resource still letters something.
    if (r.narrow.isEmpty()) r.narrow = "Liberation Sans Narrow";
    if (r.sans.isEmpty()) r.sans = "Liberation Sans";
    return r;
  }();
  return f;
}

// Text outlines are made at this size and scaled, so that sizes need not be whole pixels.
constexpr double kOutlineSize = 256.0;
// Cap height of the Liberation faces, per pixel of font size.
constexpr double kCapHeight = 0.688;

}  // namespace

bool load_fonts() {
  return fonts().ok;
}
QString narrow_family() {
  return fonts().narrow;
}
QString sans_family() {
  return fonts().sans;
}

QFont glass_font(double pixel_size) {
  QFont f(narrow_family());
  f.setBold(true);
  // The point size carries a pixel count. text_path and text_advance read pointSizeF back as
  // pixels and scale their 256-pixel outlines to it, so fractional sizes such as 8.5 survive.
  f.setPointSizeF(pixel_size);  // read back as pixels by text_path
  return f;
}

QFont sans_font(double pixel_size, bool bold) {
  QFont f(sans_family());
  f.setBold(bold);
  f.setPointSizeF(pixel_size);
  return f;
}

// The outline is made at 256 pixels, then mapped by x' = k·x − shear·k·y and y' = k·y, with k =
// size / 256. For size 25.6 (k = 0.1) and shear 0.16, a point 200 units above the base line (y =
// −200) moves right by 3.2 and ends at y = −20, so the letters lean right.
QPainterPath text_path(const QString& text, const QFont& font, double shear, bool centred) {
  QFont big = font;
  big.setPixelSize(static_cast<int>(kOutlineSize));
  big.setHintingPreference(QFont::PreferNoHinting);
  QPainterPath path;
  path.addText(0, 0, big, text);
  const double k = font.pointSizeF() / kOutlineSize;
  QTransform t(k, 0, -shear * k, k, 0, 0);
  path = t.map(path);
  // Centring uses the ink bounds, not the advance, and moves x only, so the base line stays at y =
  // 0.
  if (!centred) return path;
  const QRectF b = path.boundingRect();
  return path.translated(-b.center().x(), 0);
}

// Same 256-pixel font as text_path, so advances and outlines agree at any size.
double text_advance(const QString& text, const QFont& font) {
  QFont big = font;
  big.setPixelSize(static_cast<int>(kOutlineSize));
  big.setHintingPreference(QFont::PreferNoHinting);
  return QFontMetricsF(big).horizontalAdvance(text) * font.pointSizeF() / kOutlineSize;
}

// For example, size 72 gives a cap height of about 49.5 pixels.
double cap_height(double font_size) {
  return font_size * kCapHeight;
}

// Layers in order: shadow, outline, fill. The outline pen is twice outline_width, and the fill
// covers its inner half, so only outline_width shows outside the letters. The shadow gets its own
// thick stroke whenever outline_width > 0, even if the outline colour is transparent.
void letter_path(QPainter& p, const QPainterPath& path, const Lettering& style) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (style.shadow.alpha() > 0) {
    const QPainterPath s = path.translated(style.shadow_offset);
    if (style.outline_width > 0)
      p.strokePath(s, QPen(style.shadow, 2 * style.outline_width, Qt::SolidLine, Qt::RoundCap,
                           Qt::RoundJoin));
    p.fillPath(s, style.shadow);
  }
  if (style.outline_width > 0 && style.outline.alpha() > 0)
    p.strokePath(path, QPen(style.outline, 2 * style.outline_width, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
  p.fillPath(path, style.fill);
  p.restore();
}

void letter(QPainter& p, const QString& text, const QRectF& box, const Lettering& style) {
  QPainterPath path = text_path(text, style.font, style.shear);
  double size = style.font.pointSizeF();
  const double room = box.width() - 2 * style.outline_width;
  const double width = path.boundingRect().width();
  // Guarding width > 0 skips the division for empty text. The scale about the origin keeps the
  // path centred on x = 0 and its base line on y = 0.
  if (width > room && width > 0) {
    // For example, a 100-wide box with outline 1 leaves room 98. A 140-wide text scales by 0.7 to
    // fit. A 200-wide text would need 0.49, is held at 0.7, and overflows to 140.
    const double k = std::max(0.7, room / width);
    path = QTransform::fromScale(k, k).map(path);
    size *= k;
  }
  // Putting the base line half a cap height below the box centre centres the capitals. A box from
  // 0 to 24 at size 20 gives 12 + 6.88 = 18.88.
  const double base_line = box.center().y() + size * kCapHeight / 2;
  letter_path(p, path.translated(box.center().x(), base_line), style);
}

// Each float channel, alpha included, is interpolated straight. t = 0.5 between black and white
// gives mid grey.
QColor mix(const QColor& a, const QColor& b, double t) {
  auto m = [t](double x, double y) { return x + (y - x) * t; };
  return QColor::fromRgbF(m(a.redF(), b.redF()), m(a.greenF(), b.greenF()), m(a.blueF(), b.blueF()),
                          m(a.alphaF(), b.alphaF()));
}

// Scaled in HSV, keeping hue and alpha. With the defaults, a value of 1.0 becomes 0.35 and a
// saturation of 1.0 becomes 0.7.
QColor unlit(const QColor& c, double brightness, double saturation) {
  float h, s, v, a;
  c.getHsvF(&h, &s, &v, &a);
  return QColor::fromHsvF(h, s * saturation, v * brightness, a);
}

// The white target takes c's alpha, so only the colour moves toward white, and darker likewise
// toward black.
QColor lighter(const QColor& c, double t) {
  return mix(c, QColor(255, 255, 255, c.alpha()), t);
}
QColor darker(const QColor& c, double t) {
  return mix(c, QColor(0, 0, 0, c.alpha()), t);
}
QString hex(const QColor& c) {
  return c.name(QColor::HexRgb);
}

bool has_source(const QString& resource) {
  return QFile::exists(resource);
}

// The cache key is the resource plus every recolour pair in order, so each colouring gets its own
// renderer. Renderers live for the program, and the returned reference stays valid because map
// entries do not move. An unreadable file still gets a cached renderer, built from no bytes.
QSvgRenderer& svg(const QString& resource, const Recolour& recolour) {
  static std::map<QString, std::unique_ptr<QSvgRenderer>> cache;
  QString key = resource;
  for (const auto& [from, to] : recolour) key += '|' + from + '>' + to;
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  QFile file(resource);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  if (!recolour.isEmpty()) {
    // In two passes, so that a colour put in is never taken for a key replaced later.
    QString source = QString::fromUtf8(bytes);
    // For example, with pairs red→blue and blue→green, a single pass would turn red into green.
    // Here red becomes @@0@@ and blue becomes @@1@@ first, and only then are they swapped for blue
    // and green. Keys match any case; the placeholders match exactly.
    for (int i = 0; i < recolour.size(); ++i)
      source.replace(recolour[i].first, QString("@@%1@@").arg(i), Qt::CaseInsensitive);
    for (int i = 0; i < recolour.size(); ++i)
      source.replace(QString("@@%1@@").arg(i), recolour[i].second);
    bytes = source.toUtf8();
  }
  auto renderer = std::make_unique<QSvgRenderer>(bytes);
  // The view box is stretched to fill the target rectangle on both axes, which svg_element's
  // separate x and y scales rely on.
  renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
  return *cache.emplace(key, std::move(renderer)).first->second;
}

void draw_svg(QPainter& p, const QString& resource, const QRectF& box, const Recolour& recolour) {
  svg(resource, recolour).render(&p, box);
}

// The element's bounds are mapped from the view box into box, each axis scaled on its own. With a
// view 400 wide drawn 800 wide, an element at view x 100 lands at box.left() + 200. Missing
// elements and sources give an empty rectangle. The uncoloured renderer is used, which assumes
// recolouring does not move elements.
QRectF svg_element(const QString& resource, const QString& id, const QRectF& box) {
  QSvgRenderer& r = svg(resource);
  const QRectF view = r.viewBoxF();
  const QRectF e = r.boundsOnElement(id);
  if (view.isEmpty() || e.isEmpty()) return {};
  const double sx = box.width() / view.width(), sy = box.height() / view.height();
  return QRectF(box.left() + (e.left() - view.left()) * sx, box.top() + (e.top() - view.top()) * sy,
                e.width() * sx, e.height() * sy);
}

void chrome_ring(QPainter& p, const QRectF& outer, double w, double radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath ring;
  // The odd-even rule leaves only the band between the two rounded rectangles filled.
  ring.setFillRule(Qt::OddEvenFill);
  ring.addRoundedRect(outer, radius, radius);
  const QRectF inner = outer.adjusted(w, w, -w, -w);
  // The inner radius shrinks by the width, held at 0, so the corners stay concentric: radius 8 and
  // width 3 give 5.
  const double ri = std::max(0.0, radius - w);
  ring.addRoundedRect(inner, ri, ri);
  QLinearGradient g(outer.topLeft(), outer.bottomRight());
  g.setColorAt(0.0, QColor(255, 255, 255));
  g.setColorAt(0.35, QColor(196, 200, 210));
  g.setColorAt(0.48, QColor(110, 114, 124));
  g.setColorAt(0.56, QColor(176, 180, 190));
  g.setColorAt(1.0, QColor(82, 86, 96));
  p.fillPath(ring, g);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(20, 20, 24, 220), 0.8));
  // A 0.4 inset keeps the 0.8-wide pen inside the outer edge.
  p.drawRoundedRect(outer.adjusted(0.4, 0.4, -0.4, -0.4), radius, radius);
  p.setPen(QPen(QColor(0, 0, 0, 160), 0.8));
  p.drawRoundedRect(inner, ri, ri);
  p.restore();
}

void chrome_bar(QPainter& p, const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0.0, QColor(250, 250, 255));
  g.setColorAt(0.45, QColor(190, 194, 204));
  g.setColorAt(0.55, QColor(110, 114, 124));
  g.setColorAt(1.0, QColor(60, 62, 70));
  p.fillRect(r, g);
}

void glass(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, double radius,
           double grain) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(r, radius, radius);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0.0, top);
  g.setColorAt(1.0, bottom);
  p.fillPath(shape, g);
  p.restore();
  // Grain is added after restore, under the caller's own painter state, and only when grain > 0.
  if (grain > 0) art::grain(p, r, radius, grain);
}

namespace {

// A tile of the grain at a device scale: 45-degree hairlines 4 pixels apart (at 100%), so that
// the tile repeats without seams.
const QImage& grain_tile(double scale, double alpha) {
  // Tiles are cached per scale and alpha, each rounded to thousandths, and kept for the program's
  // life.
  static std::map<std::pair<int, int>, QImage> tiles;
  const auto key = std::make_pair(qRound(scale * 1000), qRound(alpha * 1000));
  auto it = tiles.find(key);
  if (it != tiles.end()) return it->second;
  // 16 pixels at 100%, never below 4. The step of a quarter tile gives the 4-pixel spacing, and
  // lines from −size to 2·size cross every corner, so the pattern wraps.
  const int size = std::max(4, qRound(16 * scale));
  QImage tile = canvas(QSize(size, size));
  {
    QPainter q(&tile);
    q.setRenderHint(QPainter::Antialiasing);
    q.setPen(QPen(QColor(255, 255, 255, static_cast<int>(alpha * 255)), 0.7 * scale));
    const double step = size / 4.0;
    for (double x = -size; x <= 2 * size; x += step)
      q.drawLine(QPointF(x, size), QPointF(x + size, 0));
  }
  return tiles.emplace(key, std::move(tile)).first->second;
}

}  // namespace

// The tile's scale is the square root of the transform's determinant, the linear scale of a
// uniform transform: 1.5 × 1.5 gives 2.25, hence 1.5 and a 24-pixel tile. A brush origin of 0,0 in
// device space lines up the grain of neighbouring panels.
void grain(QPainter& p, const QRectF& r, double radius, double alpha) {
  const QTransform t = p.worldTransform();
  QPainterPath shape;
  shape.addRoundedRect(r, radius, radius);
  // The tile is laid in device pixels, untransformed, which keeps the fill a plain copy.
  const QPainterPath device = t.map(shape);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.resetTransform();
  p.setBrushOrigin(0, 0);
  p.fillPath(device, QBrush(grain_tile(std::sqrt(std::abs(t.determinant())), alpha)));
  p.restore();
  // A soft sheen across the upper part, as light on glass.
  QLinearGradient sheen(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.5));
  sheen.setColorAt(0.0, QColor(255, 255, 255, 36));
  sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(shape, sheen);
  p.restore();
}

// The stops hold the full colour to 90% of the circle's radius, fall to 45% alpha 30% of the way
// into the spread, and reach zero at the outer edge. Radius 10 and spread 10 give stops at 0.45,
// 0.65 and 1.0.
void halo_circle(QPainter& p, const QPointF& centre, double radius, const QColor& c,
                 double spread) {
  const double outer = radius + spread;
  QRadialGradient g(centre, outer);
  QColor k = c;
  g.setColorAt(0.0, k);
  g.setColorAt(radius / outer * 0.9, k);
  k.setAlphaF(c.alphaF() * 0.45);
  g.setColorAt(radius / outer + (1 - radius / outer) * 0.3, k);
  k.setAlpha(0);
  g.setColorAt(1.0, k);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(centre, outer, outer);
  p.restore();
}

void rays(QPainter& p, const QPointF& centre, double length, int count, const QColor& a,
          const QColor& b, double turn) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Wedges of equal angle, with even ones in a and odd ones in b. Angles are in radians, measured
  // clockwise on screen from the x axis.
  const double step = 2 * M_PI / count;
  for (int i = 0; i < count; ++i) {
    const double a0 = turn + i * step, a1 = a0 + step;
    QPainterPath wedge;
    wedge.moveTo(centre);
    wedge.lineTo(centre + QPointF(std::cos(a0), std::sin(a0)) * length);
    wedge.lineTo(centre + QPointF(std::cos(a1), std::sin(a1)) * length);
    wedge.closeSubpath();
    p.fillPath(wedge, i % 2 ? b : a);
  }
  p.restore();
}

// Edges are rounded to whole pixels. QRect's right and bottom are inclusive, hence the −1: a
// mapped span from 10.2 to 30.6 gives left 10, right 30, 21 pixels.
QRect device_rect(const QPainter& p, const QRectF& r) {
  const QRectF d = p.worldTransform().mapRect(r);
  return QRect(QPoint(qRound(d.left()), qRound(d.top())),
               QPoint(qRound(d.right()) - 1, qRound(d.bottom()) - 1));
}

// The image is drawn unscaled with the transform reset, so it must already be at device
// resolution. Only its origin follows the painter.
void blit(QPainter& p, const QPointF& top_left, const QImage& image) {
  const QPointF d = p.worldTransform().map(top_left);
  p.save();
  p.resetTransform();
  p.drawImage(QPoint(qRound(d.x()), qRound(d.y())), image);
  p.restore();
}

// Running sums give each pixel the rounded mean (sum + n/2) / n of 2r + 1 neighbours, with edge
// pixels repeated past the border. For r = 1, values 0, 30, 60 average to (90 + 1) / 3 = 30.
// Averaging premultiplied channels keeps soft edges from darkening, and r = 0 copies the image.
QImage box_blur(const QImage& src, int radius, Qt::Orientation direction) {
  const QImage in = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = in.width(), h = in.height(), n = 2 * radius + 1;
  QImage out(in.size(), in.format());
  if (direction == Qt::Vertical) {
    // Running sums down all columns at once, a row at a time.
    std::vector<int> acc(static_cast<std::size_t>(w) * 4, 0);
    auto row = [&](int y) { return in.constScanLine(std::clamp(y, 0, h - 1)); };
    for (int k = -radius; k <= radius; ++k) {
      const uchar* r = row(k);
      for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += r[i];
    }
    for (int y = 0; y < h; ++y) {
      uchar* o = out.scanLine(y);
      for (std::size_t i = 0; i < acc.size(); ++i) o[i] = static_cast<uchar>((acc[i] + n / 2) / n);
      // The window slides by adding the row entering below and subtracting the row leaving above,
      // so each step costs the same for any radius.
      const uchar* add = row(y + radius + 1);
      const uchar* sub = row(y - radius);
      for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += add[i] - sub[i];
    }
    return out;
  }
  for (int y = 0; y < h; ++y) {
    const uchar* r = in.constScanLine(y);
    uchar* o = out.scanLine(y);
    auto px = [&](int x) { return r + 4 * std::clamp(x, 0, w - 1); };
    int acc[4] = {0, 0, 0, 0};
    for (int k = -radius; k <= radius; ++k)
      for (int c = 0; c < 4; ++c) acc[c] += px(k)[c];
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) o[4 * x + c] = static_cast<uchar>((acc[c] + n / 2) / n);
      const uchar* add = px(x + radius + 1);
      const uchar* sub = px(x - radius);
      for (int c = 0; c < 4; ++c) acc[c] += add[c] - sub[c];
    }
  }
  return out;
}

// Premultiplied, the format box_blur works in, and fully transparent, so painting starts from
// nothing.
QImage canvas(QSize device_size) {
  QImage image(device_size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace plindle::art
