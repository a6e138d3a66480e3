// The simulator's report of a run: as text for a reader, or as JSON.
#pragma once

#include <iosfwd>

#include "app/simulate.hpp"

namespace plindle {

void print_report(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r);
void print_json(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r);

}  // namespace plindle
