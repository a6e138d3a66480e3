// The series of a run's books, written as the run goes: a CSV table whose
// rows are what runs of that many games report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/ledger.hpp"
#include "app/player.hpp"
#include "ground/tally.hpp"

namespace plindle {

struct Machine;

// The columns of the header line.
extern const char* const kSeriesColumns;

// The run a series belongs to, and its machine when the run has several.
struct SeriesHead {
  Strategy strategy = Strategy::basic;
  std::uint64_t seed = 0, games = 0;
  unsigned jobs = 1;
  unsigned machine = 1;  // 1 to jobs
  std::uint64_t machine_seed = 0, machine_games = 0;
};

// A comment line naming the run, then the header line.
void write_series_head(std::FILE* out, const SeriesHead& head);

// A row: the ledger of the games in `tally` and `returns` beside the
// machine's own books as it holds them.
void write_series_row(std::FILE* out, const Tally& tally, const ReturnSums& returns,
                      const Machine& m);

// Money as the series and the JSON report write it: pounds to the penny,
// 750.25, -0.20.
std::string decimal_pounds(std::int64_t pence);

}  // namespace plindle
