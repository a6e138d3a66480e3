// The simulator's report, as text and as JSON.
#include "app/report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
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
    // A comma goes before each digit that has a multiple of three digits from it to the end. For
    // 1234567 (seven digits), commas go before index 1 and index 4, giving "1,234,567". Numbers of
    // three digits or fewer get none.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// -£14,233.45: the minus before the pound sign, commas between thousands.
std::string pounds(std::int64_t pence) {
  // Takes the magnitude in unsigned arithmetic, so even the most negative int64 gets its size
  // without overflowing a signed negation. For -1423345: a = 1423345, the tail is ".45",
  // with_commas(14233) gives "14,233", and the result is "-£14,233.45".
  std::uint64_t a = pence < 0 ? 0 - static_cast<std::uint64_t>(pence) : pence;
  char tail[8];
  std::snprintf(tail, sizeof tail, ".%02u", static_cast<unsigned>(a % 100));
  return (pence < 0 ? "-£" : "£") + with_commas(a / 100) + tail;
}

// A book of the machine: to the penny while that fits, else its leading digits.
std::string pounds(double v) {
  // Below 9e15, v * 100 stays under 9e17, well inside int64's range of about 9.2e18. So llround
  // can turn it into whole pence, and the integer overload formats it exactly.
  if (std::fabs(v) < 9e15) return pounds(static_cast<std::int64_t>(std::llround(v * 100)));
  // NaN fails the comparison above, so it arrives here. It is caught before the sign test, where v
  // < 0 is false for NaN.
  if (std::isnan(v)) return "£NaN";
  // Too large for whole pence: seven significant digits of the magnitude, with the minus placed
  // before the pound sign as in the integer form.
  return (v < 0 ? "-£" : "£") + fmt("%.7g", std::fabs(v));
}

// Money in JSON: a number rounded to the penny (null when not a number).
std::string json_money(double v) {
  // Same 9e15 bound as pounds(double): amounts that fit are rounded to whole pence before being
  // handed to decimal_pounds.
  if (std::fabs(v) < 9e15) return decimal_pounds(static_cast<std::int64_t>(std::llround(v * 100)));
  // Covers NaN and both infinities, which JSON cannot hold as numbers.
  if (!std::isfinite(v)) return "null";
  return fmt("%.9g", v);
}

// An amount in quarter pence, as the report names a unit: 25p, 6.25p.
std::string pence_of_quarters(std::uint64_t quarters) {
  // Whole pence come from quarters / 4, and any remaining quarter picks a suffix from
  // kQuarterPenceDigits. For example, 25 quarters gives "6" plus ".25" plus "p", so "6.25p". 100
  // quarters gives "25p" with no decimal point.
  return std::to_string(quarters / 4) +
         (quarters % 4 ? std::string(".") + kQuarterPenceDigits[quarters % 4] : "") + "p";
}

// A prize of the ladder (0 for £1 to 10 for the jackpot), named from the pay
// table: its amount, £1.60, and the line that pays it, mixed sevens.
std::string prize_amount(std::size_t i) {
  return std::string(money(kLadderPrizes[i]).view());
}
std::string prize_line(std::size_t i) {
  // Ladder prize i is lit by lamp i + 1, so the £1 prize at index 0 reads lamp 1.
  const PayLine& line = line_of_lamp(static_cast<int>(i) + 1);
  return std::string(line.label) + (line.prize == kJackpot ? " (jackpot)" : "");
}

std::string text_or_na(const std::optional<double>& v, const char* format) {
  // An empty optional prints "n/a". Otherwise the value goes through the printf format the caller
  // gives.
  return v ? fmt(format, *v) : "n/a";
}
std::string json_number(double v) {
  // Non-finite values become null, because JSON has no spelling for NaN or infinity.
  return std::isfinite(v) ? fmt("%.10g", v) : "null";
}
std::string json_number(const std::optional<double>& v) {
  return v ? json_number(*v) : "null";
}

std::optional<double> books_payout(const SimulationResult& r) {
  // The payout comes from the change in the machine's own single-precision books over the run, not
  // from the exact ledger.
  double in = r.end.money_in - r.start.money_in, out = r.end.money_out - r.start.money_out;
  // The negated test also rejects NaN, as well as zero or falling Money In, so no division by zero
  // or NaN percentage reaches the report.
  if (!(in > 0)) return std::nullopt;
  return out / in * 100;
}

