// The bounded soak: a random player on machines started from every kind of
// books, the invariants after every event and the way back to rest from the
// states it reaches; and proof that the checks see the faults they look for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/script.hpp"
#include "case_names.hpp"
#include "machine/game_cycle.hpp"
#include "rig.hpp"
#include "soak.hpp"

namespace plindle::test {
namespace {

using soak::kStartBooks;

// Each parameterized case runs at least this many events; the test below checks the count it got
// back against it.
constexpr std::uint64_t kEventsPerSeed = 60000;
// Every start-books entry is paired with every seed, so the suite has twice as many cases as there
// are books.
constexpr std::uint64_t kSeeds[] = {1, 2};

// Holds an index into kStartBooks rather than the books themselves, so the case printer, the test
// name and the soak all look up the same entry.
struct SoakCase {
  std::size_t books;
  std::uint64_t seed;
};
// GoogleTest calls this to print a parameter in failure messages, giving the books' name and the
// seed instead of raw bytes.
void PrintTo(const SoakCase& c, std::ostream* os) {
  *os << kStartBooks[c.books].name << ", seed " << c.seed;
}

// Builds the cross product with books outermost and seeds innermost; three books, for example,
// give six cases in the order (0,1), (0,2), (1,1), (1,2) and so on.
std::vector<SoakCase> soak_cases() {
  std::vector<SoakCase> cases;
  for (std::size_t b = 0; b < kStartBooks.size(); ++b)
    for (std::uint64_t s : kSeeds) cases.push_back({b, s});
  return cases;
}

// Puts the finding's seed, books, event number and message on one line, then the script it carries
// under a header naming the matching console command, so a failure can be replayed.
std::string report(const soak::Finding& f) {
  return "seed " + std::to_string(f.seed) + ", books " + f.books + ", event " +
         std::to_string(f.event) + ": " + f.what +
         "\n--- reproduction (plindle-cli script --seed " + std::to_string(f.seed) + ")\n" +
         f.script;
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

// Runs one books/seed pair with a liveness check every 25 events; the first finding fails the test
// at once with its reproduction.
TEST_P(Soak, InvariantsHoldAndEveryStateComesBackToRest) {
  const SoakCase& c = GetParam();
  soak::SeedSoak run(c.seed, kStartBooks[c.books]);
  soak::SoakOptions options;
  options.events = kEventsPerSeed;
  options.liveness_every = 25;
  soak::SeedRun r = run.run(options);
  if (r.finding) FAIL() << report(*r.finding);
  EXPECT_GE(r.events, kEventsPerSeed);
  // With 60000 events at one check per 25 events, about 2400 checks are expected, so more than 10
  // only confirms the checks ran at all.
  EXPECT_GT(r.liveness_checks, 10u);
  // The longest way back to rest may use the rest budget plus up to 100 repeats' worth of time.
  EXPECT_LE(r.longest_rest, soak::kRestBudget + 100 * soak::kPerRepeat);
}

INSTANTIATE_TEST_SUITE_P(
    Books, Soak, ::testing::ValuesIn(soak_cases()),
    [](const ::testing::TestParamInfo<SoakCase>& c) {
      // Names each case from the books' name and the seed, so a failing case can be picked out by
      // name.
      return case_name({kStartBooks[c.param.books].name, static_cast<int>(c.param.seed)});
    });

// The soak presses while every step of play runs, not only between games.
TEST(SoakReach, PressesLandDuringEveryStepOfPlay) {
  // A bitmask indexed by TimerId value, ORed over every books entry, so a press seen under any
  // books counts.
  std::uint64_t pressed_during = 0;
  for (std::size_t b = 0; b < kStartBooks.size(); ++b) {
    soak::SeedSoak run(3, kStartBooks[b]);
    soak::SoakOptions options;
    options.events = 20000;
    // An interval this large means no liveness check happens within 20000 events, so only the
    // presses are measured.
    options.liveness_every = 1u << 30;
    pressed_during |= run.run(options).pressed_during;
  }
  // Each listed timer's bit must be set, meaning at least one press landed while that timer was
  // running.
  for (TimerId t : {TimerId::reelspin1,     TimerId::reelspin2,     TimerId::reelspin3,
                    TimerId::spinreel1,     TimerId::spinreel2,     TimerId::spinreel3,
                    TimerId::start_spin_in, TimerId::banktocredits, TimerId::wintobank,
                    TimerId::bonus_win,     TimerId::cash_win,      TimerId::start_repeatchance,
                    TimerId::yes_no,        TimerId::yes_no2,       TimerId::start_winstreak,
                    TimerId::redstreak,     TimerId::bluestreak,    TimerId::mixedstreak,
                    TimerId::nudgetimer,    TimerId::addnudges,     TimerId::nudge_text,
                    TimerId::skill_nudges,  TimerId::pseudo_nudges, TimerId::percentagetimer})
    EXPECT_TRUE(pressed_during >> static_cast<int>(t) & 1)
        << "no press while " << timer_info(t).name << " ran";
}

// --- The checks see what they look for ----------------------------------

struct Fault {
  const char* name;
  void (*make)(Machine&);
  // An empty string here means the check must report nothing at all after the change.
  const char* expect;              // the start of the report; empty: no fault
  // Applied before the Invariants are built, so the books' constant is taken from these values.
  float money_in = 0, hopper = 0;  // the books before the event
};

// Each entry becomes one InvariantCheck case; the last three entries are changes the checker must
// not report.
const Fault kFaults[] = {
    {"lost_20p", [](Machine& m) { add_to(m.hopper, -0.2); }, "Hopper + CashBox"},
    // The least a Hopper of 125 can lose: one step of single precision.
    {"lost_a_rounding", [](Machine& m) { m.hopper = std::nextafter(m.hopper, 0.0f); },
     "Hopper + CashBox", 0, 125},
    {"unbooked_stake", [](Machine& m) { add_to(m.money_in, 0.25); }, "Hopper + CashBox"},
    {"stake_taken_back",
     [](Machine& m) {
       // Money In and the Hopper fall together, so the Hopper + CashBox balance still holds and
       // only the rule that Money In never falls can catch it.
       add_to(m.money_in, -0.25);
       add_to(m.hopper, -0.25);
     },
     "Money In fell"},
    {"payment_taken_back",
     [](Machine& m) {
       // Balanced in the same way: the Hopper regains what Money Out loses, leaving only the fall
       // of Money Out to be reported.
       add_to(m.money_out, -0.2);
       add_to(m.hopper, 0.2);
     },
     "Money Out fell"},
    {"credits_below_zero", [](Machine& m) { m.credits = -0.75f; }, "credits below zero"},
    {"bank_in_debt", [](Machine& m) { m.bank = -0.25f; }, "bank below zero"},
    {"anim_step_26", [](Machine& m) { m.anim_step = 26; }, "anim_step out of range"},
    {"six_nudges", [](Machine& m) { m.nudges = 6; }, "nudges out of range"},
    {"colour_chosen_off_the_menu", [](Machine& m) { m.led_colour = 9; }, "led_colour"},
    {"two_reels_spinning",
     [](Machine& m) {
       m.enable(TimerId::reelspin1);
       m.enable(TimerId::spinreel2);
     },
     "reel timers running at once"},
    {"reel_off_the_strip", [](Machine& m) { m.reel2_pos = 17; }, "reel2_pos off the strip"},
    // A stake on books of ten million: Money In cannot move by 0.25, which is
    // single precision, not a fault.
    {"stake_lost_to_rounding",
     [](Machine& m) {
       // At ten million a single-precision float has a spacing of 1, so adding 0.25 leaves both
       // figures where they were.
       add_to(m.money_in, 0.25);
       add_to(m.hopper, 0.25);
     },
     "", 1e7f, 1e7f},
    {"payment_on_books_of_a_million",
     [](Machine& m) {
       add_to(m.hopper, -0.2);
       add_to(m.money_out, 0.2);
     },
     "", 1e6f, 1e6f},
    {"paid_game", [](Machine& m) { m.click(SlotId::start); }, ""},
};

void PrintTo(const Fault& f, std::ostream* os) {
  *os << f.name;
}

class InvariantCheck : public ::testing::TestWithParam<Fault> {};

TEST_P(InvariantCheck, ReportsTheFaultAndNothingElse) {
  // Reels are placed at 5 so they sit on the strip, and the baseline check must come back empty,
  // so any report after make() comes from the change alone.
  Rig rig;
  Machine& m = rig.m;
  m.reel1_pos = m.reel2_pos = m.reel3_pos = 5;
  m.money_in = GetParam().money_in;
  m.hopper = GetParam().hopper;
  soak::Invariants inv(m);
  ASSERT_EQ(inv.check(m), "");
  GetParam().make(m);
  std::string broken = inv.check(m);
  // expect is never null; an empty expect takes the branch that requires a clean check.
  if (*GetParam().expect)
    EXPECT_TRUE(broken.starts_with(GetParam().expect)) << broken;
  else
    EXPECT_EQ(broken, "");
}

INSTANTIATE_TEST_SUITE_P(Faults, InvariantCheck, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& c) {
                           return std::string(c.param.name);
                         });

TEST(InvariantCheck, AResetGivesTheBooksANewConstant) {
  Rig rig;
  rig.answer_yes = true;
  rig.m.choose(MenuId::statscreen);
  soak::Invariants inv(rig.m);
  // A Reset changes the books, so an Invariants built beforehand reports the Hopper + CashBox
  // balance as broken.
  rig.m.click_statistics(Machine::StatsButton::reset);
  EXPECT_TRUE(inv.check(rig.m).starts_with("Hopper + CashBox")) << "unnoticed Reset";
  // rebase takes a new constant from the reset books; after that, an ordinary paid game must check
  // clean.
  inv.rebase(rig.m);
  rig.click(SlotId::start);
  EXPECT_EQ(inv.check(rig.m), "");
}

// --- Rest ------------------------------------------------------------------

TEST(Liveness, AMachineThatCannotBeStartedAgainIsStuck) {
  Rig rig;
  rig.m.disable(SlotId::start);  // credits remain, nothing runs, Start dark for good
  // Expected to fail, with a note that names the Start slot's state.
  soak::Liveness l = soak::bring_to_rest(rig.m);
  EXPECT_FALSE(l.ok);
  EXPECT_NE(l.note.find("start=disabled"), std::string::npos) << l.note;
}

TEST(Liveness, TheAnsweringPlayerStopsSelectorsSpendsNudgesAndStopsTheRepeat) {
  // make puts the rig into a state that is not at rest; pressed is the slot the answering player
  // is expected to press first.
  struct Case {
    const char* name;
    void (*make)(Rig&);
    SlotId pressed;
  };
  const Case cases[] = {
      {"skill nudges",
       [](Rig& r) {
         r.m.drift = 12;                             // skill nudges
         r.rnd({Rig::pick(2, 6), Rig::pick(1, 2)});  // no hold offer; nudges
         finish_spin(r.m);
         ASSERT_TRUE(r.m.running(TimerId::skill_nudges));
       },
       SlotId::start},
      {"repeat offer",
       [](Rig& r) {
         r.m.repeat_kind = Word::jackpot;
         r.m.actual_percent = 90;  // the machine wants NO
         // With the repeat-chance timer running and Start disabled, a repeat offer is pending; the
         // expected first press is the stopper.
         r.m.enable(TimerId::start_repeatchance);
         r.m.disable(SlotId::start);
       },
       SlotId::stopper},
  };
  for (const Case& c : cases) {
    Rig rig;
    c.make(rig);
    // Starting away from rest is a precondition, since a machine already at rest would need no
    // presses and prove nothing.
    ASSERT_FALSE(soak::at_rest(rig.m)) << c.name;
    soak::Liveness l = soak::bring_to_rest(rig.m);
    EXPECT_TRUE(l.ok) << c.name << ": " << l.note;
    ASSERT_FALSE(l.presses.empty()) << c.name;
    // The first recorded press's action stores the slot as a byte, so the expected SlotId is
    // compared in the same form.
    EXPECT_EQ(l.presses.front().action.what, static_cast<std::uint8_t>(c.pressed)) << c.name;
    // The copy came to rest; the machine it was taken from is untouched.
    EXPECT_FALSE(soak::at_rest(rig.m)) << c.name;
  }
}

// --- Reproductions -------------------------------------------------------

// The script a finding carries replays the soak exactly through the console.
TEST(SoakScript, ReplaysToTheSameMachine) {
  // Two start-books entries, chosen by index, each soaked with seed 7 and then replayed.
  for (std::size_t b : {std::size_t{2}, std::size_t{9}}) {
    const soak::StartBooks& books = kStartBooks[b];
    soak::SeedSoak run(7, books);
    soak::SoakOptions options;
    options.events = 3000;
    options.liveness_every = 1u << 30;
    run.run(options);
    std::string script = run.script();

    // The process id and books index keep each folder apart from other test processes and from the
    // other iteration.
    auto dir = std::filesystem::temp_directory_path() /
               ("plindle-soak-replay-" + std::to_string(::getpid()) + "-" + std::to_string(b));
    std::filesystem::create_directories(dir);
    // Only books that come with a file get a game.dat; the others replay from an empty folder.
    if (books.file) std::ofstream(dir / "game.dat", std::ios::binary) << *books.file;
    ScriptOptions opt;
    opt.seed = 7;
    opt.data_dir = dir.string();
    bool ran_to_end = false;
    // Called with the replayed machine at the end of the script, it compares clock, money, reels,
    // display text and the running-timer mask with the soaked machine.
    opt.at_end = [&](Machine& m) {
      ran_to_end = true;
      EXPECT_EQ(m.now(), run.machine().now()) << books.name;
      EXPECT_EQ(m.credits, run.machine().credits) << books.name;
      EXPECT_EQ(m.bank, run.machine().bank) << books.name;
      EXPECT_EQ(m.money_in, run.machine().money_in) << books.name;
      EXPECT_EQ(m.money_out, run.machine().money_out) << books.name;
      EXPECT_EQ(m.reel1_pos, run.machine().reel1_pos) << books.name;
      EXPECT_EQ(m.reel3_pos, run.machine().reel3_pos) << books.name;
      EXPECT_EQ(m.display().text, run.machine().display().text) << books.name;
      EXPECT_EQ(m.scheduler.running_mask(), run.machine().scheduler.running_mask()) << books.name;
    };
    std::istringstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(run_script(in, out, err, opt), 0) << err.str();
    // Confirms that the comparisons inside at_end actually ran, rather than the script ending
    // early.
    EXPECT_TRUE(ran_to_end);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace plindle::test
