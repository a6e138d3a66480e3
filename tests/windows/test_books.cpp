// The charts of the books: a series drawn to a picture by plindle --chart,
// with something in each panel, and the live Books window that follows play
// point by point and stays small however long the session.
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "app/player.hpp"
#include "chart_program.hpp"
#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "windows/art/image_store.hpp"
#include "windows/charts/books_chart.hpp"
#include "windows/charts/books_window.hpp"
#include "windows/machine/machine_window.hpp"

using namespace plindle;

namespace {

// A short series as the simulator writes it: the books every 100 games.
const char* const kSeries =
    "# plindle simulate strategy=none seed=7 games=1000 jobs=1\n"
    "games,money_in,money_out,payout_percent,player_return,return_ci_low,return_ci_high,"
    "drift,streak_pot,hopper,cashbox,actual_percent,hit_rate,jackpots,streaks,repeats_taken\n"
    "0,0.00,0.00,,,,,0,0,125,0,80,,0,0,0\n"
    "100,25.00,23.40,93.6000,0.936000,0.70,1.17,1.6,4.0,100,5,81.2,0.12,0,0,0\n"
    "200,50.00,36.00,72.0000,0.720000,0.55,0.89,9.2,7.0,100,10,77.5,0.11,0,1,0\n"
    "300,75.00,58.20,77.6000,0.776000,0.64,0.91,12.4,3.1,100,15,78.9,0.11,0,1,0\n"
    "400,100.00,83.00,83.0000,0.830000,0.71,0.95,4.5,5.2,100,20,81.5,0.12,1,1,1\n"
    "500,125.00,99.80,79.8400,0.798400,0.69,0.91,8.0,6.6,100,25,80.1,0.12,1,2,1\n"
    "600,150.00,117.40,78.2667,0.782667,0.68,0.88,13.1,4.0,100,30,79.2,0.12,1,2,1\n"
    "700,175.00,141.20,80.6857,0.806857,0.71,0.90,9.9,6.2,100,35,80.5,0.12,1,2,1\n"
    "800,200.00,163.00,81.5000,0.815000,0.73,0.90,7.3,8.0,100,40,81.0,0.12,1,3,1\n"
    "900,225.00,178.60,79.3778,0.793778,0.72,0.87,12.8,5.5,100,45,79.8,0.12,1,3,1\n"
    "1000,250.00,200.20,80.0800,0.800800,0.73,0.87,10.2,7.1,100,50,80.3,0.12,1,3,1\n";

// Pixels of a curve's colour within a rectangle of the picture.
int pixels_near(const QImage& image, const QRect& area, const QColor& colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      QColor c(image.pixel(x, y));
      n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
               std::abs(c.blue() - colour.blue()) <
           60;
    }
  return n;
}

QLineSeries* series_named(QChartView* view, const QString& name) {
  for (QAbstractSeries* s : view->chart()->series())
    if (s->name() == name) return qobject_cast<QLineSeries*>(s);
  return nullptr;
}

// A machine in its window, played by the simulator's player in virtual time;
// the window looks at the machine after every move and tick, as in play.
struct Played : MachineInWindow {
  Played()
      : MachineInWindow(
            {.seed = 3, .dialogs = SentTo::nobody, .cues_recorded = false, .show = false}) {}
  void play_paid_games(std::uint64_t n) {
    std::uint64_t target = m.tally.paid_games + n;
    for (int guard = 0; guard < 2000000; ++guard) {
      if (Player::ready_for_game(m) && !m.game_running() && m.tally.paid_games >= target) return;
      Player::Act act = player.act(m);
      if (act == Player::Act::nothing) m.step(m.now() + 60000);
      window.refresh();
    }
    QFAIL("the games did not end");
  }
  Player player{Strategy::basic};
};

}  // namespace

class BooksTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void chartOfASeriesFillsEachPanel() {
    QTemporaryDir dir;
    QString csv = write(dir, "run.csv", kSeries);
    QString png = dir.filePath("run.png");
    Run r = run_program({"--chart", csv, "--out", png});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QImage image(png);
    QCOMPARE(image.size(), QSize(kChartWidth, kChartHeight));

