// Stopping the reels. Each free reel draws its own position as it stops; the
// redraw rules keep held pairs from being completed, keep reel 3 from making a
// line of three without three good holds, and deny the streak and unheld
// lines while the Drift is low.
#include "reels/stopping.hpp"

#include "ground/machine.hpp"
#include "payouts/win_line.hpp"
#include "reels/strip.hpp"

namespace plindle {

namespace {

constexpr float kDriftForLines = 15;

// Where the streak denial puts reel 3.
constexpr int kDeniedPosition = 12;

// The redraw rules end because the strip allows it: whatever symbol reels 1
// and 2 share, some position shows another on the line, so a redraw of reel 3
// can always escape a line of three.
constexpr bool every_symbol_can_be_avoided() {
  for (const ReelWindow& w : kWindows) {
    int others = 0;
    for (const ReelWindow& v : kWindows) others += v.line_symbol != w.line_symbol;
    if (others == 0) return false;
  }
  return true;
}
static_assert(every_symbol_can_be_avoided());

// The denial only fires while reels 1 and 2 show S balls, and no window with
// an S ball shows the denial's symbol on the line: in play, the position it
// forces never completes a line that the rules would then redraw.
constexpr bool denial_never_completes_a_line() {
  for (const ReelWindow& w : kWindows)
    if (w.streak_colour != Word::unset && w.line_symbol == window_at(kDeniedPosition).line_symbol)
      return false;
  return true;
}
static_assert(denial_never_completes_a_line());

void draw_reel(Machine& m, int k) {
  std::int16_t p = m.draw(kPositions);
  m.reel_pos(k) = p;
  show_reel_position(m, k, p);
}

bool three_alike(const Machine& m) {
  return m.line_symbol1 == m.line_symbol2 && m.line_symbol2 == m.line_symbol3;
}

void spin_in_stop(Machine& m, int k) {
  m.dont_hold_advice = Word::false_;
  if (auto picture = spin_in_picture(m.line_symbol(k))) m.show(reel_slot(k), *picture);
  m.tally.next_source = PaySource::spin_in;
  evaluate_win_line(m);
}

}  // namespace

void stop_reel1(Machine& m) {
  do {
    if (m.held1 == Word::no) draw_reel(m, 1);
  } while (m.held1 == Word::no && m.held2 == Word::yes && m.held3 == Word::yes && three_alike(m));

  if (m.held2 == Word::no)
    m.enable(TimerId::reelspin2);
  else if (m.held3 == Word::no)
    m.enable(TimerId::reelspin3);
  else
    m.spin_finished();
}

void stop_reel2(Machine& m) {
  do {
    if (m.held2 == Word::no) draw_reel(m, 2);
  } while (m.held1 == Word::yes && m.held2 == Word::no && m.held3 == Word::yes && three_alike(m));

  if (m.held3 == Word::no)
    m.enable(TimerId::reelspin3);
  else
    m.spin_finished();
}

void stop_reel3(Machine& m) {
  for (;;) {
    if (m.held3 == Word::no) draw_reel(m, 3);

    // Streak denial: with the Drift low, two lit squares never get a third.
    bool denied = false;
    if (m.drift < kDriftForLines && m.streak_square1 != Word::unset &&
        m.streak_square2 != Word::unset) {
      m.reel3_pos = kDeniedPosition;
      m.show(SlotId::reel3, window_at(kDeniedPosition).picture);
      m.line_symbol3 = window_at(kDeniedPosition).line_symbol;
      m.streak_square3 = Word::unset;
      denied = true;
    }
    // A redraw that the denial would only undo is not made: a state set by
    // hand (squares lit beside blue sevens) would otherwise redraw for ever.
    if (denied) break;

    // Line rule: reel 3 completes a line only after three good holds.
    if (m.line_symbol1 == m.line_symbol2 && m.good_holds != 3 && m.line_symbol3 == m.line_symbol1 &&
        m.held3 == Word::no)
      continue;

    // Pot rule: with the Drift low, no line of three without a hold.
    if (m.held1 == Word::no && m.held2 == Word::no && m.held3 == Word::no &&
        m.drift < kDriftForLines && three_alike(m))
      continue;
    break;
  }

  // Old machine files may hold 17, the position after 16.
  for (int k = 1; k <= 3; ++k)
    if (m.reel_pos(k) == 17) m.reel_pos(k) = 16;

  m.spin_finished();
}

void spin_in_stop_reel1(Machine& m) {
  spin_in_stop(m, 1);
}
void spin_in_stop_reel2(Machine& m) {
  spin_in_stop(m, 2);
}
void spin_in_stop_reel3(Machine& m) {
  spin_in_stop(m, 3);
}

}  // namespace plindle
