// The nudge award and its selectors.
#pragma once

#include <cstdint>

#include "ground/images.hpp"

namespace plindle {

struct Machine;

void award_nudges(Machine& m);
void tick_pseudo_nudges(Machine& m);
void tick_skill_nudges(Machine& m);
void tick_addnudges(Machine& m);
void tick_nudge_text(Machine& m);
// The count lamps lit one by one before NUDGE NOW.
std::int64_t quiet_addnudges(const Machine& m);
void pass_addnudges(Machine& m, std::int64_t n);

// The panel image that shows n nudges (nudge1, nudge12 ... nudge12345), or none.
Image nudge_count_image(int n);

// No win is being shown or paid: the payment leaves at most a residue of 10p
// in win_value, which is no win.
bool no_win_showing(const Machine& m);

}  // namespace plindle
