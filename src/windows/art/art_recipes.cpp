// The recipe book: the piece files' recipes in the order of the image table.
#include "windows/art/art_recipes.hpp"

#include <algorithm>

namespace plindle::art {

namespace {

// Joins the piece files' lists and sorts them by the image's value, so the book follows the image
// table whatever order the piece files list their recipes in.
std::vector<Recipe> make_recipes() {
  std::vector<Recipe> book;
  for (const std::vector<Recipe>& part : {reel_recipes(), lamp_recipes(), button_recipes(),
                                          logo_recipes(), pay_strip_recipes(), panel_recipes()})
    book.insert(book.end(), part.begin(), part.end());
  std::sort(book.begin(), book.end(),
            [](const Recipe& a, const Recipe& b) { return a.image < b.image; });
  return book;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the pointers that find_recipe
// hands out stay valid.
const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> book = make_recipes();
  return book;
}

// A linear scan in which the first recipe for the image wins, returning nullptr when no piece file
// paints it.
const Recipe* find_recipe(Image image) {
  for (const Recipe& r : recipes())
    if (r.image == image) return &r;
  return nullptr;
}

// Each group is named by its first and last image in the table.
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
