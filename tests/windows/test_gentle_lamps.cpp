// Gentle lamps: with the option on, no part of the machine's face changes
// between light and dark more than three times in any second, over a streak
// run, its cash-win presentation, the payment and the repeat offer; the
// machine underneath plays exactly as it does without the option.
#include <QAction>
#include <QtTest>
#include <cmath>
#include <map>
#include <type_traits>
#include <variant>
#include <vector>

#include "front_end_recorder.hpp"
#include "ground/fields.hpp"
#include "machine/front_end.hpp"
#include "machine_in_window.hpp"
#include "windows/art/image_store.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/machine_window.hpp"

using namespace plindle;

namespace {

// A started machine in its window, driven by hand in virtual time.
struct Fixture : MachineInWindow {
  explicit Fixture(bool gentle)
      : MachineInWindow({.seed = 7, .before_refresh = [gentle](Machine&, MachineWindow& w) {
                           w.findChild<QAction*>("mnuGentle")->setChecked(gentle);
                         }}) {}
  // A red streak found on the line: the streak run starts, as the win line starts it.
  void start_streak_run() {
    m.streak_colour = Word::red;
    m.repeat_kind = Word::winstreak;
    m.disable(SlotId::start);
    m.enable(TimerId::start_winstreak);
    window.refresh();
  }
  // Runs the machine to `until`, one tick at a time, calling `look` after each.
  template <typename Look>
  void run_to(Millis until, Look look) {
    while (m.next_due() <= until) {
      m.advance_to(m.next_due());
      window.refresh();
      look();
    }
  }
};

// Relative luminance of a picture as the guidance on flashing reckons it,
// averaged over the picture.
double lightness(const QPixmap& pixmap) {
  auto linear = [](int c) {
    double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      sum += 0.2126 * linear(qRed(p)) + 0.7152 * linear(qGreen(p)) + 0.0722 * linear(qBlue(p));
    }
  return image.isNull() ? 0 : sum / (image.width() * image.height());
}

// Counts the changes of one part of the face and keeps the worst second.
// A lamp, a button, the logo or the display counts every change of picture
// (stricter than light and dark); a reel counts a change of its lightness by
// a tenth of the scale from the last one counted, the guidance's own measure.
struct Changes_ {
  std::vector<Millis> at;
  void add(Millis t) { at.push_back(t); }
  // The most changes in any one second.
  int worst_second() const {
    int worst = 0;
    for (std::size_t i = 0, j = 0; j < at.size(); ++j) {
      while (at[j] - at[i] >= 1000) ++i;
      worst = std::max(worst, static_cast<int>(j - i + 1));
    }
    return worst;
  }
};

bool moves(SlotId s) {
  return s == reel_slot(1) || s == reel_slot(2) || s == reel_slot(3);
}

// Watches what a view shows (or, for comparison, what the machine shows) over a run.
struct Watch {
  Watch(const ImageStore& images, std::function<Image(SlotId)> image,
        std::function<std::string()> text)
      : images_(images), image_(std::move(image)), text_(std::move(text)) {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
      const auto s = static_cast<SlotId>(i);
      last_[i] = image_(s);
      anchor_[i] = light(last_[i]);
    }
    text_last_ = text_();
  }
  void look(Millis now) {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
      const auto s = static_cast<SlotId>(i);
      const Image now_shows = image_(s);
      if (now_shows == last_[i]) continue;
      last_[i] = now_shows;
      if (!moves(s)) {
        slots[i].add(now);
      } else if (std::abs(light(now_shows) - anchor_[i]) >= 0.1) {
        anchor_[i] = light(now_shows);
        slots[i].add(now);
      }
    }
    if (std::string t = text_(); t != text_last_) {
      text_last_ = t;
      display.add(now);
    }
  }
  int worst() const {
    int w = display.worst_second();
    for (const Changes_& c : slots) w = std::max(w, c.worst_second());
    return w;
  }
  double light(Image image) {
    auto [it, made] = lightness_.try_emplace(image, 0.0);
    if (made) it->second = lightness(images_.pixmap(image));
    return it->second;
  }

  std::array<Changes_, kSlotCount> slots;
  Changes_ display;

 private:
  const ImageStore& images_;
  std::function<Image(SlotId)> image_;
  std::function<std::string()> text_;
  std::array<Image, kSlotCount> last_{};
  std::array<double, kSlotCount> anchor_{};
  std::string text_last_;
  std::map<Image, double> lightness_;
};

// Every field of two machines the same, and their faces.
bool same_machine(const Machine& a, const Machine& b) {
  bool same = a.display().text == b.display().text;
  for (std::size_t i = 0; i < kSlotCount; ++i)
    same &= a.slot(static_cast<SlotId>(i)).image == b.slot(static_cast<SlotId>(i)).image;
  const MachineState &sa = a, &sb = b;
  for (const FieldInfo& f : all_fields())
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(sa.*member)>;
          if constexpr (std::is_same_v<T, Word>)
            same &= a.words.text(sa.*member) == b.words.text(sb.*member);
          else
            same &= sa.*member == sb.*member;
        },
        f.member);
  return same;
}

