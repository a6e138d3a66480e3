// The recipe book: each named image of the engine's table tied to the piece that draws it.
#include "windows/art/art_recipes.hpp"

#include <algorithm>
#include <string>

namespace plindle::art {

namespace {

Image image_at(Image first, int offset) {
  return static_cast<Image>(static_cast<int>(first) + offset);
}

// The lamps a nudge panel image shows lit, read from its name: "nudge123" lights 1 to 3,
// "nudge0" none.
QString nudge_lamps(Image image) {
  const std::string_view name = image_name(image);
  const QString digits = QString::fromUtf8(name.data() + 5, static_cast<int>(name.size()) - 5);
  return digits == "0" ? QString() : digits;
}

std::vector<Recipe> make_recipes() {
  std::vector<Recipe> book;
  auto add = [&book](Image image, QSize size, QStringList sources,
                     std::function<void(QPainter&, Kit&)> paint) {
    book.push_back({image, size, std::move(sources), std::move(paint)});
  };

  for (const ReelWindow& w : kWindows)
    add(w.picture, {115, 250}, reel_window_sources(w),
        [w](QPainter& p, Kit& k) { paint_reel_window(p, k, w); });
  for (int phase = 1; phase <= 4; ++phase)
    add(image_at(Image::effect1, phase - 1), {115, 250}, blur_frame_sources(),
        [phase](QPainter& p, Kit& k) { paint_blur_frame(p, k, phase); });

  for (int k = 1; k <= 10; ++k) {
    for (bool lit : {true, false})
      add(lit ? cash_light(k) : cash_dark(k), {63, 55}, ladder_lamp_sources(),
          [k, lit](QPainter& p, Kit& kit) { paint_ladder_lamp(p, kit, k, lit); });
  }
  for (bool lit : {true, false})
    add(lit ? cash_light(11) : cash_dark(11), {127, 119}, jackpot_lamp_sources(),
        [lit](QPainter& p, Kit& kit) { paint_jackpot_lamp(p, kit, lit); });

  for (Image image = Image::nudge0; image <= Image::nudge12345; image = image_at(image, 1)) {
    const QString lamps = nudge_lamps(image);
    add(image, {214, 192}, nudge_panel_sources(),
        [lamps](QPainter& p, Kit& k) { paint_nudge_panel(p, k, lamps); });
  }

  const std::pair<Image, SquareState> squares[] = {{Image::slight, SquareState::off},
                                                   {Image::sblue, SquareState::blue},
                                                   {Image::sred, SquareState::red}};
  for (const auto& [image, state] : squares)
    add(image, {49, 49}, streak_square_sources(),
        [state](QPainter& p, Kit& k) { paint_streak_square(p, k, state); });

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
  for (const auto& [image, role, lit] : buttons)
    add(image, {86, 56}, button_sources(),
        [role, lit](QPainter& p, Kit& k) { paint_button(p, k, role, lit); });
  for (bool lit : {true, false})
    add(lit ? Image::nudgenowpiclight : Image::nudgenowpicdark, {79, 47}, nudge_now_sources(),
        [lit](QPainter& p, Kit& k) { paint_nudge_now(p, k, lit); });

  const std::tuple<Image, bool, bool> side[] = {{Image::backlight, false, true},
                                                {Image::backdark, false, false},
                                                {Image::resetlight, true, true},
                                                {Image::resetdark, true, false}};
  for (const auto& [image, reset, lit] : side)
    add(image, {97, 35}, statistics_button_sources(),
        [reset, lit](QPainter& p, Kit& k) { paint_statistics_button(p, k, reset, lit); });

  for (bool second : {false, true})
    add(second ? Image::title2 : Image::title, {800, 115}, logo_sources(),
        [second](QPainter& p, Kit& k) { paint_logo(p, k, second); });

  add(Image::coins, {65, 41}, coins_sources(), paint_coins);
  add(Image::gridframe, {187, 189}, grid_frame_sources(), paint_grid_frame);
  add(Image::blueband, {798, 88}, band_sources(), paint_band);
  add(Image::paytable, {769, 26}, pay_table_sources(), paint_pay_table);
  add(Image::legend, {185, 57}, legend_sources(), paint_legend);

  std::sort(book.begin(), book.end(),
            [](const Recipe& a, const Recipe& b) { return a.image < b.image; });
  return book;
}

}  // namespace

const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> book = make_recipes();
  return book;
}

const Recipe* find_recipe(Image image) {
  for (const Recipe& r : recipes())
    if (r.image == image) return &r;
  return nullptr;
}

const std::vector<ImageGroup>& image_groups() {
  static const std::vector<ImageGroup> groups = {
      {"Reel windows", Image::bcm, Image::spc},
      {"Spinning-reel blur frames", Image::effect1, Image::effect4},
      {"Cash ladder lamps", Image::cash1light, Image::cash11dark},
      {"Nudge panel", Image::nudge0, Image::nudge12345},
      {"Streak grid squares", Image::slight, Image::sred},
      {"Buttons, lit and dark", Image::startpiclight, Image::nudgenowpicdark},
      {"Statistics screen buttons", Image::backlight, Image::resetdark},
      {"Top logo", Image::title, Image::title2},
      {"Fixed artwork of the machine window", Image::coins, Image::legend},
  };
  return groups;
}

}  // namespace plindle::art
