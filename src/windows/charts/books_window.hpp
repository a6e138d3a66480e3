// The Books window: the charts of the machine's books for the game in play,
// and the history of this run that it draws, kept as the games are played.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "app/ledger.hpp"
#include "windows/charts/books_chart.hpp"

namespace plindle {

struct Machine;

// The books after every paid game of this run, read from the machine. The
// last point follows the game in hand; the points before it are kept at
// every `stride()` games, the stride doubling whenever they pass kMaxPoints,
// so a long session stays small.
class BooksHistory {
 public:
  static constexpr std::size_t kMaxPoints = 1000;

  // Looks at the machine (reads only): a paid game begun since the last look
  // adds a point, and the last point takes the figures as they stand. The
  // window keeps the whole run whether it is open or not, so every refresh
  // looks; a look that finds the figures unmoved (most ticks: reels, lamps)
  // returns at once.
  void sample(const Machine& m);

  const std::vector<BooksPoint>& points() const { return points_; }
  std::uint64_t stride() const { return stride_; }
  // Changes whenever the points do.
  std::uint64_t version() const { return version_; }

 private:
  BooksPoint point_of(const Machine& m) const;

  // Everything point_of reads, as the last look found it.
  struct Reading {
    std::uint64_t games = 0;
    GameReturn counted;  // the tally's steps paid and jackpot repeats
    float drift = 0, streak_pot = 0, actual_percent = 0;
    bool operator==(const Reading&) const = default;
  };
  static Reading reading_of(const Machine& m);

  std::vector<BooksPoint> points_;
  std::uint64_t stride_ = 1;
  std::uint64_t version_ = 0;
  Reading read_;
  // The player's return over the games played (from one Start to the next),
  // and the game in hand.
  ReturnSums returns_;
  GameInHand hand_;
  std::uint64_t games_ = 0;
};

class BooksWindow : public QWidget {
 public:
  // A window of its own over `parent`, drawing `history` (which must outlive it).
  // Smaller than the charts (a small screen beside the machine), it scrolls
  // them; Esc closes it.
  BooksWindow(const BooksHistory& history, QWidget* parent);

  // The size it asks for where the screen has room.
  QSize sizeHint() const override;

  // Draws the points gathered since the last look; the window does so by
  // itself a few times a second while it is shown.
  void update_charts();
  BooksCharts* charts() const { return charts_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const BooksHistory& history_;
  BooksCharts* charts_ = nullptr;
  QTimer timer_;
  std::uint64_t drawn_ = ~std::uint64_t{0};
};

}  // namespace plindle
