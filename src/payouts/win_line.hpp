// Judging the win line: the pay table and the streak rule.
#pragma once

#include <string_view>

#include "machine/words.hpp"

namespace plindle {

struct Machine;

void evaluate_win_line(Machine& m);

// The display text that names a streak ("     * RED STREAK *"), or "".
std::string_view streak_message(Word colour);

}  // namespace plindle