std::optional<double> games_per_second(const SimulationResult& r) {
  // No rate is given for a run with no games, or with a wall time that is zero, negative or NaN.
  if (r.games == 0 || !(r.wall_seconds > 0)) return std::nullopt;
  return static_cast<double>(r.games) / r.wall_seconds;
}

// Columns of a terminal: the pound sign is two bytes and one column.
std::size_t columns(std::string_view s) {
  std::size_t n = 0;
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx). So "£5", stored as three bytes,
  // counts as 2 columns.
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return n;
}

std::string pad_left(const std::string& s, std::size_t width) {
  std::size_t w = columns(s);
  // A string already as wide as the field, or wider, comes back unpadded and is never cut.
  return std::string(w < width ? width - w : 0, ' ') + s;
}

std::string pad_right(const std::string& s, std::size_t width) {
  std::size_t w = columns(s);
  return s + std::string(w < width ? width - w : 0, ' ');
}

// A row of a table: a label, then values right-aligned 15 columns wide.
std::string row(std::string_view label, std::initializer_list<std::string> values) {
  std::string line(label);
  // The label is padded by bytes to 20. A longer label is kept whole and pushes its values to the
  // right.
  if (line.size() < 20) line.resize(20, ' ');
  for (const std::string& v : values) {
    line += ' ';
    line += pad_left(v, 15);
  }
  line += '\n';
  return line;
}

// The money of each source of the payments, in the order of PaySource.
struct SourceName {
  PaySource source;
  const char* key;   // in the JSON
  const char* text;  // in the report
};
// The JSON loop in print_study_json reads this table by index and pairs entry i with source i. So
// the entries must stay in PaySource order; the static_assert below checks only their count.
constexpr SourceName kSourceNames[] = {
    {PaySource::line, "line", "lines the reels stopped on"},
    {PaySource::after_holds, "after_holds", "lines after holds"},
    {PaySource::nudge_at_once, "nudges_at_once", "lines nudged: given at once"},
    {PaySource::nudge_random, "nudges_random", "lines nudged: at random"},
    {PaySource::nudge_skill, "nudges_skill", "lines nudged: by skill"},
    {PaySource::spin_in, "spin_in", "I LIKE IT spin-ins"},
    {PaySource::streak, "streaks", "streaks"},
    {PaySource::jackpot_repeat, "jackpot_repeats", "jackpot repeats"},
    {PaySource::streak_repeat, "streak_repeats", "streak repeats"},
    {PaySource::bonus, "bonus", "bonus up to the pound"},
    {PaySource::other, "other", "other payments"},
};
static_assert(std::size(kSourceNames) == kPaySources);

std::int64_t source_pence(const Tally& t, PaySource s) {
  // paid_by_source counts steps of the payments, and each step is worth kStepPence pence.
  return kStepPence * static_cast<std::int64_t>(t.paid_by_source[static_cast<std::size_t>(s)]);
}

// The bands of what one paid game returned.
std::string band_label(std::size_t b) {
  // Band 0 holds games that returned nothing. Index kBandTops.size() is the open band above the
  // last top. Every other band is named by its top in pence, shown in whole pounds.
  if (b == 0) return "£0";
  if (b == kBandTops.size()) return "£25 and more";
  // The band just under the last top is named "below £25", not "up to" its top.
  if (b + 1 == kBandTops.size()) return "below £25";
  return "up to £" + std::to_string(kBandTops[b] / 100);
}

// The figures of a paid game, from the run's sums.
struct GameFigures {
  std::uint64_t paying = 0;
  std::optional<double> hit_frequency, one_in, mean, sd;  // pounds
  std::optional<double> largest_one_in;
};
GameFigures game_figures(const SimulationResult& r) {
  GameFigures f;
  const ReturnSums& s = r.returns;
  // Every paid game that was not in the £0 band paid something.
  f.paying = s.games - r.spread.bands[0];
  // With no games, the figures stay empty and print as "n/a" or null.
  if (s.games == 0) return f;
  const double n = static_cast<double>(s.games);
  f.hit_frequency = static_cast<double>(f.paying) / n;
  if (f.paying) f.one_in = n / static_cast<double>(f.paying);
  // Sums are taken in long double, and the mean is in pence until divided by 100.
  const long double mean = static_cast<long double>(s.x) / s.games;  // pence
  f.mean = static_cast<double>(mean / 100);
  if (s.games > 1) {
    // Sample variance from the sums: (sum of squares − n·mean²) / (n − 1). Rounding can push the
    // result slightly below zero, which the clamp below turns into 0 before sqrt.
    const long double var = (s.xx - s.games * mean * mean) / (s.games - 1);
    f.sd = static_cast<double>(std::sqrt(std::max(var, 0.0L)) / 100);
  }
  // most_count is how many games returned the largest amount or more, so this gives "1 in N paid
  // games" for that amount.
  if (r.spread.most_count) f.largest_one_in = n / static_cast<double>(r.spread.most_count);
  return f;
}

