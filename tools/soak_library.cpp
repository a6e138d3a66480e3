// The soak's invariants, players, start books and seed runs.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "soak.hpp"

namespace plindle::soak {

namespace {

// The gap between a float and the next one away from zero: what one rounding
// of a sum into single precision can lose.
double ulp_of(float v) {
  // Takes the magnitude so that v and -v give the same gap. An infinite or NaN value gives
  // infinity, so the rounding tolerance can never flag a total that stands at infinity. For
  // example, ulp_of(16777216.0f) is 2, because floats from 2^24 up are spaced by 2.
  float a = std::fabs(v);
  if (!std::isfinite(a)) return INFINITY;
  return static_cast<double>(std::nextafter(a, INFINITY)) - a;
}

// Appends " = value" to the message with nine significant digits, enough to tell any two distinct
// floats apart.
std::string describe(std::string_view what, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " = %.9g", value);
  return std::string(what) + buf;
}

// Packs the slot or menu id into Action::what as one byte; apply casts it back.
Action click(SlotId s) {
  return Action{Action::click, static_cast<std::uint8_t>(s)};
}
Action choose(MenuId i) {
  return Action{Action::choose, static_cast<std::uint8_t>(i)};
}

}  // namespace

// ---------------------------------------------------------------------------
// Invariants

int reel_timers_running(const Machine& m) {
  // Counts how many of the six reel timers run now. compare requires at most one.
  int n = 0;
  for (TimerId t : kReelTimers) n += m.running(t);
  return n;
}

// Keeps the start-up led_colour and reelspin_mode. A value that a file gave out of range, such as
// colour 7 in odd_options, is not reported unless play changes it.
Invariants::Invariants(const Machine& m)
    : start_led_colour_(m.led_colour), start_reelspin_mode_(m.reelspin_mode) {
  rebase(m);
}

// Summed in double so that the sum adds no rounding of its own on top of the four stored floats.
double Invariants::books(const Machine& m) {
  return static_cast<double>(m.hopper) + m.cashbox + m.money_out - m.money_in;
}

// Always replaces the last snapshot, even when something broke. Each check therefore measures one
// event's change only.
std::string Invariants::check(const Machine& m) {
  Snapshot now = Snapshot::of(m);
  std::string broken = compare(m, now);
  last_ = now;
  return broken;
}

// Records the money totals, their books sum, the three reel positions and the reel timer count.
Invariants::Snapshot Invariants::Snapshot::of(const Machine& m) {
  return {m.hopper,
          m.cashbox,
          m.money_in,
          m.money_out,
          Invariants::books(m),
          {m.reel1_pos, m.reel2_pos, m.reel3_pos},
          reel_timers_running(m)};
}

// What single precision may lose in one event: each total was rounded at
// most once into single precision, by at most half its spacing (and the
// double arithmetic before it by far less). A rounding can swallow a whole
// stake: 0.25 added to a Hopper of 2^26 leaves it as it was.
double Invariants::rounding(const Snapshot& a, const Snapshot& b) {
  // Half the spacing at the larger magnitude of a total before and after the event.
  auto half_ulp = [](float x, float y) {
    return 0.5 * ulp_of(std::max(std::fabs(x), std::fabs(y)));
  };
  // The tolerance for one event is four such half-gaps plus 1e-12. For precision_edge books (Money
  // In, Hopper and CashBox 16777216, Money Out 13421773) that is 1 + 1 + 1 + 0.5, so a move of up
  // to 3.5 passes.
  return half_ulp(a.hopper, b.hopper) + half_ulp(a.cashbox, b.cashbox) +
         half_ulp(a.money_in, b.money_in) + half_ulp(a.money_out, b.money_out) + 1e-12;
}

