// Adding up the machines of a study.
#include "app/merge.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/json_read.hpp"
#include "app/player.hpp"

namespace plindle {

namespace {

using Kind = JsonValue::Kind;

// What every report of one study must share, as written.
struct StudyKey {
  // Compared field by field between reports. started_from and sessions hold as_text forms, so for
  // those two the comparison is of the text as written.
  std::string version, strategy, started_from, sessions;
  std::uint64_t seed = 0, games = 0, machines = 0;
};

// Reads the members of one report, failing with the first problem.
class Reader {
 public:
  // The reader writes into the caller's string, and merge_reports prefixes it with the report's
  // name.
  explicit Reader(std::string& error) : error_(error) {}

  bool fail(const std::string& what) {
    // Only the first message is kept, so a chain of failing calls reports the problem that started
    // it.
    if (error_.empty()) error_ = what;
    return false;
  }

  // Returns null both when the member is absent and when it is of another kind; the two cases
  // share one message.
  const JsonValue* member(const JsonValue& v, const char* name, Kind kind) {
    const JsonValue* m = v.find(name);
    if (!m || m->kind != kind) {
      fail(std::string("\"") + name + "\" is missing or not of its kind");
      return nullptr;
    }
    return m;
  }
  bool count(const JsonValue& v, std::uint64_t& out) {
    auto n = v.as_count();
    // The message quotes the number exactly as it was written.
    if (!n) return fail("a count is not a whole number: " + v.text);
    out = *n;
    return true;
  }
  bool count(const JsonValue& v, const char* name, std::uint64_t& out) {
    const JsonValue* m = member(v, name, Kind::number);
    return m && count(*m, out);
  }
  bool exact(const JsonValue& v, double& out) {
    auto d = v.as_exact();
    if (!d) return fail("an exact number is damaged: " + v.text);
    out = *d;
    return true;
  }
  bool exact(const JsonValue& v, long double& out) {
    auto d = v.as_exact_long();
    if (!d) return fail("an exact number is damaged: " + v.text);
    out = *d;
    return true;
  }
  template <class T>
  bool counts(const JsonValue& v, T& out, std::size_t size) {
    // The list must have exactly size entries, each a count, and out must hold at least size
    // elements.
    if (v.kind != Kind::array || v.items.size() != size) return fail("a list of counts is damaged");
    for (std::size_t i = 0; i < size; ++i)
      if (!count(v.items[i], out[i])) return false;
    return true;
  }
  bool tally_map(const JsonValue& v, std::map<std::uint64_t, std::uint64_t>& out) {
    if (v.kind != Kind::array) return fail("a tally of sessions is damaged");
    for (const JsonValue& pair : v.items) {
      std::array<std::uint64_t, 2> p{};
      if (!counts(pair, p, 2)) return false;
      // A length named twice is refused rather than overwritten or added to.
      if (out.count(p[0])) return fail("a tally of sessions names a length twice");
      out[p[0]] = p[1];
    }
    return true;
  }
  bool return_pairs(const JsonValue& v, std::vector<ReturnPair>& out) {
    if (v.kind != Kind::array) return fail("a list of returns is damaged");
    for (const JsonValue& pair : v.items) {
      std::array<std::uint64_t, 2> p{};
      if (!counts(pair, p, 2)) return false;
      out.push_back({p[0], p[1]});
    }
    return true;
  }
  bool books(const JsonValue& v, Books& out) {
    // Seven exact numbers in a fixed order: money in, money out, drift, streak pot, hopper,
    // cashbox, machine take.
    if (v.kind != Kind::array || v.items.size() != 7) return fail("the books are damaged");
    double* fields[] = {&out.money_in, &out.money_out, &out.drift,       &out.streak_pot,
                        &out.hopper,   &out.cashbox,   &out.machine_take};
    for (std::size_t i = 0; i < 7; ++i)
      if (!exact(v.items[i], *fields[i])) return false;
    return true;
  }