constexpr double kVolatilityZ = 1.645;  // 90% two-sided

std::string interval_method(const HonestInterval& h) {
  // by_machines selects the wording; units is the number of machines or batches the interval rests
  // on.
  if (h.by_machines) return "the spread of " + std::to_string(h.units) + " independent machines";
  return "batch means of " + std::to_string(h.units) + " batches of the games in order";
}

// The smallest value with at least a share q of a tally's count at or below it.
std::uint64_t quantile(const std::map<std::uint64_t, std::uint64_t>& counts, double q) {
  std::uint64_t total = 0;
  for (const auto& [v, n] : counts) total += n;
  // need is the count that must be reached, rounded up. For counts {3:2, 5:1, 9:1} and q = 0.5,
  // total is 4 and need is 2, so the walk returns 3 after the first entry. For q = 0.75, need is
  // 3, reached at 5.
  const auto need = static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(total)));
  std::uint64_t seen = 0;
  for (const auto& [v, n] : counts) {
    seen += n;
    // Raising need to at least 1 makes q = 0 return the smallest value, not a value with no count
    // behind it.
    if (seen >= std::max<std::uint64_t>(need, 1)) return v;
  }
  // Reached only when the map is empty.
  return 0;
}
double mean_of(const std::map<std::uint64_t, std::uint64_t>& counts) {
  // Weighted mean of the values by their counts. An empty map gives 0.
  long double sum = 0, n = 0;
  for (const auto& [v, c] : counts) {
    sum += static_cast<long double>(v) * c;
    n += c;
  }
  return n > 0 ? static_cast<double>(sum / n) : 0;
}

std::string share_text(std::uint64_t part, std::uint64_t whole) {
  // A share of an empty whole prints "n/a" rather than dividing by zero.
  return whole ? fmt("%.2f%%", static_cast<double>(part) / static_cast<double>(whole) * 100)
               : "n/a";
}

std::string start_text(const SimulationOptions& opt) {
  std::string books =
      opt.data_dir.empty() ? "the books of a Reset" : "the books in " + opt.data_dir + "/game.dat";
  // start_drift is an optional pound amount, shown only when it was given.
  if (opt.start_drift) books += ", the Drift set to " + pounds(*opt.start_drift);
  return books;
}

std::string json_string(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Exact forms of binary numbers, for a report that is added up elsewhere.
std::string exact(double v) {
  char buf[64];
  // %a writes the double's bits exactly in hexadecimal. It is quoted as a string so a JSON reader
  // does not round it through decimal.
  std::snprintf(buf, sizeof buf, "\"%a\"", v);
  return buf;
}
std::string exact(long double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "\"%La\"", v);
  return buf;
}

template <class T>
std::string list(const T& items) {
  std::string out = "[";
  bool first = true;
  for (const auto& v : items) {
    if (!first) out += ", ";
    first = false;
    // Each element is written with std::to_string, so T must hold integers or floating values.
    out += std::to_string(v);
  }
  return out + "]";
}
std::string pairs(const std::map<std::uint64_t, std::uint64_t>& m) {
  std::string out = "[";
  // out.size() > 1 means a pair has already been written after "[", so a separator comes first.
  for (const auto& [k, n] : m)
    out += (out.size() > 1 ? ", [" : "[") + std::to_string(k) + ", " + std::to_string(n) + "]";
  return out + "]";
}
std::string pairs(const std::vector<ReturnPair>& v) {
  std::string out = "[";
  for (const ReturnPair& p : v)
    out += (out.size() > 1 ? ", [" : "[") + std::to_string(p.x) + ", " + std::to_string(p.s) + "]";
  return out + "]";
}

