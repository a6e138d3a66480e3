// The chart of a study drawn from its JSON report: a bar a bucket of what one
// paid game returns, and the share of sessions still playing after n games.
#include <QBarSet>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "chart_program.hpp"
#include "windows/charts/study_chart.hpp"
#include "windows/charts/study_report.hpp"

using namespace plindle;

namespace {

// A report by hand: five sessions that ended, after 2, 2, 5, 7 and 7 paid
// games, and one the end of the run cut off after 5.
const char* const kReport = R"({
  "strategy": "basic", "seed": 1, "games": 20000, "money_in": 5000.0,
  "return_distribution": [
    {"from": 0.00, "to": 0.00, "label": "£0", "count": 17000, "share": 0.85},
    {"from": 0.20, "to": 1.00, "label": "up to £1", "count": 2400, "share": 0.12},
    {"from": 1.20, "to": 24.80, "label": "£1.20 to £24.80", "count": 590, "share": 0.0295},
    {"from": 25.00, "to": null, "label": "£25 and more", "count": 10, "share": 0.0005}
  ],
  "sessions": {"budget": 5.00, "played": 5, "unfinished": 1,
               "lengths": [[2, 2], [5, 1], [7, 2]], "unfinished_lengths": [[5, 1]]}
})";

}  // namespace

class StudyChartTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void barsCountEachBucket() {
    QTemporaryDir dir;
    StudyReport report;
    QString error;
    QVERIFY2(read_study(write(dir, "r.json", kReport), report, error), qPrintable(error));
    auto charts = study_chart_of(report);
    QBarSet* bars = charts->bars();
    QCOMPARE(bars->count(), 4);
    const double counts[] = {17000, 2400, 590, 10};
    for (int i = 0; i < 4; ++i) QCOMPARE(bars->at(i), counts[i]);
    QCOMPARE(report.returns[3].label, QString("£25 and more"));
    QVERIFY(!report.returns[3].to);
    QCOMPARE(charts->title(), QString("Plindle's study: strategy basic, seed 1, 20,000 paid "
                                      "games, sessions on a budget of £5.00"));
  }

  // S(n): sessions longer than n, and the one cut off at 5 through its 5th
  // game, out of all six.
  void survivalAfterNGames_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("share");
    QTest::newRow("before any game") << 0 << 1.0;
    QTest::newRow("after 1") << 1 << 1.0;
    QTest::newRow("after 2: two ended") << 2 << 4 / 6.0;
    QTest::newRow("after 5: the cut-off one still playing") << 5 << 3 / 6.0;
    QTest::newRow("after 6: only the long ones") << 6 << 2 / 6.0;
    QTest::newRow("after 7: none") << 7 << 0.0;
  }
  void survivalAfterNGames() {
    QFETCH(int, n);
    QFETCH(double, share);
    QTemporaryDir dir;
    StudyReport report;
    QString error;
    QVERIFY2(read_study(write(dir, "r.json", kReport), report, error), qPrintable(error));
    QVERIFY(report.sessions);
    QCOMPARE(report.sessions->survival(n) + 1, share + 1);
    // The curve drawn passes through it: its last point at n is S(n), in percent.
    auto charts = study_chart_of(report);
    QLineSeries* curve = charts->survival();
    QVERIFY(curve);
    double at_n = -1;
    for (QPointF p : curve->points())
      if (p.x() <= n) at_n = p.y();
    QCOMPARE(at_n + 1, share * 100 + 1);
  }

  void withoutSessionsNoSurvivalCurve() {
    QByteArray text(kReport);
    text.replace(QByteArray(kReport).mid(QByteArray(kReport).indexOf("\"sessions\"")),
                 "\"sessions\": null}");
    QTemporaryDir dir;
    StudyReport report;
    QString error;
    QVERIFY2(read_study(write(dir, "r.json", text), report, error), qPrintable(error));
    QVERIFY(!report.sessions);
    auto charts = study_chart_of(report);
    QVERIFY(!charts->survival());
    QVERIFY(!charts->title().contains("budget"));
  }

  // Told from a series by its content: drawn whatever the file is called.
  void drawnByTheProgram() {
    QTemporaryDir dir;
    QString png = dir.filePath("study.png");
    Run r = run_program({"--chart", write(dir, "report.csv", kReport), "--out", png});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QImage image(png);
    QCOMPARE(image.size(), QSize(kStudyWidth, 2 * kStudyPanelHeight));
  }

  void damagedReports_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QByteArray report(kReport);
    QTest::newRow("cut short") << report.left(report.size() / 2) << "is not whole JSON";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "a JSON object was expected";
    QByteArray none = report;
    none.replace("return_distribution", "distribution");
    QTest::newRow("no return_distribution") << none << "has no return_distribution";
    QByteArray bad_count = report;
    bad_count.replace("\"count\": 2400", "\"count\": \"many\"");
    QTest::newRow("a count that is not a number") << bad_count << "(the 2)";
    QByteArray bad_lengths = report;
    bad_lengths.replace("[[2, 2], [5, 1], [7, 2]]", "[[5, 1], [2, 2]]");
    QTest::newRow("lengths out of order") << bad_lengths << "has sessions without";
  }
  void damagedReports() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString out = dir.filePath("out.png");
    Run r = run_program({"--chart", write(dir, "r.json", text), "--out", out});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(out));
  }
};

QTEST_MAIN(StudyChartTest)
#include "test_study_chart.moc"
