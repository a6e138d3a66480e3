// The fields of the machine state by name, for the script console and tools.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "ground/machine_state.hpp"

namespace plindle {

using FieldMember =
    std::variant<std::int16_t MachineState::*, float MachineState::*, Word MachineState::*>;

struct FieldInfo {
  std::string_view name;
  FieldMember member;
};

// Every field, in record order.
std::span<const FieldInfo> all_fields();
std::optional<FieldInfo> field_by_name(std::string_view name);

}  // namespace plindle
