// The machine's artwork piece by piece. Each piece file paints its images in their own
// coordinates at 100% and lists their recipes beside its painters; what the pieces share is
// declared here too.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "ground/images.hpp"
#include "reels/strip.hpp"
#include "windows/art/art_kit.hpp"
#include "windows/art/art_paint.hpp"

namespace plindle::art {

// How a named image is made: its size, the resources it is drawn from (SVG sources and fonts)
// and the painter, which paints at 100% coordinates (0, 0, width, height) on a painter already
// scaled to the image's pixels.
struct Recipe {
  Image image;
  QSize size;  // at 100%
  QStringList sources;
  std::function<void(QPainter&, Kit&)> paint;
};

// The recipes of each piece file.
std::vector<Recipe> reel_recipes();       // art_reels: reel windows, blur frames
std::vector<Recipe> lamp_recipes();       // art_lamps: cash ladder, nudge panel, streak grid
std::vector<Recipe> button_recipes();     // art_buttons: buttons, Statistics buttons, coins
std::vector<Recipe> logo_recipes();       // art_logo: the two top logos
std::vector<Recipe> pay_strip_recipes();  // art_pay_strip: the pay-table strip
std::vector<Recipe> panel_recipes();      // art_panels: the band, the streak legend

// The image `offset` places after `first` in the image table.
inline Image image_at(Image first, int offset) {
  return static_cast<Image>(static_cast<int>(first) + offset);
}

// Shared by the lamps and the splash banner: the colour of ladder lamp k (1..10), and the key
// colours of the lamp sources (lamp, round lamp, wide lamp) for a colour, lit or dark.
QColor ladder_colour(int k);
Recolour lamp_colours(const QColor& c, bool lit);

// How the pay-table strip lays out a line, in its coordinates at 100%: the three symbols, the
// place of each one's picture (drawn from the kit, valid while the kit lives) and the prize.
struct PayStripLine {
  std::array<StripSymbol, 3> symbols{};
  std::array<QRectF, 3> pictures;
  std::array<const QImage*, 3> images{};
  QString prize;
  QRectF prize_box;
};
// The strip's lines in ladder order, at the kit's scale.
std::vector<PayStripLine> pay_strip_layout(Kit& kit);

// The side screens' artwork and the icon, outside the image table.
void paint_statistics_background(QPainter& p, Kit& kit);  // 426 x 309
void paint_splash_banner(QPainter& p, Kit& kit);          // 480 x 300
// The application icon at a size in pixels.
QImage icon_image(int size);

}  // namespace plindle::art
