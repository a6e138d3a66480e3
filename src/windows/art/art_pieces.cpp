// The machine's artwork piece by piece. Where the machine repeats a design (the reel windows,
// the ladder lamps, the nudge panel, the buttons) one SVG source is drawn in several colours
// and states and lettered in code.
#include "windows/art/art_pieces.hpp"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "ground/slots.hpp"
#include "payouts/pay_table.hpp"
#include "windows/art/art_lettering.hpp"
#include "windows/art/art_paint.hpp"
#include "windows/art/art_symbols.hpp"
#include "windows/art/led_display.hpp"
#include "windows/front/layout.hpp"

namespace plindle::art {

namespace {

// Font resource paths; the *_sources functions below list them beside the SVGs each image uses.
const QString kNarrowFont = ":/fonts/LiberationSansNarrow-Bold.ttf";
const QString kSansFont = ":/fonts/LiberationSans-Regular.ttf";
const QString kSansBoldFont = ":/fonts/LiberationSans-Bold.ttf";

// The canvas is the logical size times scale, rounded up. Taking 1e-6 off first stops a product
// that is whole but for float error from gaining a pixel: 250 × 2 gives 500, not 501, while 115 ×
// 1.5 = 172.5 gives 173. The painter is scaled so paint works in logical units.
QImage render(QSizeF size, double scale, const std::function<void(QPainter&)>& paint) {
  QImage image =
      canvas(QSize(qCeil(size.width() * scale - 1e-6), qCeil(size.height() * scale - 1e-6)));
  QPainter p(&image);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  p.scale(scale, scale);
  paint(p);
  return image;
}

// ---- Colours -------------------------------------------------------------------------------

// The ladder from cool to hot: £1 blue up to £15 purple; the jackpot is gold and red.
const QColor kLadderColours[10] = {
    QColor(40, 110, 255), QColor(16, 184, 224), QColor(32, 196, 64),  QColor(150, 210, 26),
    QColor(255, 210, 26), QColor(255, 160, 16), QColor(255, 106, 16), QColor(240, 36, 36),
    QColor(230, 32, 160), QColor(160, 56, 240),
};
const QColor kNudgeLamp(255, 180, 24);
const QColor kNudgeNow(255, 58, 160);

// Key colours of the lamp, round lamp and wide lamp sources.
Recolour lamp_colours(const QColor& c, bool lit) {
  // Each pair names a key string in the lamp sources and its replacement. When lit, the four keys
  // become shades of c. When unlit, three become dimmed shades, the fourth becomes c itself, and
  // an extra pair turns the glow element's opacity from 1 to 0.
  Recolour r;
  if (lit) {
    r = {{"#ffe8d8", hex(lighter(c, 0.82))},
         {"#f02828", hex(c)},
         {"#6e0a14", hex(darker(c, 0.5))},
         {"#ff5040", hex(lighter(c, 0.25))}};
  } else {
    r = {{"#ffe8d8", hex(unlit(lighter(c, 0.25), 0.46, 0.6))},
         {"#f02828", hex(unlit(c, 0.34, 0.65))},
         {"#6e0a14", hex(unlit(c, 0.16, 0.6))},
         {"#ff5040", hex(c)},
         {"id=\"glow\" opacity=\"1\"", "id=\"glow\" opacity=\"0\""}};
  }
  return r;
}

// Key colours of the button sources.
Recolour button_colours(const QColor& c, bool lit) {
  // Same scheme as lamp_colours, with the button sources' own keys and amounts; unlit again hides
  // the glow.
  if (lit)
    return {{"#fff6c0", hex(lighter(c, 0.72))},
            {"#ffd21a", hex(c)},
            {"#9a6a00", hex(darker(c, 0.42))},
            {"#ffe060", hex(lighter(c, 0.35))}};
  return {{"#fff6c0", hex(unlit(lighter(c, 0.3), 0.36, 0.6))},
          {"#ffd21a", hex(unlit(c, 0.25, 0.65))},
          {"#9a6a00", hex(unlit(c, 0.13, 0.6))},
          {"#ffe060", hex(c)},
          {"id=\"glow\" opacity=\"1\"", "id=\"glow\" opacity=\"0\""}};
}

// ---- Reels ---------------------------------------------------------------------------------

constexpr double kReelWidth = 115, kReelHeight = 250, kCell = kReelHeight / 3;
// 92 is 80% of the 115 width; 69 keeps a 4:3 box, leaving about 7 above and below in an 83.3-high
// cell.
const QSizeF kSymbolBox(92, 69);  // about 80% of a cell

// The cream strip with faint separators between its cells.
void paint_strip(QPainter& p, int cells) {
  // The strip's height is cells × kCell: 3 cells give the 250 of a reel window, 19 give the blur
  // strip.
  const QRectF r(0, 0, kReelWidth, cells * kCell);
  // Darker cream at both side edges and lightest through the middle.
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0.0, QColor(232, 220, 188));
  g.setColorAt(0.3, QColor(255, 250, 236));
  g.setColorAt(0.7, QColor(253, 246, 226));
  g.setColorAt(1.0, QColor(226, 212, 178));
  p.fillRect(r, g);
  // Each inner boundary gets a dark hairline just above it and a light line just below.
  for (int i = 1; i < cells; ++i) {
    const double y = i * kCell;
    p.fillRect(QRectF(0, y - 0.6, kReelWidth, 1.0), QColor(170, 150, 110, 150));
    p.fillRect(QRectF(0, y + 0.4, kReelWidth, 0.8), QColor(255, 255, 255, 160));
  }
}

// The symbol is centred in the reel's width (x 11.5) and in the cell that starts at cell_top,
// about 7.2 below that top.
void place_symbol(QPainter& p, Kit& kit, StripSymbol s, double cell_top) {
  blit(p,
       QPointF((kReelWidth - kSymbolBox.width()) / 2, cell_top + (kCell - kSymbolBox.height()) / 2),
       kit.symbol(s, kSymbolBox));
}

// Rendered once per Kit and laid over both still windows and blur frames.
const QImage& reel_glass(Kit& kit) {
  return kit.sprite("reel-glass", {kReelWidth, kReelHeight}, [](QPainter& q) {
    draw_svg(q, ":/reel.svg", QRectF(0, 0, kReelWidth, kReelHeight));
  });
}

// The whole strip in order, smeared vertically, as a spinning reel shows it.
constexpr int kBlurCells = 19;
// Renders 19 cells of kStrip in order, squeezes the height to a quarter, and blurs twice
// vertically. The result is cached under one key, so the work happens once per Kit.
const QImage& smeared_strip(Kit& kit) {
  return kit.cached("smeared-strip", [&kit] {
    const QImage strip = render({kReelWidth, kBlurCells * kCell}, kit.scale(), [&kit](QPainter& q) {
      paint_strip(q, kBlurCells);
      // i % kPositions wraps back to the start of the strip once its positions run out.
      for (int i = 0; i < kBlurCells; ++i)
        place_symbol(q, kit, kStrip[static_cast<std::size_t>(i % kPositions)], i * kCell);
    });
    // Smeared at a quarter of the height (the smear leaves no detail along the reel to lose)
    // and stretched back when a frame is drawn: two box passes, a third of a cell long.
    QImage small = strip
                       .scaled(strip.width(), std::max(1, strip.height() / 4),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // At scale 1 this is 0.09 × 83.3 / 4 ≈ 1.9, so radius 2 in the quartered rows. The std::max
    // keeps it at least 1 at small scales.
    const int radius = std::max(1, qRound(0.09 * kCell * kit.scale() / 4));
    return box_blur(box_blur(small, radius, Qt::Vertical), radius, Qt::Vertical);
  });
}

// ---- Round lamps and S balls -----------------------------------------------------------------

// A faded S ball: the blue ball greyed and dimmed, as an unlit square shows it.
const QImage& faded_ball(Kit& kit, QSizeF box) {
  // The key holds only the width; boxes come from ball_box, where the height follows from the
  // width.
  return kit.cached(QString("faded-ball-%1").arg(box.width()), [&kit, box] {
    QImage ball = kit.symbol(StripSymbol::blue_s, box).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ball.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(ball.scanLine(y));
      for (int x = 0; x < ball.width(); ++x) {
        const QRgb c = line[x];
        // Each channel takes three parts grey to one part its own value, is cut to 45% and then
        // gets a small tint. With grey 200 and red 240: (600 + 240) / 4 = 210, 210 × 45 / 100 =
        // 94, plus 10 gives 104. The image is unpremultiplied first so the channels are true
        // colours; the result is converted back for drawing.
        const int grey = qGray(c);
        auto f = [grey](int v, int tint) {
          return std::clamp((grey * 3 + v) / 4 * 45 / 100 + tint, 0, 255);
        };
        line[x] = qRgba(f(qRed(c), 10), f(qGreen(c), 8), f(qBlue(c), 24), qAlpha(c));
      }
    }
    return ball.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  });
}

// The box a ball symbol is drawn in for a ball of the given diameter (its circle is 82 of 120).
QSizeF ball_box(double diameter) {
  // The box is widened so the ball's circle, not the whole symbol, matches the diameter. With a
  // width of 120, as the comment gives, a 41 ball needs a box about 60 wide. The height keeps the
  // symbol's proportions.
  const double w = diameter * kSymbolWidth / 82.0;
  return {w, w * kSymbolHeight / kSymbolWidth};
}

// Centres the box on the given point.
void place_ball(QPainter& p, const QImage& ball, QSizeF box, QPointF centre) {
  blit(p, centre - QPointF(box.width() / 2, box.height() / 2), ball);
}

// ---- Buttons -------------------------------------------------------------------------------

struct RoleLook {
  QString legend;
  QColor colour;
  bool dark_legend;  // lit legend in black (light caps) or white (dark caps)
};

// Returns an empty legend and an invalid colour for a role that none of the cases match.
RoleLook role_look(ButtonRole role) {
  switch (role) {
    case ButtonRole::start: return {"START", QColor(40, 204, 64), true};
    case ButtonRole::hold: return {"HOLD", QColor(255, 206, 24), true};
    case ButtonRole::nudge: return {"NUDGE", QColor(255, 206, 24), true};
    case ButtonRole::cancel: return {"CANCEL", QColor(244, 244, 240), true};
    case ButtonRole::streak: return {"STREAK", QColor(236, 30, 30), false};
  }
  return {};
}

}  // namespace

