// The rules of play, as the machine record calls them for its events.
#pragma once

namespace plindle {

struct Rules;

// The rules of this machine; start-up installs them in the record.
const Rules& machine_rules();

}  // namespace plindle
