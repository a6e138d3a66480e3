// Thinning a curve to columns without changing the line drawn through it.
#include "windows/charts/thin_curve.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace plindle {

// Ties in x keep the earliest point as first and take the latest as last. Ties in y keep the first
// point found as low or high.
void ColumnExtremes::add(QPointF p) {
  if (p.x() < first.x()) first = p;
  if (p.x() >= last.x()) last = p;
  if (p.y() < low.y()) low = p;
  if (p.y() > high.y()) high = p;
}

void ColumnExtremes::merge(const ColumnExtremes& o) {
  if (o.first.x() < first.x()) first = o.first;
  if (o.last.x() >= last.x()) last = o.last;
  if (o.low.y() < low.y()) low = o.low;
  if (o.high.y() > high.y()) high = o.high;
}

void ColumnExtremes::append_to(QList<QPointF>& out) const {
  // The stable sort keeps first before low and high before last where their x is equal. The loop
  // then drops repeats, so a column holding one point yields that point once.
  std::array<QPointF, 4> in_order = {first, low, high, last};
  std::stable_sort(in_order.begin(), in_order.end(),
                   [](QPointF a, QPointF b) { return a.x() < b.x(); });
  for (std::size_t i = 0; i < in_order.size(); ++i) {
    bool again = false;
    for (std::size_t j = 0; j < i; ++j) again = again || in_order[j] == in_order[i];
    if (!again) out << in_order[i];
  }
}

void ThinCurve::add(double x, double y) {
  // With a width of 1, x = -0.5 gives index -1, because floor rounds down.
  auto index = static_cast<std::int64_t>(std::floor(x / width_));
  QPointF p(x, y);
  if (bins_.empty() || index > bins_.back().first) {
    bins_.emplace_back(index, ColumnExtremes(p));
  } else if (index == bins_.back().first) {
    bins_.back().second.add(p);
  } else {  // out of order: rare, found by search
    // The index is below the last bin's, so some bin has an index at least as large and `at`
    // cannot be end().
    auto at = std::lower_bound(bins_.begin(), bins_.end(), index,
                               [](const auto& bin, std::int64_t i) { return bin.first < i; });
    if (at->first == index)
      at->second.add(p);
    else
      bins_.insert(at, {index, ColumnExtremes(p)});
  }
  // Merging sparse bins may not halve their count, so the loop runs until fewer than twice
  // `columns_` remain.
  while (bins_.size() >= 2 * columns_) {
    width_ *= 2;
    std::size_t kept = 0;
    for (auto& bin : bins_) {
      std::int64_t wider = bin.first >> 1;  // floor(index / 2), negative ones too
      // Bins stay sorted, so bins that merge lie next to each other. `kept` never passes the bin
      // being read, so the compaction in place loses nothing.
      if (kept > 0 && bins_[kept - 1].first == wider)
        bins_[kept - 1].second.merge(bin.second);
      else
        bins_[kept++] = {wider, bin.second};
    }
    bins_.erase(bins_.begin() + static_cast<std::ptrdiff_t>(kept), bins_.end());
  }
}

QList<QPointF> ThinCurve::points() const {
  QList<QPointF> out;
  out.reserve(static_cast<qsizetype>(bins_.size() * 4));
  for (const auto& bin : bins_) bin.second.append_to(out);
  return out;
}

double ThinCurve::least() const {
  double v = std::numeric_limits<double>::quiet_NaN();
  for (const auto& bin : bins_)
    v = std::isnan(v) ? bin.second.low.y() : std::min(v, bin.second.low.y());
  return v;
}

double ThinCurve::most() const {
  double v = std::numeric_limits<double>::quiet_NaN();
  for (const auto& bin : bins_)
    v = std::isnan(v) ? bin.second.high.y() : std::max(v, bin.second.high.y());
  return v;
}

void ColumnExtremes::append_to(QList<QPointF>& out, double span) const {
  // The negated test also sends a NaN difference to the full output. With the default pixel of 0,
  // no difference is below it.
  if (!(high.y() - low.y() < span)) return append_to(out);
  out << first;
  if (last != first) out << last;
}

QList<QPointF> thin_to_columns(const QList<QPointF>& points, double x0, double x1, int columns,
                               double pixel) {
  if (columns <= 0 || !(x1 > x0)) return points;
  QList<QPointF> out;
  // For example, 100 columns over x from 0 to 50 give 2 columns per unit, so x = 10.3 falls in
  // column 20.
  double per_column = columns / (x1 - x0);
  std::int64_t column = 0;
  std::optional<ColumnExtremes> run;
  for (QPointF p : points) {
    auto c = static_cast<std::int64_t>(std::floor((p.x() - x0) * per_column));
    // Only consecutive points share a run. A point that goes back to an earlier column starts a
    // new run, which keeps the output in the input's order.
    if (run && c == column) {
      run->add(p);
      continue;
    }
    if (run) run->append_to(out, pixel);
    run.emplace(p);
    column = c;
  }
  if (run) run->append_to(out, pixel);
  return out;
}

}  // namespace plindle
