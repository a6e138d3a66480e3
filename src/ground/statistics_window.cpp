// The Statistics window's boxes by name, and its two columns.
#include "ground/statistics_window.hpp"

#include <array>

namespace plindle {

namespace {

// Filled from PLINDLE_STATS_BOXES in the order StatsBox is declared, so a box's number indexes its
// name.
constexpr std::array<std::string_view, kStatsBoxCount> kBoxNames = {
#define PLINDLE_NAME(n) #n,
    PLINDLE_STATS_BOXES(PLINDLE_NAME)
#undef PLINDLE_NAME
};

}  // namespace

// Each column pairs a label with its box, top to bottom; between them the two columns name each of
// the ten boxes once.
const StatsRow kStatsLeftColumn[5] = {{"Money In", StatsBox::moneyin},
                                      {"Money Out", StatsBox::moneyout},
                                      {"Drift", StatsBox::text6},
                                      {"Hopper", StatsBox::text2},
                                      {"CashBox", StatsBox::text3}};
const StatsRow kStatsRightColumn[5] = {{"Actual %", StatsBox::pcent},
                                       {"Target %", StatsBox::text4},
                                       {"Diff. %", StatsBox::difference},
                                       {"Last Win", StatsBox::text1},
                                       {"Streak Pot", StatsBox::text5}};

// box must be a real box: StatsBox::kCount would read one past the names.
std::string_view stats_box_name(StatsBox box) {
  return kBoxNames[static_cast<std::size_t>(box)];
}

// Exact, case-sensitive match on a box's name such as "text4", not on the label shown beside it;
// nullopt when no box has that name.
std::optional<StatsBox> stats_box_by_name(std::string_view name) {
  for (std::size_t i = 0; i < kBoxNames.size(); ++i)
    if (kBoxNames[i] == name) return static_cast<StatsBox>(i);
  return std::nullopt;
}

}  // namespace plindle
