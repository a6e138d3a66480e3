// The name in chrome letters and what carries it: the top logo and its second lights, the splash
// banner and the application icon.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "windows/art/art_lettering.hpp"
#include "windows/art/art_paint.hpp"
#include "windows/art/art_pieces.hpp"
#include "windows/art/art_symbols.hpp"
#include "windows/art/led_display.hpp"
#include "windows/front/layout.hpp"

namespace plindle::art {

namespace {

// ---- The name in chrome letters ----------------------------------------------------------------

// The name in chrome letters on a thick coloured rim, with a glow.
struct NameLook {
  QColor glow;
  double glow_width;
  QColor rim_top, rim_bottom;
};

const NameLook kGoldRim{QColor(255, 60, 30), 9, QColor(255, 214, 40), QColor(200, 90, 0)};
const NameLook kRedRim{QColor(255, 236, 140), 13, QColor(255, 70, 100), QColor(150, 0, 40)};

struct NameShape {
  QPainterPath path;
  double cap, rim, edge;
  QRectF area;  // what the layers cover, glow included
};

NameShape name_shape(const QString& name, double x, double base_line, double size,
                     double glow_width) {
  QFont f(sans_family());
  f.setBold(true);
  f.setPointSizeF(size);
  f.setLetterSpacing(QFont::PercentageSpacing, 106);
  NameShape n;
  n.path = text_path(name, f, 0.16).translated(x, base_line);
  n.cap = cap_height(size);
  n.rim = size / 11;
  n.edge = 2 * n.rim + size / 16;
  const double m = n.edge / 2 + glow_width + 2;
  n.area = n.path.boundingRect().adjusted(-m, -m, m, m);
  return n;
}

void stroke(QPainter& p, const QPainterPath& path, const QBrush& b, double width) {
  p.strokePath(path, QPen(b, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

QLinearGradient rim_gradient(const NameShape& n, const NameLook& look) {
  const double base = n.path.boundingRect().bottom();
  QLinearGradient g(0, base - n.cap - n.rim, 0, base + n.rim);
  g.setColorAt(0.0, lighter(look.rim_top, 0.5));
  g.setColorAt(0.35, look.rim_top);
  g.setColorAt(1.0, look.rim_bottom);
  return g;
}

// The chrome face: a thin dark line round the letters, the chrome fill and a bright upper edge.
void paint_face(QPainter& p, const NameShape& n, double size) {
  stroke(p, n.path, QColor(12, 4, 4), std::max(1.6, size / 30));
  const double base = n.path.boundingRect().bottom();
  QLinearGradient chrome(0, base - n.cap, 0, base);
  chrome.setColorAt(0.0, QColor(255, 255, 255));
  chrome.setColorAt(0.3, QColor(214, 228, 246));
  chrome.setColorAt(0.52, QColor(150, 170, 200));
  chrome.setColorAt(0.53, QColor(52, 56, 72));
  chrome.setColorAt(0.62, QColor(120, 96, 80));
  chrome.setColorAt(0.85, QColor(240, 220, 190));
  chrome.setColorAt(1.0, QColor(255, 255, 250));
  p.fillPath(n.path, chrome);
  p.save();
  p.setClipPath(n.path);
  p.strokePath(n.path.translated(-0.6, -0.8), QPen(QColor(255, 255, 255, 170), 1.0));
  p.restore();
}

// A mask in the given colour: the mask's alpha, every pixel painted with the brush.
QImage coloured(const QImage& mask, const QBrush& brush, double scale, QPointF origin) {
  QImage image = mask.copy();
  QPainter q(&image);
  q.setCompositionMode(QPainter::CompositionMode_SourceIn);
  q.scale(scale, scale);
  q.translate(-origin);
  q.fillRect(QRectF(origin, QSizeF(image.width() / scale, image.height() / scale)), brush);
  return image;
}

// The name drawn from layers made once per scale, so that the two logos share the work: the
// glow (blurred at a quarter of the resolution), the dark edge, the rim (a mask coloured per
// logo) and the chrome face.
void chrome_name(QPainter& p, Kit& kit, const QString& name, double x, double base_line,
                 double size, const NameLook& look) {
  const NameShape n = name_shape(name, x, base_line, size, look.glow_width);
  const QString key = QString("name-%1-%2-%3-%4-%5").arg(name).arg(x).arg(base_line).arg(size);
  const QPointF o = n.area.topLeft();
  const QPainterPath local = n.path.translated(-o);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (look.glow_width > 0) {
    const double glow_scale = kit.scale() / 4;
    const QImage& mask = kit.cached(key.arg(look.glow_width) + "-glow", [&] {
      const QImage m = render(n.area.size(), glow_scale, [&](QPainter& q) {
        q.fillPath(local, Qt::white);
        stroke(q, local, Qt::white, n.edge + look.glow_width * 0.8);
      });
      const int r = std::max(1, qRound(look.glow_width * glow_scale / 2));
      return box_blur(box_blur(m, r, Qt::Horizontal), r, Qt::Vertical);
    });
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(o, QSizeF(mask.width(), mask.height()) / glow_scale),
                coloured(mask, look.glow, glow_scale, o));
  }
  blit(p, o, kit.sprite(key.arg(0) + "-edge", n.area.size(), [&](QPainter& q) {
    stroke(q, local, QColor(12, 4, 4), n.edge);
  }));
  const QImage& rim = kit.sprite(key.arg(0) + "-rim", n.area.size(),
                                 [&](QPainter& q) { stroke(q, local, Qt::white, 2 * n.rim); });
  blit(p, o, coloured(rim, rim_gradient(n, look), kit.scale(), o));
  blit(p, o, kit.sprite(key.arg(0) + "-face", n.area.size(), [&](QPainter& q) {
    q.translate(-o);
    paint_face(q, n, size);
  }));
  p.restore();
}

// The same name painted directly, for the icon.
void chrome_name(QPainter& p, const QString& name, double x, double base_line, double size,
                 const NameLook& look) {
  const NameShape n = name_shape(name, x, base_line, size, look.glow_width);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 3; i >= 1 && look.glow_width > 0; --i) {
    QColor g = look.glow;
    g.setAlphaF(look.glow.alphaF() * 0.25);
    stroke(p, n.path, g, n.edge + look.glow_width * i / 1.5);
  }
  stroke(p, n.path, QColor(12, 4, 4), n.edge);
  stroke(p, n.path, rim_gradient(n, look), 2 * n.rim);
  paint_face(p, n, size);
  p.restore();
}

// ---- Top logo ----------------------------------------------------------------------------------

// A lamp bulb of the chaser lights, drawn once per colour and state.
const QImage& bulb(Kit& kit, double r, const QColor& colour, bool lit) {
  const double m = r * 2.3;
  return kit.sprite(
      QString("bulb-%1-%2-%3").arg(colour.name()).arg(r).arg(lit), QSizeF(2 * m, 2 * m),
      [&](QPainter& p) {
        const QPointF c(m, m);
        if (lit)
          halo_circle(p, c, r, QColor(colour.red(), colour.green(), colour.blue(), 150), r * 1.2);
        QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
        g.setColorAt(0.0, lit ? QColor(255, 255, 240) : unlit(colour, 0.5));
        g.setColorAt(0.5, lit ? colour : unlit(colour, 0.32));
        g.setColorAt(1.0, lit ? darker(colour, 0.4) : unlit(colour, 0.18));
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(g);
        p.setPen(QPen(QColor(0, 0, 0, 200), r * 0.25));
        p.drawEllipse(c, r, r);
      });
}

// What the two ends of the display show, printed under them: the bank from the first cell,
// the credits 16 cells after a bank such as £0.00 (show_bank_and_credits), from cell 21.
void display_captions(QPainter& p, double scale) {
  const QRectF display(kDisplayRect.left, kDisplayRect.top, kDisplayRect.width,
                       kDisplayRect.height);
  // Base line and cap height on whole device pixels, so the small letters stay crisp.
  auto snap = [scale](double v) { return std::round(v * scale) / scale; };
  const double cap = snap(8);
  Lettering caption = lettering(Letters::display_caption);
  caption.font.setPointSizeF(cap / cap_height(1));
  const double base_line = snap(display.bottom() + 2 + cap);
  for (const auto& [text, cell] : {std::make_pair("BANK", 0), std::make_pair("CREDITS", 21)}) {
    const QPainterPath path = text_path(text, caption.font, 0, false);
    const double left = snap(LedPainter::dot_rect(display, cell, 0, 0).left());
    letter_path(p, path.translated(left - path.boundingRect().left(), base_line), caption);
  }
}

void paint_logo(QPainter& p, Kit& kit, bool second) {
  const QRectF box(0, 0, 800, 115);
  const QString source = ":/logo.svg";
  // The cabinet and the rays behind the name, shared by both logos.
  blit(p, {0, 0}, kit.sprite("logo-ground", box.size(), [&](QPainter& q) {
    draw_svg(q, source, box);
    q.save();
    q.setClipRect(svg_element(source, "sky", box));
    rays(q, QPointF(396, 40), 460, 44, QColor(255, 70, 40, 40), QColor(0, 0, 0, 0));
    q.restore();
    display_captions(q, kit.scale());
  }));
  // A jackpot bell either side of the name, swinging the other way in the second logo.
  for (const auto& [centre, turn] :
       {std::make_pair(QPointF(93, 35), -14.0), std::make_pair(QPointF(703, 35), 14.0)}) {
    const double angle = second ? -turn : turn;
    const QSizeF bell_box(100, 90);
    blit(p, centre - QPointF(50, 45),
         kit.sprite(QString("bell-%1").arg(angle), bell_box, [angle](QPainter& q) {
           q.translate(50, 45);
           q.rotate(angle);
           paint_symbol(q, StripSymbol::bell, QRectF(-40, -30, 80, 60));
         }));
  }
  // Chaser lights along the top: every other bulb lit, the other half in the second logo.
  const QColor bulb_colours[2] = {QColor(255, 214, 40), QColor(255, 60, 40)};
  const double r = 2.7;
  int n = 0;
  for (double x = 8; x < 800; x += 16, ++n)
    blit(p, QPointF(x - r * 2.3, 6 - r * 2.3),
         bulb(kit, r, bulb_colours[n % 2], (n % 2 == 0) != second));
  const QRectF name = svg_element(source, "name", box);
  chrome_name(p, kit, "PLINDLE", 398, name.bottom() - 3, 72, second ? kRedRim : kGoldRim);
  // The plaques under the bells.
  const Lettering gold = lettering(Letters::plaque_gold, 74, 100);
  const Lettering hot = lettering(Letters::plaque_hot);
  const Lettering& left = second ? hot : gold;
  const Lettering& right = second ? gold : hot;
  letter(p, QString::fromUtf8("£25 JACKPOT"), svg_element(source, "plaque_left", box), left);
  letter(p, "25p PLAY", svg_element(source, "plaque_right", box), right);
}

}  // namespace

// ---- Splash banner and icon --------------------------------------------------------------------

void paint_splash_banner(QPainter& p, Kit& kit) {
  const QRectF box(0, 0, 480, 300);
  QLinearGradient cab(box.topLeft(), box.bottomLeft());
  cab.setColorAt(0.0, QColor(26, 0, 4));
  cab.setColorAt(0.45, QColor(120, 0, 18));
  cab.setColorAt(1.0, QColor(20, 0, 4));
  p.fillRect(box, cab);
  p.save();
  p.setClipRect(box.adjusted(4, 4, -4, -4));
  rays(p, QPointF(240, 92), 420, 48, QColor(255, 90, 40, 44), QColor(0, 0, 0, 0));
  p.restore();
  chrome_ring(p, box, 4, 8);
  chrome_name(p, kit, "PLINDLE", 242, 116, 90, kGoldRim);
  letter(p, "THREE REEL FRUIT MACHINE", QRectF(0, 128, 480, 24),
         lettering(Letters::splash_subtitle));
  // A line of symbols in a reel-coloured strip.
  const QRectF strip(40, 158, 400, 64);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient cream(strip.topLeft(), strip.bottomLeft());
  cream.setColorAt(0.0, QColor(200, 186, 150));
  cream.setColorAt(0.2, QColor(255, 250, 236));
  cream.setColorAt(0.8, QColor(253, 246, 226));
  cream.setColorAt(1.0, QColor(200, 186, 150));
  p.setPen(Qt::NoPen);
  p.setBrush(cream);
  p.drawRoundedRect(strip, 6, 6);
  p.restore();
  chrome_ring(p, strip.adjusted(-3, -3, 3, 3), 3, 8);
  const StripSymbol row[5] = {StripSymbol::cherry, StripSymbol::bell, StripSymbol::rseven,
                              StripSymbol::bseven, StripSymbol::melon};
  const QSizeF sym(72, 54);
  for (int i = 0; i < 5; ++i)
    blit(p, QPointF(strip.left() + 4 + i * 78.4, strip.center().y() - sym.height() / 2),
         kit.symbol(row[i], sym));
  // A line of lamps, all lit.
  for (int i = 0; i < 12; ++i) {
    const QRectF lamp(30 + i * 36, 238, 32, 32);
    draw_svg(p, ":/round_lamp.svg", lamp, lamp_colours(ladder_colour(i % 10 + 1), true));
  }
}

QImage icon_image(int size) {
  QImage image = canvas(QSize(size, size));
  QPainter p(&image);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  p.scale(size / 64.0, size / 64.0);
  const QRectF box(1, 1, 62, 62);
  QPainterPath shape;
  shape.addRoundedRect(box, 12, 12);
  QLinearGradient cab(box.topLeft(), box.bottomLeft());
  cab.setColorAt(0.0, QColor(60, 0, 8));
  cab.setColorAt(0.5, QColor(170, 0, 24));
  cab.setColorAt(1.0, QColor(40, 0, 6));
  p.fillPath(shape, cab);
  if (size >= 32) {
    p.save();
    p.setClipPath(shape);
    rays(p, QPointF(32, 30), 60, 20, QColor(255, 200, 60, 60), QColor(0, 0, 0, 0));
    p.restore();
  }
  chrome_ring(p, box, size >= 32 ? 3.5 : 5, 12);
  NameLook look = kGoldRim;
  look.glow_width = size >= 32 ? 6 : 0;
  chrome_name(p, "P", 33, 49, 52, look);
  return image;
}

std::vector<Recipe> logo_recipes() {
  std::vector<Recipe> book;
  for (bool second : {false, true})
    book.push_back({second ? Image::title2 : Image::title,
                    {800, 115},
                    {":/logo.svg", symbol_source(StripSymbol::rseven),
                     symbol_source(StripSymbol::bell), kNarrowFont, kSansBoldFont},
                    [second](QPainter& p, Kit& k) { paint_logo(p, k, second); }});
  return book;
}

}  // namespace plindle::art
