// The simulator's player.
#include "app/player.hpp"

#include "machine/credits.hpp"
#include "machine/front_end.hpp"
#include "payouts/pay_table.hpp"
#include "payouts/win_line.hpp"
#include "reels/strip.hpp"

namespace plindle {

namespace {

constexpr int kSkillTarget = 5;

int step_back(int p, int k) {
  p = wrap_position(p) - k;
  while (p < 1) p += kPositions;
  return p;
}

}  // namespace

std::optional<Strategy> strategy_by_name(std::string_view name) {
  if (name == "basic") return Strategy::basic;
  if (name == "none") return Strategy::none;
  return std::nullopt;
}

std::string_view strategy_name(Strategy s) {
  return s == Strategy::basic ? "basic" : "none";
}

bool Player::ready_for_game(const Machine& m) {
  return m.slot(SlotId::start).enabled && !m.running(TimerId::skill_nudges) &&
         !m.running(TimerId::pseudo_nudges);
}

bool Player::may_act(const Machine& m) {
  return m.slot(SlotId::start).enabled || m.nudges > 0 || m.running(TimerId::yes_no) ||
         m.credits <= 0.1f;
}

Player::Act Player::act(Machine& m) {
  // Nudges are spent once the machine calls NUDGE NOW.
  if (m.nudges > 0 && m.running(TimerId::nudgetimer)) {
    // Each press spends one nudge; a press that spends none (its hold button
    // disabled) is tried on the next reel, and after three such presses in
    // a row the player waits for the machine.
    bool spent = false;
    for (int refused = 0, reel = 1; m.nudges > 0 && refused < 3;) {
      reel = refused == 0 ? reel_to_nudge(m) : reel % 3 + 1;
      std::int16_t before = m.nudges;
      m.click(hold_slot(reel));
      if (m.nudges < before) {
        spent = true;
        refused = 0;
      } else {
        ++refused;
      }
    }
    return spent ? Act::other : Act::nothing;
  }
  // The repeat chance: stop the YES/NO cycle; the machine decides.
  if (m.running(TimerId::yes_no)) {
    if (m.slot(SlotId::stopper).enabled && m.repeat_pressed != Word::yes) {
      m.click(SlotId::stopper);
      return Act::other;
    }
    return Act::nothing;
  }
  const Slot& start = m.slot(SlotId::start);
  if (start.enabled) {
    if (m.running(TimerId::skill_nudges)) {
      int target = strategy_ == Strategy::basic ? kSkillTarget : 1;
      if (m.nudges != target) return Act::nothing;
      m.click(SlotId::start);
      return Act::other;
    }
    if (m.running(TimerId::pseudo_nudges)) {
      m.click(SlotId::start);
      return Act::other;
    }
    if (m.nudges > 0 || m.running(TimerId::banktocredits)) return Act::nothing;
    if (m.hold_offer == Word::yes && !offer_answered_) hold(m);
    offer_answered_ = false;
    m.click(SlotId::start);
    return Act::start_game;
  }
  // Out of credits with nothing running: buy credits, or start over.
  if (m.credits <= 0.1f && !m.game_running() && !m.running(TimerId::banktocredits) &&
      !m.running(TimerId::start_winstreak)) {
    if (m.bank > 0.245f) {
      m.click(SlotId::Picture1);
    } else if (leaves_when_broke) {
      return Act::broke;
    } else {
      m.choose(MenuId::newgame);
      ++new_games;
    }
    return Act::other;
  }
  return Act::nothing;
}

// The basic player holds the pair on the line, unless the machine advised
// against holding or has already granted the spin-in.
void Player::hold(Machine& m) {
  offer_answered_ = true;
  if (strategy_ != Strategy::basic) return;
  if (m.dont_hold_advice == Word::true_ || m.good_holds == 3) return;
  for (auto [i, j] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}}) {
    if (m.line_symbol(i) == m.line_symbol(j) && m.line_symbol(i) != Word::unset) {
      m.click(hold_slot(i));
      m.click(hold_slot(j));
      return;
    }
  }
}

// The basic player nudges the reel that reaches a paying line or a streak in
// the fewest nudges, else one that lights another streak square, else reel 1.
int Player::reel_to_nudge(const Machine& m) const {
  if (strategy_ != Strategy::basic) return 1;
  int pos[4] = {0, wrap_position(m.reel1_pos), wrap_position(m.reel2_pos),
                wrap_position(m.reel3_pos)};
  for (int k = 1; k <= m.nudges; ++k) {
    for (int reel = 1; reel <= 3; ++reel) {
      int after[4] = {0, pos[1], pos[2], pos[3]};
      after[reel] = step_back(pos[reel], k);
      const ReelWindow &a = window_at(after[1]), &b = window_at(after[2]), &c = window_at(after[3]);
      const PayLine* line = paying_line(a.line_symbol, b.line_symbol, c.line_symbol);
      bool streak = a.streak_colour != Word::unset && b.streak_colour != Word::unset &&
                    c.streak_colour != Word::unset;
      if (streak || line) return reel;
    }
  }
  for (int reel = 1; reel <= 3; ++reel)
    if (window_at(pos[reel]).streak_colour == Word::unset &&
        window_at(step_back(pos[reel], 1)).streak_colour != Word::unset)
      return reel;
  return 1;
}

}  // namespace plindle