std::string exact_books(const Books& b) {
  // The seven books go in a fixed order, as an array with no keys; whatever reads it must use the
  // same order.
  return "[" + exact(b.money_in) + ", " + exact(b.money_out) + ", " + exact(b.drift) + ", " +
         exact(b.streak_pot) + ", " + exact(b.hopper) + ", " + exact(b.cashbox) + ", " +
         exact(b.machine_take) + "]";
}

// One machine as it played, every sum exact: what plindle-cli merge adds up.
std::string raw_part(const SimulationResult& p) {
  // Writes the raw sums of one machine, not the derived figures, so that machines can be added up
  // later.
  const SessionTally& st = p.sessions;
  return "{\"machine\": " + std::to_string(p.machine) + ", \"seed\": " + std::to_string(p.seed) +
         ", \"games\": " + std::to_string(p.games) +
         ", \"virtual_ms\": " + std::to_string(p.virtual_ms) +
         ", \"ticks\": " + std::to_string(p.ticks) + ", \"tally\": " + list(p.tally.counts()) +
         ", \"new_games\": " + std::to_string(p.new_games) +
         ", \"books_start\": " + exact_books(p.start) + ", \"books_end\": " + exact_books(p.end) +
         ", \"beyond_whole_pence\": " + (p.books_beyond_pence ? "true" : "false") +
         ", \"returns\": [" + std::to_string(p.returns.games) + ", " + std::to_string(p.returns.x) +
         ", " + std::to_string(p.returns.s) + ", " + exact(p.returns.xx) + ", " +
         exact(p.returns.ss) + ", " + exact(p.returns.xs) + "]" +
         ", \"bands\": " + list(p.spread.bands) + ", \"most\": [" + std::to_string(p.spread.most) +
         ", " + std::to_string(p.spread.most_count) + "]" +
         ", \"batches\": " + pairs(p.spread.batches) +
         ", \"machine_returns\": " + pairs(p.machine_returns) + ", \"sessions\": [" +
         std::to_string(st.ended) + ", " + std::to_string(st.ever_ahead) + ", " +
         std::to_string(st.ended_ahead) + ", " + std::to_string(st.ahead_by_quarters) + ", " +
         pairs(st.lengths) + ", " + pairs(st.seconds) + ", " + pairs(st.unfinished_lengths) + "]" +
         ", \"interrupted\": " + (p.interrupted ? "true" : "false") +
         ", \"stuck\": " + json_string(p.stuck) + "}";
}