std::string Invariants::compare(const Machine& m, const Snapshot& now) const {
  // The books: constant but for the roundings of each event. (Their sum
  // bounds the drift from the constant, so no further check is needed.)
  double step = now.books - last_.books;
  // A shift larger than the roundings can explain means money appeared or vanished in this event.
  if (std::fabs(step) > rounding(last_, now))
    return describe("Hopper + CashBox + Money Out - Money In moved in one event by", step);
  // Money In and Money Out may only stay or rise. A Reset that lowers them is rebased before the
  // check, so it compares equal.
  if (now.money_in < last_.money_in) return describe("Money In fell to", now.money_in);
  if (now.money_out < last_.money_out) return describe("Money Out fell to", now.money_out);

  // The bank may sit below zero by up to half a penny of rounding before it counts as a debt.
  if (m.bank < -kHalfPenny) return describe("bank below zero", m.bank);
  if (m.credits < 0) return describe("credits below zero", m.credits);
  // NaN fails every comparison, so it slips past the two checks above and is caught here.
  if (std::isnan(m.bank) || std::isnan(m.credits)) return "bank or credits not a number";

  // Each counter must lie within its range from kCounterRanges after every event.
  for (const CounterRange& c : kCounterRanges) {
    int v = m.*c.field;
    if (v < c.lo || v > c.hi) return describe(std::string(c.name) + " out of range", v);
  }
  // Once play changes it, led_colour must be 1 to 6 and reelspin_mode 1 to 3.
  if (m.led_colour != start_led_colour_ && (m.led_colour < 1 || m.led_colour > 6))
    return describe("led_colour out of range", m.led_colour);
  if (m.reelspin_mode != start_reelspin_mode_ && (m.reelspin_mode < 1 || m.reelspin_mode > 3))
    return describe("reelspin_mode out of range", m.reelspin_mode);
  // Written as a negated range so that a NaN value fails too.
  if (!(m.bonus_pence >= 0 && m.bonus_pence <= 100))
    return describe("bonus_pence out of range", m.bonus_pence);
  if (!(m.bonus_amount >= 0 && m.bonus_amount < 1))
    return describe("bonus_amount out of range", m.bonus_amount);
  if (!(m.streak_total >= 0)) return describe("streak_total below zero", m.streak_total);

  // At most one reel timer may run at once.
  if (now.reel_timers > 1) return describe("reel timers running at once", now.reel_timers);
  // A reel that moved stands on the strip; once a spin ends all three do.
  bool spin_ended = last_.reel_timers > 0 && now.reel_timers == 0;
  // A position is checked only when it moved or a spin just ended. An off-strip position loaded at
  // start-up passes until play touches that reel.
  for (int k = 0; k < 3; ++k) {
    bool moved = now.pos[k] != last_.pos[k];
    if ((moved || spin_ended) && (now.pos[k] < 1 || now.pos[k] > 16))
      return describe("reel" + std::to_string(k + 1) + "_pos off the strip", now.pos[k]);
  }
  // An empty string means every invariant held.
  return {};
}

// ---------------------------------------------------------------------------
// Rest and liveness

bool at_rest(const Machine& m) {
  // A running play timer or an unspent nudge means play is not at rest.
  if (m.play_running() || m.nudges != 0) return false;
  // With no credits, Start may stay disabled; with credits above zero it must be enabled.
  return !(m.credits > 0) || m.slot(SlotId::start).enabled;
}

std::string state_note(const Machine& m) {
  std::string s = "timers:";
  for (std::size_t i = 0; i < kTimerCount; ++i)
    if (m.running(static_cast<TimerId>(i))) {
      s += ' ';
      s += kTimerTable[i].name;
    }
  // snprintf cuts the note at 255 characters if the state runs longer.
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "; credits=%g bank=%g nudges=%d start=%s held=%d%d%d hold_offer=%d "
                "repeat_kind=%d spin_in_due=%d",
                static_cast<double>(m.credits), static_cast<double>(m.bank), m.nudges,
                m.slot(SlotId::start).enabled ? "enabled" : "disabled", m.held1 == Word::yes,
                m.held2 == Word::yes, m.held3 == Word::yes, static_cast<int>(m.hold_offer),
                static_cast<int>(m.repeat_kind), static_cast<int>(m.spin_in_due));
  return s + buf;
}

// Emits a wait for the gap since the last logged event, then the press, and moves the clock to the
// event's time. For example, clock 1000 and an event at 1350 give "wait 350".
void append_script(std::string& out, Millis& clock, const Logged& e) {
  if (e.at > clock) out += "wait " + std::to_string(e.at - clock) + "\n";
  clock = e.at;
  auto stats_button = [](Machine::StatsButton b) {
    return std::string(kStatsButtonNames[static_cast<std::size_t>(b)]);
  };
  switch (e.action.kind) {
    case Action::click:
      out += "click " + std::string(slot_name(static_cast<SlotId>(e.action.what))) + "\n";
      break;
    case Action::choose:
      out += "click " + std::string(menu_item(static_cast<MenuId>(e.action.what)).name) + "\n";
      break;
    case Action::stats_reset:
      // The answer line comes before the Reset click, so the question that click raises gets the
      // logged answer.
      out += std::string("answer ") + (e.action.yes ? "yes" : "no") + "\nclick " +
             stats_button(Machine::StatsButton::reset) + "\n";
      break;
    case Action::stats_return:
      out += "click " + stats_button(Machine::StatsButton::back) + "\n";
      break;
  }
}

