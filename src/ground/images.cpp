// Image names.
#include "ground/images.hpp"

#include <array>

namespace plindle {

namespace {
// Stringized from PLINDLE_IMAGES in enum order, so an Image's value indexes its name and a name's
// index converts back to its Image.
constexpr std::array<std::string_view, static_cast<std::size_t>(Image::kCount)> kImageNames = {
#define PLINDLE_NAME(n) #n,
    PLINDLE_IMAGES(PLINDLE_NAME)
#undef PLINDLE_NAME
};
}  // namespace

std::string_view image_name(Image image) {
  return kImageNames[static_cast<std::size_t>(image)];
}

std::optional<Image> image_by_name(std::string_view name) {
  // A linear search with exact comparison; kCount has no name here, so "kCount" finds nothing.
  for (std::size_t i = 0; i < kImageNames.size(); ++i)
    if (kImageNames[i] == name) return static_cast<Image>(i);
  return std::nullopt;
}

}  // namespace plindle