void print_study_json(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r,
                      const Ledger& l) {
  const Tally& t = r.tally;
  const GameFigures g = game_figures(r);
  // The interval is taken from the returns of the separate machines or of the batches, not from
  // the games treated as independent.
  const HonestInterval honest = honest_interval(r.machine_returns, r.spread.batches);
  out << "  \"started_from\": {\"books\": " << (opt.data_dir.empty() ? "\"reset\"" : "\"game.dat\"")
      << ", \"data_dir\": " << (opt.data_dir.empty() ? "null" : json_string(opt.data_dir))
      << ", \"drift\": " << (opt.start_drift ? json_money(*opt.start_drift) : "null") << "},\n";
  out << "  \"player_return_interval\": {\"confidence\": 0.95, \"low\": " << json_number(honest.low)
      << ", \"high\": " << json_number(honest.high) << ", \"method\": \""
      << (honest.by_machines ? "spread of machines" : "batch means")
      << "\", \"units\": " << honest.units << "},\n";
  out << "  \"hit_frequency\": {\"paying_games\": " << g.paying
      << ", \"share\": " << json_number(g.hit_frequency)
      << ", \"one_in\": " << json_number(g.one_in) << "},\n";
  out << "  \"prize_odds\": [";
  for (std::size_t i = 0; i < kLadderPrizes.size(); ++i)
    out << (i ? ", " : "") << "{\"prize\": " << json_money(kLadderPrizes[i]) << ", \"one_in\": "
        << (t.wins[i] ? json_number(static_cast<double>(r.games) / static_cast<double>(t.wins[i]))
                      : "null")
        << ", \"share_of_return\": "
        << (l.money_out > 0
                ? json_number(static_cast<double>(l.paid[i]) / static_cast<double>(l.money_out))
                : "null")
        << "}";
  out << "],\n";
  // Dividing by 0.25 turns pounds into stakes: a standard deviation of £1.00 is 4 stakes.
  out << "  \"return_per_game\": {\"mean\": " << json_number(g.mean)
      << ", \"sd_pounds\": " << json_number(g.sd)
      << ", \"sd_stakes\": " << (g.sd ? json_number(*g.sd / 0.25) : "null")
      << ", \"volatility_index_90\": " << (g.sd ? json_number(kVolatilityZ * *g.sd / 0.25) : "null")
      << ", \"largest\": " << decimal_pounds(static_cast<std::int64_t>(r.spread.most))
      << ", \"largest_count\": " << r.spread.most_count
      << ", \"largest_one_in\": " << json_number(g.largest_one_in) << "},\n";
  out << "  \"return_distribution\": [";
  // A band runs from one penny above the previous top to its own top. The open band past the last
  // top has "to" set to null.
  for (std::size_t b = 0; b < kBands; ++b)
    out << (b ? ", " : "") << "{\"from\": "
        << decimal_pounds(b == 0 ? 0 : static_cast<std::int64_t>(kBandTops[b - 1]) + 1)
        << ", \"to\": "
        << (b < kBandTops.size() ? decimal_pounds(static_cast<std::int64_t>(kBandTops[b]))
                                 : std::string("null"))
        << ", \"label\": " << json_string(band_label(b)) << ", \"count\": " << r.spread.bands[b]
        << ", \"share\": "
        << (r.games
                ? json_number(static_cast<double>(r.spread.bands[b]) / static_cast<double>(r.games))
                : "null")
        << "}";
  out << "],\n";
  out << "  \"money_out_by_source\": {";
  for (std::size_t i = 0; i < kPaySources; ++i)
    out << (i ? ", " : "") << "\"" << kSourceNames[i].key
        << "\": " << decimal_pounds(source_pence(t, kSourceNames[i].source));
  out << "},\n";
  // With no session rules the key is still written, as null, so the JSON always has the same keys.
  if (!opt.sessions) {
    out << "  \"sessions\": null,\n";
  } else {
    const SessionTally& st = r.sessions;
    out << "  \"sessions\": {\"budget\": "
        << decimal_pounds(static_cast<std::int64_t>(opt.sessions->budget_pence))
        << ", \"stop_ahead\": "
        << (opt.sessions->stop_ahead_pence
                ? decimal_pounds(static_cast<std::int64_t>(*opt.sessions->stop_ahead_pence))
                : "null")
        << ", \"max_games\": "
        << (opt.sessions->max_games ? std::to_string(*opt.sessions->max_games) : "null")
        << ", \"played\": " << st.ended << ", \"unfinished\": " << st.unfinished();
    // Medians, quartiles and means are written only when some session ended; unfinished sessions
    // count only toward "unfinished".
    if (st.ended)
      out << ", \"games\": {\"median\": " << quantile(st.lengths, 0.5)
          << ", \"q1\": " << quantile(st.lengths, 0.25)
          << ", \"q3\": " << quantile(st.lengths, 0.75)
          << ", \"mean\": " << json_number(mean_of(st.lengths))
          << "}, \"minutes\": {\"median\": " << json_number(quantile(st.seconds, 0.5) / 60.0)
          << ", \"mean\": " << json_number(mean_of(st.seconds) / 60.0) << "}";
    out << ", \"ever_ahead\": " << st.ever_ahead << ", \"ended_ahead\": " << st.ended_ahead
        << ", \"ended_ahead_by_mean\": "
        << (st.ended_ahead ? decimal_pounds(static_cast<std::int64_t>(
                                 (st.ahead_by_quarters / st.ended_ahead + 2) / 4))
                           : "null")
        << ", \"lengths\": " << pairs(st.lengths)
        << ", \"unfinished_lengths\": " << pairs(st.unfinished_lengths) << "},\n";
  }
  // The machine count falls back to jobs, then to 1, as the text report does.
  const unsigned machines = opt.machines ? opt.machines : (opt.jobs ? opt.jobs : 1);
  out << "  \"study\": {\"version\": \"" << PLINDLE_VERSION << "\", \"machines\": " << machines
      << ", \"machine\": " << (opt.machines ? std::to_string(opt.machine) : "null")
      << ", \"parts\": [\n";
  // Parts are written one per line, with a comma after every part except the last.
  for (std::size_t i = 0; i < r.parts.size(); ++i)
    out << "    " << raw_part(r.parts[i]) << (i + 1 < r.parts.size() ? ",\n" : "\n");
  out << "  ]},\n";
}

}  // namespace

