// Start-up: the load steps of the machine window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ground/hooks.hpp"

namespace plindle {

struct Machine;

// How a front end starts its machine.
struct StartOptions {
  MachineFile* file = nullptr;  // game.dat; null: no file (the load's option steps are skipped)
  std::optional<std::uint64_t> seed;  // reproducible draws
  // Seconds since midnight at virtual time 0; unset: noon when seeded, else the local clock.
  std::optional<double> time_of_day;
  CueSink* cues = nullptr;
  Dialogs* dialogs = nullptr;
  Shell* shell = nullptr;
};

// Seeds the generator (from the seed, else from the system's entropy), sets the
// time of day, wires the hooks and runs the machine window's load steps.
// Returns the seed used, so that an unseeded run can be repeated.
std::uint64_t start_machine(Machine& m, const StartOptions& options);

// The machine window's load steps, in order: images, start-up values, the
// saved file (m.file), then the options it holds and the bank/credits line.
// Without a file (or with a bad one) the option steps are skipped.
void machine_window_load(Machine& m);

}  // namespace plindle