void apply(Machine& m, const Action& a) {
  switch (a.kind) {
    case Action::click: m.click(static_cast<SlotId>(a.what)); break;
    case Action::choose: m.choose(static_cast<MenuId>(a.what)); break;
    case Action::stats_reset: m.click_statistics(Machine::StatsButton::reset); break;
    case Action::stats_return: m.click_statistics(Machine::StatsButton::back); break;
  }
}

// Checks in a fixed order of priority. It returns nullopt when nothing waits on the player.
std::optional<Action> answer(const Machine& m, int turn) {
  auto enabled = [&](SlotId s) { return m.slot(s).enabled; };
  if ((m.running(TimerId::skill_nudges) || m.running(TimerId::pseudo_nudges)) &&
      enabled(SlotId::start))
    return click(SlotId::start);
  // The Streak button is pressed only until repeat_pressed is yes, so the answerer presses it once
  // per offer.
  if (m.running(TimerId::yes_no) && enabled(SlotId::stopper) && m.repeat_pressed != Word::yes)
    return click(SlotId::stopper);
  if (m.nudges > 0 && !m.running(TimerId::skill_nudges)) {
    // turn rotates which hold button is tried first. Turn 0 starts at hold 1, turn 1 at hold 2,
    // turn 5 at hold 3.
    for (int i = 0; i < 3; ++i) {
      SlotId hold = hold_slot((turn + i) % 3 + 1);
      if (enabled(hold)) return click(hold);
    }
  }
  bool held = m.held1 == Word::yes || m.held2 == Word::yes || m.held3 == Word::yes;
  // A held reel while a reel timer runs is released with Cancel.
  if (held && reel_timers_running(m) > 0 && enabled(SlotId::cancelbutton))
    return click(SlotId::cancelbutton);
  return std::nullopt;
}

std::uint64_t repeats_taken(const Machine& m) {
  return m.tally.repeats_taken[Tally::jackpot] + m.tally.repeats_taken[Tally::streak];
}

// Works on a copy with its dialogs, cue sink, shell and file detached, so the run's own machine
// and its Answers stay untouched. It presses answers and ticks until rest or until the budget runs
// out.
Liveness bring_to_rest(const Machine& from, Millis budget) {
  Machine m = from;
  m.dialogs = nullptr;
  m.cue_sink = nullptr;
  m.shell = nullptr;
  m.file = nullptr;
  Liveness out;
  const Millis start = m.now();
  // Repeats taken before the check, so that only repeats taken during it extend the deadline.
  const std::uint64_t repeats = repeats_taken(m);
  int presses_without_tick = 0;
  for (int turn = 0;; ++turn) {
    if (at_rest(m)) {
      out.ok = true;
      out.took = m.now() - start;
      return out;
    }
    // Every answer changes what is asked; a few presses between ticks suffice.
    if (presses_without_tick < 8) {
      if (auto a = answer(m, turn)) {
        out.presses.push_back({m.now(), *a});
        apply(m, *a);
        ++presses_without_tick;
        continue;
      }
    }
    presses_without_tick = 0;
    // For example, a start at 50000 ms with two repeats taken on the way gives a deadline of 50000
    // + 120000 + 40000 = 210000.
    Millis deadline = start + budget + kPerRepeat * static_cast<Millis>(repeats_taken(m) - repeats);
    // If the machine has ended, or step declines to move toward the deadline, the check gives up.
    // ok stays false and the note records the stuck state.
    if (m.ended || !m.step(deadline)) {
      out.took = m.now() - start;
      out.note = state_note(m);
      return out;
    }
  }
}

// ---------------------------------------------------------------------------
// Machine files to start from

