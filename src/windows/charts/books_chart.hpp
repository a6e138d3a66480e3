// Charts of the machine's books: the payout against its 80% target, the Drift
// and the Streak Pot, and the machine's own Actual % beside the exact payout.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class QLabel;

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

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

// A series as the simulator writes it.
struct BooksSeries {
  QString strategy, seed, machine;  // from its first comment line, when it has one
  std::vector<BooksPoint> points;
  // "strategy basic, seed 1, 1,000,000 paid games"
  QString title() const;
};

// Reads a series written by plindle-cli simulate --series. On failure `error`
// says what is wrong and where.
bool read_series(const QString& path, BooksSeries& out, QString& error);

// The three panels, one above the other, under a title.
class BooksCharts : public QWidget {
 public:
  explicit BooksCharts(QWidget* parent = nullptr);

  void set_title(const QString& title);
  // Replaces every curve with these points (in order of games).
  void set_points(const std::vector<BooksPoint>& points);

  // The panels, top to bottom, and the areas they plot in (in this widget's
  // coordinates), for tests and pictures.
  std::vector<QChartView*> panels() const { return {payout_view_, pots_view_, actual_view_}; }
  std::vector<QRect> plot_areas() const;

 private:
  QLabel* title_ = nullptr;
  QChartView *payout_view_ = nullptr, *pots_view_ = nullptr, *actual_view_ = nullptr;
  QLineSeries *payout_ = nullptr, *band_low_ = nullptr, *band_high_ = nullptr, *target_ = nullptr;
  QLineSeries *drift_ = nullptr, *streak_pot_ = nullptr;
  QLineSeries *actual_ = nullptr, *exact_ = nullptr;
  std::vector<QLineSeries*> thresholds_;  // 70, 80 and 85 on the Actual % panel
  std::vector<QValueAxis*> x_axes_;
  QValueAxis *payout_y_ = nullptr, *pots_y_ = nullptr, *actual_y_ = nullptr;
};

// The size of a chart drawn to a file.
constexpr int kChartWidth = 1200, kChartHeight = 1200;

// The charts of a series laid out at the size of a picture, ready to draw.
std::unique_ptr<BooksCharts> books_chart_of(const BooksSeries& series);

// Draws the charts of a series to `out`: a PNG, or an SVG when its name ends in .svg.
bool save_books_chart(const BooksSeries& series, const QString& out, QString& error);

}  // namespace plindle
