// Curves thinned to the columns of pixels they are drawn in: each column keeps
// its lowest and highest points, so a spike of one row among a million shows.
#include <QChartView>
#include <QFile>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "windows/charts/books_chart.hpp"
#include "windows/charts/thin_curve.hpp"

using namespace plindle;

namespace {

struct Span {
  double low = 1e300, high = -1e300;
  double first_x = 1e300, last_x = -1e300;
};

// Each column's lowest and highest y, and its first and last x.
std::map<long, Span> spans(const QList<QPointF>& points, double x0, double x1, int columns) {
  std::map<long, Span> out;
  for (QPointF p : points) {
    Span& s = out[static_cast<long>(std::floor((p.x() - x0) / (x1 - x0) * columns))];
    s.low = std::min(s.low, p.y());
    s.high = std::max(s.high, p.y());
    s.first_x = std::min(s.first_x, p.x());
    s.last_x = std::max(s.last_x, p.x());
  }
  return out;
}

// A random walk with one spike, `n` points from x = 0.
QList<QPointF> walk(int n, int spike_at, double spike) {
  std::mt19937 random(5);
  std::normal_distribution<double> step(0, 1);
  QList<QPointF> points;
  double y = 0;
  for (int i = 0; i < n; ++i) {
    y += step(random);
    points << QPointF(i, i == spike_at ? spike : y);
  }
  return points;
}

}  // namespace

class ChartThinningTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Columns thinned keep every column's extremes and ends, in a few points each.
  void columnsKeepTheirExtremes_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("columns");
    QTest::newRow("fewer points than columns") << 300 << 1000;
    QTest::newRow("a hundred points a column") << 100000 << 1000;
    QTest::newRow("columns of uneven share") << 99991 << 997;
  }
  void columnsKeepTheirExtremes() {
    QFETCH(int, n);
    QFETCH(int, columns);
    QList<QPointF> all = walk(n, n / 3, 1e6);
    QList<QPointF> thin = thin_to_columns(all, 0, n, columns);
    QVERIFY(thin.size() <= std::min<qsizetype>(all.size(), 4 * (columns + 1)));
    QVERIFY(std::is_sorted(thin.begin(), thin.end(),
                           [](QPointF a, QPointF b) { return a.x() < b.x(); }));
    std::map<long, Span> want = spans(all, 0, n, columns), got = spans(thin, 0, n, columns);
    QCOMPARE(got.size(), want.size());
    for (const auto& [column, s] : want) {
      const Span& g = got[column];
      QVERIFY2(g.low == s.low && g.high == s.high && g.first_x == s.first_x && g.last_x == s.last_x,
               qPrintable(QString("column %1").arg(column)));
    }
    QVERIFY(thin.contains(QPointF(n / 3, 1e6)));  // the spike
  }

  // A curve kept as it arrives, length unknown, holds as many columns as asked
  // at most twice over, and still each one's extremes.
  void aCurveOfAnyLengthStaysSmall() {
    ThinCurve curve(512);
    const int n = 1000000;
    QList<QPointF> all = walk(n, 777777, -5e5);
    for (QPointF p : all) curve.add(p.x(), p.y());
    QList<QPointF> kept = curve.points();
    QVERIFY(kept.size() <= 4 * 2 * 512);
    QVERIFY(kept.size() >= 512);
    QVERIFY(kept.contains(QPointF(777777, -5e5)));
    QCOMPARE(kept.front(), all.front());
    QCOMPARE(kept.back(), all.back());
    auto [low, high] = std::minmax_element(all.begin(), all.end(),
                                           [](QPointF a, QPointF b) { return a.y() < b.y(); });
    QCOMPARE(curve.least(), low->y());
    QCOMPARE(curve.most(), high->y());
    // Every point kept is one of the curve's.
    for (QPointF p : kept) QCOMPARE(all[static_cast<qsizetype>(p.x())], p);
  }

  // The chart draws a Drift of a one-game spike among 200,000 games, in about
  // as many points as its plot is wide, with the spike's height.
  void theChartDrawsTheSpike() {
    std::vector<BooksPoint> points;
    for (int g = 0; g <= 200000; ++g) {
      BooksPoint p;
      p.games = g;
      p.drift = g == 123457 ? -900 : -(g % 7);
      p.streak_pot = 2;
      points.push_back(p);
    }
    BooksCharts charts;
    charts.setAttribute(Qt::WA_DontShowOnScreen);
    charts.resize(kChartWidth, kChartHeight);
    charts.set_points(points);
    charts.show();
    QChartView* pots = charts.panels()[1];
    QLineSeries* drift = nullptr;
    for (QAbstractSeries* s : pots->chart()->series())
      if (s->name() == "Drift") drift = qobject_cast<QLineSeries*>(s);
    QVERIFY(drift);
    double width = pots->chart()->plotArea().width();
    QVERIFY(width > 600);
    QVERIFY(drift->count() <= 4 * (width + 1));
    QList<QPointF> drawn = drift->points();
    auto lowest = std::min_element(drawn.begin(), drawn.end(),
                                   [](QPointF a, QPointF b) { return a.y() < b.y(); });
    QCOMPARE(lowest->y(), -900.0);
    QCOMPARE(lowest->x(), 123.457);  // in thousands of games
  }

  // A series file drawn: read once for the curves, then again for the exact
  // extremes of each column of pixels, which the drawn Drift keeps to within
  // a pixel, its one-game spike exactly.
  void aSeriesFileIsDrawnColumnByColumn() {
    QTemporaryDir dir;
    QString path = dir.filePath("long.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("games,payout_percent,return_ci_low,return_ci_high,drift,streak_pot,actual_percent\n");
    const int n = 300000, spike = 212345;
    QList<QPointF> all = walk(n + 1, spike, 2000);
    for (QPointF p : all)
      f.write(QString("%1,80,0.7,0.9,%2,1,80\n").arg(p.x()).arg(p.y(), 0, 'g', 17).toUtf8());
    f.close();
    QString error;
    auto charts = books_chart_of_file(path, error);
    QVERIFY2(charts, qPrintable(error));
    QChartView* pots = charts->panels()[1];
    QLineSeries* drift = nullptr;
    for (QAbstractSeries* s : pots->chart()->series())
      if (s->name() == "Drift") drift = qobject_cast<QLineSeries*>(s);
    QVERIFY(drift);
    auto* y = qobject_cast<QValueAxis*>(pots->chart()->axes(Qt::Vertical).first());
    QRectF plot = pots->chart()->plotArea();
    int columns = static_cast<int>(std::lround(plot.width()));
    double pixel = (y->max() - y->min()) / plot.height();
    QList<QPointF> drawn = drift->points();
    QVERIFY(drawn.size() <= 4 * columns);
    QVERIFY(drawn.contains(QPointF(spike / 1000.0, 2000)));  // in thousands of games
    for (QPointF& p : drawn) p.setX(p.x() * 1000);
    std::map<long, Span> want = spans(all, 0, n, columns), got = spans(drawn, 0, n, columns);
    for (const auto& [column, s] : want) {
      if (column >= columns) continue;  // the last game ends the axis
      QVERIFY2(std::fabs(got[column].low - s.low) < pixel &&
                   std::fabs(got[column].high - s.high) < pixel,
               qPrintable(QString("column %1").arg(column)));
    }
  }
};

QTEST_MAIN(ChartThinningTest)
#include "test_chart_thinning.moc"
