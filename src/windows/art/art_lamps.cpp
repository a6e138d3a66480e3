// The lamps: the cash ladder and its jackpot, the nudge panel and Nudge Now, the streak grid's
// squares and its frame.
#include <QLinearGradient>
#include <algorithm>
#include <string_view>

#include "payouts/pay_table.hpp"
#include "windows/art/art_lettering.hpp"
#include "windows/art/art_paint.hpp"
#include "windows/art/art_pieces.hpp"
#include "windows/art/art_symbols.hpp"

namespace plindle::art {

namespace {

// The ladder from cool to hot: £1 blue up to £15 purple; the jackpot is gold and red.
const QColor kLadderColours[10] = {
    QColor(40, 110, 255), QColor(16, 184, 224), QColor(32, 196, 64),  QColor(150, 210, 26),
    QColor(255, 210, 26), QColor(255, 160, 16), QColor(255, 106, 16), QColor(240, 36, 36),
    QColor(230, 32, 160), QColor(160, 56, 240),
};
// The lamp colour of each Nudge panel light.
const QColor kNudgeLamp(255, 180, 24);
// The lamp colour of Nudge Now.
const QColor kNudgeNow(255, 58, 160);

// ---- Cash ladder -----------------------------------------------------------------------------

void paint_ladder_lamp(QPainter& p, Kit&, int k, bool lit) {
  // k runs from 1 to 10, as lamp_recipes passes it, and picks both the rung colour and its prize
  // from kLadderPrizes.
  const QColor c = kLadderColours[k - 1];
  draw_svg(p, ":/lamp.svg", QRectF(0, 0, 63, 55), lamp_colours(c, lit));
  letter(p, prize_text(kLadderPrizes[static_cast<std::size_t>(k - 1)]), QRectF(6, 5, 51, 45),
         lamp_lettering(c, lit, 25));
}

// A lit jackpot passes an empty Recolour, so the source keeps its own colours. A dark one dims
// each of the six key colours with unlit and hides the glow.
void paint_jackpot_lamp(QPainter& p, Kit&, bool lit) {
  const QStringList keys = {"#fff4c8", "#ff6a10", "#6e0c00", "#ffe82a", "#ff9a00", "#ffd040"};
  Recolour colours;
  if (!lit) {
    for (const QString& k : keys) colours.append(qMakePair(k, hex(unlit(QColor(k), 0.36, 0.65))));
    colours.append(
        qMakePair(QString("id=\"glow\" opacity=\"1\""), QString("id=\"glow\" opacity=\"0\"")));
  }
  const QRectF box(0, 0, 127, 119);
  draw_svg(p, ":/jackpot.svg", box, colours);

  // The prize is lettered twice: first the rim style, then the face on top. The face's gradient
  // runs from the prize box's top to its bottom.
  const QRectF prize = svg_element(":/jackpot.svg", "prize", box);
  letter(p, QString::fromUtf8("£25"), prize, lettering(Letters::jackpot_prize_rim));
  letter(p, QString::fromUtf8("£25"), prize,
         lettering(lit ? Letters::jackpot_prize_lit : Letters::jackpot_prize_dark, prize.top(),
                   prize.bottom()));
  const QRectF word = svg_element(":/jackpot.svg", "word", box);
  letter(p, "JACKPOT", word,
         lettering(lit ? Letters::jackpot_word_lit : Letters::jackpot_word_dark, word.top(),
                   word.bottom()));
}

// ---- Nudge panel and Nudge Now -----------------------------------------------------------------

void paint_nudge_panel(QPainter& p, Kit& kit, const QString& lit_lamps) {
  // The fixed part of the panel (body, grained glass, header and two-line caption) is one sprite
  // under a single key. Every nudge panel image of a scale shares it, and only the lamps differ.
  const QRectF box(0, 0, 214, 192);
  const QString source = ":/nudge_panel.svg";
  blit(p, {0, 0}, kit.sprite("nudge-panel", box.size(), [&](QPainter& q) {
    draw_svg(q, source, box);
    grain(q, svg_element(source, "glass", box), 8, 0.05);
    letter(q, "NUDGES", svg_element(source, "header", box),
           lettering(Letters::nudge_heading, 14, 44));
    const Lettering caption = lettering(Letters::nudge_caption);
    const QRectF c = svg_element(source, "caption", box);
    // The caption box is split into an upper and a lower half, one line in each.
    letter(q, "NUDGE THE REELS WITH", QRectF(c.left(), c.top(), c.width(), c.height() / 2),
           caption);
    letter(q, "THE HOLD BUTTONS", QRectF(c.left(), c.center().y(), c.width(), c.height() / 2),
           caption);
  }));
  // Each lamp is its own sprite keyed by its number and lit state, so a scale holds at most ten
  // lamp sprites whatever the panel.
  for (int i = 1; i <= 5; ++i) {
    // A lamp is lit when its digit appears in lit_lamps. For example, "135" lights lamps 1, 3 and
    // 5.
    const bool lit = lit_lamps.contains(QChar('0' + i));
    const QRectF r = svg_element(source, QString("lamp%1").arg(i), box);
    blit(p, r.topLeft(),
         kit.sprite(QString("nudge-lamp-%1-%2").arg(i).arg(lit), r.size(), [&](QPainter& q) {
           const QRectF lamp(QPointF(0, 0), r.size());
           draw_svg(q, ":/round_lamp.svg", lamp, lamp_colours(kNudgeLamp, lit));
           Lettering s = lamp_lettering(darker(kNudgeLamp, 0.3), lit, 28);
           // The number is moved down one pixel inside the lamp.
           letter(q, QString::number(i), lamp.adjusted(0, 1, 0, 1), s);
         }));
  }
}

// The lamps a nudge panel image shows lit, read from its name: "nudge123" lights 1 to 3,
// "nudge0" none.
QString nudge_lamps(Image image) {
  // The five characters of the "nudge" prefix are skipped. "nudge24" gives "24", and "nudge0"
  // gives "0", which becomes an empty string.
  const std::string_view name = image_name(image);
  const QString digits = QString::fromUtf8(name.data() + 5, static_cast<int>(name.size()) - 5);
  return digits == "0" ? QString() : digits;
}

void paint_nudge_now(QPainter& p, Kit&, bool lit) {
  draw_svg(p, ":/lamp_wide.svg", QRectF(0, 0, 79, 47), lamp_colours(kNudgeNow, lit));
  const Lettering s = lamp_lettering(kNudgeNow, lit, 18);
  letter(p, "NUDGE", QRectF(5, 6, 69, 18), s);
  letter(p, "NOW", QRectF(5, 23, 69, 18), s);
}

// ---- Streak grid -------------------------------------------------------------------------------

constexpr double kBall = 41;  // diameter of an S ball on the grid

// A faded S ball: the blue ball greyed and dimmed, as an unlit square shows it.
const QImage& faded_ball(Kit& kit, QSizeF box) {
  // The key holds only the box width, since ball_box derives the height from it.
  return kit.cached(QString("faded-ball-%1").arg(box.width()), [&kit, box] {
    // The pixels are converted to straight, non-premultiplied ARGB32, so the channel arithmetic
    // below works on true colour values.
    QImage ball = kit.symbol(StripSymbol::blue_s, box).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ball.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(ball.scanLine(y));
      for (int x = 0; x < ball.width(); ++x) {
        const QRgb c = line[x];
        const int grey = qGray(c);
        auto f = [grey](int v, int tint) {
          // Each channel mixes three parts grey with one part its own value, scales to 45%, adds a
          // tint and is clamped. For example, a white pixel gives 255, then 114, so red becomes
          // 124 and blue 138.
          return std::clamp((grey * 3 + v) / 4 * 45 / 100 + tint, 0, 255);
        };
        // The alpha channel is kept, so the ball's outline and soft edge stay as they were.
        line[x] = qRgba(f(qRed(c), 10), f(qGreen(c), 8), f(qBlue(c), 24), qAlpha(c));
      }
    }
    // The result goes back to premultiplied format for blitting.
    return ball.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  });
}

// The box a ball symbol is drawn in for a ball of the given diameter (its circle is 82 of 120).
QSizeF ball_box(double diameter) {
  // The width is scaled so the symbol's circle is the given diameter, and the height keeps the
  // symbol's aspect ratio.
  const double w = diameter * kSymbolWidth / 82.0;
  return {w, w * kSymbolHeight / kSymbolWidth};
}

// The ball image's top left corner is placed half a box up and to the left of the centre, which
// centres it.
void place_ball(QPainter& p, const QImage& ball, QSizeF box, QPointF centre) {
  blit(p, centre - QPointF(box.width() / 2, box.height() / 2), ball);
}

enum class SquareState { off, blue, red };

// Save and restore keep the socket's pen and brush from reaching the ball drawing. The half-pixel
// inset keeps the rounded edge inside the 49 by 49 square.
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
  const QSizeF box = ball_box(kBall);
  const QPointF centre = r.center();
  // An off square shows only the faded ball, with no halo.
  if (state == SquareState::off) {
    place_ball(p, faded_ball(kit, box), box, centre);
    return;
  }
  const bool blue = state == SquareState::blue;
  // The halo has the ball's radius and is blue or red to match the lit ball.
  halo_circle(p, centre, kBall / 2, blue ? QColor(90, 160, 255, 230) : QColor(255, 80, 60, 230), 4);
  place_ball(p, kit.symbol(blue ? StripSymbol::blue_s : StripSymbol::red_s, box), box, centre);
}

