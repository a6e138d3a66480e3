// Charts of the machine's books, drawn with Qt Charts.
#include "windows/charts/books_chart.hpp"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "windows/charts/chart_picture.hpp"
#include "windows/charts/chart_style.hpp"

namespace plindle {

namespace {

// Colours that keep apart on white and in grey.
const QColor kPayoutBlue(31, 87, 166);
const QColor kBandBlue(120, 160, 220, 90);
const QColor kTargetRed(200, 40, 40);
const QColor kDriftGreen(40, 130, 60);
const QColor kPotOrange(225, 125, 20);
const QColor kActualPurple(130, 50, 160);
const QColor kThresholdGrey(120, 120, 120);

// Where the machine changes its ways by its Actual %: a jackpot repeat is
// granted up to 70, may be up to 80 and never above; above 85 holds are offered less.
constexpr double kMarks[] = {70, 80, 85};

// Flat caps end each stroke exactly at its last point instead of letting it run past it.
QPen pen(const QColor& c, double width, Qt::PenStyle style = Qt::SolidLine) {
  QPen p(c, width, style);
  p.setCapStyle(Qt::FlatCap);
  return p;
}

// The series is parented to the chart so Qt deletes it with the chart, but it is not drawn until
// attach() adds it.
QLineSeries* line(QChart* chart, const QString& name, const QPen& p) {
  auto* s = new QLineSeries(chart);
  s->setName(name);
  s->setPen(p);
  return s;
}

// The series must be added to the chart before attachAxis, and the axes must already be on the
// chart through addAxis, as the constructor does.
void attach(QChart* chart, QAbstractSeries* s, QValueAxis* x, QValueAxis* y) {
  chart->addSeries(s);
  s->attachAxis(x);
  s->attachAxis(y);
}

// The x axis in games, thousands or millions, whichever keeps its labels short.
struct GamesScale {
  double per_unit;
  QString title;
};
// For example, 2,500,000 games is at least 1e4 but under 1e7, so the axis counts thousands and
// ends at 2500.
GamesScale games_scale(double most) {
  if (most >= 1e7) return {1e6, "paid games (millions)"};
  if (most >= 1e4) return {1e3, "paid games (thousands)"};
  return {1, "paid games"};
}

// A range that holds the values after the first few games (whose figures
// swing wildly) and the marks that must show, with a margin.
// Figures that never go below zero keep zero as the axis's floor.
void fit(QValueAxis* a, const std::vector<double>& values, std::initializer_list<double> marks,
         double least_span) {
  // The sentinels make the first finite value replace both bounds; non-finite figures are skipped.
  double lo = 1e300, hi = -1e300;
  for (double v : values)
    if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  for (double m : marks) lo = std::min(lo, m), hi = std::max(hi, m);
  // With no finite values and no marks, lo stays above hi, so a plain 0 to 1 range is used.
  if (lo > hi) lo = 0, hi = 1;
  // The pad is 8% of the span, but never less than half of least_span. For example, values from 76
  // to 84 with mark 80 give a span of 8 and pad max(0.64, 2) = 2, so the range is 74 to 86 before
  // nice numbers.
  double pad = std::max((hi - lo) * 0.08, least_span / 2);
  a->setRange(lo >= 0 ? std::max(lo - pad, 0.0) : lo - pad, hi + pad);
  a->applyNiceNumbers();
  // The decimals follow the tick step after applyNiceNumbers has rounded the range: a step of 0.5
  // gives "%.1f", and a step of 0.05 gives "%.2f".
  double step = (a->max() - a->min()) / std::max(a->tickCount() - 1, 1);
  a->setLabelFormat(step >= 1 ? "%.0f" : step >= 0.1 ? "%.1f" : "%.2f");
}

// A round step for about `ticks` ticks over a span: 1, 2 or 5 times a power of ten.
double round_step(double span, int ticks) {
  // For example, span 2500 over 6 ticks gives raw 416.7 and power 100; 100 and 200 fall short and
  // 500 is taken. A raw step of 700 passes 5 × 100 and gets 1000.
  double raw = span / ticks, power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

// A note on a panel: short text on a pale ground over the plot, hidden while empty.
QGraphicsRectItem* note_item(QChart* chart) {
  // The ground is a child item of the chart, and Z value 100 keeps it above the series.
  auto* ground = new QGraphicsRectItem(chart);
  ground->setBrush(QColor(255, 255, 255, 225));
  ground->setPen(QPen(QColor(190, 190, 190), 1));
  ground->setZValue(100);
  // The text must stay the ground's only child, because text_of takes the first child.
  auto* text = new QGraphicsSimpleTextItem(ground);
  QFont f;
  text->setFont(sized(f, 9.5));
  text->setBrush(QColor(60, 60, 60));
  ground->hide();
  return ground;
}

// This relies on note_item having made the text item the ground's first child.
QGraphicsSimpleTextItem* text_of(QGraphicsRectItem* note) {
  return static_cast<QGraphicsSimpleTextItem*>(note->childItems().first());
}

void set_note(QGraphicsRectItem* note, const QString& text) {
  QGraphicsSimpleTextItem* t = text_of(note);
  t->setText(text);
  t->setPos(5, 2);
  // The 10 by 4 extra gives 5 px of margin left and right and 2 px top and bottom, matching the
  // text's position.
  note->setRect(QRectF(QPointF(0, 0), t->boundingRect().size() + QSizeF(10, 4)));
  note->setVisible(!text.isEmpty());
}

// The edge of an axis as its labels read: 88%, £200, -£150k.
QString edge_value(double v, const QString& before, const QString& after) {
  // Six significant digits, with the sign before the unit: -150 with "£" and "k" reads "-£150k".
  QString n = QString::number(std::fabs(v), 'g', 6);
  return (v < 0 ? "-" : "") + before + n + after;
}

// NaN and infinite figures count as neither above nor below.
bool beyond(double v, const QValueAxis* a, bool above) {
  return std::isfinite(v) && (above ? v > a->max() : v < a->min());
}

}  // namespace

namespace {

// This is the index of a curve into ClipCounts' above and below arrays.
constexpr auto curve_index(BooksCurve c) {
  return static_cast<std::size_t>(c);
}

// The curves of each panel, top to bottom.
constexpr BooksCurve kPanelCurves[3][2] = {{BooksCurve::payout, BooksCurve::band},
                                           {BooksCurve::drift, BooksCurve::streak_pot},
                                           {BooksCurve::actual, BooksCurve::exact}};

}  // namespace

// The panels are built top to bottom as indices 0, 1 and 2, matching the rows of kPanelCurves and
// the panel numbers in lines_.
BooksCharts::BooksCharts(BooksKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  auto* layout = white_sheet(this);
  title_ = new QLabel(this);
  title_->setFont(sized(font(), 14, true));
  title_->setAlignment(Qt::AlignCenter);
  layout->addWidget(title_);

  bool session = kind == BooksKind::session;
  // The slot captures this and i by value, because it runs long after the constructor returns.
  auto view_of = [&](QChart* c, QValueAxis* y, int i) {
    auto* v = new QChartView(c, this);
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumHeight(200);
    layout->addWidget(v, 1);
    Panel& p = panels_[static_cast<std::size_t>(i)];
    p.view = v;
    p.y = y;
    p.top = note_item(c);
    p.bottom = note_item(c);
    p.left = note_item(c);
    // The curves are thinned to the plot's columns of pixels whenever it changes size.
    connect(c, &QChart::plotAreaChanged, this, [this, i] {
      thin_to_plot(i);
      place_notes(i);
    });
    return v;
  };
  // Each panel has its own x axis, kept so that set_curves can rescale all three together.
  auto new_x = [&] {
    x_axes_.push_back(value_axis("paid games"));
    return x_axes_.back();
  };

  // The payout, its 95% band and the target.
  QChart* c =
      chart_panel(session ? "This session's payout: Money Out / Money In of its games, exact"
                          : "Payout: Money Out / Money In, exact to the penny");
  auto* band = new QAreaSeries(c);
  // The interval is worked out as if each game were independent of the last.
  band->setName("95% interval if games were independent");
  // The band's edge series are parented to the area series and never added to the chart
  // themselves; their points are replaced through lines_.
  band_high_ = new QLineSeries(band);
  band_low_ = new QLineSeries(band);
  band->setUpperSeries(band_high_);
  band->setLowerSeries(band_low_);
  band->setBrush(kBandBlue);
  band->setPen(Qt::NoPen);
  payout_ = line(c, session ? "this session's payout" : "payout", pen(kPayoutBlue, 2));
  target_ = line(c, "target 80%", pen(kTargetRed, 1.5, Qt::DashLine));
  QValueAxis* x = new_x();
  payout_y_ = value_axis(session ? "this session's payout (%)" : "payout (%)");
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(payout_y_, Qt::AlignLeft);
  attach(c, band, x, payout_y_);
  attach(c, target_, x, payout_y_);
  attach(c, payout_, x, payout_y_);
  payout_view_ = view_of(c, payout_y_, 0);
  // The units are used by edge_value in the notes of points beyond an axis.
  panels_[0].unit_after = "%";

  // The two pots the machine pays from.
  c = chart_panel("The pots: the Drift and the Streak Pot, as the machine holds them");
  drift_ = line(c, "Drift", pen(kDriftGreen, 1.5));
  streak_pot_ = line(c, "Streak Pot", pen(kPotOrange, 1.5));
  x = new_x();
  pots_y_ = value_axis("pounds (£)");
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(pots_y_, Qt::AlignLeft);
  attach(c, drift_, x, pots_y_);
  attach(c, streak_pot_, x, pots_y_);
  pots_view_ = view_of(c, pots_y_, 1);
  // unit_after becomes "k" in set_curves when the pots are counted in thousands.
  panels_[1].unit_before = "£";

  // What the machine believes it pays, beside what it paid.
  c = chart_panel(session ? "The machine's lifetime Actual % beside this session's payout"
                          : "The machine's Actual % (single precision) beside the exact payout");
  x = new_x();
  actual_y_ = value_axis("percent (%)");
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(actual_y_, Qt::AlignLeft);
  exact_ =
      line(c, session ? "this session's payout (exact)" : "exact payout", pen(kPayoutBlue, 1.5));
  actual_ = line(c, session ? "Actual %: the machine's lifetime figure" : "Actual %",
                 pen(kActualPurple, 2));
  attach(c, exact_, x, actual_y_);
  attach(c, actual_, x, actual_y_);
  // There is one dotted series per kMarks entry, all under the same name; their points are set in
  // set_curves.
  for (std::size_t i = 0; i < std::size(kMarks); ++i) {
    auto* t = line(c, "70, 80, 85: where the machine changes course",
                   pen(kThresholdGrey, 1, Qt::DotLine));
    attach(c, t, x, actual_y_);
    thresholds_.push_back(t);
  }
  // One entry in the legend stands for the three marks.
  for (std::size_t i = 1; i < thresholds_.size(); ++i)
    for (QLegendMarker* mk : c->legend()->markers(thresholds_[i])) mk->setVisible(false);
  actual_view_ = view_of(c, actual_y_, 2);
  panels_[2].unit_after = "%";
}

void BooksCharts::set_title(const QString& title) {
  title_->setText(title);
}

QString BooksCharts::title() const {
  return title_->text();
}

// The curves come first because they fit the axes that count_clipped measures against. The exact
// counts from every point then replace the inexact notes that set_curves showed.
void BooksCharts::set_points(const std::vector<BooksPoint>& points) {
  BooksCurves curves;
  for (const BooksPoint& p : points) curves.add(p);
  set_curves(curves);
  ClipCounts counts;
  for (const BooksPoint& p : points) count_clipped(p, counts);
  show_clipped(counts);
}

void BooksCharts::set_curves(const BooksCurves& curves) {
  double most = curves.games;
  GamesScale scale = games_scale(most);
  per_unit_ = scale.per_unit;
  // The x axis ends at no less than one game in its units; 2,500,000 games in thousands ends at
  // 2500.
  x_end_ = std::max(most, 1.0) / scale.per_unit;
  for (QValueAxis* x : x_axes_) {
    x->setTitleText(scale.title);
    // Ticks on round numbers from zero; the axis ends at the last game.
    double step = round_step(x_end_, 6);
    x->setRange(0, x_end_);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(step);
    x->setLabelFormat(step >= 1 ? "%.0f" : "%.1f");
  }

  // Pots of tens of thousands of pounds are counted in thousands.
  double largest_pot = 0;
  for (const ThinCurve* c : {&curves.drift, &curves.streak_pot})
    if (!c->empty())
      largest_pot = std::max({largest_pot, std::fabs(c->least()), std::fabs(c->most())});
  // For example, a Drift reaching -15,000 makes the largest pot at least 1e4, so it is plotted as
  // -15 in thousands.
  per_pound_ = largest_pot >= 1e4 ? 1e3 : 1;
  pots_y_->setTitleText(per_pound_ == 1 ? "pounds (£)" : "thousands of pounds (£)");
  panels_[1].unit_after = per_pound_ == 1 ? "" : "k";

  // The first games swing far: the ranges are set by what follows them.
  double later_from = curves.points < 20 ? -1e300 : most * 0.02;
  std::vector<double> later_payout, pots, later_actual;
  // Converts a curve to axis units, with x in games per unit and y divided by per_y. It collects y
  // into `later` when x, still in games, has reached later_from, and into `all` unconditionally.
  auto scaled = [&](const ThinCurve& c, double per_y, std::vector<double>* later,
                    std::vector<double>* all) {
    QList<QPointF> out = c.points();
    for (QPointF& p : out) {
      if (later && p.x() >= later_from) later->push_back(p.y() / per_y);
      if (all) all->push_back(p.y() / per_y);
      p = QPointF(p.x() / scale.per_unit, p.y() / per_y);
    }
    return out;
  };
  QList<QPointF> payout = scaled(curves.payout, 1, &later_payout, nullptr);
  QList<QPointF> low = scaled(curves.band_low, 1, nullptr, nullptr);
  QList<QPointF> high = scaled(curves.band_high, 1, nullptr, nullptr);
  // The pots' range uses every point, early ones included.
  QList<QPointF> drift = scaled(curves.drift, per_pound_, nullptr, &pots);
  QList<QPointF> pot = scaled(curves.streak_pot, per_pound_, nullptr, &pots);
  QList<QPointF> actual = scaled(curves.actual, 1, &later_actual, nullptr);

  target_->replace({QPointF(0, 80), QPointF(x_end_, 80)});
  for (std::size_t i = 0; i < thresholds_.size(); ++i)
    thresholds_[i]->replace({QPointF(0, kMarks[i]), QPointF(x_end_, kMarks[i])});
  // The payout axis always shows the 80% target, with a span of at least 4 points.
  fit(payout_y_, later_payout, {80}, 4);
  fit(pots_y_, pots, {0}, 1);
  // The Actual % panel also plots the exact payout, so its range must hold both.
  std::vector<double> both = later_payout;
  both.insert(both.end(), later_actual.begin(), later_actual.end());
  fit(actual_y_, both, {80}, 4);

  // An interval that cannot be drawn is said, not left out silently.
  QString band_note;
  // The lower edge is empty when no point had both band figures finite.
  if (low.isEmpty())
    band_note = "No 95% interval to draw: it needs two games or more";
  else if (low == high)
    band_note = "The 95% interval has no width here: the games show no spread";
  set_note(panels_[0].left, band_note);

  // Counted from the points kept, which hold each column's highest and lowest:
  // whether a curve passes an axis is known, how many of its points not yet.
  ClipCounts counts;
  // These counts come from the thinned curves, so they are marked inexact and clip_note says
  // "points" without a number.
  counts.exact = false;
  auto count = [&](BooksCurve c, const QList<QPointF>& points, const QValueAxis* y) {
    for (QPointF p : points) {
      counts.above[curve_index(c)] += beyond(p.y(), y, true);
      counts.below[curve_index(c)] += beyond(p.y(), y, false);
    }
  };
  count(BooksCurve::payout, payout, payout_y_);
  for (QPointF p : high)
    counts.above[curve_index(BooksCurve::band)] += beyond(p.y(), payout_y_, true);
  for (QPointF p : low)
    counts.below[curve_index(BooksCurve::band)] += beyond(p.y(), payout_y_, false);
  count(BooksCurve::drift, drift, pots_y_);
  count(BooksCurve::streak_pot, pot, pots_y_);
  count(BooksCurve::actual, actual, actual_y_);
  // The exact curve is the payout curve measured against the Actual % axis.
  count(BooksCurve::exact, payout, actual_y_);

  // The order of lines_ is fixed: add_exact's array of figures follows it line by line.
  lines_ = {{payout_, 0, payout},  {band_low_, 0, low}, {band_high_, 0, high}, {drift_, 1, drift},
            {streak_pot_, 1, pot}, {exact_, 2, payout}, {actual_, 2, actual}};
  for (int i = 0; i < 3; ++i) thin_to_plot(i);
  show_clipped(counts);
}

// Pots are divided by per_pound_ to compare in axis units, so set_curves must have set the axes
// and per_pound_ first. For single-figure curves, the low and high are the same value.
void BooksCharts::count_clipped(const BooksPoint& p, ClipCounts& counts) const {
  auto count = [&](BooksCurve c, double low, double high, const QValueAxis* y) {
    counts.above[curve_index(c)] += beyond(high, y, true);
    counts.below[curve_index(c)] += beyond(low, y, false);
  };
  count(BooksCurve::payout, p.payout, p.payout, payout_y_);
  count(BooksCurve::exact, p.payout, p.payout, actual_y_);
  // The band is counted only when both of its ends are known, as BooksCurves::add keeps it.
  if (std::isfinite(p.band_low) && std::isfinite(p.band_high))
    count(BooksCurve::band, p.band_low, p.band_high, payout_y_);
  count(BooksCurve::drift, p.drift / per_pound_, p.drift / per_pound_, pots_y_);
  count(BooksCurve::streak_pot, p.streak_pot / per_pound_, p.streak_pot / per_pound_, pots_y_);
  // Actual % is skipped at zero games, matching BooksCurves::add.
  if (p.games > 0) count(BooksCurve::actual, p.actual_percent, p.actual_percent, actual_y_);
}

// There is one array of columns per line, one column per pixel of its panel's plot width, and at
// least one. The widget must already be laid out, which books_chart_of does before the second
// read.
void BooksCharts::begin_exact() {
  exact_columns_.assign(lines_.size(), {});
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    QRectF plot = panels_[static_cast<std::size_t>(lines_[i].panel)].view->chart()->plotArea();
    exact_columns_[i].resize(static_cast<std::size_t>(std::max(std::lround(plot.width()), 1L)));
  }
  // Value-initialised counts have exact set to true, so clip_note will give numbers.
  exact_counts_ = {};
}

void BooksCharts::add_exact(const BooksPoint& p) {
  count_clipped(p, exact_counts_);
  // x is in the x axis's units, as set_curves left per_unit_ and x_end_.
  double x = p.games / per_unit_;
  bool band = std::isfinite(p.band_low) && std::isfinite(p.band_high);
  // The figures of each line, in the order of lines_, as set_curves draws them.
  const double y[] = {p.payout,
                      band ? p.band_low : kUnknown,
                      band ? p.band_high : kUnknown,
                      p.drift / per_pound_,
                      p.streak_pot / per_pound_,
                      p.payout,
                      p.games > 0 ? p.actual_percent : kUnknown};
  for (std::size_t i = 0; i < exact_columns_.size(); ++i) {
    // Unknown figures leave the column of their line untouched.
    if (!std::isfinite(y[i])) continue;
    auto& columns = exact_columns_[i];
    // For example, with 1200 columns and x_end_ 1000, x = 500 goes to column 600, and x = 1000
    // floors to 1200 and is clamped to 1199.
    auto c = static_cast<std::size_t>(
        std::clamp(std::floor(x / x_end_ * static_cast<double>(columns.size())), 0.0,
                   static_cast<double>(columns.size() - 1)));
    // The first point of a column creates its extremes; later points are added to them.
    if (columns[c])
      columns[c]->add(QPointF(x, y[i]));
    else
      columns[c].emplace(QPointF(x, y[i]));
  }
}

// Each line's points become the kept points of its columns in x order, replacing the curve
// set_curves drew. Then each panel is thinned again and the exact counts are shown.
void BooksCharts::end_exact() {
  for (std::size_t i = 0; i < exact_columns_.size(); ++i) {
    QList<QPointF> points;
    for (const auto& column : exact_columns_[i])
      if (column) column->append_to(points);
    lines_[i].points = points;
  }
  exact_columns_.clear();
  for (int i = 0; i < 3; ++i) thin_to_plot(i);
  show_clipped(exact_counts_);
}

// For example, one curve gives "▲ 3 points of the payout above 88%". Two curves give "▼ below
// -£150k: points of the Drift, points of the Streak Pot" when the counts are inexact.
QString BooksCharts::clip_note(int panel, bool above, const ClipCounts& counts) const {
  bool session = kind_ == BooksKind::session;
  auto name = [&](BooksCurve c) -> QString {
    switch (c) {
      case BooksCurve::payout: return session ? "this session's payout" : "payout";
      case BooksCurve::band: return "95% interval";
      case BooksCurve::drift: return "Drift";
      case BooksCurve::streak_pot: return "Streak Pot";
      case BooksCurve::actual: return "Actual %";
      case BooksCurve::exact: return session ? "this session's payout" : "exact payout";
      default: return {};
    }
  };
  QStringList parts;
  for (BooksCurve c : kPanelCurves[panel]) {
    std::uint64_t n = (above ? counts.above : counts.below)[curve_index(c)];
    if (n == 0) continue;
    // Exact counts read "1 point" or "3 points"; inexact ones just "points".
    QString many = counts.exact ? QString("%1 point%2").arg(n).arg(n == 1 ? "" : "s") : "points";
    parts << many + " of the " + name(c);
  }
  if (parts.isEmpty()) return {};
  const Panel& p = panels_[static_cast<std::size_t>(panel)];
  QString edge = QString(above ? "above " : "below ") +
                 edge_value(above ? p.y->max() : p.y->min(), p.unit_before, p.unit_after);
  QString arrow = above ? "▲ " : "▼ ";
  if (parts.size() == 1) return arrow + parts[0] + " " + edge;
  return arrow + edge + ": " + parts.join(", ");
}

void BooksCharts::show_clipped(const ClipCounts& counts) {
  for (int i = 0; i < 3; ++i) {
    Panel& p = panels_[static_cast<std::size_t>(i)];
    // Setting a note resizes it, so the notes are placed again after both are set.
    set_note(p.top, clip_note(i, true, counts));
    set_note(p.bottom, clip_note(i, false, counts));
    place_notes(i);
  }
}

void BooksCharts::thin_to_plot(int panel) {
  const Panel& p = panels_[static_cast<std::size_t>(panel)];
  QRectF plot = p.view->chart()->plotArea();
  auto columns = static_cast<int>(std::lround(plot.width()));
  double per_pixel = plot.height() > 0 ? (p.y->max() - p.y->min()) / plot.height() : 0;
  for (Line& line : lines_) {
    if (line.panel != panel) continue;
    // Before it is laid out the panel has no columns yet: every point is drawn.
    line.series->replace(columns > 0 ? thin_to_columns(line.points, 0, x_end_, columns, per_pixel)
                                     : line.points);
  }
}

void BooksCharts::place_notes(int panel) {
  Panel& p = panels_[static_cast<std::size_t>(panel)];
  QRectF plot = p.view->chart()->plotArea();
  constexpr double kInset = 4;
  QRectF top = p.top->rect(), bottom = p.bottom->rect(), left = p.left->rect();
  // The top note sits at the top right and the bottom note at the bottom right, both inset 4 px.
  p.top->setPos(plot.right() - top.width() - kInset, plot.top() + kInset);
  p.bottom->setPos(plot.right() - bottom.width() - kInset,
                   plot.bottom() - bottom.height() - kInset);
  // The interval's note at the top left, below the top note where they would meet.
  double left_y = plot.top() + kInset;
  // The left note drops by the top note's height plus the inset only when the top note shows and
  // the left note would reach its left edge.
  if (p.top->isVisible() && plot.left() + kInset + left.width() > p.top->pos().x())
    left_y += top.height() + kInset;
  p.left->setPos(plot.left() + kInset, left_y);
}

// The order is top, bottom, then left; hidden notes are left out.
QStringList BooksCharts::notes(int panel) const {
  const Panel& p = panels_[static_cast<std::size_t>(panel)];
  QStringList out;
  for (QGraphicsRectItem* note : {p.top, p.bottom, p.left})
    if (note->isVisible()) out << text_of(note)->text();
  return out;
}

std::vector<QRect> BooksCharts::plot_areas() const {
  std::vector<QRect> areas;
  for (QChartView* v : panels()) {
    // The plot area, in scene coordinates, is mapped into the view and then shifted by the view's
    // position in this widget.
    QRect in_view = v->mapFromScene(v->chart()->plotArea()).boundingRect();
    areas.push_back(in_view.translated(v->mapTo(this, QPoint(0, 0))));
  }
  return areas;
}

namespace {

std::unique_ptr<BooksCharts> laid_out(const SeriesInfo& info) {
  auto charts = std::make_unique<BooksCharts>();
  // This lets show() lay the widget out without a window appearing.
  charts->setAttribute(Qt::WA_DontShowOnScreen);
  charts->set_title("Plindle's books: " + info.title());
  return charts;
}

// Before show() the plot areas have no width, so curves set earlier are drawn unthinned;
// plotAreaChanged thins them once laid out.
void lay_out(BooksCharts& charts) {
  charts.resize(kChartWidth, kChartHeight);
  charts.show();  // lays the panels out
}

}  // namespace

std::unique_ptr<BooksCharts> books_chart_of(const BooksSeries& series) {
  auto charts = laid_out(series);
  charts->set_points(series.points);
  lay_out(*charts);
  return charts;
}

std::unique_ptr<BooksCharts> books_chart_of(const SeriesInfo& info, const BooksCurves& curves) {
  auto charts = laid_out(info);
  charts->set_curves(curves);
  lay_out(*charts);
  return charts;
}

bool save_books_chart(const BooksSeries& series, const QString& out, QString& error) {
  std::unique_ptr<BooksCharts> charts = books_chart_of(series);
  return save_chart_picture(*charts, out, "Plindle's books", series.title(), error);
}

// The first read builds the kept curves and fits the axes. The second, for a regular file only,
// recounts every point against those axes.
std::unique_ptr<BooksCharts> books_chart_of_file(const QString& path, QString& error) {
  SeriesInfo info;
  BooksCurves curves;
  if (!read_series_rows(
          path, info, [&](const BooksPoint& p) { curves.add(p); }, error))
    return nullptr;
  std::unique_ptr<BooksCharts> charts = books_chart_of(info, curves);
  // A pipe cannot be read again: its curves are drawn as kept, and its notes
  // say only which curves pass an axis.
  if (QFileInfo(path).isFile()) {
    SeriesInfo again;
    charts->begin_exact();
    // The second read fills a separate info, and a failure drops the charts and returns null with
    // `error` set.
    if (!read_series_rows(
            path, again, [&](const BooksPoint& p) { charts->add_exact(p); }, error))
      return nullptr;
    charts->end_exact();
  }
  return charts;
}

bool save_books_chart_of_file(const QString& path, const QString& out, QString& error) {
  std::unique_ptr<BooksCharts> charts = books_chart_of_file(path, error);
  // A null chart returns false, with `error` set by the read.
  return charts && save_chart_picture(*charts, out, "Plindle's books", charts->title(), error);
}

}  // namespace plindle