void print_report(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r) {
  // The ledger is rebuilt from the tally and return sums, and it holds the exact money figures
  // used below.
  Ledger l = ledger_of(r.tally, r.returns);
  const Tally& t = r.tally;
  unsigned jobs = opt.jobs ? opt.jobs : 1;
  // virtual_ms / 3.6e6 gives hours, as 3,600,000 ms make an hour.
  double hours = static_cast<double>(r.virtual_ms) / 3.6e6;
  // One machine of a study is asked for its share of the study's games.
  const std::uint64_t asked =
      opt.machines ? machine_games(opt.games, opt.machine - 1, opt.machines) : opt.games;
  // A game that did not come back is reported in place of "interrupted", never with it.
  out << "Plindle simulation: " << r.games << (r.games == 1 ? " paid game" : " paid games")
      << (r.games != asked ? " of " + std::to_string(asked) + " asked" : "")
      << (r.interrupted && r.stuck.empty() ? " (interrupted)" : "")
      << (r.stuck.empty() ? "" : " (a game did not come back)") << ", strategy "
      << strategy_name(opt.strategy) << ", seed " << r.seed
      << (opt.seed ? "" : " (chosen at random: --seed " + std::to_string(r.seed) + " repeats it)")
      << ", "
      << (opt.machines
              ? "machine " + std::to_string(opt.machine) + " of " + std::to_string(opt.machines) +
                    " of a study of " + std::to_string(opt.games) + " games"
              : std::to_string(jobs) + (jobs == 1 ? " machine" : " machines"))
      << "\n\n";
  out << "Virtual time played     " << fmt("%.1f", hours) << " h\n";
  out << "Started from            " << start_text(opt) << "\n\n";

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
  const HonestInterval honest = honest_interval(r.machine_returns, r.spread.batches);
  out << "  95% CI that holds     "
      << (honest.low ? fmt("%.4f", *honest.low) + " to " + fmt("%.4f", *honest.high) : "n/a")
      << "  (" << interval_method(honest)
      << ";\n                        the CI above takes the games as independent, but the books "
         "steer them)\n";
  out << "Hit rate                " << text_or_na(l.hit_rate, "%.4f") << "  (" << l.hits
      << (l.hits == 1 ? " win)\n" : " wins)\n");
  const GameFigures g = game_figures(r);
  out << "Hit frequency           " << text_or_na(g.hit_frequency, "%.4f") << "  ("
      << (g.one_in ? "1 in " + fmt("%.2f", *g.one_in) : std::string("none of the"))
      << " paid games paid something; the hit rate above counts prizes per paid game)\n";
  // The charges are kept in quarter pence. Whole pence are formatted as pounds and any quarter is
  // added as digits after them: 1975 quarters give 493 pence, shown as "£4.93" followed by "75",
  // so "£4.9375".
  out << "Jackpot repeat charges  " << t.repeats_taken[Tally::jackpot] << " taken at "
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
    // The pay line label fills 22 columns and the win count is right-aligned in 10.
    std::snprintf(head, sizeof head, " %-22s %10llu", prize_line(i).c_str(),
                  static_cast<unsigned long long>(t.wins[i]));
    std::string share = l.money_out > 0 ? fmt("%6.2f%%", static_cast<double>(l.paid[i]) /
                                                             static_cast<double>(l.money_out) * 100)
                                        : "    n/a";
    // The prize amount is padded by columns, not bytes, so the two-byte pound sign still lines up.
    out << "  " << pad_right(prize_amount(i), 7) << head << pad_left(pounds(l.paid[i]), 16) << "  "
        << share << "\n";
  }
  // The slot after the ladder prizes in paid holds money paid on no ladder prize. Its line is
  // printed only when that sum is positive.
  if (l.paid.back() > 0)
    out << "  paid on no ladder prize        " << pounds(l.paid.back()) << "\n";

  out << "\nA paid game, as a PAR sheet has it\n";
  out << "Prize odds              1 in N paid games:";
  // Starts a new indented line before every fourth prize, so the odds print four to a line.
  for (std::size_t i = 0; i < kLadderPrizes.size(); ++i)
    out << (i % 4 == 0 ? "\n " : "") << " " << pad_right(prize_amount(i), 6) << " "
        << pad_right(t.wins[i] ? fmt("%.1f",
                                     static_cast<double>(r.games) / static_cast<double>(t.wins[i]))
                               : "never",
                     10);
  out << "\n";
  out << "Return per paid game    mean " << (g.mean ? fmt("£%.4f", *g.mean) : "n/a")
      << ", standard deviation " << (g.sd ? fmt("£%.4f", *g.sd) : "n/a") << " = "
      << (g.sd ? fmt("%.3f", *g.sd / 0.25) : "n/a") << " stakes\n";
  out << "Volatility index        " << (g.sd ? fmt("%.2f", kVolatilityZ * *g.sd / 0.25) : "n/a")
      << "  (1.645 standard deviations in stakes: after n games the return per\n"
         "                        stake is within VI / sqrt(n) of its mean 9 times in 10)\n";
  out << "Largest in one game     " << pounds(static_cast<std::int64_t>(r.spread.most))
      << ", that or more " << r.spread.most_count << (r.spread.most_count == 1 ? " time" : " times")
      << (g.largest_one_in ? " (1 in " + fmt("%.1f", *g.largest_one_in) + " paid games)" : "")
      << "\n";
  out << "\nWhat a paid game returns             games    share\n";
  for (std::size_t b = 0; b < kBands; ++b)
    out << "  " << pad_right(band_label(b), 22) << pad_left(with_commas(r.spread.bands[b]), 15)
        << pad_left(share_text(r.spread.bands[b], r.games), 9) << "\n";
  out << "\nMoney Out by where it came from          paid    share\n";
  // The "other" source is left out when nothing was paid from it. Every other source is printed
  // even at £0.00.
  for (const SourceName& s : kSourceNames) {
    const std::int64_t pence = source_pence(t, s.source);
    if (s.source == PaySource::other && pence == 0) continue;
    out << "  " << pad_right(s.text, 30) << pad_left(pounds(pence), 15)
        << pad_left(l.money_out > 0 ? fmt("%.2f%%", static_cast<double>(pence) /
                                                        static_cast<double>(l.money_out) * 100)
                                    : "n/a",
                    9)
        << "\n";
  }

  if (opt.sessions) {
    const SessionTally& st = r.sessions;
    const SessionRules& rules = *opt.sessions;
    out << "\nSessions of " << pounds(static_cast<std::int64_t>(rules.budget_pence))
        << " each, begun as New begins a game (an empty bank), the budget as "
        << rules.budget_pence / 25 << " credits\n";
    out << "  ended when the money was gone";
    if (rules.stop_ahead_pence)
      out << ", when ahead by " << pounds(static_cast<std::int64_t>(*rules.stop_ahead_pence));
    if (rules.max_games) out << ", after " << *rules.max_games << " paid games";
    out << "\n";
    out << "Sessions played         " << with_commas(st.ended) << " over, " << st.unfinished()
        << " cut off by the end of the run\n";
    if (st.ended) {
      out << "Paid games a session    median " << quantile(st.lengths, 0.5) << ", quartiles "
          << quantile(st.lengths, 0.25) << " to " << quantile(st.lengths, 0.75) << ", mean "
          << fmt("%.1f", mean_of(st.lengths)) << "\n";
      out << "Time a session lasts    median " << fmt("%.1f", quantile(st.seconds, 0.5) / 60.0)
          << " min, mean " << fmt("%.1f", mean_of(st.seconds) / 60.0)
          << " min of the machine's own time\n";
      out << "Ever ahead              " << share_text(st.ever_ahead, st.ended)
          << " of the sessions over\n";
      out << "Ended ahead             " << share_text(st.ended_ahead, st.ended);
      if (st.ended_ahead)
        out << ", by "
            << pounds(static_cast<std::int64_t>((st.ahead_by_quarters / st.ended_ahead + 2) / 4))
            << " on average";
      out << "\n";
    }
  }
  out << "\nStreaks                 red " << t.streaks[Tally::red] << ", blue "
      << t.streaks[Tally::blue] << ", mixed " << t.streaks[Tally::mixed] << "\n";
  out << "Jackpots on the line    " << t.line_jackpots << "\n";
  out << "Repeats offered/taken   jackpot " << t.repeats_offered[Tally::jackpot] << "/"
      << t.repeats_taken[Tally::jackpot] << ", streak " << t.repeats_offered[Tally::streak] << "/"
      << t.repeats_taken[Tally::streak] << "\n";
  out << "Hold offers             " << t.hold_offers << "\n";
  out << "Good holds              " << t.good_holds << "\n";
  out << "Bad holds               " << t.bad_holds << "\n";
  out << "LET 'EM SPIN            " << t.let_em_spin << "\n";
  out << "I LIKE IT spin-ins      " << t.spin_ins << "\n";
  out << "DON'T HOLD ANY          " << t.dont_hold_any << "\n";
  out << "Nudge awards            at once " << t.nudge_awards[Tally::at_once] << ", random "
      << t.nudge_awards[Tally::random] << ", skill " << t.nudge_awards[Tally::skill] << "\n";
  out << "Nudges spent            " << t.nudges_spent << "\n";
  out << "New pressed             " << r.new_games << "\n\n";

  out << "The machine's own books, in single precision"
      << (jobs == 1 ? "\n" : ", summed over the machines\n");
  out << row("", {"at the start", "at the end", "change"});
  // The member pointer picks one of the Books fields, so one lambda prints a start, end and change
  // row for each.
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
  // Once the books pass kWholePenceLimit pounds, single precision no longer holds every penny, and
  // the note explains why they differ from the ledger.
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
  // Same rule as the text report: interrupted is true only when no game got stuck.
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
  // In JSON the quarter pence are rounded to the nearest penny: 1975 quarters give (1975 + 2) / 4
  // = 494 pence, £4.94.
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
  // The last slot of paid, past the ladder prizes, is the money paid on no prize.
  out << "  \"paid_on_no_prize\": " << decimal_pounds(l.paid.back()) << ",\n";
  out << "  \"streaks\": {\"red\": " << t.streaks[Tally::red]
      << ", \"blue\": " << t.streaks[Tally::blue] << ", \"mixed\": " << t.streaks[Tally::mixed]
      << "},\n";
  out << "  \"line_jackpots\": " << t.line_jackpots << ",\n";
  out << "  \"repeats\": {\"jackpot_offered\": " << t.repeats_offered[Tally::jackpot]
      << ", \"jackpot_taken\": " << t.repeats_taken[Tally::jackpot]
      << ", \"streak_offered\": " << t.repeats_offered[Tally::streak]
      << ", \"streak_taken\": " << t.repeats_taken[Tally::streak] << "},\n";
  out << "  \"hold_offers\": " << t.hold_offers << ",\n";
  out << "  \"good_holds\": " << t.good_holds << ",\n";
  out << "  \"bad_holds\": " << t.bad_holds << ",\n";
  out << "  \"let_em_spin\": " << t.let_em_spin << ",\n";
  out << "  \"spin_ins\": " << t.spin_ins << ",\n";
  out << "  \"dont_hold_any\": " << t.dont_hold_any << ",\n";
  out << "  \"nudge_awards\": {\"at_once\": " << t.nudge_awards[Tally::at_once]
      << ", \"random\": " << t.nudge_awards[Tally::random]
      << ", \"skill\": " << t.nudge_awards[Tally::skill] << "},\n";
  out << "  \"nudges_spent\": " << t.nudges_spent << ",\n";
  out << "  \"new_games\": " << r.new_games << ",\n";
  // The study block goes here, between the counters and the machine books, and ends with a comma
  // so the object continues.
  print_study_json(out, opt, r, l);
  auto books = [&](const Books& b) {
    return "{\"money_in\": " + json_money(b.money_in) +
           ", \"money_out\": " + json_money(b.money_out) + ", \"drift\": " + json_money(b.drift) +
           ", \"streak_pot\": " + json_money(b.streak_pot) +
           ", \"hopper\": " + json_money(b.hopper) + ", \"cashbox\": " + json_money(b.cashbox) +
           ", \"machine_take\": " + json_money(b.machine_take) + "}";
  };
  // The machine's books are written as rounded JSON money here, while the study parts carry the
  // same books as exact hex.
  out << "  \"machine_books\": {\"start\": " << books(r.start) << ", \"end\": " << books(r.end)
      << ", \"payout_percent\": " << json_number(books_payout(r))
      << ", \"beyond_whole_pence\": " << (r.books_beyond_pence ? "true" : "false") << "},\n";
  out << "  \"wall_seconds\": " << json_number(r.wall_seconds) << ",\n";
  out << "  \"games_per_second\": " << json_number(games_per_second(r)) << "\n";
  out << "}\n";
}

}  // namespace plindle