// ---- Kit -----------------------------------------------------------------------------------

const QImage& Kit::cached(const QString& key, const std::function<QImage()>& make) {
  // Looks the key up first and calls make only on a miss. The new image is stored under the key,
  // so a later call with the same key returns it and never runs its own make. The key must
  // therefore encode everything the image depends on. The image is built before insertion because
  // make may itself add entries, as smeared_strip does through kit.symbol.
  auto it = sprites_.find(key);
  if (it != sprites_.end()) return it->second;
  QImage image = make();
  return sprites_.emplace(key, std::move(image)).first->second;
}

const QImage& Kit::sprite(const QString& key, QSizeF size,
                          const std::function<void(QPainter&)>& paint) {
  // On a miss, paints at this Kit's scale through render.
  return cached(key, [&] { return render(size, scale_, paint); });
}

const QImage& Kit::symbol(StripSymbol s, QSizeF box) {
  // The symbol number and the box size both go into the key, so each size gets its own image.
  const QString key =
      QString("symbol-%1-%2x%3").arg(static_cast<int>(s)).arg(box.width()).arg(box.height());
  return sprite(key, box, [&](QPainter& q) { paint_symbol(q, s, QRectF(QPointF(0, 0), box)); });
}

// ---- Reel windows and blur frames
// ----------------------------------------------------------------