// Each file's books on its first lines, its reels and options below; a value
// not given is that of a Reset's books and a machine as delivered.
// clang-format off
const std::array<StartBooks, 14> kStartBooks = {{
    {"no_file", std::nullopt},
    {"zero", MachineFileLines{
        .money_in = "0", .money_out = "0", .hopper = "0",
        .sound = "on", .flashing_logo = "yes"}.text()},
    {"after_reset", MachineFileLines{
        .reel1 = "5", .reel2 = "6", .reel3 = "7", .speed = "2", .colour = "4"}.text()},
    {"rich_drift", MachineFileLines{
        .money_in = "1000", .money_out = "700", .last_win = "25", .cashbox = "575",
        .streak_pot = "60", .drift = "40", .take = "50",
        .reel1 = "9", .reel2 = "15", .sound = "on", .flashing_logo = "yes", .colour = "6"}.text()},
    {"negative", MachineFileLines{
        .money_in = "-100", .money_out = "-50", .last_win = "-3", .hopper = "-1000",
        .cashbox = "-5", .streak_pot = "-3", .drift = "-20", .take = "-1",
        .reel1 = "16", .reel3 = "8", .speed = "3", .sound = "on", .colour = "2"}.text()},
    {"float_max", MachineFileLines{
        .money_in = "3.402823E+38", .money_out = "3.402823E+38", .last_win = "25",
        .hopper = "3.402823E+38", .cashbox = "3.402823E+38", .streak_pot = "3.402823E+38",
        .drift = "3.402823E+38", .take = "3.402823E+38",
        .reel1 = "2", .reel2 = "3", .reel3 = "4", .sound = "on", .flashing_logo = "yes",
        .colour = "3"}.text()},
    {"float_max_out", MachineFileLines{
        .money_in = "1", .money_out = "3.402823E+38", .hopper = "-3.402823E+38",
        .streak_pot = "-3.402823E+38", .drift = "3.402823E+38",
        .reel1 = "10", .reel2 = "14", .reel3 = "9", .sound = "on", .flashing_logo = "yes",
        .colour = "5"}.text()},
    {"tiny", MachineFileLines{
        .money_in = "1.401298E-45", .money_out = "1.401298E-45", .last_win = "1.401298E-45",
        .hopper = "1.401298E-45", .cashbox = "-1.401298E-45", .streak_pot = "1.401298E-45",
        .drift = "-1.401298E-45",
        .reel1 = "12", .reel2 = "12", .reel3 = "12", .sound = "on"}.text()},
    {"precision_edge", MachineFileLines{
        .money_in = "16777216", .money_out = "13421773", .last_win = "2", .hopper = "16777216",
        .cashbox = "16777216", .streak_pot = "16777216", .drift = "16777216", .take = "16777216",
        .reel2 = "2", .reel3 = "3", .sound = "on", .flashing_logo = "yes", .colour = "2"}.text()},
    {"repeat_chain", MachineFileLines{
        .money_in = "10000000", .money_out = "6900000", .last_win = "25", .streak_pot = "500",
        .drift = "1000",
        .reel3 = "5", .sound = "on"}.text()},
    {"boundaries", MachineFileLines{
        .money_out = "85.05", .last_win = "1.6", .drift = "10",
        .reel1 = "8", .reel2 = "9", .reel3 = "10", .sound = "on", .flashing_logo = "yes"}.text()},
    {"drift_bands", MachineFileLines{
        .money_in = "50", .money_out = "30", .last_win = "2.4", .hopper = "124.9",
        .streak_pot = "0.2", .drift = "3",
        .reel1 = "14", .reel2 = "15", .reel3 = "16", .speed = "3", .sound = "on",
        .flashing_logo = "yes"}.text()},
    {"odd_options", MachineFileLines{
        .money_in = "200", .money_out = "160", .last_win = "7", .cashbox = "75", .streak_pot = "1",
        .drift = "15", .take = "10",
        .reel1 = "4", .reel2 = "4", .reel3 = "4", .speed = "0", .sound = "maybe",
        .flashing_logo = "perhaps", .colour = "7"}.text()},
    // Read up to the damage: the Hopper line holds a letter O.
    {"damaged", MachineFileLines{
        .money_in = "250", .money_out = "180", .last_win = "5", .hopper = "12O", .cashbox = "3",
        .streak_pot = "2", .drift = "1",
        .reel1 = "3", .reel2 = "3", .reel3 = "3", .sound = "on", .flashing_logo = "yes"}.text()},
}};
// clang-format on

// ---------------------------------------------------------------------------
// The random player

