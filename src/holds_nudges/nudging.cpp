// Nudging: each press of a hold button moves its reel one step back along the
// strip and judges the line again, until the nudges are spent.
#include "holds_nudges/nudging.hpp"

#include "ground/machine.hpp"
#include "ground/shared.hpp"
#include "holds_nudges/holds.hpp"
#include "holds_nudges/nudge_award.hpp"
#include "payouts/win_line.hpp"
#include "reels/strip.hpp"
#include "streak/grid.hpp"

namespace plindle {

void click_hold(Machine& m, int k) {
  if (m.nudges >= 1)
    nudge_reel(m, k);
  else
    hold_reel(m, k);
}

void nudge_reel(Machine& m, int k) {
  int p = wrap_position(m.reel_pos(k)) - 1;
  if (p == 0) p = kPositions;
  m.reel_pos(k) = static_cast<std::int16_t>(p);
  m.play(Cue::reelstop);
  show_reel_position(m, k, p);
  clear_streak_grid(m);
  light_streak_squares(m);
  --m.nudges;
  ++m.tally.nudges_spent;
  constexpr PaySource kByMode[] = {PaySource::nudge_at_once, PaySource::nudge_random,
                                   PaySource::nudge_skill};
  m.tally.next_source =
      m.nudge_mode >= 1 && m.nudge_mode <= 3 ? kByMode[m.nudge_mode - 1] : PaySource::other;
  evaluate_win_line(m);
}

void tick_nudgetimer(Machine& m) {
  if (m.shows(SlotId::nudgepanel, Image::nudge0)) {
    m.show(SlotId::nudgenow, Image::nudgenowpiclight);
    if (Image count = nudge_count_image(m.nudges); count != Image::none)
      m.show(SlotId::nudgepanel, count);
  } else {
    m.show(SlotId::nudgenow, Image::nudgenowpicdark);
    m.show(SlotId::nudgepanel, Image::nudge0);
  }

  Image label =
      m.shows(SlotId::hold1, Image::nudgepiclight) ? Image::nudgepicdark : Image::nudgepiclight;
  for (int k = 1; k <= 3; ++k) m.show(hold_slot(k), label);

  if (m.nudges != 0) return;

  // The end of nudging.
  bool streak = m.streak_colour != Word::unset;
  m.show(SlotId::nudgepanel, Image::nudge0);
  m.show(SlotId::nudgenow, Image::nudgenowpicdark);
  for (int k = 1; k <= 3; ++k) m.show(hold_slot(k), Image::holdpicdark);
  m.disable(TimerId::nudge_text);
  m.disable(TimerId::nudgetimer);
  m.hold_offer = Word::no;
  // A streak made by a nudge keeps the display and Start for its run.
  if (streak) return;
  show_bank_and_credits(m);
  // A win made by a nudge gives Start back at the end of its payment.
  if (!m.game_running()) m.enable(SlotId::start);
  if (no_win_showing(m)) decide_hold_advice(m);
}

}  // namespace plindle