void paint_reel_window(QPainter& p, Kit& kit, const ReelWindow& w) {
  // The plain 3-cell strip and the glass are cached. Only the three symbols, which change with the
  // window, are painted each call, from top to bottom at multiples of kCell.
  blit(p, {0, 0},
       kit.sprite("reel-strip", {kReelWidth, kReelHeight}, [](QPainter& q) { paint_strip(q, 3); }));
  const StripSymbol rows[3] = {w.top, w.middle, w.bottom};
  for (int i = 0; i < 3; ++i) place_symbol(p, kit, rows[i], i * kCell);
  blit(p, {0, 0}, reel_glass(kit));
}

void paint_blur_frame(QPainter& p, Kit& kit, int phase) {
  // The top cell is 10.75, 7.5, 4.25 and 1.0 for phases 1 to 4. Each three-cell window stays
  // inside the 19 smeared cells.
  const QImage& smear = smeared_strip(kit);
  // Each phase stands three and a quarter cells further up the strip, so the four frames in
  // turn move the symbols down the window by fractions of a cell.
  const double top_cell = 10.75 - (phase - 1) * 3.25;
  // Measured on the smeared image, whose height was quartered. At scale 1 the canvas is 1584 rows,
  // quartered to 396, so about 20.8 rows per cell.
  const double rows_per_cell = smear.height() / static_cast<double>(kBlurCells);
  const QRectF source(0, top_cell * rows_per_cell, smear.width(), 3 * rows_per_cell);
  // The transform is reset and the target is given in device pixels, so the quarter-height rows
  // stretch straight onto the window's pixels. The restore comes before the glass is laid on in
  // logical units.
  const QRect target = device_rect(p, QRectF(0, 0, kReelWidth, kReelHeight));
  p.save();
  p.resetTransform();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(target), smear, source);
  p.restore();
  blit(p, {0, 0}, reel_glass(kit));
}

// ---- Cash ladder -----------------------------------------------------------------------------

void paint_ladder_lamp(QPainter& p, Kit&, int k, bool lit) {
  // k counts from 1, so kLadderColours and kLadderPrizes are read at k − 1.
  const QColor c = kLadderColours[k - 1];
  draw_svg(p, ":/lamp.svg", QRectF(0, 0, 63, 55), lamp_colours(c, lit));
  letter(p, prize_text(kLadderPrizes[static_cast<std::size_t>(k - 1)]), QRectF(6, 5, 51, 45),
         lamp_lettering(c, lit, 25));
}

void paint_jackpot_lamp(QPainter& p, Kit&, bool lit) {
  // Keys of the jackpot source. When lit, the list stays empty and the source is drawn as it is.
  // When unlit, each key is dimmed with the same amounts, and the glow is hidden.
  const QStringList keys = {"#fff4c8", "#ff6a10", "#6e0c00", "#ffe82a", "#ff9a00", "#ffd040"};
  Recolour colours;
  if (!lit) {
    for (const QString& k : keys) colours.append(qMakePair(k, hex(unlit(QColor(k), 0.36, 0.65))));
    colours.append(
        qMakePair(QString("id=\"glow\" opacity=\"1\""), QString("id=\"glow\" opacity=\"0\"")));
  }
  const QRectF box(0, 0, 127, 119);
  draw_svg(p, ":/jackpot.svg", box, colours);

  const QRectF prize = svg_element(":/jackpot.svg", "prize", box);
  // Lettered twice in one box: the rim first, then the lit or dark lettering on top.
  letter(p, QString::fromUtf8("£25"), prize, lettering(Letters::jackpot_prize_rim));
  letter(p, QString::fromUtf8("£25"), prize,
         lettering(lit ? Letters::jackpot_prize_lit : Letters::jackpot_prize_dark, prize.top(),
                   prize.bottom()));
  const QRectF word = svg_element(":/jackpot.svg", "word", box);
  letter(p, "JACKPOT", word,
         lettering(lit ? Letters::jackpot_word_lit : Letters::jackpot_word_dark, word.top(),
                   word.bottom()));
}

// ---- Nudge panel and Nudge Now
// -------------------------------------------------------------------

