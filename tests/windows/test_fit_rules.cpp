// The rules behind fitting the machine window to a screen and placing the
// side windows, as plain functions of rectangles and margins: the zooms the
// player may write, the room a zoom needs with its title bar, and where a
// side window goes around the reels and buttons.
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <vector>

#include "test_screens.hpp"
#include "windows/desktop/placement.hpp"
#include "windows/front/layout.hpp"
#include "windows/machine/machine_window.hpp"
#include "windows/machine/zoom_fit.hpp"

using namespace plindle;

namespace {

// A title bar of 29 pixels and one-pixel borders, as many desktops draw them.
const QMargins kTitled(1, 29, 1, 1);
constexpr int kMenuBar = 25;

// The machine at 100% in a frame of 2-pixel borders and a 21-pixel menu bar,
// its frame's top-left at `at`; its reels and buttons on the screen.
struct Machine100 {
  explicit Machine100(QPoint at) : frame(at, QSize(796, 579)) {
    const QPoint top_left = at + QPoint(2, 2 + 21);
    for (SlotId s :
         {SlotId::reel1, SlotId::reel2, SlotId::reel3, SlotId::Picture1, SlotId::cancelbutton,
          SlotId::hold1, SlotId::hold2, SlotId::hold3, SlotId::stopper, SlotId::start}) {
      const SlotRect r = slot_rect(s);
      keep_clear.emplace_back(top_left + QPoint(r.left, r.top), QSize(r.width, r.height));
    }
    face = QRect(top_left, QSize(kClientWidth, kClientHeight));
  }
  QRect frame, face;
  std::vector<QRect> keep_clear;
};

bool clear_of(const QRect& frame, const std::vector<QRect>& keep_clear) {
  for (const QRect& r : keep_clear)
    if (frame.intersects(r)) return false;
  return true;
}

}  // namespace

class FitRulesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Plindle");
    QCoreApplication::setApplicationName("plindle-test-fit-rules");
    QSettings().clear();
  }
  void cleanupTestCase() { QSettings().clear(); }

  void theZoomIsWrittenWithOrWithoutItsPercent() {
    struct Case {
      const char* text;
      std::optional<double> zoom;
    };
    const Case cases[] = {
        {"100", 1.0},
        {"100%", 1.0},
        {"150", 1.5},
        {"150%", 1.5},
        {"200", 2.0},
        {"200%", 2.0},
        {"1", 1.0},
        {"1.5", 1.5},
        {"2", 2.0},
        {"300", std::nullopt},
        {"2%", std::nullopt},
        {"1.5%", std::nullopt},
        {"75", std::nullopt},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"%", std::nullopt},
        {"150%%", std::nullopt},
        {"big", std::nullopt},
    };
    for (const Case& c : cases) QVERIFY2(zoom_named(c.text) == c.zoom, c.text);
  }

  // A zoom fits when the whole window does: the machine, the menu bar and
  // the window manager's frame.
  void aZoomFitsWithItsFrameOrSaysWhy() {
    struct Case {
      const char* name;
      double zoom;
      QMargins frame;
      QRect free;
      QString why;  // empty: it fits
    };
    const Case cases[] = {
        {"200% on 1920x1080 under a panel",
         2.0,
         kTitled,
         {0, 0, 1920, 1040},
         "200% needs 1586 by 1163; this screen has 1920 by 1040 free"},
        {"150% on the same", 1.5, kTitled, {0, 0, 1920, 1040}, ""},
        {"150% without a frame", 1.5, {}, {0, 0, 1280, 885}, ""},
        {"150% with its title bar",
         1.5,
         kTitled,
         {0, 0, 1280, 885},
         "150% needs 1190 by 886; this screen has 1280 by 885 free"},
        {"100% on a netbook",
         1.0,
         kTitled,
         {0, 24, 1024, 576},
         "100% needs 794 by 609; this screen has 1024 by 576 free"},
    };
    for (const Case& c : cases) {
      const ZoomRoom room = room_for(c.zoom, kMenuBar, c.frame, c.free);
      QVERIFY2(room.fits == c.why.isEmpty(), c.name);
      QCOMPARE(room.why, c.why);
    }
  }

  void theLargestZoomUpToTheOneWantedOpens() {
    struct Case {
      const char* name;
      double wanted;
      QMargins frame;
      QRect free;
      double zoom;
    };
    const Case cases[] = {
        {"200% on 1920x1040", 2.0, kTitled, {0, 0, 1920, 1040}, 1.5},
        {"200% on 1280x885, no frame", 2.0, {}, {0, 0, 1280, 885}, 1.5},
        {"200% on 1280x885, a title bar", 2.0, kTitled, {0, 0, 1280, 885}, 1.0},
        {"200% on 2560x1440", 2.0, kTitled, {0, 0, 2560, 1440}, 2.0},
        {"150% on 2560x1440: not raised", 1.5, kTitled, {0, 0, 2560, 1440}, 1.5},
        {"even 100% does not fit", 2.0, kTitled, {0, 0, 1024, 576}, 1.0},
    };
    for (const Case& c : cases)
      QVERIFY2(zoom_that_fits(c.wanted, kMenuBar, c.frame, c.free) == c.zoom, c.name);
  }

  // The program opens at the largest zoom each of the four screens has room for.
  void theProgramOpensAtWhatItsScreenHasRoomFor() {
    struct Case {
      const char* screen;
      double wanted, zoom;
    };
    const Case cases[] = {{"Laptop", 2.0, 1.0}, {"Small", 1.5, 1.0}, {"Wide", 2.0, 1.5},
                          {"Large", 2.0, 2.0},  {"Large", 1.5, 1.5}, {"Wide", 1.0, 1.0}};
    for (const Case& c : cases) {
      QScreen* screen = screen_named(c.screen);
      QVERIFY2(screen, "the screens come from screens-four-sizes.json");
      QVERIFY2(MachineWindow::opening_zoom(c.wanted, screen) == c.zoom, c.screen);
    }
  }

  // With room beside the machine, a side window stands there at its size:
  // right, else left, else narrower on a side that has its least.
  void aSideWindowStandsBesideWhereThereIsRoom() {
    struct Case {
      const char* name;
      QRect free;
      QPoint machine;
      QSize want, least;
      QRect placed;
    };
    const Case cases[] = {
        {"right", {0, 0, 1600, 1200}, {0, 100}, {430, 313}, {430, 313}, {796, 100, 430, 313}},
        {"left", {0, 0, 1600, 1200}, {800, 100}, {430, 313}, {430, 313}, {370, 100, 430, 313}},
        {"right, narrower",
         {0, 0, 1366, 768},
         {0, 100},
         {704, 824},
         {384, 304},
         {796, 0, 570, 768}},
        {"left whole before right narrower",
         {0, 0, 2000, 1200},
         {710, 0},
         {704, 824},
         {384, 304},
         {6, 0, 704, 824}},
    };
    for (const Case& c : cases) {
      const Machine100 m(c.machine);
      const QRect placed = side_place(m.frame, m.keep_clear, c.want, c.least, c.free);
      QVERIFY2(placed == c.placed, qPrintable(QString(c.name) + ": " + text_of(placed)));
    }
  }

  // Without room beside it, a side window stands clear of the reels and
  // buttons, above, below or over the machine, covering as little of it as
  // it can: on 1600 x 1200 with the machine centred, Statistics leaves the
  // machine's face alone.
  void withoutRoomBesideItKeepsClearOfTheReelsAndButtons() {
    enum Clear { reels_and_buttons, face, machine };
    struct Case {
      const char* name;
      QRect free;
      QPoint machine;
      QSize want, least;
      Clear clear;
    };
    const Case cases[] = {
        {"Statistics, room below", {0, 0, 1000, 1200}, {100, 0}, {430, 313}, {430, 313}, machine},
        {"Statistics, 1600x1200", {0, 0, 1600, 1200}, {402, 310}, {430, 313}, {430, 313}, face},
        {"Help, 1600x1200", {0, 0, 1600, 1200}, {402, 310}, {704, 824}, {384, 324}, machine},
        {"Statistics, 1366x768",
         {0, 0, 1366, 768},
         {285, 94},
         {430, 313},
         {430, 313},
         reels_and_buttons},
        {"Books, 1366x768",
         {0, 0, 1366, 768},
         {285, 94},
         {904, 864},
         {384, 304},
         reels_and_buttons},
        {"Help, 1366x768", {0, 0, 1366, 768}, {285, 94}, {704, 824}, {384, 324}, reels_and_buttons},
    };
    for (const Case& c : cases) {
      const Machine100 m(c.machine);
      const QRect placed = side_place(m.frame, m.keep_clear, c.want, c.least, c.free);
      const QString where = QString(c.name) + ": " + text_of(placed);
      QVERIFY2(c.free.contains(placed), qPrintable(where));
      QVERIFY2(clear_of(placed, m.keep_clear), qPrintable(where));
      QVERIFY2(placed.width() >= c.least.width() && placed.height() >= c.least.height(),
               qPrintable(where));
      if (c.clear == face) QVERIFY2(!placed.intersects(m.face), qPrintable(where));
      if (c.clear == machine) QVERIFY2(!placed.intersects(m.frame), qPrintable(where));
    }
  }

  // A screen with no room clear of them: it covers no more of the reels and
  // buttons than it would in any corner of the screen.
  void withNoRoomClearItCoversTheLeastOfThem() {
    const QRect free(0, 0, 800, 640);
    const Machine100 m({2, 30});
    const QSize size(643, 468);  // Statistics at 150%
    const QRect placed = side_place(m.frame, m.keep_clear, size, size, free);
    QVERIFY2(free.contains(placed), qPrintable(text_of(placed)));
    auto over = [&](const QRect& r) {
      qint64 sum = 0;
      for (const QRect& k : m.keep_clear) sum += covered(r, k);
      return sum;
    };
    for (QPoint corner : {free.topLeft(), QPoint(free.right() + 1 - size.width(), 0),
                          QPoint(0, free.bottom() + 1 - size.height()),
                          free.bottomRight() + QPoint(1, 1) - QPoint(size.width(), size.height())})
      QVERIFY2(over(placed) <= over(QRect(corner, size)),
               qPrintable(text_of(placed) + " against " + text_of(QRect(corner, size))));
    QVERIFY(over(placed) < over(beside(m.frame, size, free)));
  }

  // Rectangles from anywhere (a hostile settings file) still place it on the screen.
  void farRectanglesStillPlaceItOnTheScreen() {
    const QRect free(0, 0, 1280, 1024);
    const QRect far(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX));
    for (const QRect& machine : {far, QRect(INT_MAX - 10, 0, 10, 10), QRect(0, 0, 800, 600)}) {
      const QRect placed = side_place(machine, {far, machine}, {430, 313}, {430, 313}, free);
      QVERIFY2(free.contains(placed), qPrintable(text_of(placed)));
    }
  }
};

QTEST_MAIN(FitRulesTest)
#include "test_fit_rules.moc"
