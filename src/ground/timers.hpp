// The machine's periodic timers: names, intervals and roles, as one table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/scheduler.hpp"

namespace plindle {

// What a timer is to play:
//   lamps  the lamp flashing, running from start-up to the end;
//   game   a step of a game's sequence (reels, win, repeat, streak, nudges):
//          while one runs, the game has not come back to Start;
//   aside  runs beside a game or between games (a transfer, an animation,
//          a message, a selector waiting for Start);
//   stats  the Statistics window's own, while it is open.
enum class TimerRole : std::uint8_t { lamps, game, aside, stats };

// The timers by name: what each one's tick does.
//   butflash            flashes Start, the streak button, the hold and Cancel lamps
//   reelspin1..3        spins reel 1, 2 or 3 of a game (paid or spin-in) until it stops
//   spinreel1..3        spins reel 1, 2 or 3 of a streak run onto the drawn prize line
//   start_spin_in       the I LIKE IT pause before the spin-in's reel turns
//   banktocredits       moves the bank into credits, 25p a credit
//   wintobank           pays the win in hand into the bank, 20p a tick
//   bonus_win           shows the win, then BONUS WIN and the bonus that rounds it up
//   cash_win            the WINNER banner turning over the flashing prize lamp
//   start_repeatchance  the REPEAT banner flashing before the choice
//   yes_no              YES and NO in turn until the streak button stops them
//   yes_no2             holds the answer shown, then takes or refuses the repeat
//   start_winstreak     a streak's name flashing before its run
//   red/blue/mixedstreak  the streak grid's animation in that colour
//   nudgetimer          flashes the nudge lamps while nudges are left
//   addnudges           counts the nudges awarded onto the nudge panel
//   nudge_text          NUDGE NOW and the nudges left, in turn on the display
//   skill_nudges        the skill selector: a lamp at a time until Start stops it
//   pseudo_nudges       the random award's lamps, for show until Start draws it
//   percentagetimer     writes the Statistics window's boxes afresh
//   stats_Timer1        flashes the Statistics window's Reset and Return
// clang-format off
// Table order is also the order in which timers due at the same moment tick.
#define PLINDLE_TIMERS(X) \
  X(butflash, 150, lamps) \
  X(reelspin1, 50, game) X(reelspin2, 50, game) X(reelspin3, 50, game) \
  X(spinreel1, 50, game) X(spinreel2, 50, game) X(spinreel3, 50, game) \
  X(start_spin_in, 100, game) X(banktocredits, 100, aside) X(wintobank, 80, game) \
  X(bonus_win, 250, game) X(cash_win, 55, game) X(start_repeatchance, 50, game) \
  X(yes_no, 100, game) X(yes_no2, 100, game) X(start_winstreak, 120, game) \
  X(redstreak, 100, aside) X(bluestreak, 100, aside) X(mixedstreak, 100, aside) \
  X(nudgetimer, 150, game) X(addnudges, 350, game) X(nudge_text, 400, aside) \
  X(skill_nudges, 200, aside) X(pseudo_nudges, 100, aside) \
  /* the Statistics window's own timers */ \
  X(percentagetimer, 500, stats) X(stats_Timer1, 200, stats)
// clang-format on

enum class TimerId : std::uint8_t {
#define PLINDLE_ENUM(n, ms, role) n,
  PLINDLE_TIMERS(PLINDLE_ENUM)
#undef PLINDLE_ENUM
      kCount
};
constexpr std::size_t kTimerCount = static_cast<std::size_t>(TimerId::kCount);

struct TimerInfo {
  std::string_view name;
  Millis interval;
  TimerRole role;
};

inline constexpr std::array<TimerInfo, kTimerCount> kTimerTable = {{
#define PLINDLE_INFO(n, ms, r) {#n, ms, TimerRole::r},
    PLINDLE_TIMERS(PLINDLE_INFO)
#undef PLINDLE_INFO
}};

constexpr const TimerInfo& timer_info(TimerId id) {
  return kTimerTable[static_cast<std::size_t>(id)];
}
constexpr TimerRole timer_role(TimerId id) {
  return timer_info(id).role;
}
std::optional<TimerId> timer_by_name(std::string_view name);
std::array<Millis, kTimerCount> timer_intervals();

// The timers of one role as a bit mask, one bit per timer in table order.
constexpr std::uint64_t timers_of(TimerRole role) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < kTimerCount; ++i)
    if (kTimerTable[i].role == role) bits |= std::uint64_t{1} << i;
  return bits;
}

}  // namespace plindle