void paint_nudge_panel(QPainter& p, Kit& kit, const QString& lit_lamps) {
  // The static glass, heading and caption are cached together as one sprite. Each of the five
  // lamps is cached per index and state, so a change in lit_lamps only changes which cached lamps
  // are blitted.
  const QRectF box(0, 0, 214, 192);
  const QString source = ":/nudge_panel.svg";
  blit(p, {0, 0}, kit.sprite("nudge-panel", box.size(), [&](QPainter& q) {
    draw_svg(q, source, box);
    grain(q, svg_element(source, "glass", box), 8, 0.05);
    letter(q, "NUDGES", svg_element(source, "header", box),
           lettering(Letters::nudge_heading, 14, 44));
    const Lettering caption = lettering(Letters::nudge_caption);
    const QRectF c = svg_element(source, "caption", box);
    // The caption element is split into two half-height rows, one per line.
    letter(q, "NUDGE THE REELS WITH", QRectF(c.left(), c.top(), c.width(), c.height() / 2),
           caption);
    letter(q, "THE HOLD BUTTONS", QRectF(c.left(), c.center().y(), c.width(), c.height() / 2),
           caption);
  }));
  for (int i = 1; i <= 5; ++i) {
    // lit_lamps is read as a set of digits: "135" lights lamps 1, 3 and 5, whatever the order. Any
    // other characters are ignored.
    const bool lit = lit_lamps.contains(QChar('0' + i));
    const QRectF r = svg_element(source, QString("lamp%1").arg(i), box);
    blit(p, r.topLeft(),
         kit.sprite(QString("nudge-lamp-%1-%2").arg(i).arg(lit), r.size(), [&](QPainter& q) {
           const QRectF lamp(QPointF(0, 0), r.size());
           draw_svg(q, ":/round_lamp.svg", lamp, lamp_colours(kNudgeLamp, lit));
           Lettering s = lamp_lettering(darker(kNudgeLamp, 0.3), lit, 28);
           // The numeral is set one unit lower than the lamp's centre.
           letter(q, QString::number(i), lamp.adjusted(0, 1, 0, 1), s);
         }));
  }
}

// The two words get 18-high rows at y 6 and 23, overlapping by one.
void paint_nudge_now(QPainter& p, Kit&, bool lit) {
  draw_svg(p, ":/lamp_wide.svg", QRectF(0, 0, 79, 47), lamp_colours(kNudgeNow, lit));
  const Lettering s = lamp_lettering(kNudgeNow, lit, 18);
  letter(p, "NUDGE", QRectF(5, 6, 69, 18), s);
  letter(p, "NOW", QRectF(5, 23, 69, 18), s);
}

// ---- Streak grid ----------------------------------------------------------------------------

constexpr double kBall = 41;  // diameter of an S ball on the grid

