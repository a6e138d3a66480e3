// The books of a run as points: read row by row from a series file, and
// thinned to the curves a chart draws, however many rows there are.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "windows/charts/thin_curve.hpp"

namespace plindle {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// The books after `games` paid games. Unknown figures (no games yet) are NaN.
struct BooksPoint {
  double games = 0;
  double payout = kUnknown;  // exact Money Out / Money In, in percent
  // The 95% interval of the player's return per pound staked, in percent.
  double band_low = kUnknown, band_high = kUnknown;
  double drift = 0, streak_pot = 0;  // pounds, as the machine holds them
  double actual_percent = kUnknown;  // the machine's own, in single precision

  bool operator==(const BooksPoint& o) const;
};

// What a series says of itself.
struct SeriesInfo {
  QString strategy, seed, machine;  // from its comment line, when it has one
  double games = 0;                 // the most paid games of any row
  std::uint64_t rows = 0;
  // "strategy basic, seed 1, 1,000,000 paid games"
  QString title() const;
};

// A series read whole, for short ones.
struct BooksSeries : SeriesInfo {
  std::vector<BooksPoint> points;
};

// Reads a series written by plindle-cli simulate --series row by row, handing
// each to `row` as it is read; nothing but the row in hand is kept. On failure
// `error` says what is wrong and where.
bool read_series_rows(const QString& path, SeriesInfo& info,
                      const std::function<void(const BooksPoint&)>& row, QString& error);
bool read_series(const QString& path, BooksSeries& out, QString& error);

// The curves a chart of the books draws, each thinned to columns as its
// points arrive. Before the first game a fresh machine has worked out no
// Actual % (it holds 0): that point is left out.
struct BooksCurves {
  ThinCurve payout, band_low, band_high, drift, streak_pot, actual;
  double games = 0;  // the most paid games of any point
  std::uint64_t points = 0;

  void add(const BooksPoint& p);
};

}  // namespace plindle
