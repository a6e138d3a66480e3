// The question before Exit or New with money at stake.
#include "windows/machine/money_at_stake.hpp"

#include "platform/format.hpp"
#include "windows/desktop/qt_text.hpp"

namespace plindle {

namespace {

// A new game's credits: New and every start give these.
constexpr float kNewGameCredits = 20;

}  // namespace

QString money_at_stake_question(const Machine& m, MenuId item) {
  if (item != MenuId::exgam && item != MenuId::newgame) return {};
  // Under a penny is nothing to lose.
  const bool bank = m.bank >= 0.005f;
  const bool credits = m.credits > kNewGameCredits;
  if (!bank && !credits) return {};
  QString what;
  if (bank) what = qt(money(m.bank).view()) + " in the bank";
  if (bank && credits) what += " and ";
  if (credits) what += qt(plain(m.credits).view()) + " credits";
  const QString lost = bank && credits ? "The bank and the credits beyond 20 are"
                       : bank          ? "The bank is"
                                       : "The credits beyond 20 are";
  if (item == MenuId::exgam)
    return "Leave with " + what + "? " + lost + " not kept when the machine is switched off.";
  return "Start a new game with " + what + "? " + lost +
         " given up: a new game has 20 credits and an empty bank.";
}

}  // namespace plindle
