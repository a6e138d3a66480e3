// The repeat chance: a REPEAT banner, then YES and NO in turn until the Streak
// button stops them. The stop only looks like skill: the machine takes it on
// the answer it wants, judged by how much it has paid.
#include "payouts/repeat_chance.hpp"

#include <cmath>

#include "ground/machine.hpp"
#include "ground/shared.hpp"
#include "payouts/pay_table.hpp"
#include "payouts/stake.hpp"

namespace plindle {

namespace {

constexpr std::string_view kRepeatText = "       * REPEAT *";
constexpr std::string_view kNoText = "       * REPEAT *    NO";
constexpr std::string_view kYesText = " YES   * REPEAT *";
constexpr int kOpeningSteps = 10;
constexpr int kClosingTicks = 20;
constexpr double kJackpotRepeatCharge = kRepeatChargeCredits;

enum class Wanted { yes, either, no };

struct Decision {
  Wanted wanted;
  std::optional<Cue> cue;
};

const RepeatLimits* limits_for(const Machine& m) {
  for (const RepeatLimits& l : kRepeatLimits) {
    if (l.kind != m.repeat_kind) continue;
    if (l.kind == Word::winstreak && l.colour != m.streak_colour) continue;
    return &l;
  }
  return nullptr;
}

// A taken jackpot repeat is paid for with a quarter credit, so it is only
// granted when that quarter can be taken: with less in credit, or with so
// many credits that single precision cannot take a quarter off them, the
// offer is refused like a paid-out one. The chain of repeats counts on every
// £25 raising Actual % until a NO is forced; books too large for single
// precision to move (or a Money In of 0 or less) never force it, and this
// bound ends the chain whatever the books. Credits never go below zero.
bool repeat_paid_for(const Machine& m) {
  float after = m.credits;
  add_to(after, -kJackpotRepeatCharge);
  return m.credits >= kJackpotRepeatCharge && after < m.credits;
}

// An offer the table has no row for (an unknown streak colour, a measure that
// is negative or not a number) is refused like a paid-out one, so the cycle
// always ends.
Decision decide(const Machine& m) {
  const Decision refuse{Wanted::no, Cue::norepeat};
  const RepeatLimits* l = limits_for(m);
  if (!l) return refuse;
  if (l->kind == Word::jackpot && !repeat_paid_for(m)) return refuse;
  float v = l->measure == RepeatMeasure::actual_percent ? m.actual_percent : m.streak_total;
  if (std::isnan(v) || v < 0) return refuse;
  if (v <= l->yes_up_to) return {Wanted::yes, l->yes_cue};
  if (v <= l->either_up_to) return {Wanted::either, std::nullopt};
  return refuse;
}

bool accepts(Wanted wanted, int phase) {
  switch (wanted) {
    case Wanted::yes: return phase == 2;
    case Wanted::no: return phase == 1;
    default: return true;
  }
}

void close_feature(Machine& m) {
  show_bank_and_credits(m);
  m.streak_total = 0;
  m.disable(SlotId::stopper);
  m.enable(SlotId::start);
  m.repeat_kind = Word::unset;
}

void show_answer(Machine& m) {
  if (m.repeat_answer == Word::yes)
    m.show_literal(kYesText);
  else if (m.repeat_answer == Word::no)
    m.show_literal(kNoText);
}

}  // namespace

void tick_start_repeatchance(Machine& m) {
  int step = m.repeat_step;
  if (step == 0) {
    if (m.repeat_kind == Word::jackpot || m.repeat_kind == Word::winstreak)
      ++m.tally.repeats_offered[m.repeat_kind == Word::jackpot ? Tally::jackpot : Tally::streak];
    m.play(Cue::repeat);
    m.show_literal(kRepeatText);
  } else if (step >= 1 && step < kOpeningSteps) {
    m.show_literal(step % 2 == 1 ? kRepeatText : "");
  } else if (step == kOpeningSteps) {
    m.enable(TimerId::yes_no);
    m.disable(TimerId::start_repeatchance);
    m.repeat_step = 0;
    m.enable(SlotId::stopper);
    m.play(Cue::yesno);
    m.repeat_answer_shown = false;
    return;
  }
  ++m.repeat_step;
}

void click_stopper(Machine& m) {
  if (!m.running(TimerId::yes_no)) return;
  m.repeat_pressed = Word::yes;
  m.disable(SlotId::stopper);
}

void tick_yes_no(Machine& m) {
  m.enable(SlotId::stopper);

  // A stop before this cycle has shown anything is decided on its first answer.
  if (m.repeat_pressed == Word::yes && m.repeat_answer_shown) {
    Decision d = decide(m);
    if (accepts(d.wanted, m.repeat_phase)) {
      m.disable(TimerId::yes_no);
      m.enable(TimerId::yes_no2);
      if (d.cue) m.play(*d.cue);
      return;
    }
  }

  if (++m.repeat_phase > 2) m.repeat_phase = 1;
  if (m.repeat_phase == 1) {
    m.repeat_answer = Word::no;
    m.show_literal(kNoText);
    m.repeat_answer_shown = true;
  } else if (m.repeat_phase == 2) {
    m.repeat_answer = Word::yes;
    m.show_literal(kYesText);
    m.repeat_answer_shown = true;
  }

  // The count carries over from one offer to the next.
  if (++m.repeat_timeout_step >= kRepeatTimeoutTicks) {
    m.repeat_pressed = Word::yes;
    m.repeat_timeout_step = 0;
  }
}

std::int64_t quiet_start_repeatchance(const Machine& m) {
  const int step = m.repeat_step;
  if (step >= 1 && step < kOpeningSteps) return kOpeningSteps - step;
  return step < 0 ? -step : 0;
}

void pass_start_repeatchance(Machine& m, std::int64_t n) {
  m.repeat_step = static_cast<std::int16_t>(m.repeat_step + n);
  if (const int last = m.repeat_step - 1; last >= 1)
    m.show_literal(last % 2 == 1 ? kRepeatText : "");
}

void tick_yes_no2(Machine& m) {
  show_answer(m);
  if (++m.anim_step >= kClosingTicks) {
    m.anim_step = 0;
    m.disable(TimerId::yes_no2);
    resolve_repeat(m);
  }
}

std::int64_t quiet_yes_no2(const Machine& m) {
  return m.anim_step < kClosingTicks - 1 ? kClosingTicks - 1 - m.anim_step : 0;
}

void pass_yes_no2(Machine& m, std::int64_t n) {
  show_answer(m);
  m.anim_step = static_cast<std::int16_t>(m.anim_step + n);
}

void resolve_repeat(Machine& m) {
  bool yes = m.repeat_answer == Word::yes;
  // Credits can only have grown since the decision; should they have shrunk
  // (a script can set them), a repeat that cannot be paid for is refused.
  if (m.repeat_kind == Word::jackpot && yes && !repeat_paid_for(m)) yes = false;
  if (m.repeat_kind == Word::jackpot && yes) {
    // Paid like any win; the offer opens again when the payment ends.
    ++m.tally.repeats_taken[Tally::jackpot];
    m.tally.next_source = PaySource::jackpot_repeat;
    m.tally.win(prize_index(kJackpot));
    add_to(m.credits, -kJackpotRepeatCharge);
    show_bank_and_credits(m);
    m.win_value = kJackpot;
    m.enable(TimerId::wintobank);
  } else if (m.repeat_kind == Word::winstreak && yes) {
    // The animation runs on; the prize is drawn afresh with the same colour.
    ++m.tally.repeats_taken[Tally::streak];
    m.tally.next_source = PaySource::streak_repeat;
    m.enable(TimerId::start_winstreak);
  } else {
    if (m.repeat_kind == Word::winstreak) {
      m.disable(TimerId::redstreak);
      m.disable(TimerId::bluestreak);
      m.disable(TimerId::mixedstreak);
      m.streak_line = 0;
      clear_streak_grid(m);
    }
    close_feature(m);
  }
  m.repeat_pressed = Word::no;
}

}  // namespace plindle