// Draws a dark rounded socket. An off square shows the faded ball and returns before any halo. Any
// other state gets a halo, then a blue ball for blue and a red ball otherwise.
void paint_streak_square(QPainter& p, Kit& kit, SquareState state) {
  const QRectF r(0, 0, 49, 49);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient socket(r.topLeft(), r.bottomLeft());
  socket.setColorAt(0.0, QColor(0, 0, 0));
  socket.setColorAt(1.0, QColor(30, 30, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(socket);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
  p.restore();
  // The 41-wide ball is centred on the 49-square's centre, 24.5 from each edge.
  const QSizeF box = ball_box(kBall);
  const QPointF centre = r.center();
  if (state == SquareState::off) {
    place_ball(p, faded_ball(kit, box), box, centre);
    return;
  }
  const bool blue = state == SquareState::blue;
  halo_circle(p, centre, kBall / 2, blue ? QColor(90, 160, 255, 230) : QColor(255, 80, 60, 230), 4);
  place_ball(p, kit.symbol(blue ? StripSymbol::blue_s : StripSymbol::red_s, box), box, centre);
}

// The frame shows nine faded balls. Square (row, col) starts at 16 + 56 × index, which means 49 of
// square and 7 of gap, and its ball is centred 24.5 in. Column 2 is centred at x 152.5.
void paint_grid_frame(QPainter& p, Kit& kit) {
  const QRectF box(0, 0, 187, 189);
  draw_svg(p, ":/grid_frame.svg", box);
  grain(p, svg_element(":/grid_frame.svg", "glass", box), 8, 0.05);
  const QSizeF ball = ball_box(kBall);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      place_ball(p, faded_ball(kit, ball), ball,
                 QPointF(16 + 56 * col + 24.5, 16 + 56 * row + 24.5));
}

// ---- Buttons ---------------------------------------------------------------------------------

void paint_button(QPainter& p, Kit&, ButtonRole role, bool lit) {
  // The role fixes the legend, the colour and whether the lit legend is dark. The legend box sits
  // 9 in from the sides of the 86×56 cap.
  const RoleLook look = role_look(role);
  draw_svg(p, ":/button.svg", QRectF(0, 0, 86, 56), button_colours(look.colour, lit));
  letter(p, look.legend, QRectF(9, 6, 68, 41),
         cap_lettering(look.colour, look.dark_legend, lit, 24));
}

void paint_statistics_button(QPainter& p, Kit&, bool reset, bool lit) {
  // RESET is drawn red and RETURN blue, on the smaller 97×35 cap.
  const QColor c = reset ? QColor(236, 44, 32) : QColor(40, 130, 255);
  draw_svg(p, ":/small_button.svg", QRectF(0, 0, 97, 35), button_colours(c, lit));
  letter(p, reset ? "RESET" : "RETURN", QRectF(8, 4.5, 81, 25), cap_lettering(c, false, lit, 19));
}

void paint_coins(QPainter& p, Kit&) {
  const QColor gold(255, 192, 32);
  // Always lit, and drawn from the main button source at a smaller 65×41.
  draw_svg(p, ":/button.svg", QRectF(0, 0, 65, 41), button_colours(gold, true));
  letter(p, "COINS", QRectF(7, 4, 51, 31), cap_lettering(gold, true, true, 18));
}

// ---- Top logo ---------------------------------------------------------------------------------

namespace {

// The name in chrome letters on a thick coloured rim, with a glow.
struct NameLook {
  QColor glow;
  double glow_width;
  QColor rim_top, rim_bottom;
};

// Gold rim with a red glow 9 wide; the red look has a pale glow 13 wide.
const NameLook kGoldRim{QColor(255, 60, 30), 9, QColor(255, 214, 40), QColor(200, 90, 0)};
const NameLook kRedRim{QColor(255, 236, 140), 13, QColor(255, 70, 100), QColor(150, 0, 40)};

struct NameShape {
  QPainterPath path;
  double cap, rim, edge;
  QRectF area;  // what the layers cover, glow included
};

// Outlines the name in bold sans at 106% spacing. The rim is size/11 and the dark edge is twice
// the rim plus size/16. The area adds half the edge, the glow and 2. At size 72 with glow 9 the
// rim is about 6.5, the edge about 17.6 and the margin about 19.8.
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

// Round caps and joins, and the stroke is centred on the outline, so half its width lies outside
// the letters.
void stroke(QPainter& p, const QPainterPath& path, const QBrush& b, double width) {
  p.strokePath(path, QPen(b, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Runs from a rim width above the cap top to a rim width below the baseline, taken as the bottom
// of the path's bounding box.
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
  // The outline is at least 1.6 wide, or size/30 when larger: 2.4 at 72.
  stroke(p, n.path, QColor(12, 4, 4), std::max(1.6, size / 30));
  const double base = n.path.boundingRect().bottom();
  // Spans the cap height; the sharp step between 0.52 and 0.53 gives the chrome its dark horizon.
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
  // The outline is nudged up and left and clipped to the letters, so only a bright inner upper
  // edge shows.
  p.setClipPath(n.path);
  p.strokePath(n.path.translated(-0.6, -0.8), QPen(QColor(255, 255, 255, 170), 1.0));
  p.restore();
}

// A mask in the given colour: the mask's alpha, every pixel painted with the brush.
QImage coloured(const QImage& mask, const QBrush& brush, double scale, QPointF origin) {
  // SourceIn keeps each mask pixel's alpha and takes its colour from the brush. The scale and
  // translate put the brush in name coordinates, so a gradient made for the path lines up with a
  // mask whose first pixel is at origin.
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
  // The key keeps %5 open: the glow fills it with its width, and the edge, rim and face fill it
  // with 0. Those three layers are shared by both looks, while the glow mask differs per width. No
  // colour enters any key, because masks are white and colour is applied per call through
  // coloured.
  const NameShape n = name_shape(name, x, base_line, size, look.glow_width);
  const QString key = QString("name-%1-%2-%3-%4-%5").arg(name).arg(x).arg(base_line).arg(size);
  const QPointF o = n.area.topLeft();
  const QPainterPath local = n.path.translated(-o);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (look.glow_width > 0) {
    // The glow is rendered at a quarter of the scale, then drawn stretched back over the full
    // area.
    const double glow_scale = kit.scale() / 4;
    const QImage& mask = kit.cached(key.arg(look.glow_width) + "-glow", [&] {
      const QImage m = render(n.area.size(), glow_scale, [&](QPainter& q) {
        q.fillPath(local, Qt::white);
        stroke(q, local, Qt::white, n.edge + look.glow_width * 0.8);
      });
      // Half the glow width in glow pixels: at scale 1, 9 × 0.25 / 2 ≈ 1.1 rounds to 1; at scale 2
      // it gives 2.
      const int r = std::max(1, qRound(look.glow_width * glow_scale / 2));
      return box_blur(box_blur(m, r, Qt::Horizontal), r, Qt::Vertical);
    });
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(o, QSizeF(mask.width(), mask.height()) / glow_scale),
                coloured(mask, look.glow, glow_scale, o));
  }
  // The layers go glow, then dark edge, then rim, then face. The edge is wider than the rim, so it
  // shows as a dark band outside it, and the face covers the rim's inner half.
  blit(p, o, kit.sprite(key.arg(0) + "-edge", n.area.size(), [&](QPainter& q) {
    stroke(q, local, QColor(12, 4, 4), n.edge);
  }));
  const QImage& rim = kit.sprite(key.arg(0) + "-rim", n.area.size(),
                                 [&](QPainter& q) { stroke(q, local, Qt::white, 2 * n.rim); });
  blit(p, o, coloured(rim, rim_gradient(n, look), kit.scale(), o));
  blit(p, o, kit.sprite(key.arg(0) + "-face", n.area.size(), [&](QPainter& q) {
    // paint_face works in name coordinates, so the painter is moved by −o into the sprite's own
    // frame.
    q.translate(-o);
    paint_face(q, n, size);
  }));
  p.restore();
}

// The same name painted directly, for the icon.
void chrome_name(QPainter& p, const QString& name, double x, double base_line, double size,
                 const NameLook& look) {
  // Paints without a Kit cache. The glow is three quarter-alpha strokes, widest first, at the edge
  // plus 2, 4/3 and 2/3 of the glow width. A zero glow skips the loop.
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

// A lamp bulb of the chaser lights, drawn once per colour and state.
const QImage& bulb(Kit& kit, double r, const QColor& colour, bool lit) {
  // The sprite is 4.6r square with the bulb at its centre. Only lit bulbs get a halo. The
  // gradient's centre sits up and left of the bulb's, giving a highlight. The colour, radius and
  // state all go into the key.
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
  // The display rectangle comes from the layout's kDisplayRect.
  const QRectF display(kDisplayRect.left, kDisplayRect.top, kDisplayRect.width,
                       kDisplayRect.height);
  // Base line and cap height on whole device pixels, so the small letters stay crisp.
  auto snap = [scale](double v) { return std::round(v * scale) / scale; };
  // snap rounds to whole device pixels: at scale 1.5, 8 stays 8 (12 pixels), while 9 becomes 9.33
  // (14 pixels).
  const double cap = snap(8);
  Lettering caption = lettering(Letters::display_caption);
  // The point size is set so the cap height comes out at cap, with cap_height(1) as the cap height
  // per unit of size.
  caption.font.setPointSizeF(cap / cap_height(1));
  const double base_line = snap(display.bottom() + 2 + cap);
  for (const auto& [text, cell] : {std::make_pair("BANK", 0), std::make_pair("CREDITS", 21)}) {
    const QPainterPath path = text_path(text, caption.font, 0, false);
    const double left = snap(LedPainter::dot_rect(display, cell, 0, 0).left());
    // Subtracting the path's left edge makes the ink, not the glyph origin, start at the cell's
    // first dot.
    letter_path(p, path.translated(left - path.boundingRect().left(), base_line), caption);
  }
}

}  // namespace

// The cabinet, the rays clipped to the sky and the display captions form one cached ground shared
// by both logos. On top of it go two swinging bells, the chaser bulbs, the chrome name and two
// plaques. The second logo mirrors the bell angles, flips which bulbs are lit, and swaps the rim
// look and the plaque letterings.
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
    // The first logo tilts the left bell −14° and the right bell +14°; the second negates both.
    // Only two bell sprites, keyed by angle, are ever made.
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
  // Fifty bulbs from x 8 to 792, each centred at y 6. Colour and lit state both follow n % 2, so
  // one logo lights every gold bulb and the other every red one.
  for (double x = 8; x < 800; x += 16, ++n)
    blit(p, QPointF(x - r * 2.3, 6 - r * 2.3),
         bulb(kit, r, bulb_colours[n % 2], (n % 2 == 0) != second));
  const QRectF name = svg_element(source, "name", box);
  // The name is set with its baseline 3 above the bottom of the source's name element.
  chrome_name(p, kit, "PLINDLE", 398, name.bottom() - 3, 72, second ? kRedRim : kGoldRim);
  // The plaques under the bells.
  const Lettering gold = lettering(Letters::plaque_gold, 74, 100);
  const Lettering hot = lettering(Letters::plaque_hot);
  const Lettering& left = second ? hot : gold;
  const Lettering& right = second ? gold : hot;
  letter(p, QString::fromUtf8("£25 JACKPOT"), svg_element(source, "plaque_left", box), left);
  letter(p, "25p PLAY", svg_element(source, "plaque_right", box), right);
}

// ---- Band, pay table, legend -----------------------------------------------------------------

void paint_band(QPainter& p, Kit&) {
  // Lays the band's SVG and grain, then a dark well with a chrome ring under each of six button
  // slots. The slot rectangles are made relative to the Image2 slot's corner.
  const QRectF box(0, 0, 798, 88);
  draw_svg(p, ":/band.svg", box);
  grain(p, svg_element(":/band.svg", "glass", box), 0, 0.05);
  // A well round each button, so the caps stand in the band.
  const QPointF origin(slot_rect(SlotId::Image2).left, slot_rect(SlotId::Image2).top);
  for (SlotId s : {SlotId::cancelbutton, SlotId::hold1, SlotId::hold2, SlotId::hold3,
                   SlotId::stopper, SlotId::start}) {
    const SlotRect r = slot_rect(s);
    const QRectF well =
        QRectF(r.left, r.top, r.width, r.height).translated(-origin).adjusted(-4, -4, 4, 4);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(well.topLeft(), well.bottomLeft());
    g.setColorAt(0.0, QColor(0, 0, 0, 230));
    g.setColorAt(1.0, QColor(20, 30, 70, 230));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(well, 14, 14);
    p.restore();
    // Radius 15.5 is the well's 14 plus the 1.5 offset, so the corners stay concentric.
    chrome_ring(p, well.adjusted(-1.5, -1.5, 1.5, 1.5), 1.6, 15.5);
  }
}

namespace {

// Words not named here, rbar among them, fall to the default and map to rbar.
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
  // Mixed sevens are shown as red, blue, red, and any bars as one bar of each colour. three_alike
  // breaks out of the switch to repeat the line's own symbol three times.
  switch (line.test) {
    case LineTest::mixed_sevens:
      return {StripSymbol::rseven, StripSymbol::bseven, StripSymbol::rseven};
    case LineTest::any_bars: return {StripSymbol::gbar, StripSymbol::ybar, StripSymbol::rbar};
    case LineTest::three_alike: break;
  }
  const StripSymbol s = symbol_of(line.symbol);
  return {s, s, s};
}

}  // namespace

namespace {

// The columns of an image that carry ink, in its own pixels.
std::pair<int, int> ink_columns(const QImage& image) {
  // Collects the leftmost and rightmost columns with alpha of at least 40 on any row. If no pixel
  // passes, the whole width is returned, so a 30-wide blank image gives (0, 29).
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
// The inner area is 761×20, starting at (4, 3).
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
  // Other symbols use the 22×16.5 picture, centred vertically in the inner area. A bar gets an
  // image a third of the triple width less two gaps, the full inner height, in device pixels and
  // cached by symbol and width. Its top is the inner top.
  if (!is_bar(s))
    return {kit.symbol(s, kPaySymbol), kPayInner.center().y() - kPaySymbol.height() / 2};
  const double scale = kit.scale();
  // At scale 1 with a triple of 40: (40 − 2) / 3 ≈ 12.7, truncated to 12 px wide and 20 px high.
  const QSize size(static_cast<int>((triple - 2 * kPayBarGap) * scale / 3),
                   qRound(kPayInner.height() * scale));
  const QString key = QString("strip-bars-%1-%2").arg(static_cast<int>(s)).arg(size.width());
  return {kit.cached(key, [&] { return strip_bars(s, size, scale); }), kPayInner.top()};
}

}  // namespace

// Gathers the pay lines in lamp order 1 to 11, keeping kPayTable order within a lamp, and measures
// each prize. It then gives every line the same triple width and places the symbols by their ink,
// with the prize after them. It returns pointers into the Kit's cache, which stay in use until
// painting.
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
  // What is left of the inner width after the texts, one text gap per line and a separator between
  // lines, shared equally. With 10 lines and 300 of text: (761 − 300 − 25 − 63) / 10 = 37.3.
  const double triple =
      (kPayInner.width() - texts - n * kPayTextGap - (n - 1) * kPaySeparator) / n;
  const double scale = kit.scale();
  double x = kPayInner.left();
  for (PayStripLine& l : lines) {
    std::array<std::pair<int, int>, 3> ink;
    double ink_sum = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      // The first pass measures each symbol's ink in logical units. The second call to pay_picture
      // below gets the same cached image.
      ink[k] = ink_columns(pay_picture(kit, l.symbols[k], triple).first);
      ink_sum += (ink[k].second - ink[k].first + 1) / scale;
    }
    // Half the leftover goes between each pair of symbols. It turns negative, so the symbols
    // overlap, when their ink is wider than the triple.
    const double space = (triple - ink_sum) / 2;
    double at = x;
    for (std::size_t k = 0; k < 3; ++k) {
      const auto [image, top] = pay_picture(kit, l.symbols[k], triple);
      l.images[k] = &image;
      // Shifts the picture left by its blank margin so its first ink column lands at `at`.
      l.pictures[k] = QRectF(QPointF(at - ink[k].first / scale, top), QSizeF(image.size()) / scale);
      at += (ink[k].second - ink[k].first + 1) / scale + space;
    }
    // The prize follows the triple after a text gap, and the next line starts one separator after
    // the prize.
    x += triple + kPayTextGap;
    l.prize_box.moveLeft(x);
    x += l.prize_box.width() + kPaySeparator;
  }
  return lines;
}

