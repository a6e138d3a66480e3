// A program of the ground alone: the machine record shows, enables and
// counts time without any rule of play linked in.
#include <cstdio>

#include "ground/machine.hpp"
#include "ground/shared.hpp"

int main() {
  plindle::Machine m;
  m.bank = 1.5f;
  m.credits = 4;
  plindle::show_bank_and_credits(m);
  m.show(plindle::SlotId::start, plindle::Image::startpiclight);
  m.enable(plindle::TimerId::butflash);
  m.advance(1000);
  m.click(plindle::SlotId::start);  // no rules: nothing happens
  m.choose(plindle::MenuId::newgame);
  plindle::Changes c = m.take_changes();
  bool ok = m.display().text == "£1.50                4" && c.display && c.slots != 0 &&
            m.now() == 1000 && m.running(plindle::TimerId::butflash) &&
            m.slot(plindle::SlotId::start).image == plindle::Image::startpiclight;
  std::printf("%s\n", ok ? "the ground runs on its own" : "the ground alone went wrong");
  return ok ? 0 : 1;
}