  // One machine as it played.
  bool part(const JsonValue& v, SimulationResult& p) {
    // Members are read in a fixed order and reading stops at the first missing or damaged one, so
    // error names the first problem.
    if (v.kind != Kind::object) return fail("a machine of the study is damaged");
    std::uint64_t machine = 0, virtual_ms = 0, new_games = 0;
    if (!count(v, "machine", machine) || !count(v, "seed", p.seed) || !count(v, "games", p.games) ||
        !count(v, "virtual_ms", virtual_ms) || !count(v, "ticks", p.ticks) ||
        !count(v, "new_games", new_games))
      return false;
    // A machine number above the unsigned range is clamped to its maximum, which the range check
    // in merge_reports then refuses.
    p.machine = static_cast<unsigned>(std::min<std::uint64_t>(machine, ~0u));
    p.virtual_ms = static_cast<std::int64_t>(virtual_ms);
    p.new_games = new_games;
    const JsonValue* tally = member(v, "tally", Kind::array);
    if (!tally) return false;
    std::vector<std::uint64_t> row(tally->items.size());
    for (std::size_t i = 0; i < row.size(); ++i)
      if (!count(tally->items[i], row[i])) return false;
    // set_counts decides how many counts the tally takes; the row is read in full before it is
    // offered.
    if (!p.tally.set_counts(row)) return fail("the tally has the wrong number of counts");
    const JsonValue *start = member(v, "books_start", Kind::array),
                    *end = member(v, "books_end", Kind::array);
    if (!start || !end || !books(*start, p.start) || !books(*end, p.end)) return false;
    const JsonValue* beyond = member(v, "beyond_whole_pence", Kind::boolean);
    if (!beyond) return false;
    p.books_beyond_pence = beyond->boolean;
    const JsonValue* returns = member(v, "returns", Kind::array);
    if (!returns) return false;
    // Six items: games, x and s as counts, then xx, ss and xs as exact binary numbers. This way
    // the long double sums come back without rounding.
    if (returns->items.size() != 6) return fail("the returns are damaged");
    if (!count(returns->items[0], p.returns.games) || !count(returns->items[1], p.returns.x) ||
        !count(returns->items[2], p.returns.s) || !exact(returns->items[3], p.returns.xx) ||
        !exact(returns->items[4], p.returns.ss) || !exact(returns->items[5], p.returns.xs))
      return false;
    const JsonValue *bands = member(v, "bands", Kind::array),
                    *most = member(v, "most", Kind::array);
    std::array<std::uint64_t, 2> most_pair{};
    if (!bands || !most || !counts(*bands, p.spread.bands, kBands) || !counts(*most, most_pair, 2))
      return false;
    // most is written as a pair: the largest pence one game paid, and how many games paid it.
    p.spread.most = most_pair[0];
    p.spread.most_count = most_pair[1];
    const JsonValue *batches = member(v, "batches", Kind::array),
                    *machine_returns = member(v, "machine_returns", Kind::array);
    if (!batches || !machine_returns || !return_pairs(*batches, p.spread.batches) ||
        !return_pairs(*machine_returns, p.machine_returns))
      return false;
    const JsonValue* sessions = member(v, "sessions", Kind::array);
    if (!sessions) return false;
    if (sessions->items.size() != 7) return fail("the sessions are damaged");
    SessionTally& st = p.sessions;
    // Seven items: four counts, then three maps of a length or seconds to how many sessions had
    // it.
    if (!count(sessions->items[0], st.ended) || !count(sessions->items[1], st.ever_ahead) ||
        !count(sessions->items[2], st.ended_ahead) ||
        !count(sessions->items[3], st.ahead_by_quarters) ||
        !tally_map(sessions->items[4], st.lengths) || !tally_map(sessions->items[5], st.seconds) ||
        !tally_map(sessions->items[6], st.unfinished_lengths))
      return false;
    const JsonValue *interrupted = member(v, "interrupted", Kind::boolean),
                    *stuck = member(v, "stuck", Kind::string);
    if (!interrupted || !stuck) return false;
    p.interrupted = interrupted->boolean;
    p.stuck = stuck->text;
    // Sums that must agree with each other: a report edited by hand, or cut
    // short, is refused rather than added up wrong.
    std::uint64_t banded = 0;
    for (auto b : p.spread.bands) banded += b;
    std::uint64_t batched = 0;
    for (const ReturnPair& b : p.spread.batches) batched += b.x;
    // Example: a machine of 1000 games needs 1000 in its returns, in the tally's paid games and
    // across its bands. Its batches' x must sum to returns.x, and it needs exactly one machine
    // return equal to (x, s).
    if (p.returns.games != p.games || p.tally.paid_games != p.games || banded != p.games ||
        batched != p.returns.x || p.machine_returns.size() != 1 ||
        p.machine_returns[0] != ReturnPair{p.returns.x, p.returns.s})
      return fail("the sums of machine " + std::to_string(p.machine) + " do not agree");
    return true;
  }

