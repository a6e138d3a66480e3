// Judging the win line: a line of the pay table starts the cash-win
// presentation; three lit streak squares start a streak run instead.
#include "payouts/win_line.hpp"

#include "ground/machine.hpp"
#include "payouts/cash_ladder.hpp"
#include "payouts/pay_table.hpp"

namespace plindle {

namespace {

bool is_seven(Word w) {
  return w == Word::rseven || w == Word::bseven;
}
bool is_bar(Word w) {
  return w == Word::gbar || w == Word::ybar || w == Word::rbar;
}

// three_alike needs all three symbols equal and equal to the line's symbol. mixed_sevens and
// any_bars both require the three not to be alike, so three identical sevens or bars can pay only
// through a three_alike line.
bool line_matches(Word a, Word b, Word c, const PayLine& line) {
  bool alike = a == b && b == c;
  switch (line.test) {
    case LineTest::three_alike: return alike && a == line.symbol;
    case LineTest::mixed_sevens: return !alike && is_seven(a) && is_seven(b) && is_seven(c);
    case LineTest::any_bars: return !alike && is_bar(a) && is_bar(b) && is_bar(c);
  }
  return false;
}

bool lit(Word square) {
  return square == Word::red || square == Word::blue;
}

// The streak the three squares make, or unset.
Word streak_of(const Machine& m) {
  Word a = m.streak_square1, b = m.streak_square2, c = m.streak_square3;
  // Uniform red and uniform blue are tested before the mixed case because lit() also accepts them;
  // three lit squares that are not all one colour give mixed, and any unlit square gives unset.
  if (a == Word::red && b == Word::red && c == Word::red) return Word::red;
  if (a == Word::blue && b == Word::blue && c == Word::blue) return Word::blue;
  if (lit(a) && lit(b) && lit(c)) return Word::mixed;
  return Word::unset;
}

}  // namespace

std::string_view streak_message(Word colour) {
  switch (colour) {
    case Word::red: return "     * RED STREAK *";
    case Word::blue: return "     * BLUE STREAK *";
    case Word::mixed: return "    * MIXED STREAK *";
    default: return {};
  }
}

// The pay table is scanned in order and the first matching line is returned, so where lines could
// overlap, the table's order decides which prize pays.
const PayLine* paying_line(Word a, Word b, Word c) {
  for (const PayLine& line : kPayTable)
    if (line_matches(a, b, c, line)) return &line;
  return nullptr;
}

void evaluate_win_line(Machine& m) {
  if (const PayLine* line = paying_line(m.line_symbol1, m.line_symbol2, m.line_symbol3)) {
    m.win_value = line->prize;
    // A bell line also marks the round for a jackpot repeat chance, which is checked once the
    // payment ends.
    if (line->symbol == Word::bell) {
      m.repeat_kind = Word::jackpot;
      ++m.tally.line_jackpots;
    }
  }

  // A complete streak grid wins over any line: the line prize is not paid.
  if (Word streak = streak_of(m); streak != Word::unset) {
    m.hold_offer = Word::no;
    m.nudges = 0;
    m.streak_colour = streak;
    // Picks the streak's tally slot; any colour other than red or blue counts as mixed.
    ++m.tally.streaks[streak == Word::red    ? Tally::red
                      : streak == Word::blue ? Tally::blue
                                             : Tally::mixed];
    m.repeat_kind = Word::winstreak;
    m.tally.next_source = PaySource::streak;
    m.show_literal(streak_message(streak));
    m.play(Cue::winner);
    // Returning here starts the streak run's timer instead of the cash-win timer, so a streak
    // never reaches the cash-win branch below.
    m.enable(TimerId::start_winstreak);
    return;
  }

  // Only a win value of 1.0 or more starts the cash-win presentation; it clears holds and nudges,
  // records the win, and locks the start slot while the cash_win timer runs.
  if (m.win_value >= 1.0f) {
    m.good_holds = 0;
    m.hold_offer = Word::no;
    m.nudges = 0;
    m.play(Cue::winner);
    m.last_win = m.win_value;
    m.tally.win(prize_index(m.win_value));
    m.disable(SlotId::start);
    darken_cash_ladder(m);
    m.enable(TimerId::cash_win);
  }
}

}  // namespace plindle