std::vector<std::pair<Action, int>> player_actions() {
  // Start carries 300 of a weight total of 633 plus 2 per other menu item, so games keep going
  // while every other input still comes up.
  std::vector<std::pair<Action, int>> a = {
      {click(SlotId::start), 300},       {click(SlotId::hold1), 70},
      {click(SlotId::hold2), 70},        {click(SlotId::hold3), 70},
      {click(SlotId::cancelbutton), 30}, {click(SlotId::stopper), 50},
      {click(SlotId::Picture1), 20},     {choose(MenuId::newgame), 3},
      {choose(MenuId::statscreen), 8},   {{Action::stats_reset}, 6},
      {{Action::stats_return}, 6},
  };
  // Every other menu item gets weight 2. The two already listed and exgam (Exit) are skipped.
  for (std::size_t i = 0; i < kMenuCount; ++i) {
    auto id = static_cast<MenuId>(i);
    if (id == MenuId::newgame || id == MenuId::statscreen || id == MenuId::exgam) continue;
    a.push_back({choose(id), 2});
  }
  return a;
}

// Sums the weights once, for the draw in next.
RandomPlayer::RandomPlayer(std::uint64_t seed) : rng_(seed), actions_(player_actions()) {
  for (auto& [a, w] : actions_) total_ += w;
}

Action RandomPlayer::next(const Machine& m) {
  // On one draw in three the sensible press is used. sensible always ends with Start, so it never
  // comes back empty.
  if (rng_() % 3 == 0) {
    if (auto a = sensible(m)) return *a;
  }
  // A weighted pick. For example, r = 305 passes Start (r becomes 5) and stops at hold1, because 5
  // < 70.
  int r = static_cast<int>(rng_() % static_cast<std::uint64_t>(total_));
  for (auto& [a, w] : actions_) {
    if (r < w) {
      Action out = a;
      // A Reset press is answered Yes or No by a coin toss. The answer travels with the action so
      // the log can replay it.
      if (out.kind == Action::stats_reset) out.yes = rng_() % 2 == 0;
      return out;
    }
    r -= w;
  }
  // Reached only if the weights fail to cover r, which the sum in the constructor rules out.
  return actions_.front().first;
}

// Of draws 0 to 99: 45 wait under 120 ms, 30 under a second, 15 from 1 to 6 s, 7 until rest
// (nullopt), and 3 up to 30 s.
std::optional<Millis> RandomPlayer::pause() {
  int u = static_cast<int>(rng_() % 100);
  if (u < 45) return static_cast<Millis>(rng_() % 120);
  if (u < 75) return static_cast<Millis>(rng_() % 1000);
  if (u < 90) return static_cast<Millis>(1000 + rng_() % 5000);
  if (u < 97) return std::nullopt;
  return static_cast<Millis>(rng_() % 30000);
}

std::optional<Action> RandomPlayer::sensible(const Machine& m) {
  // What the machine asks takes precedence, with the first hold button to try chosen at random.
  if (auto a = answer(m, static_cast<int>(rng_() % 3))) return a;
  // Plans holds only while holds are offered, no nudges wait, the reels stand still, the machine
  // gives no don't-hold advice and fewer than three good holds have happened.
  if (m.hold_offer == Word::yes && m.nudges == 0 && reel_timers_running(m) == 0 &&
      m.dont_hold_advice != Word::true_ && m.good_holds < 3) {
    // For the first pair of line positions showing the same set symbol, clicks whichever of the
    // two is not yet held.
    for (auto [i, j] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}}) {
      if (m.line_symbol(i) != m.line_symbol(j) || m.line_symbol(i) == Word::unset) continue;
      if (m.held(i) != Word::yes) return click(hold_slot(i));
      if (m.held(j) != Word::yes) return click(hold_slot(j));
    }
    // A bell on reel 3 is held on its own only when no other reel is held.
    if (m.line_symbol3 == Word::bell && m.held3 != Word::yes && m.held1 != Word::yes &&
        m.held2 != Word::yes)
      return click(hold_slot(3));
  }
  return click(SlotId::start);
}

// ---------------------------------------------------------------------------
// One seed's run

SeedSoak::SeedSoak(std::uint64_t seed, const StartBooks& books)
    : seed_(seed), books_(books), player_(seed) {
  // The machine and the player take the same seed, so a run depends only on its seed and its
  // books. start.file points into file_, which is declared before m_ and so outlives it.
  StartOptions start;
  start.seed = seed;
  start.dialogs = &answers_;
  if (books.file) {
    file_.emplace(*books.file);
    start.file = &*file_;
  }
  start_machine(m_, start);
  // The invariants are built after start-up, so their first snapshot already holds the books that
  // were loaded.
  invariants_.emplace(m_);
}

