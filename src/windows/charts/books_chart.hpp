// Charts of the machine's books: the payout against its 80% target, the Drift
// and the Streak Pot, and the machine's own Actual % beside the exact payout.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "windows/charts/books_series.hpp"

class QLabel;

class QChart;
class QChartView;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace plindle {

// Whose books: a run of the simulator's, or this session's in the window,
// where the payout counts this session's games and Actual % is the machine's
// figure over its whole life.
enum class BooksKind { series, session };

// The curves of the panels, for counting points beyond an axis.
enum class BooksCurve { payout, band, drift, streak_pot, actual, exact, count };

// Points of each curve beyond its panel's axis, above and below. Inexact
// counts (from thinned curves) say only that there are some.
struct ClipCounts {
  static constexpr std::size_t kCurves = static_cast<std::size_t>(BooksCurve::count);
  std::array<std::uint64_t, kCurves> above{}, below{};
  bool exact = true;
};

// The three panels, one above the other, under a title.
class BooksCharts : public QWidget {
 public:
  explicit BooksCharts(BooksKind kind = BooksKind::series, QWidget* parent = nullptr);

  void set_title(const QString& title);
  QString title() const;
  // Replaces every curve with these points (in order of games), notes included.
  void set_points(const std::vector<BooksPoint>& points);
  // Replaces every curve with these; the notes of points beyond an axis count
  // only the points the curves kept until show_clipped() has every point counted.
  void set_curves(const BooksCurves& curves);

  // Counts a point's figures that lie beyond the axes as they are now set.
  void count_clipped(const BooksPoint& p, ClipCounts& counts) const;
  void show_clipped(const ClipCounts& counts);

  // Every point of the curves set again, once laid out: each curve is then
  // drawn from its exact extremes in each column of pixels of its panel, and
  // every point beyond an axis is counted.
  void begin_exact();
  void add_exact(const BooksPoint& p);
  void end_exact();

  // The panels, top to bottom, and the areas they plot in (in this widget's
  // coordinates), for tests and pictures.
  std::vector<QChartView*> panels() const { return {payout_view_, pots_view_, actual_view_}; }
  std::vector<QRect> plot_areas() const;
  // The notes a panel shows, top edge first: points beyond its axis, and on
  // the payout panel an interval that cannot be drawn.
  QStringList notes(int panel) const;

 private:
  struct Panel {
    QChartView* view = nullptr;
    QValueAxis* y = nullptr;
    QString unit_before, unit_after;  // "£" or "%"
    QGraphicsRectItem *top = nullptr, *bottom = nullptr, *left = nullptr;
  };
  void thin_to_plot(int panel);
  void place_notes(int panel);
  QString clip_note(int panel, bool above, const ClipCounts& counts) const;

  BooksKind kind_;
  QLabel* title_ = nullptr;
  QChartView *payout_view_ = nullptr, *pots_view_ = nullptr, *actual_view_ = nullptr;
  QLineSeries *payout_ = nullptr, *band_low_ = nullptr, *band_high_ = nullptr, *target_ = nullptr;
  QLineSeries *drift_ = nullptr, *streak_pot_ = nullptr;
  QLineSeries *actual_ = nullptr, *exact_ = nullptr;
  std::vector<QLineSeries*> thresholds_;  // 70, 80 and 85 on the Actual % panel
  std::vector<QValueAxis*> x_axes_;
  QValueAxis *payout_y_ = nullptr, *pots_y_ = nullptr, *actual_y_ = nullptr;
  std::array<Panel, 3> panels_;
  // Every curve's points as set, in the axes' units; each drawn thinned to
  // its panel's columns of pixels.
  struct Line {
    QLineSeries* series;
    int panel;
    QList<QPointF> points;
  };
  std::vector<Line> lines_;
  double x_end_ = 1, per_pound_ = 1, per_unit_ = 1;
  std::vector<std::vector<std::optional<ColumnExtremes>>> exact_columns_;
  ClipCounts exact_counts_;
};

// The size of a chart drawn to a file.
constexpr int kChartWidth = 1200, kChartHeight = 1200;

// The charts of a series laid out at the size of a picture, ready to draw.
std::unique_ptr<BooksCharts> books_chart_of(const BooksSeries& series);
std::unique_ptr<BooksCharts> books_chart_of(const SeriesInfo& info, const BooksCurves& curves);
// The charts of a series file of any length, read as it is drawn: once for
// the curves, and again (a regular file) for each column's exact extremes
// and a count of every point beyond an axis. Null on failure, and `error` says why.
std::unique_ptr<BooksCharts> books_chart_of_file(const QString& path, QString& error);

// Draws the charts of a series to `out`: a PNG, or an SVG when its name ends in .svg.
bool save_books_chart(const BooksSeries& series, const QString& out, QString& error);
// The same for a series file of any length.
bool save_books_chart_of_file(const QString& series, const QString& out, QString& error);

}  // namespace plindle
