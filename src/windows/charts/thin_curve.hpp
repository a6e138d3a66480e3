// A curve thinned to columns: per column only the points a line drawn
// through all of them would show (its first, lowest, highest and last).
#pragma once

#include <QList>
#include <QPointF>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace plindle {

// The points of a curve that fall in one column, as far as a line can show them.
struct ColumnExtremes {
  QPointF first, low, high, last;

  explicit ColumnExtremes(QPointF p) : first(p), low(p), high(p), last(p) {}
  void add(QPointF p);
  void merge(const ColumnExtremes& o);
  // First, lowest, highest and last in order of x, each point once.
  void append_to(QList<QPointF>& out) const;
  // The same, without the lowest and highest where they lie within `span` in y.
  void append_to(QList<QPointF>& out, double span) const;
};

// A curve of points arriving in order of x (games), of any length, kept in
// at least `columns` and fewer than twice as many columns of equal width: the
// width doubles, and neighbouring columns merge, whenever they pass that.
class ThinCurve {
 public:
  static constexpr std::size_t kColumns = 4096;
  explicit ThinCurve(std::size_t columns = kColumns) : columns_(columns) {}

  void add(double x, double y);
  // The points kept, in order of x.
  QList<QPointF> points() const;
  bool empty() const { return bins_.empty(); }
  // The lowest and highest y of every point added (NaN while empty).
  double least() const;
  double most() const;

 private:
  std::size_t columns_;
  double width_ = 1;
  std::vector<std::pair<std::int64_t, ColumnExtremes>> bins_;
};

// The points of a line (in order of x) thinned to `columns` pixel columns
// over x0 to x1: the line drawn through them covers the same pixels. Where
// `pixel` (the height of a pixel in y) is given, a column whose points span
// less than a pixel keeps only its first and last: the segments a pixel
// short that Qt would draw one by one in it fade a line.
QList<QPointF> thin_to_columns(const QList<QPointF>& points, double x0, double x1, int columns,
                               double pixel = 0);

}  // namespace plindle
