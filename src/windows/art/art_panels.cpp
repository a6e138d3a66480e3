// The glass panels: the blue band behind the buttons, the streak legend and the Statistics
// window's background.
#include <QFontMetricsF>
#include <QLinearGradient>
#include <algorithm>
#include <vector>

#include "ground/slots.hpp"
#include "windows/art/art_lettering.hpp"
#include "windows/art/art_paint.hpp"
#include "windows/art/art_pieces.hpp"
#include "windows/front/layout.hpp"

namespace plindle::art {

namespace {

// Draws the band SVG at 798×88 and adds grain over its "glass" element. It then sinks a dark
// rounded well with a chrome ring under each of the six button slots. Slot positions come from
// slot_rect and are shifted by the Image2 slot's top-left corner, so the wells land in the band's
// own coordinates.
void paint_band(QPainter& p, Kit&) {
  const QRectF box(0, 0, 798, 88);
  draw_svg(p, ":/band.svg", box);
  grain(p, svg_element(":/band.svg", "glass", box), 0, 0.05);
  // A well round each button, so the caps stand in the band.
  const QPointF origin(slot_rect(SlotId::Image2).left, slot_rect(SlotId::Image2).top);
  for (SlotId s : {SlotId::cancelbutton, SlotId::hold1, SlotId::hold2, SlotId::hold3,
                   SlotId::stopper, SlotId::start}) {
    const SlotRect r = slot_rect(s);
    // Translated into band coordinates and grown by 4 on every side. For example, an 80×50 button
    // gets an 88×58 well.
    const QRectF well =
        QRectF(r.left, r.top, r.width, r.height).translated(-origin).adjusted(-4, -4, 4, 4);
    // The save/restore pair keeps the antialiasing, pen and brush changes local, so chrome_ring
    // and later callers get the painter back as it came in.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(well.topLeft(), well.bottomLeft());
    g.setColorAt(0.0, QColor(0, 0, 0, 230));
    g.setColorAt(1.0, QColor(20, 30, 70, 230));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(well, 14, 14);
    p.restore();
    // The ring sits 1.5 outside the well with radius 15.5, the well's 14 plus 1.5, so its corners
    // stay concentric with the well's.
    chrome_ring(p, well.adjusted(-1.5, -1.5, 1.5, 1.5), 1.6, 15.5);
  }
}

// Glass and a chrome ring, then three lines, each made of coloured parts and centred in the box.
// The font shrinks from 14 px towards 12 px until every line fits.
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
  // Sums the advances of a line's parts. The font is captured by reference, so this measures at
  // whatever pixel size the loop below has set.
  auto line_width = [&font](const std::vector<Part>& line) {
    double w = 0;
    for (const Part& part : line) w += QFontMetricsF(font).horizontalAdvance(part.text);
    return w;
  };
  // True only when every line is at most 175 wide, which is the box width less 10.
  auto fits = [&] {
    return std::all_of(lines.begin(), lines.end(), [&](const std::vector<Part>& l) {
      return line_width(l) <= box.width() - 10;
    });
  };
  int size = 14;  // down to 12 at most: a cap height of 9 pixels at 100%
  // Tries 14 first, then steps down while the text is too wide. The loop stops at 12 even if a
  // line still overflows. If 14 is too wide but 13 fits, it ends at 13.
  for (font.setPixelSize(size); size > 12 && !fits(); font.setPixelSize(--size)) {
  }
  p.setFont(font);
  const double line_step = 16.5;
  // The middle line's baseline sits at the box centre plus half a cap height, which centres its
  // capitals vertically. The first line is one step above that.
  const double first = box.center().y() - line_step + cap_height(size) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    double x = box.center().x() - line_width(lines[i]) / 2;
    const double base = first + static_cast<double>(i) * line_step;
    for (const Part& part : lines[i]) {
      p.setPen(QColor(0, 0, 0, 220));
      // The dark copy goes down first, 0.8 right and down, so the coloured text on top reads as
      // lit with a shadow.
      p.drawText(QPointF(x + 0.8, base + 0.8), part.text);
      p.setPen(part.colour);
      p.drawText(QPointF(x, base), part.text);
      // Moving by each part's own advance keeps the parts end to end, matching the width that
      // line_width centred.
      x += QFontMetricsF(font).horizontalAdvance(part.text);
    }
  }
}

}  // namespace

// Fills three horizontal bands: a red header from 0 to 50, cream from 50 to 238 and dark from 238
// to 309. It then lays chrome bars over the two seams, adds two button wells, and letters the
// heading last so it stays above the rays.
void paint_statistics_background(QPainter& p, Kit&) {
  const QRectF box(0, 0, 426, 309);
  // Header in the cabinet's red.
  QLinearGradient red(0, 0, 0, 50);
  red.setColorAt(0.0, QColor(30, 0, 4));
  red.setColorAt(0.6, QColor(110, 0, 16));
  red.setColorAt(1.0, QColor(40, 0, 6));
  p.fillRect(QRectF(0, 0, 426, 50), red);
  p.save();
  // The clip keeps the rays inside the header band instead of spilling onto the cream.
  p.setClipRect(QRectF(0, 0, 426, 50));
  rays(p, QPointF(213, 26), 260, 32, QColor(255, 80, 40, 36), QColor(0, 0, 0, 0));
  p.restore();
  // Light glass behind the figures, where the labels and boxes stand.
  QLinearGradient cream(0, 50, 0, 238);
  cream.setColorAt(0.0, QColor(255, 246, 228));
  cream.setColorAt(1.0, QColor(246, 224, 190));
  p.fillRect(QRectF(0, 50, 426, 188), cream);
  // A thin rule down the cream area, from y 58 to 210.
  p.fillRect(QRectF(202.5, 58, 1.5, 152), QColor(190, 160, 120));
  // The button band.
  QLinearGradient dark(0, 238, 0, 309);
  dark.setColorAt(0.0, QColor(60, 0, 10));
  dark.setColorAt(1.0, QColor(16, 0, 2));
  p.fillRect(QRectF(0, 238, 426, 71), dark);
  // The bars are drawn after all the fills so they cover the seams at y 50 and y 238.
  chrome_bar(p, QRectF(0, 48, 426, 3));
  chrome_bar(p, QRectF(0, 236, 426, 3));
  // Wells for the two 97×35 buttons: a dark fill 3 larger on each side and a ring 4.5 larger with
  // radius 11.5.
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

// Each recipe pairs an image with its logical size, the sources it is drawn from and its painter.
// These sizes match the boxes that paint_band and paint_legend draw in.
std::vector<Recipe> panel_recipes() {
  return {{Image::blueband, {798, 88}, {":/band.svg"}, paint_band},
          {Image::legend, {185, 57}, {kSansFont}, paint_legend}};
}

}  // namespace plindle::art