constexpr Millis kRun = 30000;  // the run, its presentation, the payment and the offer

}  // namespace

class GentleLampsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void noPartChangesMoreThanThreeTimesASecond() {
    Fixture f(true);
    const MachineView& view = *f.window.view();
    Watch shown(
        f.images, [&](SlotId s) { return view.shown().image(s); },
        [&] { return view.shown().display().text; });
    Watch machine(
        f.images, [&](SlotId s) { return f.m.slot(s).image; }, [&] { return f.m.display().text; });
    f.start_streak_run();
    bool presented = false, paid = false, offered = false;
    bool held_back_seen = false;
    f.run_to(f.m.now() + kRun, [&] {
      shown.look(f.m.now());
      machine.look(f.m.now());
      presented |= f.m.running(TimerId::cash_win);
      paid |= f.m.running(TimerId::wintobank);
      offered |= f.m.running(TimerId::yes_no);
      // While a lamp is held back the screen shows the view's picture, not the machine's.
      for (int k = 1; k <= 11 && !held_back_seen; ++k) {
        const SlotId lamp = cash_slot(k);
        if (view.shown().image(lamp) == f.m.slot(lamp).image) continue;
        held_back_seen = true;
        const QImage on_screen = f.window.view()
                                     ->grab(view.slot_rect_at_zoom(lamp))
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
        // The picture itself, inside the corners it draws over the cabinet.
        const QImage picture = f.images.pixmap(view.shown().image(lamp))
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
        const QRect inside = picture.rect().adjusted(6, 6, -6, -6);
        QCOMPARE(on_screen.copy(inside), picture.copy(inside));
        const QImage machine_picture =
            f.images.pixmap(f.m.slot(lamp).image).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(on_screen.copy(inside) != machine_picture.copy(inside));
      }
    });
    QVERIFY(presented && paid && offered);  // the repeat offer's YES and NO too
    QVERIFY(held_back_seen);
    // The machine's own face flashes far faster; the view's never more than three a second.
    QVERIFY2(machine.worst() > 6, qPrintable(QString::number(machine.worst())));
    QVERIFY2(machine.display.worst_second() > 6, "the display changes fast underneath");
    for (std::size_t i = 0; i < kSlotCount; ++i)
      QVERIFY2(shown.slots[i].worst_second() <= 3,
               qPrintable(QString("%1 changes %2 times in a second")
                              .arg(QString::fromUtf8(slot_name(static_cast<SlotId>(i)).data()))
                              .arg(shown.slots[i].worst_second())));
    QVERIFY2(shown.display.worst_second() <= 3,
             qPrintable(QString::number(shown.display.worst_second())));
    // The window's machine runs every tick: none is passed as it is where nobody looks.
    QCOMPARE(f.m.passed_ticks, std::uint64_t{0});
    // The reels still spin and stop: the view shows their every picture.
    for (int k = 1; k <= 3; ++k)
      QCOMPARE(view.shown().image(reel_slot(k)), f.m.slot(reel_slot(k)).image);

    // Nothing is left behind: long after the presentation the ladder shows lit, as the machine's.
    for (int k = 1; k <= 11; ++k) {
      QCOMPARE(f.m.slot(cash_slot(k)).image, cash_light(k));
      QCOMPARE(view.shown().image(cash_slot(k)), cash_light(k));
    }

    // The option off: the view catches up at once and follows the machine again.
    f.window.findChild<QAction*>("mnuGentle")->setChecked(false);
    for (std::size_t i = 0; i < kSlotCount; ++i)
      QCOMPARE(view.shown().image(static_cast<SlotId>(i)), f.m.slot(static_cast<SlotId>(i)).image);
    QCOMPARE(view.shown().display().text, f.m.display().text);
  }

  void theMachinePlaysTheSameWithTheOptionOnOrOff() {
    Fixture on(true), off(false);
    on.start_streak_run();
    off.start_streak_run();
    const Millis until = on.m.now() + kRun;
    on.run_to(until, [] {});
    off.run_to(until, [] {});
    QVERIFY(same_machine(on.m, off.m));
    QVERIFY(on.m.money_out > 0);
  }

  void theOptionIsKeptForTheNextWindow() {
    {
      Fixture f(true);
      QVERIFY(f.window.view()->gentle());
    }
    {
      FrontEndRecorder quiet;
      Machine m;
      ImageStore images;
      MachineWindow window(m, images, 1.0);
      QVERIFY(window.view()->gentle());
      QVERIFY(window.findChild<QAction*>("mnuGentle")->isChecked());
      window.findChild<QAction*>("mnuGentle")->setChecked(false);
    }
    Machine m;
    ImageStore images;
    MachineWindow window(m, images, 1.0);
    QVERIFY(!window.view()->gentle());
  }
};

QTEST_MAIN(GentleLampsTest)
#include "test_gentle_lamps.moc"