    // The same series laid out here gives the panels' plot areas.
    BooksSeries series;
    QString error;
    QVERIFY2(read_series(csv, series, error), qPrintable(error));
    QCOMPARE(series.points.size(), size_t{11});
    QCOMPARE(series.title(), QString("strategy none, seed 7, 1,000 paid games"));
    auto charts = books_chart_of(series);
    std::vector<QRect> plots = charts->plot_areas();
    QCOMPARE(plots.size(), size_t{3});
    // Each panel's own curves are drawn across its plot area: the payout
    // (blue) over its band, the Drift (green) and the Streak Pot (orange),
    // the Actual % (purple).
    const struct {
      int panel;
      QColor colour;
      const char* what;
    } curves[] = {{0, QColor(31, 87, 166), "payout"},
                  {1, QColor(40, 130, 60), "Drift"},
                  {1, QColor(225, 125, 20), "Streak Pot"},
                  {2, QColor(130, 50, 160), "Actual %"}};
    for (const auto& c : curves) {
      QRect area = plots[c.panel];
      QVERIFY(area.width() > 600 && area.height() > 150);
      int n = pixels_near(image, area, c.colour);
      QVERIFY2(n > area.width() / 2, qPrintable(QString("%1: %2 pixels").arg(c.what).arg(n)));
    }
    // The band: pale blue under the payout in the first panel.
    QVERIFY(pixels_near(image, plots[0], QColor(197, 212, 235)) > 500);
  }

  void chartAsSvg() {
    QTemporaryDir dir;
    QString svg = dir.filePath("run.svg");
    Run r = run_program({"--chart", write(dir, "run.csv", kSeries), "--out", svg});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QSvgRenderer picture(svg);
    QVERIFY(picture.isValid());
    QCOMPARE(picture.viewBox().size(), QSize(kChartWidth, kChartHeight));
  }

  void chartErrors_data() {
    QTest::addColumn<QByteArray>("text");  // the series; empty: no file at all
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QStringList chart_out = {"--chart", "SERIES", "--out", "OUT"};
    QTest::newRow("no such series") << QByteArray() << chart_out << 1 << "cannot read the series";
    QTest::newRow("a column missing")
        << QByteArray("games,payout_percent\n0,\n") << chart_out << 1 << "has no column";
    QTest::newRow("not a number")
        << QByteArray(
               "games,payout_percent,return_ci_low,return_ci_high,drift,streak_pot,"
               "actual_percent\n0,,,,0,0,80\n100,eighty,0.7,0.9,1,2,80\n")
        << chart_out << 1 << ":3: a figure that is not a number";
    QTest::newRow("no rows") << QByteArray("# nothing\n") << chart_out << 1 << "no header";
    QTest::newRow("unwritable picture")
        << QByteArray(kSeries) << QStringList({"--chart", "SERIES", "--out", "/nonexistent/x.png"})
        << 1 << "cannot write the chart";
    QTest::newRow("without --out")
        << QByteArray(kSeries) << QStringList({"--chart", "SERIES"}) << 2 << "go together";
  }
  void chartErrors() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString series = text.isEmpty() ? dir.filePath("missing.csv") : write(dir, "s.csv", text);
    args.replaceInStrings("SERIES", series);
    args.replaceInStrings("OUT", dir.filePath("out.png"));
    Run r = run_program(args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(dir.filePath("out.png")));
  }

  // The reader hands each row on as it reads it: the figures a chart draws,
  // the interval as a percentage, unknown where a field is empty or missing.
  void readerGivesEachRowsFigures() {
    QTemporaryDir dir;
    // The series above, its lines ended as Windows ends them, and a short row.
    QByteArray text(kSeries);
    text.replace("\n", "\r\n");
    text += "1100,275.00,220.00,80.0000\r\n";
    QString csv = write(dir, "run.csv", text);
    SeriesInfo info;
    std::vector<BooksPoint> rows;
    QString error;
    QVERIFY2(read_series_rows(
                 csv, info, [&](const BooksPoint& p) { rows.push_back(p); }, error),
             qPrintable(error));
    const double u = kUnknown;
    const BooksPoint expected[] = {
        {0, u, u, u, 0, 0, 80},
        {100, 93.6, 70, 117, 1.6, 4.0, 81.2},
        {400, 83.0, 71, 95, 4.5, 5.2, 81.5},
        {1000, 80.08, 73, 87, 10.2, 7.1, 80.3},
        {1100, 80.0, u, u, u, u, u},
    };
    QCOMPARE(rows.size(), size_t{12});
    for (const BooksPoint& e : expected) {
      auto at = std::find_if(rows.begin(), rows.end(),
                             [&](const BooksPoint& p) { return p.games == e.games; });
      QVERIFY(at != rows.end());
      auto near = [](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-9;
      };
      QVERIFY2(near(at->payout, e.payout) && near(at->band_low, e.band_low) &&
                   near(at->band_high, e.band_high) && near(at->drift, e.drift) &&
                   near(at->streak_pot, e.streak_pot) && near(at->actual_percent, e.actual_percent),
               qPrintable(QString("row of %1 games").arg(e.games)));
    }
    QCOMPARE(info.title(), QString("strategy none, seed 7, 1,100 paid games"));
  }

  // A note says where an axis leaves points of a curve out, and how many;
  // where none is left out there is no note.
  void clippedPointsAreNoted_data() {
    QTest::addColumn<std::vector<double>>("payouts");  // one a game, from game 1
    QTest::addColumn<QStringList>("notes");            // of the payout panel
    std::vector<double> calm(200, 80.0);
    QTest::newRow("nothing beyond") << calm << QStringList();
    std::vector<double> wild = calm;
    wild[0] = 400, wild[1] = 300, wild[2] = 0;  // the first games swing far
    QTest::newRow("early swings") << wild
                                  << QStringList({"▲ 2 points of the payout above 82%",
                                                  "▼ 1 point of the payout below 78%"});
  }
  void clippedPointsAreNoted() {
    QFETCH(std::vector<double>, payouts);
    QFETCH(QStringList, notes);
    std::vector<BooksPoint> points(1);
    for (std::size_t i = 0; i < payouts.size(); ++i) {
      BooksPoint p;
      p.games = double(i + 1);
      p.payout = payouts[i];
      p.actual_percent = 80;
      points.push_back(p);
    }
    BooksCharts charts;
    charts.resize(kChartWidth, kChartHeight);
    charts.set_points(points);
    auto beyond = [](QStringList all) {
      all.removeIf([](const QString& n) { return !n.startsWith("▲") && !n.startsWith("▼"); });
      return all;
    };
    QCOMPARE(beyond(charts.notes(0)), notes);
    // The exact payout beside Actual % is left out by its own axis the same way.
    QCOMPARE(beyond(charts.notes(2)).size(), notes.size());
    QVERIFY(charts.notes(1).isEmpty());
  }

  // The band has a note where it cannot be seen: no interval, or one of no width.
  void anIntervalThatCannotBeSeenIsNoted_data() {
    QTest::addColumn<double>("low");  // the interval of every game from the second
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("note");
    QTest::newRow("an interval") << 70.0 << 90.0 << QString();
    QTest::newRow("no interval") << kUnknown << kUnknown
                                 << "No 95% interval to draw: it needs two games or more";
    QTest::newRow("no width") << 0.0 << 0.0
                              << "The 95% interval has no width here: the games show no spread";
  }
  void anIntervalThatCannotBeSeenIsNoted() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, note);
    std::vector<BooksPoint> points(1);
    for (int g = 1; g <= 50; ++g) {
      BooksPoint p;
      p.games = g;
      p.payout = low == 0 ? 0 : 80;
      if (g > 1) p.band_low = low, p.band_high = high;
      points.push_back(p);
    }
    BooksCharts charts;
    charts.resize(kChartWidth, kChartHeight);
    charts.set_points(points);
    QStringList notes = charts.notes(0);
    QCOMPARE(notes.contains(note), !note.isEmpty());
    QCOMPARE(notes.filter("95% interval has").size() + notes.filter("No 95%").size(),
             note.isEmpty() ? 0 : 1);
  }

  // The picture names how the interval was worked out; the Books window
  // tells this session's payout from the machine's lifetime Actual %.
  void labelsSayWhoseFiguresTheyAre() {
    auto names = [](QChartView* v) {
      QStringList out;
      for (QAbstractSeries* s : v->chart()->series()) out << s->name();
      return out;
    };
    BooksCharts series(BooksKind::series), session(BooksKind::session);
    for (BooksCharts* c : {&series, &session})
      QVERIFY(names(c->panels()[0]).contains("95% interval if games were independent"));
    QVERIFY(names(series.panels()[0]).contains("payout"));
    QVERIFY(names(series.panels()[2]).contains("Actual %"));
    QVERIFY(names(session.panels()[0]).contains("this session's payout"));
    QStringList actual_panel = names(session.panels()[2]);
    QVERIFY(actual_panel.contains("this session's payout (exact)"));
    QVERIFY(actual_panel.contains("Actual %: the machine's lifetime figure"));
    QCOMPARE(session.panels()[2]->chart()->title(),
             QString("The machine's lifetime Actual % beside this session's payout"));
    QVERIFY(session.panels()[0]->chart()->title().startsWith("This session's payout"));
  }

  void booksItemFollowsStatisticsInTheGameMenu() {
    Played p;
    QMenu* game = p.window.menuBar()->actions().first()->menu();
    QStringList items;
    for (QAction* a : game->actions()) items << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(items,
             QStringList({"&New", "&Statistics", "&Books", "&Record Session...", "-", "E&xit"}));
    QVERIFY(!p.window.books_window());
    game->actions()[2]->trigger();
    QVERIFY(p.window.books_window() && p.window.books_window()->isVisible());
    QVERIFY(!p.window.books_window()->isModal());
    auto* books = static_cast<BooksWindow*>(p.window.books_window());
    QVERIFY(series_named(books->charts()->panels()[2], "Actual %: the machine's lifetime figure"));
    QVERIFY(books->charts()->panels()[2]->chart()->title().contains("this session's payout"));
  }

  void eachPaidGameAddsAPointFromTheMachine() {
    Played p;
    p.play_paid_games(40);
    const auto& points = p.window.books_history().points();
    QCOMPARE(points.size(), size_t{41});  // and the books before the first game
    for (std::size_t i = 0; i < points.size(); ++i) QCOMPARE(points[i].games, double(i));
    const Tally& t = p.m.tally;
    const BooksPoint& last = points.back();
    QCOMPARE(last.payout, double(t.steps_paid()) * 20 / (40 * 25) * 100);
    QCOMPARE(last.drift, double(p.m.drift));
    QCOMPARE(last.streak_pot, double(p.m.streak_pot));
    QCOMPARE(last.actual_percent, double(p.m.actual_percent));
    QVERIFY(std::isnan(points[0].payout));
    QVERIFY(last.band_low <= last.band_high);

    // The window opens on the whole history of the run, and takes up the
    // games played while it is open at its next redraw.
    p.window.open_books();
    auto* books = static_cast<BooksWindow*>(p.window.books_window());
    QLineSeries* payout = series_named(books->charts()->panels()[0], "this session's payout");
    QVERIFY(payout);
    QCOMPARE(payout->count(), 40);
    p.play_paid_games(5);
    QCOMPARE(payout->count(), 40);  // drawn only at the window's own pace
    books->update_charts();
    QCOMPARE(payout->count(), 45);
    QCOMPARE(payout->at(44).y(), p.window.books_history().points().back().payout);
  }

  void aLongSessionStaysBounded() {
    // The tally of a machine moved by hand: a game paid, 16 steps every third.
    Machine m;
    BooksHistory h;
    h.sample(m);
    const std::uint64_t games = 50 * BooksHistory::kMaxPoints + 7;
    std::size_t most = 0;
    for (std::uint64_t g = 1; g <= games; ++g) {
      ++m.tally.paid_games;
      h.sample(m);
      if (g % 3 == 0) m.tally.steps_from_drift += 16;
      h.sample(m);
      if (g <= BooksHistory::kMaxPoints) QCOMPARE(h.points().size(), std::size_t(g + 1));
      most = std::max(most, h.points().size());
    }
    QVERIFY(most <= BooksHistory::kMaxPoints + 1);
    const auto& points = h.points();
    QVERIFY(points.size() > BooksHistory::kMaxPoints / 2);
    QCOMPARE(points.front().games, 0.0);
    QCOMPARE(points.back().games, double(games));
    // Evenly spread: every point but the last at a multiple of the stride.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      QCOMPARE(points[i].games, double(i * h.stride()));
    }
    // The last point is exact for the whole session.
    QCOMPARE(points.back().payout, double(m.tally.steps_paid()) * 20 / (double(games) * 25) * 100);
  }
};

QTEST_MAIN(BooksTest)
#include "test_books.moc"
