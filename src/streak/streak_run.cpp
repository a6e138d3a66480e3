// The streak run: the streak's name flashes, the grid animation starts and
// the reels are stopped one by one on a prize line drawn by colour. The reels
// only show the prize; their positions and squares stay as the game left them.
#include "streak/streak_run.hpp"

#include "ground/machine.hpp"
#include "payouts/cash_ladder.hpp"
#include "payouts/pay_table.hpp"
#include "payouts/win_line.hpp"
#include "reels/spin.hpp"

namespace plindle {

namespace {

constexpr int kLastOpeningStep = 20;

// The prize row for the current step, or null outside 1..11.
const StreakPrize* current_prize(const Machine& m) {
  if (m.streak_prize < 1 || m.streak_prize > static_cast<int>(kStreakPrizes.size())) return nullptr;
  return &kStreakPrizes[static_cast<std::size_t>(m.streak_prize - 1)];
}

void start_line_animation(Machine& m) {
  switch (m.streak_colour) {
    case Word::red: m.enable(TimerId::redstreak); break;
    case Word::blue: m.enable(TimerId::bluestreak); break;
    case Word::mixed: m.enable(TimerId::mixedstreak); break;
    default: break;
  }
}

void stop_reel_on_prize(Machine& m, int k) {
  if (const StreakPrize* p = current_prize(m)) {
    const PrizeReel& reel = p->reels[static_cast<std::size_t>(k - 1)];
    m.show(reel_slot(k), reel.picture);
    m.line_symbol(k) = reel.line_symbol;
  }
}

// What the opening shows at a step; false at a step that shows nothing new.
bool show_opening_step(Machine& m, int step) {
  if (step >= 2 && step < kLastOpeningStep && step % 2 == 0) {
    m.show_literal("");
    return true;
  }
  if (step >= 3 && step < kLastOpeningStep) {
    // An unknown colour has no name to flash.
    if (std::string_view text = streak_message(m.streak_colour); !text.empty()) {
      m.show_literal(text);
      return true;
    }
  }
  return false;
}

}  // namespace

void tick_start_winstreak(Machine& m) {
  m.disable(SlotId::start);
  int step = m.winstreak_step;
  if (step == 1) {
    m.play(Cue::winner);
  } else if (step >= 2 && step < kLastOpeningStep) {
    show_opening_step(m, step);
  } else if (step == kLastOpeningStep) {
    start_line_animation(m);
    m.show_literal("    ** HERE WE GO **");
    m.winstreak_step = 1;
    m.disable(TimerId::start_winstreak);
    begin_streak(m);
    m.disable(SlotId::stopper);
    return;
  }
  // Step 0, the first run after start-up, only counts on.
  ++m.winstreak_step;
}

std::int64_t quiet_start_winstreak(const Machine& m) {
  if (m.slot(SlotId::start).enabled || m.winstreak_step > kLastOpeningStep) return 0;
  return kLastOpeningStep - m.winstreak_step;
}

void pass_start_winstreak(Machine& m, std::int64_t n) {
  const int first = m.winstreak_step;
  m.winstreak_step = static_cast<std::int16_t>(first + n);
  for (int step = m.winstreak_step - 1; step >= first && step >= 2; --step)
    if (show_opening_step(m, step)) break;
}

void begin_streak(Machine& m) {
  m.disable(SlotId::start);
  bool drawn = false;
  for (const StreakRange& range : kStreakRanges) {
    if (range.colour != m.streak_colour) continue;
    m.streak_prize = m.draw(range.top_step);
    drawn = true;
  }
  // The clock is mixed in whatever the colour; an unknown one keeps the last prize.
  if (!drawn) m.random.reseed(m.time_of_day());
  m.enable(TimerId::spinreel1);
}

void streak_stop_reel1(Machine& m) {
  stop_reel_on_prize(m, 1);
  m.enable(TimerId::spinreel2);
}

void streak_stop_reel2(Machine& m) {
  stop_reel_on_prize(m, 2);
  m.enable(TimerId::spinreel3);
}

void streak_stop_reel3(Machine& m) {
  stop_reel_on_prize(m, 3);
  if (const StreakPrize* p = current_prize(m)) m.win_value = p->prize;
  m.last_win = m.win_value;
  darken_cash_ladder(m);
  add_to(m.streak_total, m.win_value);
  m.tally.win(prize_index(m.win_value));
  m.enable(TimerId::cash_win);
}

void tick_spinreel1(Machine& m) {
  if (spin_streak_reel(m, 1)) streak_stop_reel1(m);
}
void tick_spinreel2(Machine& m) {
  if (spin_streak_reel(m, 2)) streak_stop_reel2(m);
}
void tick_spinreel3(Machine& m) {
  if (spin_streak_reel(m, 3)) streak_stop_reel3(m);
}

}  // namespace plindle