// Draws the glass and ring, then each line's three pictures and its prize, at the places
// pay_strip_layout works out.
void paint_pay_table(QPainter& p, Kit& kit) {
  glass(p, kPayStrip.adjusted(1, 1, -1, -1), QColor(30, 6, 44), QColor(8, 0, 16), 4, 0.04);
  chrome_ring(p, kPayStrip, 1.8, 5);
  const Lettering prize = prize_lettering();
  const std::vector<PayStripLine> lines = pay_strip_layout(kit);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PayStripLine& l = lines[i];
    for (std::size_t k = 0; k < 3; ++k)
      blit(p, l.pictures[k].topLeft(), *l.images[k]);
    letter(p, l.prize, l.prize_box, prize);
    // A faint 1-wide rule in the middle of each separator gap, 2 short of the inner top and
    // bottom. None follows the last line.
    if (i + 1 < lines.size())
      p.fillRect(QRectF(l.prize_box.right() + kPaySeparator / 2 - 0.5, kPayInner.top() + 2, 1,
                        kPayInner.height() - 4),
                 QColor(255, 255, 255, 70));
  }
}

// The legend on purple glass: three lines of coloured parts, centred, with the font shrunk from 14
// px towards 12 px until every line is at most 175 wide.
void paint_legend(QPainter& p, Kit&) {
  const QRectF box(0, 0, 185, 57);
  glass(p, box.adjusted(1, 1, -1, -1), QColor(40, 10, 60), QColor(12, 2, 22), 5, 0.05);
  chrome_ring(p, box, 1.8, 6);
  struct Part {
    QString text;
    QColor colour;
  };
  const QColor white(255, 255, 255), yellow(255, 224, 60), blue(120, 184, 255), red(255, 110, 96);
  const std::vector<std::vector<Part>> lines = {
      {{"Any 3 lit", yellow}, {" pays low streak,", white}},
      {{"3 blue", blue}, {" pays medium streak,", white}},
      {{"3 red", red}, {" pays high streak.", white}},
  };
  // Small type is drawn as text, not as outlines, so that the font's vertical hinting keeps
  // it crisp; the advances stay unhinted, the same at every zoom.
  QFont font(sans_family());
  font.setHintingPreference(QFont::PreferVerticalHinting);
  auto line_width = [&font](const std::vector<Part>& line) {
    double w = 0;
    for (const Part& part : line) w += QFontMetricsF(font).horizontalAdvance(part.text);
    return w;
  };
  auto fits = [&] {
    return std::all_of(lines.begin(), lines.end(), [&](const std::vector<Part>& l) {
      return line_width(l) <= box.width() - 10;
    });
  };
  int size = 14;  // down to 12 at most: a cap height of 9 pixels at 100%
  // Stops at 12 even when a line is still too wide; if 14 overflows but 13 fits, it ends at 13.
  for (font.setPixelSize(size); size > 12 && !fits(); font.setPixelSize(--size)) {
  }
  p.setFont(font);
  const double line_step = 16.5;
  // Centres the middle line's capitals on the box centre; the first baseline is one step above.
  const double first = box.center().y() - line_step + cap_height(size) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    double x = box.center().x() - line_width(lines[i]) / 2;
    const double base = first + static_cast<double>(i) * line_step;
    for (const Part& part : lines[i]) {
      p.setPen(QColor(0, 0, 0, 220));
      // A dark copy offset by 0.8 lies under each coloured part.
      p.drawText(QPointF(x + 0.8, base + 0.8), part.text);
      p.setPen(part.colour);
      p.drawText(QPointF(x, base), part.text);
      x += QFontMetricsF(font).horizontalAdvance(part.text);
    }
  }
}