// Each round waits a pause (or settles play to rest), runs the ticks due, presses one input,
// checks the invariants, and sometimes tests liveness. The first finding ends the run.
SeedRun SeedSoak::run(const SoakOptions& options) {
  SeedRun r;
  while (r.events < options.events && !r.finding) {
    std::optional<Millis> pause = player_.pause();
    Millis until = pause ? m_.now() + *pause : settle_time(r);
    // settle_time records a finding in r without returning a flag, so r is checked here.
    if (r.finding) break;
    if (!run_ticks_until(until, r)) break;
    Action a = player_.next(m_);
    // The dialogs answer Yes only when the action carries yes; only a Reset press sets it.
    answers_.next_yes = a.yes;
    std::uint64_t yes_before = answers_.yes_given;
    log_.push_back({m_.now(), a});
    // Records which timers were running at the moment of this press, for the quiet-timer line in
    // the report.
    r.pressed_during |= m_.scheduler.running_mask();
    apply(m_, a);
    ++r.events;
    ++r.inputs;
    // A Yes that was given means the Reset took. Rebasing before the check keeps the books' new
    // constant from counting as a break.
    if (answers_.yes_given != yes_before) invariants_->rebase(m_);  // the Reset took
    if (!checked(r, "after a press")) break;
    // Runs a liveness check after a press with chance 1 in liveness_every.
    if (player_.draw(options.liveness_every) == 0 && !live(r)) break;
  }
  // A run that ended without a finding gets one last liveness check. If play cannot come to rest,
  // that becomes the finding.
  if (!r.finding) live(r);
  r.virtual_time = m_.now();
  r.tally = m_.tally;
  return r;
}

std::string SeedSoak::script() const {
  std::string out;
  Millis clock = 0;
  for (const Logged& e : log_) append_script(out, clock, e);
  // A trailing wait brings the script's clock up to the machine's present time.
  if (m_.now() > clock) out += "wait " + std::to_string(m_.now() - clock) + "\n";
  return out;
}

// Ticks while play runs, at most two virtual minutes ahead, checking after each tick. It returns
// the time it stopped at, with any finding left in r.
Millis SeedSoak::settle_time(SeedRun& r) {
  Millis limit = m_.now() + kRestBudget;
  while (m_.play_running() && m_.step(limit)) {
    ++r.events;
    ++r.ticks;
    if (!checked(r, "after a tick")) return m_.now();
  }
  return m_.now();
}

// After the due ticks, advance_to moves the clock to exactly until, so the next press lands at the
// time the pause chose even when no tick fell there.
bool SeedSoak::run_ticks_until(Millis until, SeedRun& r) {
  while (m_.step(until)) {
    ++r.events;
    ++r.ticks;
    if (!checked(r, "after a tick")) return false;
  }
  m_.advance_to(until);
  return true;
}

// On a broken invariant it reports what broke, when (after a tick or a press) and the state note,
// then returns false to stop the run.
bool SeedSoak::checked(SeedRun& r, std::string_view when) {
  std::string broken = invariants_->check(m_);
  if (broken.empty()) return true;
  report(r, broken + " (" + std::string(when) + "; " + state_note(m_) + ")", {});
  return false;
}

// The rest test runs on a copy, so the run carries on from the same state. It tracks the longest
// way back to rest seen.
bool SeedSoak::live(SeedRun& r) {
  ++r.liveness_checks;
  Liveness l = bring_to_rest(m_);
  if (l.ok) {
    r.longest_rest = std::max(r.longest_rest, l.took);
    return true;
  }
  report(r, "no rest within the budget from here: " + l.note, l.presses);
  return false;
}

// The script is built as a comment line naming the seed, books and finding, then every press so
// far. The answering player's presses follow if a liveness check failed, and a closing print shows
// the money and play state.
void SeedSoak::report(SeedRun& r, std::string what, const std::vector<Logged>& then) {
  Finding f;
  f.seed = seed_;
  f.books = books_.name;
  f.event = r.events;
  f.at = m_.now();
  f.what = std::move(what);
  if (books_.file) f.file = *books_.file;
  f.script = "# soak seed " + std::to_string(seed_) + ", books " + std::string(books_.name) + ": " +
             f.what + "\n" + script();
  Millis clock = m_.now();
  for (const Logged& e : then) append_script(f.script, clock, e);
  // A finding about rest gets a wait of two virtual minutes, so the replay runs past the point
  // where the check gave up.
  if (!then.empty() || f.what.starts_with("no rest"))
    f.script += "wait " + std::to_string(kRestBudget) + "\n";
  f.script +=
      "print time credits bank nudges start hold_offer held1 held2 held3 money_in money_out "
      "hopper cashbox\n";
  r.finding = std::move(f);
}

}  // namespace plindle::soak
