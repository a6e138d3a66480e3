// The recipe book of the artwork: every named image's recipe, gathered from the piece files.
#pragma once

#include <QString>
#include <vector>

#include "ground/images.hpp"
#include "windows/art/art_pieces.hpp"

namespace plindle::art {

// Every named image that has artwork, in the order of the image table.
const std::vector<Recipe>& recipes();
// The recipe of an image, or nullptr.
const Recipe* find_recipe(Image image);

// The groups of the image table, for the contact sheet.
struct ImageGroup {
  QString title;
  Image first, last;
};
const std::vector<ImageGroup>& image_groups();

}  // namespace plindle::art