// ---- Side screens and the icon -----------------------------------------------------------------

void paint_statistics_background(QPainter& p, Kit&) {
  // A red header with clipped rays, cream from 50 to 238 and a dark button band below. Chrome bars
  // cover the seams at 50 and 238, and the two 97×35 buttons get wells.
  const QRectF box(0, 0, 426, 309);
  // Header in the cabinet's red.
  QLinearGradient red(0, 0, 0, 50);
  red.setColorAt(0.0, QColor(30, 0, 4));
  red.setColorAt(0.6, QColor(110, 0, 16));
  red.setColorAt(1.0, QColor(40, 0, 6));
  p.fillRect(QRectF(0, 0, 426, 50), red);
  p.save();
  p.setClipRect(QRectF(0, 0, 426, 50));
  rays(p, QPointF(213, 26), 260, 32, QColor(255, 80, 40, 36), QColor(0, 0, 0, 0));
  p.restore();
  // Light glass behind the figures, where the labels and boxes stand.
  QLinearGradient cream(0, 50, 0, 238);
  cream.setColorAt(0.0, QColor(255, 246, 228));
  cream.setColorAt(1.0, QColor(246, 224, 190));
  p.fillRect(QRectF(0, 50, 426, 188), cream);
  // A thin rule down the cream, from y 58 to 210.
  p.fillRect(QRectF(202.5, 58, 1.5, 152), QColor(190, 160, 120));
  // The button band.
  QLinearGradient dark(0, 238, 0, 309);
  dark.setColorAt(0.0, QColor(60, 0, 10));
  dark.setColorAt(1.0, QColor(16, 0, 2));
  p.fillRect(QRectF(0, 238, 426, 71), dark);
  chrome_bar(p, QRectF(0, 48, 426, 3));
  chrome_bar(p, QRectF(0, 236, 426, 3));
  // Fill 3 larger and ring 4.5 larger than each button, with the ring's radius 1.5 beyond the
  // fill's 10.
  for (const QRectF& b : {QRectF(59, 248, 97, 35), QRectF(283, 248, 97, 35)}) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 220));
    p.drawRoundedRect(b.adjusted(-3, -3, 3, 3), 10, 10);
    p.restore();
    chrome_ring(p, b.adjusted(-4.5, -4.5, 4.5, 4.5), 1.5, 11.5);
  }
  letter(p, "Statistics", QRectF(0, 4, 426, 42), lettering(Letters::statistics_heading, 12, 40));
}

