// The window soak: the real machine window offscreen, driven by random clicks
// on every button and anywhere else, key presses and menu commands at random
// moments in virtual time; the engine's invariants are checked after every
// event and the states reached are brought back to rest.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <cstdlib>
#include <random>

#include "soak.hpp"
#include "windows/art/image_store.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/machine_window.hpp"
#include "windows/machine/money_at_stake.hpp"
#include "windows/screens/statistics_screen.hpp"

using namespace plindle;

namespace {

// The window is the program's shell, but Help starts no viewer here.
class QuietShell : public Shell {
 public:
  explicit QuietShell(MachineWindow& w) : w_(w) {}
  void open_help() override { ++help_opened; }
  void open_about() override { w_.open_about(); }
  void open_statistics() override { w_.open_statistics(); }
  void close_statistics() override { w_.close_statistics(); }
  void end_program() override { w_.end_program(); }
  int help_opened = 0;

 private:
  MachineWindow& w_;
};

// Events of one seed's run; the first broken invariant or stuck state ends it.
struct Outcome {
  std::uint64_t events = 0, ticks = 0, inputs = 0, liveness_checks = 0;
  QString finding;
};

// Every key the window takes, and some it does not; never the Exit shortcut.
const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> kKeys = {
    {Qt::Key_Space, Qt::NoModifier},  {Qt::Key_Return, Qt::NoModifier},
    {Qt::Key_Enter, Qt::NoModifier},  {Qt::Key_1, Qt::NoModifier},
    {Qt::Key_2, Qt::NoModifier},      {Qt::Key_3, Qt::NoModifier},
    {Qt::Key_C, Qt::NoModifier},      {Qt::Key_S, Qt::NoModifier},
    {Qt::Key_I, Qt::NoModifier},      {Qt::Key_A, Qt::NoModifier},
    {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_1, Qt::ControlModifier},
    {Qt::Key_N, Qt::ControlModifier}, {Qt::Key_T, Qt::ControlModifier},
};

constexpr SlotId kButtons[] = {SlotId::start,       SlotId::hold1,   SlotId::hold2,
                               SlotId::hold3,       SlotId::stopper, SlotId::Picture1,
                               SlotId::cancelbutton};

class WindowSoak {
 public:
  WindowSoak(std::uint64_t seed, const soak::StartBooks& books)
      : window_(m_, images_, 1), shell_(window_), rng_(seed) {
    StartOptions o;
    o.seed = seed;
    o.dialogs = &answers_;
    o.shell = &shell_;
    if (books.file) {
      file_.emplace(*books.file);
      o.file = &*file_;
    }
    start_machine(m_, o);
    window_.refresh();
    window_.show();
    invariants_.emplace(m_);
    // Every command of the menu bar but Exit and Record Session (which asks
    // for a file in a dialog of its own): the machine's items, the window's
    // own (zoom, Books) and Help.
    for (QAction* a : window_.menuBar()->findChildren<QAction*>()) {
      if (a->menu() || a->isSeparator() || a->objectName() == "exgam") continue;
      if (a->objectName() == "mnuRecord") continue;
      if (a == window_.action(MenuId::exgam)) continue;
      commands_.push_back(a);
    }
  }

  Outcome run(std::uint64_t events, std::uint64_t liveness_every) {
    Outcome out;
    while (out.events < events && out.finding.isEmpty() && !m_.ended) {
      Millis until = m_.now() + pause();
      while (out.finding.isEmpty() && m_.step(until)) {
        ++out.events;
        ++out.ticks;
        window_.refresh();
        check(out, "after a tick");
        if (out.ticks % 8 == 0) QCoreApplication::processEvents();
      }
      if (!out.finding.isEmpty()) break;
      m_.advance_to(until);
      std::uint64_t yes_before = answers_.yes_given;
      QString what = press();
      ++out.events;
      ++out.inputs;
      QCoreApplication::processEvents();
      if (answers_.yes_given != yes_before) invariants_->rebase(m_);  // the Reset took
      check(out, "after " + what);
      if (out.finding.isEmpty() && rng_() % liveness_every == 0) {
        ++out.liveness_checks;
        soak::Liveness l = soak::bring_to_rest(m_);
        if (!l.ok)
          out.finding =
              "no rest within the budget after " + what + ": " + QString::fromStdString(l.note);
      }
    }
    if (m_.ended && out.finding.isEmpty()) out.finding = "the machine ended";
    return out;
  }

