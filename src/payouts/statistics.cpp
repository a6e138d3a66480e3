// The Statistics window's model: Actual % against the 80% target and the
// books as the window shows them.
#include "payouts/statistics.hpp"

#include <array>

#include "ground/machine.hpp"
#include "payouts/win_to_bank.hpp"
#include "platform/format.hpp"

namespace plindle {

namespace {

// The Actual % the difference box is measured from; open_statistics writes it into text4 as
// 80.00%.
constexpr float kTarget = 80;

// Every box write tells the machine through statistics_changed, so each change can be redrawn.
void set_box(Machine& m, StatsBox b, std::string_view text) {
  m.stats.boxes[static_cast<std::size_t>(b)].assign(text);
  m.statistics_changed();
}

void money_box(Machine& m, StatsBox b, float total) {
  Line line;
  line << " " << money(total);
  set_box(m, b, line);
}

// Cuts the text rather than rounding it, so a number written as 81.23456 shows as 81.23, and a
// text shorter than five characters shows whole.
std::string_view first_five(const Number& n) {
  return n.view().substr(0, 5);
}

void write_boxes(Machine& m) {
  money_box(m, StatsBox::moneyin, m.money_in);
  money_box(m, StatsBox::moneyout, m.money_out);
  Line pcent;
  pcent << " " << first_five(plain(m.actual_percent)) << "%";
  set_box(m, StatsBox::pcent, pcent);
  money_box(m, StatsBox::text1, m.last_win);
  money_box(m, StatsBox::text2, m.hopper);
  money_box(m, StatsBox::text3, m.cashbox);
  money_box(m, StatsBox::text6, m.drift);
  money_box(m, StatsBox::text5, m.streak_pot);

  // Only a positive difference gets a '+' added, and an exact zero shows as " 0". A negative one
  // is written as plain gives it, with no sign added here.
  float d = m.actual_percent - kTarget;
  Line diff;
  if (d == 0)
    diff << " 0";
  else if (d > 0)
    diff << " +" << first_five(plain(d));
  else
    diff << " " << first_five(plain(d));
  set_box(m, StatsBox::difference, diff);
}

// Actual % is recomputed only while money in and money out are both above zero; otherwise the
// boxes show the last value it held.
void refresh(Machine& m) {
  if (m.money_in > 0 && m.money_out > 0) update_actual_percent(m);
  write_boxes(m);
}

}  // namespace

// Only an open from closed resets the window's state, writes the boxes and starts both timers. A
// call while it is open only passes on to the shell.
void open_statistics(Machine& m) {
  if (!m.stats.open) {
    m.stats = StatisticsWindow{};
    m.stats.open = true;
    m.statistics_opened_or_closed();
    set_box(m, StatsBox::text4, "80.00%");
    // The boxes show the books at once rather than blank until the first refresh.
    refresh(m);
    m.enable(TimerId::percentagetimer);
    m.enable(TimerId::stats_Timer1);
  }
  if (m.shell) m.shell->open_statistics();
}

void tick_percentagetimer(Machine& m) {
  refresh(m);
}

// Swaps each button between its dark and light image at every tick, so Reset and Return flash in
// step.
void tick_statistics_flash(Machine& m) {
  m.stats.back = m.stats.back == Image::backdark ? Image::backlight : Image::backdark;
  m.stats.reset = m.stats.reset == Image::resetdark ? Image::resetlight : Image::resetdark;
  m.statistics_changed();
}

// Nothing changes unless the window is open and the player confirms the question.
void click_reset(Machine& m) {
  if (!m.stats.open || !m.ask("Are you sure?", "Reset Machine Statistics")) return;
  reset_books(m);
}

// Actual % is not set here. The next refresh recomputes it from these books, since both money in
// and money out are above zero.
void reset_books(Machine& m) {
  m.money_in = 100;
  m.money_out = 80;
  m.cashbox = 0;
  m.hopper = 125;
  m.drift = 0;
  m.streak_pot = 0;
}

// A second Return while closed does nothing. Stopping the two timers keeps refresh and flashing
// from running while the window is shut.
void click_return(Machine& m) {
  if (!m.stats.open) return;
  m.stats.open = false;
  m.statistics_opened_or_closed();
  m.disable(TimerId::percentagetimer);
  m.disable(TimerId::stats_Timer1);
  if (m.shell) m.shell->close_statistics();
}

}  // namespace plindle