void paint_grid_frame(QPainter& p, Kit& kit) {
  const QRectF box(0, 0, 187, 189);
  draw_svg(p, ":/grid_frame.svg", box);
  grain(p, svg_element(":/grid_frame.svg", "glass", box), 8, 0.05);
  const QSizeF ball = ball_box(kBall);
  // Square origins step by 56 from 16, and 24.5 is half a 49 pixel square. For example, row 0,
  // column 2 is centred at 152.5, 40.5.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      place_ball(p, faded_ball(kit, ball), ball,
                 QPointF(16 + 56 * col + 24.5, 16 + 56 * row + 24.5));
}

}  // namespace

// This follows the button mapping: a dark lamp dims three keys with unlit, keeps the fourth at the
// plain colour and sets the glow's opacity to 0.
Recolour lamp_colours(const QColor& c, bool lit) {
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

// k runs from 1 to 10, as for the ladder lamps.
QColor ladder_colour(int k) {
  return kLadderColours[k - 1];
}

std::vector<Recipe> lamp_recipes() {
  std::vector<Recipe> book;
  // Each of the ten rungs gets a lit and a dark image, from cash_light(k) and cash_dark(k).
  for (int k = 1; k <= 10; ++k) {
    for (bool lit : {true, false})
      book.push_back({lit ? cash_light(k) : cash_dark(k),
                      {63, 55},
                      {":/lamp.svg", kNarrowFont},
                      [k, lit](QPainter& p, Kit& kit) { paint_ladder_lamp(p, kit, k, lit); }});
  }
  // The jackpot is rung 11: its images come from cash_light(11) and cash_dark(11), with a larger
  // size and its own source.
  for (bool lit : {true, false})
    book.push_back({lit ? cash_light(11) : cash_dark(11),
                    {127, 119},
                    {":/jackpot.svg", kNarrowFont},
                    [lit](QPainter& p, Kit& kit) { paint_jackpot_lamp(p, kit, lit); }});

  // This walks the images one at a time from nudge0 up to nudge12345, so every panel image must
  // lie between those two in Image's order.
  for (Image image = Image::nudge0; image <= Image::nudge12345; image = image_at(image, 1)) {
    const QString lamps = nudge_lamps(image);
    book.push_back({image,
                    {214, 192},
                    {":/nudge_panel.svg", ":/round_lamp.svg", kNarrowFont},
                    [lamps](QPainter& p, Kit& k) { paint_nudge_panel(p, k, lamps); }});
  }
  for (bool lit : {true, false})
    book.push_back({lit ? Image::nudgenowpiclight : Image::nudgenowpicdark,
                    {79, 47},
                    {":/lamp_wide.svg", kNarrowFont},
                    [lit](QPainter& p, Kit& k) { paint_nudge_now(p, k, lit); }});

  // The slight image is the off square, with a faded ball.
  const std::pair<Image, SquareState> squares[] = {{Image::slight, SquareState::off},
                                                   {Image::sblue, SquareState::blue},
                                                   {Image::sred, SquareState::red}};
  for (const auto& [image, state] : squares)
    book.push_back(
        {image,
         {49, 49},
         {symbol_source(StripSymbol::blue_s), symbol_source(StripSymbol::red_s), kSansBoldFont},
         [state](QPainter& p, Kit& k) { paint_streak_square(p, k, state); }});
  book.push_back({Image::gridframe,
                  {187, 189},
                  {":/grid_frame.svg", symbol_source(StripSymbol::blue_s), kSansBoldFont},
                  paint_grid_frame});
  return book;
}

}  // namespace plindle::art
