// Start-up.
#include "machine/start_up.hpp"

#include <ctime>
#include <random>

#include "ground/machine.hpp"
#include "ground/shared.hpp"
#include "machine/display_options.hpp"
#include "machine/rules.hpp"

namespace plindle {

namespace {

// Twelve hours in seconds (12 × 3600). A seeded run with no time given starts its day here, so it
// does not depend on the clock.
constexpr double kNoon = 43200;

// Seconds since local midnight, to the second.
double local_time_of_day() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

}  // namespace

// Returns the seed it used, so that an unseeded run can be repeated by passing that seed back in.
std::uint64_t start_machine(Machine& m, const StartOptions& options) {
  std::uint64_t seed = 0;
  if (options.seed) {
    seed = *options.seed;
  } else {
    std::random_device rd;
    // Two draws from the device fill the high and low halves of the 64-bit seed.
    seed = (std::uint64_t{rd()} << 32) ^ rd();
  }
  m.random.seed(seed);
  if (options.time_of_day)
    m.day_start_seconds = *options.time_of_day;
  else
    m.day_start_seconds = options.seed ? kNoon : local_time_of_day();
  // The file, cue sink, dialogs and shell must be set before the window loads, because loading
  // reads the file and shows the menus.
  m.file = options.file;
  m.cue_sink = options.cues;
  m.dialogs = options.dialogs;
  m.shell = options.shell;
  machine_window_load(m);
  return seed;
}

void machine_window_load(Machine& m) {
  m.rules = &machine_rules();
  // Every button is enabled when the window opens; the flashing runs from now.
  for (std::size_t i = 0; i < kSlotCount; ++i) m.enable(static_cast<SlotId>(i));
  m.show(SlotId::Picture1, Image::coins);
  m.show(SlotId::Image1, Image::gridframe);
  m.show(SlotId::Image2, Image::blueband);
  m.show(SlotId::image3, Image::paytable);
  m.show(SlotId::Label1, Image::legend);
  m.enable(TimerId::butflash);

  for (int k = 1; k <= 3; ++k) m.show(hold_slot(k), Image::holdpicdark);
  for (int k = 1; k <= 9; ++k) m.show(grid_slot(k), Image::slight);
  m.show(SlotId::reel1, Image::bcm);
  m.show(SlotId::reel2, Image::cbp);
  m.show(SlotId::reel3, Image::sms);
  m.show(SlotId::toplogo, Image::title);
  m.show(SlotId::nudgenow, Image::nudgenowpiclight);
  m.show(SlotId::nudgepanel, Image::nudge0);
  m.show(SlotId::cancelbutton, Image::cancelpicdark);
  m.show(SlotId::stopper, Image::stoppicdark);
  m.show(SlotId::start, Image::startpicdark);
  for (int k = 1; k <= 11; ++k) m.show(cash_slot(k), cash_light(k));

  // Defaults before the file is read: the values a readable game.dat holds replace these.
  m.reelspin_mode = 1;
  m.credits = 20;
  m.held1 = m.held2 = m.held3 = Word::no;
  m.dont_hold_advice = Word::false_;

  // With no file, or one that does not read whole, the options menus are not checked and the bank
  // is not redrawn here.
  if (!m.file || !m.file->read(m)) return;

  // A colour outside 1 to 6 from the file is left unapplied, as is a reel spin mode outside 1 to 3
  // below.
  if (m.led_colour >= 1 && m.led_colour <= 6) choose_led_colour(m, m.led_colour);
  m.check(m.sound == Word::on ? MenuId::soundon : MenuId::soundoff, true);
  m.check(m.flashing_logo == Word::yes ? MenuId::flon : MenuId::floff, true);
  if (m.reelspin_mode >= 1 && m.reelspin_mode <= 3)
    m.check(m.reelspin_mode == 1   ? MenuId::fre
            : m.reelspin_mode == 2 ? MenuId::sre
                                   : MenuId::rre,
            true);
  show_bank_and_credits(m);
}

}  // namespace plindle