// Paints the cabinet gradient, rays clipped 4 inside the edge, a ring, the gold-rim name and a
// subtitle. Below them comes a cream strip with five symbols 78.4 apart, which end at 389.6 of the
// strip's 400. Last is a row of twelve lit lamps.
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
    // i % 10 cycles the ten ladder colours, so lamps 11 and 12 repeat the first two.
    draw_svg(p, ":/round_lamp.svg", lamp, lamp_colours(kLadderColours[i % 10], true));
  }
}

// Designed on a 64-unit square and scaled to size. Rays and the name's glow appear only at 32 and
// above; smaller icons get a thicker ring at 5 instead of 3.5. The "P" is painted directly,
// without a Kit.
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

// ---- Sources ----------------------------------------------------------------------------------

QStringList reel_window_sources(const ReelWindow& w) {
  QStringList s = {
      ":/reel.svg", symbol_source(w.top), symbol_source(w.middle), symbol_source(w.bottom),
      kNarrowFont,  kSansBoldFont};
  // Rows showing the same symbol would list its source more than once; removeDuplicates keeps one.
  s.removeDuplicates();
  return s;
}
QStringList blur_frame_sources() {
  QStringList s = {":/reel.svg", kNarrowFont, kSansBoldFont};
  // A blur frame shows the whole strip, so every kStrip symbol is listed.
  for (StripSymbol sym : kStrip) s.append(symbol_source(sym));
  s.removeDuplicates();
  return s;
}
QStringList ladder_lamp_sources() {
  return {":/lamp.svg", kNarrowFont};
}
QStringList jackpot_lamp_sources() {
  return {":/jackpot.svg", kNarrowFont};
}
QStringList nudge_panel_sources() {
  return {":/nudge_panel.svg", ":/round_lamp.svg", kNarrowFont};
}
QStringList streak_square_sources() {
  return {symbol_source(StripSymbol::blue_s), symbol_source(StripSymbol::red_s), kSansBoldFont};
}
QStringList button_sources() {
  return {":/button.svg", kNarrowFont};
}
QStringList nudge_now_sources() {
  return {":/lamp_wide.svg", kNarrowFont};
}
QStringList statistics_button_sources() {
  return {":/small_button.svg", kNarrowFont};
}
QStringList logo_sources() {
  return {":/logo.svg", symbol_source(StripSymbol::rseven), symbol_source(StripSymbol::bell),
          kNarrowFont, kSansBoldFont};
}
QStringList coins_sources() {
  return {":/button.svg", kNarrowFont};
}
QStringList grid_frame_sources() {
  return {":/grid_frame.svg", symbol_source(StripSymbol::blue_s), kSansBoldFont};
}
QStringList band_sources() {
  return {":/band.svg"};
}
QStringList pay_table_sources() {
  QStringList s = {kNarrowFont, kSansBoldFont};
  // Symbols are listed by index from 0 to kSymbolCount − 1, all of which the strip may use.
  for (int i = 0; i < kSymbolCount; ++i) s.append(symbol_source(static_cast<StripSymbol>(i)));
  return s;
}
QStringList legend_sources() {
  return {kSansFont};
}

}  // namespace plindle::art
