// The lettering styles of the glass in one table, and the lamps' and caps' legends.
#include "windows/art/art_lettering.hpp"

#include <QLinearGradient>
#include <cmath>
#include <vector>

namespace plindle::art {

namespace {

// A style: the glass face at a size and letter spacing, a fill, the outline outside the letters
// and an optional drop shadow.
struct Style {
  double size;               // pixels at 100%
  int spacing;               // percent; 0 keeps the face's own
  std::vector<QColor> fill;  // one colour: flat; more: a gradient from top to foot, evenly
  QColor outline;
  double outline_width;  // pixels at 100%
  QColor shadow = Qt::transparent;
  QPointF shadow_offset = {0.0, 1.0};
};

// The table of styles. Each: size, letter spacing, fill, outline and its width, shadow and its
// offset. A switch, so that the compiler finds a style left out.
Style style_of(Letters name) {
  const QColor black(0, 0, 0);
  // clang-format off
  switch (name) {
    case Letters::jackpot_prize_rim:
      return {46, 0, {Qt::transparent}, QColor(60, 0, 0), 3.6};
    case Letters::jackpot_prize_lit:
      return {46, 0, {QColor(255, 80, 60), QColor(176, 0, 16)}, QColor(255, 255, 255), 2.0};
    case Letters::jackpot_prize_dark:
      return {46, 0, {QColor(110, 40, 36), QColor(66, 10, 12)}, QColor(120, 112, 100), 2.0};
    case Letters::jackpot_word_lit:
      return {19, 118, {QColor(255, 250, 200), QColor(255, 210, 40), QColor(200, 120, 0)},
              black, 1.0};
    case Letters::jackpot_word_dark:
      return {19, 118, {QColor(110, 100, 70), QColor(100, 80, 20), QColor(70, 48, 10)},
              black, 1.0};
    case Letters::nudge_heading:
      return {33, 125, {QColor(255, 255, 210), QColor(255, 226, 40), QColor(255, 160, 0)},
              QColor(60, 0, 6), 1.8, QColor(0, 0, 0, 120), {1.5, 2.0}};
    case Letters::nudge_caption:
      return {14, 106, {QColor(236, 214, 255)}, QColor(10, 0, 20), 1.0};
    case Letters::display_caption:  // caps 8 pixels high; the logo fits them to device pixels
      return {8 / cap_height(1), 112, {QColor(255, 226, 140)}, black, 1.0};
    case Letters::plaque_gold:
      return {24, 108, {QColor(255, 250, 200), QColor(255, 206, 40), QColor(214, 130, 0)},
              QColor(40, 10, 0), 1.2};
    case Letters::plaque_hot:
      return {24, 108, {QColor(255, 90, 60)}, QColor(40, 10, 0), 1.2};
    case Letters::pay_prize:
      return {15, 0, {QColor(255, 250, 200), QColor(255, 214, 40), QColor(230, 150, 0)},
              black, 1.0};
    case Letters::statistics_heading:
      return {34, 108, {QColor(255, 252, 220), QColor(255, 210, 40), QColor(220, 130, 0)},
              QColor(30, 0, 0), 1.6, QColor(0, 0, 0, 140), {1.5, 2.0}};
    case Letters::splash_subtitle:
      return {19, 130, {QColor(255, 224, 90)}, QColor(30, 0, 0), 1.2};
  }
  // clang-format on
  return {};
}

}  // namespace

Lettering lettering(Letters name, double top, double bottom) {
  const Style style = style_of(name);
  Lettering s;
  s.font = glass_font(style.size);
  if (style.spacing > 0) s.font.setLetterSpacing(QFont::PercentageSpacing, style.spacing);
  if (style.fill.size() == 1) {
    s.fill = style.fill.front();
  } else {
    QLinearGradient g(0, top, 0, bottom);
    const double last = static_cast<double>(style.fill.size() - 1);
    for (std::size_t i = 0; i < style.fill.size(); ++i)
      g.setColorAt(static_cast<double>(i) / last, style.fill[i]);
    s.fill = g;
  }
  s.outline = style.outline;
  s.outline_width = style.outline_width;
  s.shadow = style.shadow;
  s.shadow_offset = style.shadow_offset;
  return s;
}

Lettering lamp_lettering(const QColor& c, bool lit, double size) {
  Lettering s;
  s.font = glass_font(size);
  if (lit) {
    s.fill = QColor(255, 255, 255);
    s.outline = darker(c, 0.78);
    s.outline_width = 1.5;
  } else {
    s.fill = unlit(lighter(c, 0.55), 0.62, 0.55);
    s.outline = QColor(0, 0, 0, 230);
    s.outline_width = 1.2;
  }
  return s;
}

Lettering cap_lettering(const QColor& c, bool dark_legend, bool lit, double size) {
  Lettering s;
  s.font = glass_font(size);
  s.font.setLetterSpacing(QFont::PercentageSpacing, 106);
  if (lit && dark_legend) {
    s.fill = QColor(24, 16, 6);
    s.outline = Qt::transparent;
    s.outline_width = 0;
    s.shadow = QColor(255, 255, 255, 150);
    s.shadow_offset = {0.0, 1.0};
  } else if (lit) {
    s.fill = QColor(255, 255, 255);
    s.outline = darker(c, 0.7);
    s.outline_width = 1.3;
  } else {
    s.fill = unlit(lighter(c, 0.5), 0.66, 0.55);
    s.outline = QColor(0, 0, 0, 220);
    s.outline_width = 1.1;
  }
  return s;
}

QString prize_text(float prize) {
  if (prize == std::floor(prize)) return QString::fromUtf8("£%1").arg(static_cast<int>(prize));
  return QString::fromUtf8("£%1").arg(static_cast<double>(prize), 0, 'f', 2);
}

}  // namespace plindle::art
