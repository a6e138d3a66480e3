// The simulator's report, as text and as JSON.
#include "app/report.hpp"

#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/ledger.hpp"
#include "app/series.hpp"
#include "payouts/pay_table.hpp"
#include "platform/format.hpp"

namespace plindle {

namespace {

// The digits after the pence of an amount in quarter pence: £4.9375.
constexpr const char* kQuarterPenceDigits[4] = {"", "25", "5", "75"};

std::string fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string with_commas(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// -£14,233.45: the minus before the pound sign, commas between thousands.
std::string pounds(std::int64_t pence) {
  std::uint64_t a = pence < 0 ? 0 - static_cast<std::uint64_t>(pence) : pence;
  char tail[8];
  std::snprintf(tail, sizeof tail, ".%02u", static_cast<unsigned>(a % 100));
  return (pence < 0 ? "-£" : "£") + with_commas(a / 100) + tail;
}

// A book of the machine: to the penny while that fits, else its leading digits.
std::string pounds(double v) {
  if (std::fabs(v) < 9e15) return pounds(static_cast<std::int64_t>(std::llround(v * 100)));
  if (std::isnan(v)) return "£NaN";
  return (v < 0 ? "-£" : "£") + fmt("%.7g", std::fabs(v));
}

// Money in JSON: a number rounded to the penny (null when not a number).
std::string json_money(double v) {
  if (std::fabs(v) < 9e15) return decimal_pounds(static_cast<std::int64_t>(std::llround(v * 100)));
  if (!std::isfinite(v)) return "null";
  return fmt("%.9g", v);
}

// An amount in quarter pence, as the report names a unit: 25p, 6.25p.
std::string pence_of_quarters(std::uint64_t quarters) {
  return std::to_string(quarters / 4) +
         (quarters % 4 ? std::string(".") + kQuarterPenceDigits[quarters % 4] : "") + "p";
}

// A prize of the ladder (0 for £1 to 10 for the jackpot), named from the pay
// table: its amount, £1.60, and the line that pays it, mixed sevens.
std::string prize_amount(std::size_t i) {
  return std::string(money(kLadderPrizes[i]).view());
}
std::string prize_line(std::size_t i) {
  const PayLine& line = line_of_lamp(static_cast<int>(i) + 1);
  return std::string(line.label) + (line.prize == kJackpot ? " (jackpot)" : "");
}

std::string text_or_na(const std::optional<double>& v, const char* format) {
  return v ? fmt(format, *v) : "n/a";
}
std::string json_number(double v) {
  return std::isfinite(v) ? fmt("%.10g", v) : "null";
}
std::string json_number(const std::optional<double>& v) {
  return v ? json_number(*v) : "null";
}

std::optional<double> books_payout(const SimulationResult& r) {
  double in = r.end.money_in - r.start.money_in, out = r.end.money_out - r.start.money_out;
  if (!(in > 0)) return std::nullopt;
  return out / in * 100;
}

std::optional<double> games_per_second(const SimulationResult& r) {
  if (r.games == 0 || !(r.wall_seconds > 0)) return std::nullopt;
  return static_cast<double>(r.games) / r.wall_seconds;
}

// Columns of a terminal: the pound sign is two bytes and one column.
std::size_t columns(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return n;
}

std::string pad_left(const std::string& s, std::size_t width) {
  std::size_t w = columns(s);
  return std::string(w < width ? width - w : 0, ' ') + s;
}

std::string pad_right(const std::string& s, std::size_t width) {
  std::size_t w = columns(s);
  return s + std::string(w < width ? width - w : 0, ' ');
}

// A row of a table: a label, then values right-aligned 15 columns wide.
std::string row(std::string_view label, std::initializer_list<std::string> values) {
  std::string line(label);
  if (line.size() < 20) line.resize(20, ' ');
  for (const std::string& v : values) {
    line += ' ';
    line += pad_left(v, 15);
  }
  line += '\n';
  return line;
}

}  // namespace

void print_report(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r) {
  Ledger l = ledger_of(r.tally, r.returns);
  const Tally& t = r.tally;
  unsigned jobs = opt.jobs ? opt.jobs : 1;
  double hours = static_cast<double>(r.virtual_ms) / 3.6e6;
  out << "Plindle simulation: " << r.games << (r.games == 1 ? " paid game" : " paid games")
      << (r.games != opt.games ? " of " + std::to_string(opt.games) + " asked" : "")
      << (r.interrupted && r.stuck.empty() ? " (interrupted)" : "")
      << (r.stuck.empty() ? "" : " (a game did not come back)") << ", strategy "
      << strategy_name(opt.strategy) << ", seed " << r.seed
      << (opt.seed ? "" : " (chosen at random: --seed " + std::to_string(r.seed) + " repeats it)")
      << ", " << jobs << (jobs == 1 ? " machine" : " machines") << "\n\n";
  out << "Virtual time played     " << fmt("%.1f", hours) << " h\n\n";

  out << "The run's ledger, exact to the penny\n";
  out << "Money In                " << pounds(l.money_in) << "  ("
      << pence_of_quarters(kStakeQuarters) << " a paid game)\n";
  out << "Money Out               " << pounds(l.money_out) << "  (" << kStepPence
      << "p a step of the payments)\n";
  out << "Take                    " << pounds(l.take) << "  (" << kTakePence << "p a paid game)\n";
  out << "Payout                  " << text_or_na(l.payout_percent, "%.2f%%")
      << "  (Money Out / Money In; target 80%)\n";
  out << "Player's return         " << text_or_na(l.player_return, "%.4f")
      << " per £1 staked  (95% CI "
      << (l.ci_low ? fmt("%.4f", *l.ci_low) + " to " + fmt("%.4f", *l.ci_high) : "n/a") << ")\n";
  out << "Hit rate                " << text_or_na(l.hit_rate, "%.4f") << "  (" << l.hits
      << (l.hits == 1 ? " win)\n" : " wins)\n");
  out << "Jackpot repeat charges  " << t.repeats_taken[0] << " taken at "
      << pence_of_quarters(kRepeatQuarters) << ": "
      << pounds(static_cast<std::int64_t>(l.repeat_charges_quarters / 4))
      << kQuarterPenceDigits[l.repeat_charges_quarters % 4] << "\n";
  out << "\n" << row("Pots", {"paid in", "paid out", "net"});
  out << row("  Drift",
             {pounds(l.drift_in), pounds(l.drift_out), pounds(l.drift_in - l.drift_out)});
  out << row("  Streak Pot", {pounds(l.streak_pot_in), pounds(l.streak_pot_out),
                              pounds(l.streak_pot_in - l.streak_pot_out)});

  out << "\nWins by prize                       count            paid  share of payout\n";
  for (std::size_t i = 0; i < kLadderPrizes.size(); ++i) {
    char head[80];
    std::snprintf(head, sizeof head, " %-22s %10llu", prize_line(i).c_str(),
                  static_cast<unsigned long long>(t.wins[i]));
    std::string share = l.money_out > 0 ? fmt("%6.2f%%", static_cast<double>(l.paid[i]) /
                                                             static_cast<double>(l.money_out) * 100)
                                        : "    n/a";
    out << "  " << pad_right(prize_amount(i), 7) << head << pad_left(pounds(l.paid[i]), 16) << "  "
        << share << "\n";
  }
  if (l.paid.back() > 0)
    out << "  paid on no ladder prize        " << pounds(l.paid.back()) << "\n";
  out << "\nStreaks                 red " << t.streaks[0] << ", blue " << t.streaks[1] << ", mixed "
      << t.streaks[2] << "\n";
  out << "Jackpots on the line    " << t.line_jackpots << "\n";
  out << "Repeats offered/taken   jackpot " << t.repeats_offered[0] << "/" << t.repeats_taken[0]
      << ", streak " << t.repeats_offered[1] << "/" << t.repeats_taken[1] << "\n";
  out << "Hold offers             " << t.hold_offers << "\n";
  out << "Good holds              " << t.good_holds << "\n";
  out << "Bad holds               " << t.bad_holds << "\n";
  out << "LET 'EM SPIN            " << t.let_em_spin << "\n";
  out << "I LIKE IT spin-ins      " << t.spin_ins << "\n";
  out << "DON'T HOLD ANY          " << t.dont_hold_any << "\n";
  out << "Nudge awards            at once " << t.nudge_awards[0] << ", random " << t.nudge_awards[1]
      << ", skill " << t.nudge_awards[2] << "\n";
  out << "Nudges spent            " << t.nudges_spent << "\n";
  out << "New pressed             " << r.new_games << "\n\n";

  out << "The machine's own books, in single precision"
      << (jobs == 1 ? "\n" : ", summed over the machines\n");
  out << row("", {"at the start", "at the end", "change"});
  auto book = [&](const char* name, double Books::*field) {
    out << row(std::string("  ") + name, {pounds(r.start.*field), pounds(r.end.*field),
                                          pounds(r.end.*field - r.start.*field)});
  };
  book("Money In", &Books::money_in);
  book("Money Out", &Books::money_out);
  book("Drift", &Books::drift);
  book("Streak Pot", &Books::streak_pot);
  book("Hopper", &Books::hopper);
  book("CashBox", &Books::cashbox);
  book("Machine take", &Books::machine_take);
  out << "  Payout by these books " << text_or_na(books_payout(r), "%.2f%%") << "\n";
  if (r.books_beyond_pence)
    out << "  These books passed £" << with_commas(static_cast<std::uint64_t>(kWholePenceLimit))
        << ", where single precision no longer holds every\n"
           "  penny: each step is rounded, so they stray from the ledger above.\n";
  out << "\nWall time               " << fmt("%.3f", r.wall_seconds) << " s\n";
  out << "Games per second        " << text_or_na(games_per_second(r), "%.0f") << "\n";
}

void print_json(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r) {
  Ledger l = ledger_of(r.tally, r.returns);
  const Tally& t = r.tally;
  out << "{\n";
  out << "  \"games\": " << r.games << ",\n";
  out << "  \"games_asked\": " << opt.games << ",\n";
  out << "  \"interrupted\": " << (r.interrupted && r.stuck.empty() ? "true" : "false") << ",\n";
  out << "  \"stuck\": " << (r.stuck.empty() ? "null" : "\"" + r.stuck + "\"") << ",\n";
  out << "  \"strategy\": \"" << strategy_name(opt.strategy) << "\",\n";
  out << "  \"seed\": " << r.seed << ",\n";
  out << "  \"seed_chosen\": " << (opt.seed ? "false" : "true") << ",\n";
  out << "  \"jobs\": " << (opt.jobs ? opt.jobs : 1) << ",\n";
  out << "  \"virtual_ms\": " << r.virtual_ms << ",\n";
  out << "  \"money_in\": " << decimal_pounds(l.money_in) << ",\n";
  out << "  \"money_out\": " << decimal_pounds(l.money_out) << ",\n";
  out << "  \"take\": " << decimal_pounds(l.take) << ",\n";
  out << "  \"payout_percent\": " << json_number(l.payout_percent) << ",\n";
  out << "  \"player_return\": {\"mean\": " << json_number(l.player_return)
      << ", \"ci95_low\": " << json_number(l.ci_low)
      << ", \"ci95_high\": " << json_number(l.ci_high) << "},\n";
  out << "  \"hits\": " << l.hits << ",\n";
  out << "  \"hit_rate\": " << json_number(l.hit_rate) << ",\n";
  out << "  \"jackpot_repeat_charges\": "
      << decimal_pounds(static_cast<std::int64_t>((l.repeat_charges_quarters + 2) / 4)) << ",\n";
  out << "  \"pots\": {\"drift\": {\"in\": " << decimal_pounds(l.drift_in)
      << ", \"out\": " << decimal_pounds(l.drift_out)
      << "}, \"streak_pot\": {\"in\": " << decimal_pounds(l.streak_pot_in)
      << ", \"out\": " << decimal_pounds(l.streak_pot_out) << "}},\n";
  out << "  \"wins\": [\n";
  for (std::size_t i = 0; i < kLadderPrizes.size(); ++i)
    out << "    {\"prize\": " << json_money(kLadderPrizes[i]) << ", \"count\": " << t.wins[i]
        << ", \"paid\": " << decimal_pounds(l.paid[i]) << "}"
        << (i + 1 < kLadderPrizes.size() ? ",\n" : "\n");
  out << "  ],\n";
  out << "  \"paid_on_no_prize\": " << decimal_pounds(l.paid.back()) << ",\n";
  out << "  \"streaks\": {\"red\": " << t.streaks[0] << ", \"blue\": " << t.streaks[1]
      << ", \"mixed\": " << t.streaks[2] << "},\n";
  out << "  \"line_jackpots\": " << t.line_jackpots << ",\n";
  out << "  \"repeats\": {\"jackpot_offered\": " << t.repeats_offered[0]
      << ", \"jackpot_taken\": " << t.repeats_taken[0]
      << ", \"streak_offered\": " << t.repeats_offered[1]
      << ", \"streak_taken\": " << t.repeats_taken[1] << "},\n";
  out << "  \"hold_offers\": " << t.hold_offers << ",\n";
  out << "  \"good_holds\": " << t.good_holds << ",\n";
  out << "  \"bad_holds\": " << t.bad_holds << ",\n";
  out << "  \"let_em_spin\": " << t.let_em_spin << ",\n";
  out << "  \"spin_ins\": " << t.spin_ins << ",\n";
  out << "  \"dont_hold_any\": " << t.dont_hold_any << ",\n";
  out << "  \"nudge_awards\": {\"at_once\": " << t.nudge_awards[0]
      << ", \"random\": " << t.nudge_awards[1] << ", \"skill\": " << t.nudge_awards[2] << "},\n";
  out << "  \"nudges_spent\": " << t.nudges_spent << ",\n";
  out << "  \"new_games\": " << r.new_games << ",\n";
  auto books = [&](const Books& b) {
    return "{\"money_in\": " + json_money(b.money_in) +
           ", \"money_out\": " + json_money(b.money_out) + ", \"drift\": " + json_money(b.drift) +
           ", \"streak_pot\": " + json_money(b.streak_pot) +
           ", \"hopper\": " + json_money(b.hopper) + ", \"cashbox\": " + json_money(b.cashbox) +
           ", \"machine_take\": " + json_money(b.machine_take) + "}";
  };
  out << "  \"machine_books\": {\"start\": " << books(r.start) << ", \"end\": " << books(r.end)
      << ", \"payout_percent\": " << json_number(books_payout(r))
      << ", \"beyond_whole_pence\": " << (r.books_beyond_pence ? "true" : "false") << "},\n";
  out << "  \"wall_seconds\": " << json_number(r.wall_seconds) << ",\n";
  out << "  \"games_per_second\": " << json_number(games_per_second(r)) << "\n";
  out << "}\n";
}

}  // namespace plindle