 private:
  std::string& error_;
};

// A member written back as text, to compare reports by.
std::string as_text(const JsonValue* v) {
  // An absent member renders as the empty string.
  if (!v) return "";
  switch (v->kind) {
    case Kind::null: return "null";
    case Kind::boolean: return v->boolean ? "true" : "false";
    case Kind::number: return v->text;
    case Kind::string: return "\"" + v->text + "\"";
    // Items and members each end with a trailing comma and keep their written order. Two values
    // compare equal only when written in the same order.
    case Kind::array: {
      std::string s = "[";
      for (const JsonValue& i : v->items) s += as_text(&i) + ",";
      return s + "]";
    }
    case Kind::object: {
      std::string s = "{";
      for (const auto& [n, m] : v->members) s += n + ":" + as_text(&m) + ",";
      return s + "}";
    }
  }
  return "";
}

// The session rules of a report's "sessions", without what the sessions came to.
std::string session_rules(const JsonValue* s) {
  // Only budget, stop_ahead and max_games are kept, so what the sessions came to may differ
  // between machines of one study.
  if (!s || s->kind != Kind::object) return as_text(s);
  return as_text(s->find("budget")) + " " + as_text(s->find("stop_ahead")) + " " +
         as_text(s->find("max_games"));
}

}  // namespace

bool merge_reports(const std::vector<ReportText>& reports, MergedStudy& out, std::string& error) {
  // Empty until the first report sets the key that every later report must match.
  std::optional<StudyKey> study;
  std::vector<SimulationResult> parts;
  double wall = 0;
  for (const ReportText& report : reports) {
    // Each report gets a fresh problem string, so the Reader's keep-first rule applies per report.
    std::string problem;
    auto fail = [&](const std::string& what) {
      error = report.name + ": " + what;
      return false;
    };
    std::optional<JsonValue> doc = parse_json(report.text, problem);
    if (!doc) return fail("not a JSON report: " + problem);
    Reader read(problem);
    const JsonValue* block = read.member(*doc, "study", Kind::object);
    // This replaces whatever member wrote, because a report without a study block is taken as some
    // other kind of report.
    if (!block) return fail("not a report of plindle-cli simulate --json that can be added up");
    StudyKey key;
    const JsonValue *version = read.member(*block, "version", Kind::string),
                    *strategy = read.member(*doc, "strategy", Kind::string),
                    *seed_chosen = read.member(*doc, "seed_chosen", Kind::boolean),
                    *list = read.member(*block, "parts", Kind::array);
    // Any failed member or count has already put its message in problem.
    if (!version || !strategy || !seed_chosen || !list || !read.count(*doc, "seed", key.seed) ||
        !read.count(*doc, "games_asked", key.games) ||
        !read.count(*block, "machines", key.machines))
      return fail(problem);
    if (seed_chosen->boolean)
      return fail("its seed was chosen at random; a study's machines need --seed S");
    key.version = version->text;
    key.strategy = strategy->text;
    key.started_from = as_text(doc->find("started_from"));
    key.sessions = session_rules(doc->find("sessions"));
    if (!strategy_by_name(key.strategy)) return fail("an unknown strategy");
    if (key.machines < 1 || key.machines > 1000000) return fail("a study of no machines");
    // Only the first report fills out.options; later reports are only compared against its key.
    if (!study) {
      study = key;
      const JsonValue* from = doc->find("started_from");
      const JsonValue* dir = from ? from->find("data_dir") : nullptr;
      const JsonValue* drift = from ? from->find("drift") : nullptr;
      MergedStudy& m = out;
      m.options = {};
      m.options.games = key.games;
      m.options.seed = key.seed;
      m.options.strategy = *strategy_by_name(key.strategy);
      m.options.jobs = static_cast<unsigned>(key.machines);
      if (dir && dir->kind == Kind::string) m.options.data_dir = dir->text;
      if (drift && drift->kind == Kind::number) m.options.start_drift = drift->as_number();
      if (const JsonValue* s = doc->find("sessions"); s && s->kind == Kind::object) {
        SessionRules rules;
        // Converts pounds to whole pence, rounded: 2.5 gives 250 and 1.999 gives 200. A negative,
        // absent or non-numeric value gives nothing.
        auto pence = [](const JsonValue* v) -> std::optional<std::uint64_t> {
          auto d = v ? v->as_number() : std::nullopt;
          if (!d || *d < 0) return std::nullopt;
          return static_cast<std::uint64_t>(std::llround(*d * 100));
        };
        auto budget = pence(s->find("budget"));
        // The budget is required, while stop_ahead and max_games stay empty when absent or
        // unreadable.
        if (!budget) return fail("the sessions' budget is damaged");
        rules.budget_pence = *budget;
        rules.stop_ahead_pence = pence(s->find("stop_ahead"));
        if (const JsonValue* g = s->find("max_games")) rules.max_games = g->as_count();
        m.options.sessions = rules;
      }
    } else {
      // The first field that differs, taken in this order, names the mismatch; the result is
      // nullptr when all agree.
      const char* differs = key.version != study->version             ? "the version of Plindle"
                            : key.strategy != study->strategy         ? "the strategy"
                            : key.seed != study->seed                 ? "the seed"
                            : key.games != study->games               ? "the games asked"
                            : key.machines != study->machines         ? "the number of machines"
                            : key.started_from != study->started_from ? "the books it started from"
                            : key.sessions != study->sessions         ? "the sessions"
                                                                      : nullptr;
      if (differs)
        return fail(std::string("not of the same study as ") + reports.front().name + ": " +
                    differs + " differs");
    }
    for (const JsonValue& item : list->items) {
      SimulationResult p;
      // A damaged part fails the whole merge, and problem carries the Reader's first message.
      if (!read.part(item, p)) return fail(problem);
      // Machine numbers run from 1 to the study's count; duplicates across reports are caught
      // after sorting.
      if (p.machine < 1 || p.machine > key.machines)
        return fail("machine " + std::to_string(p.machine) + " is not one of the " +
                    std::to_string(key.machines));
      parts.push_back(std::move(p));
    }
    // Wall time is summed over the reports; a missing or non-numeric value adds nothing.
    if (const JsonValue* w = doc->find("wall_seconds"); w && w->as_number())
      wall += *w->as_number();
  }
  if (!study) {
    error = "no reports to add up";
    return false;
  }
  // Sorting puts duplicates next to each other, and puts machine k at index k - 1 when none is
  // missing.
  std::sort(parts.begin(), parts.end(), [](const SimulationResult& a, const SimulationResult& b) {
    return a.machine < b.machine;
  });
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0 && parts[i].machine == parts[i - 1].machine) {
      error = "machine " + std::to_string(parts[i].machine) + " comes twice";
      return false;
    }
  }
  // Every part lies within 1 to machines and none repeats, so any gap shows as parts[k - 1] not
  // being k. Example: 3 machines with parts 1 and 3 fails at k = 2, where parts[1] is 3.
  for (std::uint64_t k = 1; k <= study->machines; ++k) {
    if (k > parts.size() || parts[k - 1].machine != k) {
      error = "machine " + std::to_string(k) + " of the " + std::to_string(study->machines) +
              " is missing";
      return false;
    }
  }
  // Added in the order of the machines, as one run adds them.
  SimulationResult total = parts[0];
  // Each machine is folded in with add. parts moves into total.parts only after every add has read
  // it.
  for (std::size_t j = 1; j < parts.size(); ++j) total.add(parts[j]);
  total.parts = std::move(parts);
  // Machine 0 lies outside 1 to machines, so the total is not taken for any one machine. Its seed
  // and wall time are set to the study's rather than machine 1's.
  total.machine = 0;
  total.seed = study->seed;
  total.wall_seconds = wall;
  out.result = std::move(total);
  return true;
}

}  // namespace plindle
