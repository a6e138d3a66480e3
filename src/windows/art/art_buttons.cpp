// The buttons: the machine's push buttons lit and dark, the Statistics screen's buttons and the
// coin slot's plate.
#include <tuple>

#include "windows/art/art_lettering.hpp"
#include "windows/art/art_paint.hpp"
#include "windows/art/art_pieces.hpp"

namespace plindle::art {

namespace {

// Key colours of the button sources.
Recolour button_colours(const QColor& c, bool lit) {
  // Lit caps map the four key colours of the button source to shades of the role colour: the
  // highlight lighter by 0.72, the body the colour itself, the shadow darker by 0.42 and the mid
  // tone lighter by 0.35.
  if (lit)
    return {{"#fff6c0", hex(lighter(c, 0.72))},
            {"#ffd21a", hex(c)},
            {"#9a6a00", hex(darker(c, 0.42))},
            {"#ffe060", hex(lighter(c, 0.35))}};
  // Dark caps use dimmed shades from unlit, except the fourth key, which keeps the plain colour. A
  // fifth pair rewrites the glow element's opacity from 1 to 0, so a dark cap shows no glow.
  return {{"#fff6c0", hex(unlit(lighter(c, 0.3), 0.36, 0.6))},
          {"#ffd21a", hex(unlit(c, 0.25, 0.65))},
          {"#9a6a00", hex(unlit(c, 0.13, 0.6))},
          {"#ffe060", hex(c)},
          {"id=\"glow\" opacity=\"1\"", "id=\"glow\" opacity=\"0\""}};
}

// The button legends and colours by role.
enum class ButtonRole { start, hold, streak, cancel, nudge };

// What a button role paints: its legend text, its cap colour and whether the lit legend is dark.
struct RoleLook {
  QString legend;
  QColor colour;
  bool dark_legend;  // lit legend in black (light caps) or white (dark caps)
};

// Hold and Nudge share the same yellow. Streak is the only role with a white lit legend. The
// return after the switch is reached only for a value outside the enum, and it gives an empty
// legend.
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

// The cap fills 86 by 56 at 100%, and the legend at size 24 is fitted into the inset box from 9,6
// that is 68 by 41. The kit is not used.
void paint_button(QPainter& p, Kit&, ButtonRole role, bool lit) {
  const RoleLook look = role_look(role);
  draw_svg(p, ":/button.svg", QRectF(0, 0, 86, 56), button_colours(look.colour, lit));
  letter(p, look.legend, QRectF(9, 6, 68, 41),
         cap_lettering(look.colour, look.dark_legend, lit, 24));
}

// Reset is red and Return is blue. Both pass false for dark_legend, so their lit legends are white
// with an outline.
void paint_statistics_button(QPainter& p, Kit&, bool reset, bool lit) {
  const QColor c = reset ? QColor(236, 44, 32) : QColor(40, 130, 255);
  draw_svg(p, ":/small_button.svg", QRectF(0, 0, 97, 35), button_colours(c, lit));
  letter(p, reset ? "RESET" : "RETURN", QRectF(8, 4.5, 81, 25), cap_lettering(c, false, lit, 19));
}

// The coin plate is always drawn lit, on the same source as the buttons scaled down to 65 by 41,
// with a size 18 legend.
void paint_coins(QPainter& p, Kit&) {
  const QColor gold(255, 192, 32);
  draw_svg(p, ":/button.svg", QRectF(0, 0, 65, 41), button_colours(gold, true));
  letter(p, "COINS", QRectF(7, 4, 51, 31), cap_lettering(gold, true, true, 18));
}

}  // namespace

// Each recipe pairs an image with its size at 100%, the sources it draws from and a painter that
// takes a painter and a kit.
std::vector<Recipe> button_recipes() {
  std::vector<Recipe> book;
  // The stoppic images are painted with the STREAK role.
  const std::tuple<Image, ButtonRole, bool> buttons[] = {
      {Image::startpiclight, ButtonRole::start, true},
      {Image::startpicdark, ButtonRole::start, false},
      {Image::holdpiclight, ButtonRole::hold, true},
      {Image::holdpicdark, ButtonRole::hold, false},
      {Image::stoppiclight, ButtonRole::streak, true},
      {Image::stoppicdark, ButtonRole::streak, false},
      {Image::cancelpiclight, ButtonRole::cancel, true},
      {Image::cancelpicdark, ButtonRole::cancel, false},
      {Image::nudgepiclight, ButtonRole::nudge, true},
      {Image::nudgepicdark, ButtonRole::nudge, false},
  };
  // The lambda captures role and lit by value, so each recipe keeps its own button after the loop
  // has moved on.
  for (const auto& [image, role, lit] : buttons)
    book.push_back(
        {image, {86, 56}, {":/button.svg", kNarrowFont}, [role, lit](QPainter& p, Kit& k) {
           paint_button(p, k, role, lit);
         }});

  // The back images carry reset false and so read RETURN. The reset images read RESET.
  const std::tuple<Image, bool, bool> side[] = {{Image::backlight, false, true},
                                                {Image::backdark, false, false},
                                                {Image::resetlight, true, true},
                                                {Image::resetdark, true, false}};
  for (const auto& [image, reset, lit] : side)
    book.push_back(
        {image, {97, 35}, {":/small_button.svg", kNarrowFont}, [reset, lit](QPainter& p, Kit& k) {
           paint_statistics_button(p, k, reset, lit);
         }});

  // paint_coins already has the painter's signature, so it is stored directly with no lambda.
  book.push_back({Image::coins, {65, 41}, {":/button.svg", kNarrowFont}, paint_coins});
  return book;
}

}  // namespace plindle::art
