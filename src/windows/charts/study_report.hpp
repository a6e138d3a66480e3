// The figures of a study (plindle-cli simulate --json) that its chart draws:
// what one paid game returns, and how long sessions on a budget last.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace plindle {

// Paid games that returned from `from` up to `to` pounds (no `to`: and more).
struct ReturnBucket {
  double from = 0;
  std::optional<double> to;
  QString label;
  std::uint64_t count = 0;
  double share = 0;  // of the paid games
};

// Sessions that each began with `budget` and played until it was spent.
struct SessionLengths {
  double budget = 0;
  std::uint64_t played = 0, unfinished = 0;
  // [paid games, sessions], in order of games: those that ended after that
  // many, and those the end of the run cut off still playing at that many.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> lengths, unfinished_lengths;

  // The share of sessions still playing after n paid games; one cut off at
  // its length counts as playing through it.
  double survival(std::uint64_t n) const;
  std::uint64_t longest() const;
};

struct StudyReport {
  QString strategy, seed;
  std::uint64_t games = 0;
  std::vector<ReturnBucket> returns;
  std::optional<SessionLengths> sessions;

  // "strategy basic, seed 1, 20,000 paid games"
  QString title() const;
};

// Whether the file holds JSON rather than a series: its first character is { or [.
bool looks_like_json(const QString& path);

// Reads a report; on failure `error` says what is wrong with it.
bool read_study(const QString& path, StudyReport& out, QString& error);

}  // namespace plindle