 private:
  Millis pause() {
    int u = static_cast<int>(rng_() % 100);
    if (u < 50) return static_cast<Millis>(rng_() % 120);
    if (u < 85) return static_cast<Millis>(rng_() % 1000);
    if (u < 97) return static_cast<Millis>(1000 + rng_() % 4000);
    return static_cast<Millis>(rng_() % 20000);
  }

  // One input as a player makes it; what it was.
  QString press() {
    MachineView* view = window_.view();
    auto* stats = qobject_cast<StatisticsScreen*>(window_.statistics_window());
    bool stats_shown = stats && stats->isVisible();
    int u = static_cast<int>(rng_() % 100);
    if (u < 45) {
      SlotId s = kButtons[rng_() % std::size(kButtons)];
      if (u < 25) s = SlotId::start;
      QTest::mouseClick(view, Qt::LeftButton, {}, view->slot_rect_at_zoom(s).center());
      return QString("a click on ") + QString::fromUtf8(slot_name(s).data());
    }
    if (u < 55) {
      QPoint p(static_cast<int>(rng_() % static_cast<unsigned>(view->width())),
               static_cast<int>(rng_() % static_cast<unsigned>(view->height())));
      QTest::mouseClick(view, Qt::LeftButton, {}, p);
      return QString("a click at %1,%2").arg(p.x()).arg(p.y());
    }
    if (u < 78) {
      auto [key, mods] = kKeys[rng_() % kKeys.size()];
      QTest::keyClick(&window_, key, mods);
      return QString("key %1").arg(static_cast<int>(key));
    }
    if (u < 88 || !stats_shown) {
      // Zoom rebuilds every image: now and then only.
      QAction* a = commands_[rng_() % commands_.size()];
      if (!a->objectName().isEmpty() || rng_() % 8 == 0) {
        a->trigger();
        return "menu " + a->text();
      }
      return "nothing";
    }
    // The Statistics window: Reset answered at random, Return, the close box.
    answers_.next_yes = rng_() % 2 == 0;
    switch (rng_() % 3) {
      case 0: QTest::mouseClick(stats->reset_button(), Qt::LeftButton); return "Reset";
      case 1: QTest::mouseClick(stats->return_button(), Qt::LeftButton); return "Return";
      default: stats->close(); return "the Statistics close box";
    }
  }

  void check(Outcome& out, const QString& when) {
    std::string broken = invariants_->check(m_);
    if (!broken.empty())
      out.finding = QString::fromStdString(broken) + " (" + when + "; " +
                    QString::fromStdString(soak::state_note(m_)) + ")";
  }

  soak::Answers answers_;
  std::optional<soak::BooksFile> file_;
  Machine m_;
  ImageStore images_;
  MachineWindow window_;
  QuietShell shell_;
  std::mt19937_64 rng_;
  std::optional<soak::Invariants> invariants_;
  std::vector<QAction*> commands_;
};

std::uint64_t env_number(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

}  // namespace

class WindowSoakTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // New with money at stake would wait for the player's answer.
    QSettings().setValue(kAskMoneyAtStakeKey, false);
  }

  // Seeds on books of every kind in turn; PLINDLE_WINDOW_SOAK_EVENTS and
  // PLINDLE_WINDOW_SOAK_SEEDS make a longer run.
  void invariantsHoldAndEveryStateComesBackToRest() {
    const std::uint64_t seeds = env_number("PLINDLE_WINDOW_SOAK_SEEDS", 4);
    const std::uint64_t events = env_number("PLINDLE_WINDOW_SOAK_EVENTS", 60000);
    Outcome total;
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
      const soak::StartBooks& books =
          soak::kStartBooks[(seed * 5) % soak::kStartBooks.size()];  // no_file, odd options, ...
      WindowSoak soak(seed, books);
      Outcome o = soak.run(events / seeds, 40);
      total.events += o.events;
      total.ticks += o.ticks;
      total.inputs += o.inputs;
      total.liveness_checks += o.liveness_checks;
      QVERIFY2(o.finding.isEmpty(),
               qPrintable(QString("seed %1, books %2, event %3: %4")
                              .arg(seed)
                              .arg(QString::fromUtf8(books.name.data(), books.name.size()))
                              .arg(o.events)
                              .arg(o.finding)));
      QVERIFY(o.events >= events / seeds);
    }
    qInfo("window soak: %llu events (%llu ticks, %llu presses), %llu seeds, %llu liveness checks",
          static_cast<unsigned long long>(total.events),
          static_cast<unsigned long long>(total.ticks),
          static_cast<unsigned long long>(total.inputs), static_cast<unsigned long long>(seeds),
          static_cast<unsigned long long>(total.liveness_checks));
  }
};

QTEST_MAIN(WindowSoakTest)
#include "test_window_soak.moc"
