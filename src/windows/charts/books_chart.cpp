// Charts of the machine's books, drawn with Qt Charts.
#include "windows/charts/books_chart.hpp"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextStream>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>

namespace plindle {

namespace {

bool same(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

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

// The columns a chart needs, by their names in the header.
constexpr const char* kNeeded[] = {"games", "payout_percent", "return_ci_low", "return_ci_high",
                                   "drift", "streak_pot",     "actual_percent"};

QString with_commas(double n) {
  QString digits = QString::number(static_cast<qulonglong>(std::max(n, 0.0))), out;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

QFont sized(QFont f, double points, bool bold = false) {
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QPen pen(const QColor& c, double width, Qt::PenStyle style = Qt::SolidLine) {
  QPen p(c, width, style);
  p.setCapStyle(Qt::FlatCap);
  return p;
}

QLineSeries* line(QChart* chart, const QString& name, const QPen& p) {
  auto* s = new QLineSeries(chart);
  s->setName(name);
  s->setPen(p);
  return s;
}

QValueAxis* axis(const QString& title) {
  auto* a = new QValueAxis;
  a->setTitleText(title);
  QFont f;
  a->setTitleFont(sized(f, 10));
  a->setLabelsFont(sized(f, 9.5));
  a->setGridLineColor(QColor(225, 225, 225));
  return a;
}

QChart* panel(const QString& title) {
  auto* c = new QChart;
  c->setTitle(title);
  QFont f;
  c->setTitleFont(sized(f, 11.5, true));
  c->legend()->setAlignment(Qt::AlignTop);
  c->legend()->setFont(sized(f, 10));
  c->setMargins(QMargins(6, 2, 10, 4));
  c->setBackgroundRoundness(0);
  return c;
}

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
  double lo = 1e300, hi = -1e300;
  for (double v : values)
    if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  for (double m : marks) lo = std::min(lo, m), hi = std::max(hi, m);
  if (lo > hi) lo = 0, hi = 1;
  double pad = std::max((hi - lo) * 0.08, least_span / 2);
  a->setRange(lo >= 0 ? std::max(lo - pad, 0.0) : lo - pad, hi + pad);
  a->applyNiceNumbers();
  double step = (a->max() - a->min()) / std::max(a->tickCount() - 1, 1);
  a->setLabelFormat(step >= 1 ? "%.0f" : step >= 0.1 ? "%.1f" : "%.2f");
}

// A round step for about `ticks` ticks over a span: 1, 2 or 5 times a power of ten.
double round_step(double span, int ticks) {
  double raw = span / ticks, power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

}  // namespace

bool BooksPoint::operator==(const BooksPoint& o) const {
  return same(games, o.games) && same(payout, o.payout) && same(band_low, o.band_low) &&
         same(band_high, o.band_high) && same(drift, o.drift) && same(streak_pot, o.streak_pot) &&
         same(actual_percent, o.actual_percent);
}

QString BooksSeries::title() const {
  QStringList parts;
  if (!strategy.isEmpty()) parts << "strategy " + strategy;
  if (!seed.isEmpty()) parts << "seed " + seed;
  if (!machine.isEmpty()) parts << "machine " + machine;
  double games = points.empty() ? 0 : points.back().games;
  parts << with_commas(games) + (games == 1 ? " paid game" : " paid games");
  return parts.join(", ");
}

bool read_series(const QString& path, BooksSeries& out, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    error = "cannot read the series '" + path + "': " + file.errorString();
    return false;
  }
  out = {};
  QTextStream in(&file);
  std::map<QString, int> column;
  int line_no = 0;
  while (!in.atEnd()) {
    QString text = in.readLine();
    ++line_no;
    if (text.trimmed().isEmpty()) continue;
    if (text.startsWith('#')) {
      // # plindle simulate strategy=basic seed=1 games=1000000 jobs=1
      for (const QString& word : text.mid(1).split(' ', Qt::SkipEmptyParts)) {
        QString key = word.section('=', 0, 0), value = word.section('=', 1);
        if (key == "strategy") out.strategy = value;
        if (key == "seed") out.seed = value;
        if (key == "machine") out.machine = value;
      }
      continue;
    }
    QStringList fields = text.split(',');
    if (column.empty()) {
      for (int i = 0; i < fields.size(); ++i) column[fields[i].trimmed()] = i;
      for (const char* name : kNeeded)
        if (!column.count(name)) {
          error = "the series '" + path + "' has no column " + name;
          return false;
        }
      continue;
    }
    auto value = [&](const char* name, double& v) {
      int i = column[name];
      QString f = i < fields.size() ? fields[i].trimmed() : QString();
      if (f.isEmpty()) {
        v = kUnknown;
        return true;
      }
      bool ok = false;
      v = f.toDouble(&ok);
      return ok;
    };
    BooksPoint p;
    double payout = 0, low = 0, high = 0;
    if (!value("games", p.games) || !value("payout_percent", payout) ||
        !value("return_ci_low", low) || !value("return_ci_high", high) ||
        !value("drift", p.drift) || !value("streak_pot", p.streak_pot) ||
        !value("actual_percent", p.actual_percent) || std::isnan(p.games)) {
      error = QString("%1:%2: a figure that is not a number").arg(path).arg(line_no);
      return false;
    }
    p.payout = payout;
    p.band_low = low * 100;  // the return per pound, as a percentage
    p.band_high = high * 100;
    out.points.push_back(p);
  }
  if (column.empty()) {
    error = "the series '" + path + "' has no header line";
    return false;
  }
  if (out.points.empty()) {
    error = "the series '" + path + "' has no rows";
    return false;
  }
  return true;
}

BooksCharts::BooksCharts(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(0);
  title_ = new QLabel(this);
  title_->setFont(sized(font(), 14, true));
  title_->setAlignment(Qt::AlignCenter);
  layout->addWidget(title_);

  auto view_of = [&](QChart* c) {
    auto* v = new QChartView(c, this);
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumHeight(200);
    layout->addWidget(v, 1);
    return v;
  };
  auto new_x = [&] {
    x_axes_.push_back(axis("paid games"));
    return x_axes_.back();
  };

  // The payout, its 95% band and the target.
  QChart* c = panel("Payout: Money Out / Money In, exact to the penny");
  auto* band = new QAreaSeries(c);
  band->setName("player's return, 95% interval");
  band_high_ = new QLineSeries(band);
  band_low_ = new QLineSeries(band);
  band->setUpperSeries(band_high_);
  band->setLowerSeries(band_low_);
  band->setBrush(kBandBlue);
  band->setPen(Qt::NoPen);
  payout_ = line(c, "payout", pen(kPayoutBlue, 2));
  target_ = line(c, "target 80%", pen(kTargetRed, 1.5, Qt::DashLine));
  QValueAxis* x = new_x();
  payout_y_ = axis("payout (%)");
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(payout_y_, Qt::AlignLeft);
  attach(c, band, x, payout_y_);
  attach(c, target_, x, payout_y_);
  attach(c, payout_, x, payout_y_);
  payout_view_ = view_of(c);

  // The two pots the machine pays from.
  c = panel("The pots: the Drift and the Streak Pot, as the machine holds them");
  drift_ = line(c, "Drift", pen(kDriftGreen, 1.5));
  streak_pot_ = line(c, "Streak Pot", pen(kPotOrange, 1.5));
  x = new_x();
  pots_y_ = axis("pounds (£)");
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(pots_y_, Qt::AlignLeft);
  attach(c, drift_, x, pots_y_);
  attach(c, streak_pot_, x, pots_y_);
  pots_view_ = view_of(c);

  // What the machine believes it pays, beside what it paid.
  c = panel("The machine's Actual % (single precision) beside the exact payout");
  x = new_x();
  actual_y_ = axis("percent (%)");
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(actual_y_, Qt::AlignLeft);
  exact_ = line(c, "exact payout", pen(kPayoutBlue, 1.5));
  actual_ = line(c, "Actual %", pen(kActualPurple, 2));
  attach(c, exact_, x, actual_y_);
  attach(c, actual_, x, actual_y_);
  for (std::size_t i = 0; i < std::size(kMarks); ++i) {
    auto* t = line(c, "70, 80, 85: where the machine changes course",
                   pen(kThresholdGrey, 1, Qt::DotLine));
    attach(c, t, x, actual_y_);
    thresholds_.push_back(t);
  }
  // One entry in the legend stands for the three marks.
  for (std::size_t i = 1; i < thresholds_.size(); ++i)
    for (QLegendMarker* mk : c->legend()->markers(thresholds_[i])) mk->setVisible(false);
  actual_view_ = view_of(c);
}

void BooksCharts::set_title(const QString& title) {
  title_->setText(title);
}

void BooksCharts::set_points(const std::vector<BooksPoint>& points) {
  double most = points.empty() ? 0 : points.back().games;
  GamesScale scale = games_scale(most);
  double x_end = std::max(most, 1.0) / scale.per_unit;
  for (QValueAxis* x : x_axes_) {
    x->setTitleText(scale.title);
    // Ticks on round numbers from zero; the axis ends at the last game.
    double step = round_step(x_end, 6);
    x->setRange(0, x_end);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(step);
    x->setLabelFormat(step >= 1 ? "%.0f" : "%.1f");
  }

  // Pots of tens of thousands of pounds are counted in thousands.
  double largest_pot = 0;
  for (const BooksPoint& p : points)
    largest_pot = std::max({largest_pot, std::fabs(p.drift), std::fabs(p.streak_pot)});
  double per_pound = largest_pot >= 1e4 ? 1e3 : 1;
  pots_y_->setTitleText(per_pound == 1 ? "pounds (£)" : "thousands of pounds (£)");

  QList<QPointF> payout, low, high, drift, pot, actual;
  std::vector<double> later_payout, pots, later_actual;
  for (const BooksPoint& p : points) {
    double gx = p.games / scale.per_unit;
    // The first games swing far: the ranges are set by what follows them.
    bool later = points.size() < 20 || p.games >= most * 0.02;
    if (std::isfinite(p.payout)) {
      payout << QPointF(gx, p.payout);
      if (later) later_payout.push_back(p.payout);
    }
    if (std::isfinite(p.band_low) && std::isfinite(p.band_high)) {
      low << QPointF(gx, p.band_low);
      high << QPointF(gx, p.band_high);
    }
    drift << QPointF(gx, p.drift / per_pound);
    pot << QPointF(gx, p.streak_pot / per_pound);
    pots.push_back(p.drift / per_pound);
    pots.push_back(p.streak_pot / per_pound);
    // Before the first game a fresh machine has worked out no Actual % (it holds 0).
    if (std::isfinite(p.actual_percent) && p.games > 0) {
      actual << QPointF(gx, p.actual_percent);
      if (later) later_actual.push_back(p.actual_percent);
    }
  }
  payout_->replace(payout);
  band_low_->replace(low);
  band_high_->replace(high);
  target_->replace({QPointF(0, 80), QPointF(x_end, 80)});
  drift_->replace(drift);
  streak_pot_->replace(pot);
  exact_->replace(payout);
  actual_->replace(actual);
  for (std::size_t i = 0; i < thresholds_.size(); ++i)
    thresholds_[i]->replace({QPointF(0, kMarks[i]), QPointF(x_end, kMarks[i])});

  fit(payout_y_, later_payout, {80}, 4);
  fit(pots_y_, pots, {0}, 1);
  std::vector<double> both = later_payout;
  both.insert(both.end(), later_actual.begin(), later_actual.end());
  fit(actual_y_, both, {80}, 4);
}

std::vector<QRect> BooksCharts::plot_areas() const {
  std::vector<QRect> areas;
  for (QChartView* v : panels()) {
    QRect in_view = v->mapFromScene(v->chart()->plotArea()).boundingRect();
    areas.push_back(in_view.translated(v->mapTo(this, QPoint(0, 0))));
  }
  return areas;
}

std::unique_ptr<BooksCharts> books_chart_of(const BooksSeries& series) {
  auto charts = std::make_unique<BooksCharts>();
  charts->setAttribute(Qt::WA_DontShowOnScreen);
  charts->set_title("Plindle's books: " + series.title());
  charts->set_points(series.points);
  charts->resize(kChartWidth, kChartHeight);
  charts->show();  // lays the panels out
  return charts;
}

bool save_books_chart(const BooksSeries& series, const QString& out, QString& error) {
  std::unique_ptr<BooksCharts> charts = books_chart_of(series);
  bool saved = false;
  if (out.endsWith(".svg", Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setFileName(out);
    svg.setSize(charts->size());
    svg.setViewBox(charts->rect());
    svg.setTitle("Plindle's books");
    svg.setDescription(series.title());
    QPainter painter;
    // The generator opens its file only once drawing starts: check it was written.
    if (painter.begin(&svg)) {
      charts->render(&painter);
      saved = painter.end() && QFileInfo(out).size() > 0;
    }
  } else {
    QImage image(charts->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    charts->render(&painter);
    painter.end();
    saved = image.save(out);
  }
  if (!saved) error = "cannot write the chart '" + out + "'";
  return saved;
}

}  // namespace plindle
