// Start-up.
#include "machine/start_up.hpp"

#include "machine/display_options.hpp"
#include "machine/machine.hpp"

namespace plindle {

void machine_window_load(Machine& m) {
  // Every button is enabled when the window opens; the flashing runs from now.
  for (auto& s : m.slots) s.enabled = true;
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

  m.reelspin_mode = 1;
  m.credits = 20;
  m.held1 = m.held2 = m.held3 = Word::no;
  m.dont_hold_advice = Word::false_;

  if (!m.file || !m.file->read(m)) return;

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

namespace plindle {

void exit_game(Machine& m) {
  if (m.ended) return;
  std::string error;
  if (m.file && !m.file->write(m, error)) m.tell("The machine could not be saved: " + error);
  m.ended = true;
  if (m.shell) m.shell->end_program();
}

}  // namespace plindle
