// The series of a run's books, as CSV.
#include "app/series.hpp"

#include <optional>

#include "machine/front_end.hpp"
#include "payouts/pay_table.hpp"

namespace plindle {

namespace {

// A figure of a row: empty when it needs games.
struct Cell {
  // The text stays empty when there is no value, so a figure that needs games is written as an
  // empty CSV cell between its commas. snprintf cuts anything past 31 characters.
  char text[32] = "";
  // The format has to take exactly one double, because only *v is passed.
  Cell(const std::optional<double>& v, const char* format) {
    if (v) std::snprintf(text, sizeof text, format, *v);
  }
};

}  // namespace

// Sixteen columns. Their order has to match the order of arguments in write_series_row's fprintf,
// since nothing ties a value to its name.
const char* const kSeriesColumns =
    "games,money_in,money_out,payout_percent,player_return,return_ci_low,return_ci_high,"
    "drift,streak_pot,hopper,cashbox,actual_percent,hit_rate,jackpots,streaks,repeats_taken";

void write_series_head(std::FILE* out, const SeriesHead& h) {
  // The counts are cast to unsigned long long so that %llu matches them wherever std::uint64_t is
  // a different type.
  std::fprintf(out, "# plindle simulate strategy=%s seed=%llu games=%llu jobs=%u",
               std::string(strategy_name(h.strategy)).c_str(),
               static_cast<unsigned long long>(h.seed), static_cast<unsigned long long>(h.games),
               h.jobs);
  // The machine's own seed and game count are written only when the run has more than one job. A
  // one-job head ends after jobs=.
  if (h.jobs > 1)
    std::fprintf(out, " machine=%u machine_seed=%llu machine_games=%llu", h.machine,
                 static_cast<unsigned long long>(h.machine_seed),
                 static_cast<unsigned long long>(h.machine_games));
  // The newline here ends the comment line, and the header follows on its own line.
  std::fprintf(out, "\n%s\n", kSeriesColumns);
}

void write_series_row(std::FILE* out, const Tally& t, const ReturnSums& returns, const Machine& m) {
  Ledger l = ledger_of(t, returns);
  // The machine's books as it holds them: nine digits keep every float whole.
  std::fprintf(
      out, "%llu,%s,%s,%s,%s,%s,%s,%.9g,%.9g,%.9g,%.9g,%.9g,%s,%llu,%llu,%llu\n",
      static_cast<unsigned long long>(t.paid_games), decimal_pounds(l.money_in).c_str(),
      decimal_pounds(l.money_out).c_str(), Cell(l.payout_percent, "%.4f").text,
      Cell(l.player_return, "%.6f").text, Cell(l.ci_low, "%.6f").text, Cell(l.ci_high, "%.6f").text,
      static_cast<double>(m.drift), static_cast<double>(m.streak_pot),
      static_cast<double>(m.hopper), static_cast<double>(m.cashbox),
      static_cast<double>(m.actual_percent), Cell(l.hit_rate, "%.6f").text,
      static_cast<unsigned long long>(t.wins[static_cast<std::size_t>(prize_index(kJackpot))]),
      static_cast<unsigned long long>(t.streaks[Tally::red] + t.streaks[Tally::blue] +
                                      t.streaks[Tally::mixed]),
      static_cast<unsigned long long>(t.repeats_taken[Tally::jackpot] +
                                      t.repeats_taken[Tally::streak]));
}

std::string decimal_pounds(std::int64_t pence) {
  // The magnitude is taken in unsigned arithmetic, so INT64_MIN negates without overflow. For
  // example, -20 gives a = 20 and prints "-0.20", while 75025 prints "750.25".
  std::uint64_t a = pence < 0 ? 0 - static_cast<std::uint64_t>(pence) : pence;
  // Forty bytes hold a sign, the twenty digits of the largest pound figure, the point, two pence
  // digits and the terminator.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s%llu.%02u", pence < 0 ? "-" : "",
                static_cast<unsigned long long>(a / 100), static_cast<unsigned>(a % 100));
  return buf;
}

}  // namespace plindle
