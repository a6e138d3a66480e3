// Adds up the JSON reports of the machines of one study, played apart
// (`simulate --machines J --machine K`, or runs of several machines), into
// the report that one run of all of them prints.
#pragma once

#include <string>
#include <vector>

#include "app/simulate.hpp"

namespace plindle {

struct MergedStudy {
  SimulationOptions options;  // as the one run would have had them
  SimulationResult result;
};

// A report's name (for messages) and its text.
struct ReportText {
  std::string name, text;
};

// False, with `error` saying which report and why, when a report is damaged
// or not of the study the first one belongs to (another version, strategy,
// seed, number of games or machines, starting books or sessions), when a
// machine comes twice or one is missing.
bool merge_reports(const std::vector<ReportText>& reports, MergedStudy& out, std::string& error);

}  // namespace plindle
