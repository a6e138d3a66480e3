// The recipe book of the artwork: for every named image, its size, the resources it is drawn
// from and the piece that paints it.
#pragma once

#include <QPainter>
#include <QSize>
#include <QStringList>
#include <functional>
#include <vector>

#include "ground/images.hpp"
#include "windows/art/art_pieces.hpp"

namespace plindle::art {

struct Recipe {
  Image image;
  QSize size;           // at 100%
  QStringList sources;  // resources (SVG sources and fonts)
  std::function<void(QPainter&, Kit&)> paint;
};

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
