// A reader for the JSON the simulator writes: objects, arrays, strings,
// numbers (kept as written, so that whole numbers stay exact), true, false
// and null. Anything else, or nesting deeper than a report's, is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plindle {

struct JsonValue {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  std::string text;  // a number as written, or a string's characters
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  // The member of an object by name, or null.
  const JsonValue* find(std::string_view name) const;
  // Conversions that refuse what is not exactly of the kind.
  std::optional<std::uint64_t> as_count() const;
  std::optional<std::int64_t> as_whole() const;
  std::optional<double> as_number() const;
  // A binary number written exactly as a string ("0x1.9p+6").
  std::optional<double> as_exact() const;
  std::optional<long double> as_exact_long() const;
};

// Parses a whole text; on failure `error` says what and where (the byte).
std::optional<JsonValue> parse_json(std::string_view text, std::string& error);

}  // namespace plindle
