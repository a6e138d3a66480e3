// What a player would lose by Exit or New: the bank and the credits beyond a
// new game's 20, which the machine never keeps. The window asks first.
#pragma once

#include <QString>

#include "machine/front_end.hpp"
#include "windows/desktop/settings_keys.hpp"

namespace plindle {

// The question to ask before `item` (Exit or New), naming what is at stake;
// empty when nothing is (or for any other item).
QString money_at_stake_question(const Machine& m, MenuId item);

// Where the player's "Do not ask again" is kept in Qt's settings.
inline const char* const kAskMoneyAtStakeKey = settings_keys::kAskMoneyAtStake;

}  // namespace plindle
