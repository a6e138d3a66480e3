// The field table, in record order.
#include "ground/fields.hpp"

#include <array>
#include <span>

namespace plindle {

namespace {

// Each PLINDLE_FIELDS entry becomes its stringized name and a pointer to that MachineState member,
// in record order.
const std::array kFields = {
#define PLINDLE_FIELD_INFO(kind, name) FieldInfo{#name, &MachineState::name},
    PLINDLE_FIELDS(PLINDLE_FIELD_INFO)
#undef PLINDLE_FIELD_INFO
};

}  // namespace

std::span<const FieldInfo> all_fields() {
  return kFields;
}

std::optional<FieldInfo> field_by_name(std::string_view name) {
  // A linear scan with an exact, case-sensitive match; an unknown name gives nullopt.
  for (const auto& f : kFields)
    if (f.name == name) return f;
  return std::nullopt;
}

}  // namespace plindle
