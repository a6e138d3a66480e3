// The Statistics window as the machine keeps it: its boxes, its two flashing
// buttons and whether it is open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ground/images.hpp"

namespace plindle {

// clang-format off
#define PLINDLE_STATS_BOXES(X) \
  X(moneyin) X(moneyout) X(text6) X(text2) X(text3) \
  X(pcent) X(text4) X(difference) X(text1) X(text5)
// clang-format on

enum class StatsBox : unsigned char {
#define PLINDLE_ENUM(n) n,
  PLINDLE_STATS_BOXES(PLINDLE_ENUM)
#undef PLINDLE_ENUM
      kCount
};
constexpr std::size_t kStatsBoxCount = static_cast<std::size_t>(StatsBox::kCount);

std::string_view stats_box_name(StatsBox box);
std::optional<StatsBox> stats_box_by_name(std::string_view name);

// The window's labels, left column then right column, and their boxes.
struct StatsRow {
  std::string_view label;
  StatsBox box;
};
extern const StatsRow kStatsLeftColumn[5];
extern const StatsRow kStatsRightColumn[5];

struct StatisticsWindow {
  bool open = false;
  std::string boxes[kStatsBoxCount];
  Image reset = Image::resetlight;  // Picture1
  Image back = Image::backlight;    // picture2
  const std::string& box(StatsBox b) const { return boxes[static_cast<std::size_t>(b)]; }
};

}  // namespace plindle
