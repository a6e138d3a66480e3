// The streak grid's line animations, one per streak colour.
#pragma once

namespace plindle {

struct Machine;

void tick_redstreak(Machine& m);
void tick_bluestreak(Machine& m);
void tick_mixedstreak(Machine& m);

}  // namespace plindle
