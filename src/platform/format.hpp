// Money and number formatting: the British currency format and plain decimals.
#pragma once

#include <string>

#include "platform/text.hpp"

namespace plindle {

using Number = FixedText<32>;

// £0.00, £1,234.50, -£0.20: pounds with two decimals, commas between
// thousands, a leading minus for amounts that round to a negative penny.
Number money(float pounds);

// A plain decimal with at most seven significant digits, no thousands
// separators and no trailing zeros: 20, 19.75, -0.25, 1.234568E+07.
Number plain(float value);

// The shortest decimal that reads back as the same single-precision value:
// 19, 0.25, 1.6, -0.2. Used where a value must round-trip exactly.
Number shortest(float value);

}  // namespace plindle
