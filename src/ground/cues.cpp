// Cue file names.
#include "ground/cues.hpp"

#include <array>

namespace plindle {

namespace {
// Built from PLINDLE_CUES in the enum's own order, so each Cue's value is the index of its file.
constexpr std::array<std::string_view, kCueCount> kCueFiles = {
#define PLINDLE_FILE(n, file) file,
    PLINDLE_CUES(PLINDLE_FILE)
#undef PLINDLE_FILE
};
}  // namespace

std::string_view cue_file(Cue cue) {
  // Only cues below kCount have a file here.
  return kCueFiles[static_cast<std::size_t>(cue)];
}

}  // namespace plindle
