// Judging the win line: the pay table and the streak rule.
#pragma once

#include <string_view>

#include "ground/words.hpp"

namespace plindle {

struct Machine;

struct PayLine;

void evaluate_win_line(Machine& m);

// The pay-table line that the three symbols make, or null.
const PayLine* paying_line(Word a, Word b, Word c);

// The display text that names a streak ("     * RED STREAK *"), or "".
std::string_view streak_message(Word colour);

}  // namespace plindle
