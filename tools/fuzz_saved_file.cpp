// libFuzzer target for the machine file reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ground/machine.hpp"
#include "machine/saved_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plindle::Machine m;
  plindle::read_saved_values(std::string_view(reinterpret_cast<const char*>(data), size), m);
  return 0;
}
