// The reel timers: blur frames, the speed rule at frame 4 and the stop step.
#include "reels/spin.hpp"

#include <utility>

#include "ground/machine.hpp"
#include "reels/stopping.hpp"

namespace plindle {

namespace {

enum class Spin { normal, streak };

constexpr TimerId timer_of(Spin kind, int k) {
  if (kind == Spin::normal)
    return k == 1 ? TimerId::reelspin1 : k == 2 ? TimerId::reelspin2 : TimerId::reelspin3;
  return k == 1 ? TimerId::spinreel1 : k == 2 ? TimerId::spinreel2 : TimerId::spinreel3;
}

// Which reels a frame of timer k blurs: held reels keep their windows, and
// while the machine advises DON'T HOLD ANY a normal spin blurs only its own reel.
bool blurs(const Machine& m, Spin kind, int k, int reel) {
  if (kind == Spin::streak) return k != 2 || m.held(reel) == Word::no;
  if (reel == k) return reel == 3 || m.held(reel) == Word::no;
  return m.held(reel) == Word::no && m.dont_hold_advice == Word::false_;
}

void draw_frame(Machine& m, Spin kind, int k, int frame) {
  int f = (frame - 1) % 4;
  for (int reel = k; reel <= 3; ++reel) {
    if (!blurs(m, kind, k, reel)) continue;
    Image picture = k == 1   ? kFramesFromReel1[f][reel - 1]
                    : k == 2 ? kFramesFromReel2[f][reel - 2]
                             : kFramesReel3[f];
    m.show(reel_slot(reel), picture);
  }
}

// Fast or slow for this reel: Random draws one in three for Fast.
bool fast(Machine& m) {
  switch (m.reelspin_mode) {
    case 1: return true;
    case 3: return m.draw(3) == 3;
    default: return false;
  }
}

// The stop step: the timer ends and the reel-stop cue plays; a normal reel
// then stops here, a streak reel by the streak run's stop (the caller's).
void stop_step(Machine& m, Spin kind, int k) {
  m.disable(timer_of(kind, k));
  m.play(Cue::reelstop);
  m.anim_step = 1;
  if (kind == Spin::streak) return;
  if (m.spin_in_due == Word::true_ && std::exchange(m.spinning_in, false)) {
    // A LET 'EM SPIN earned by a hold pressed during a paid spin waits for the
    // next Start; only the spin-in's own reel ends on its symbol.
    m.spin_in_due = Word::false_;
    k == 1 ? spin_in_stop_reel1(m) : k == 2 ? spin_in_stop_reel2(m) : spin_in_stop_reel3(m);
  } else {
    // The spin-in, if this reel was its one, is over however it ended (a
    // Cancel or a bad hold in the I LIKE IT pause takes back the spin-in
    // due): a later paid spin must not be taken for it.
    m.spinning_in = false;
    k == 1 ? stop_reel1(m) : k == 2 ? stop_reel2(m) : stop_reel3(m);
  }
}

// A held reel 1 stops at once: no frame, no sound, and the spin-in flag is not
// looked at. Reel 3 held while it spins waits on the frame it shows, its timer
// still running, until Cancel (or New) releases the hold; it then spins on
// from that frame and stops as usual.
bool guard(Machine& m, Spin kind, int k) {
  if (kind != Spin::normal || k == 2 || m.held(k) == Word::no) return false;
  if (k == 3) return true;
  m.disable(timer_of(kind, k));
  m.anim_step = 1;
  m.spinning_in = false;  // a spin-in of reel 1 ends here too, without its symbol
  stop_reel1(m);
  return true;
}

// One tick of a reel's timer; true when it was the stop step.
bool spin_tick(Machine& m, Spin kind, int k) {
  for (;;) {
    if (guard(m, kind, k)) return false;
    if (m.pictures && m.anim_step >= 1 && m.anim_step <= 8) draw_frame(m, kind, k, m.anim_step);
    if (m.anim_step == 4 && fast(m)) {
      if (kind == Spin::normal) {
        m.anim_step = 9;
        continue;  // the tick starts over and stops the reel at once
      }
      m.anim_step = 8;  // a fast streak spin keeps frame 4 for one more interval
    }
    if (m.anim_step == 9) {
      stop_step(m, kind, k);
      return true;
    }
    ++m.anim_step;
    return false;
  }
}

// Where the speed rule at frame 4 decides something: a draw (Random), or a
// normal spin's fast stop.
bool speed_rule_decides(const Machine& m, Spin kind) {
  return m.reelspin_mode == 3 || (kind == Spin::normal && m.reelspin_mode == 1);
}

}  // namespace

std::int64_t quiet_reelspin(const Machine& m, int k) {
  if (k != 2 && m.held(k) != Word::no) return k == 3 ? kQuietForever : 0;
  const int a = m.anim_step;
  if (a > 8) return 0;
  return (a <= 4 && speed_rule_decides(m, Spin::normal) ? 4 : 9) - a;
}

void pass_reelspin(Machine& m, int k, std::int64_t n) {
  if (k != 2 && m.held(k) != Word::no) return;  // reel 3 held: it waits on its frame
  m.anim_step = static_cast<std::int16_t>(m.anim_step + n);
}

std::int64_t quiet_spinreel(const Machine& m) {
  const int a = m.anim_step;
  if (a > 8) return 0;
  if (a > 4) return 9 - a;
  if (speed_rule_decides(m, Spin::streak)) return 4 - a;
  // Fast keeps frame 4 one more interval: its tick goes on to the stop step.
  return (m.reelspin_mode == 1 ? 5 : 9) - a;
}

void pass_spinreel(Machine& m, std::int64_t n) {
  const int a = m.anim_step;
  m.anim_step = m.reelspin_mode == 1 && a <= 4 && a + n > 4 ? std::int16_t{9}
                                                            : static_cast<std::int16_t>(a + n);
}

void tick_reelspin1(Machine& m) {
  spin_tick(m, Spin::normal, 1);
}
void tick_reelspin2(Machine& m) {
  spin_tick(m, Spin::normal, 2);
}
void tick_reelspin3(Machine& m) {
  spin_tick(m, Spin::normal, 3);
}
bool spin_streak_reel(Machine& m, int k) {
  return spin_tick(m, Spin::streak, k);
}

}  // namespace plindle
