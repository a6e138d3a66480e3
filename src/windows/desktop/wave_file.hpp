// A small reader of RIFF/WAVE files: the cues our synthesiser writes, and the
// captures the tests make of what was played.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plindle {

struct WaveSound {
  int rate = 0;      // frames a second
  int channels = 0;  // 1 or 2
  // Interleaved samples at full scale -1..1, whatever the file stored.
  std::vector<float> samples;

  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
};

// The sound in `bytes`: integer PCM of 8, 16, 24 or 32 bits or 32-bit float,
// plain or extensible, mono or stereo. Anything else, or a file cut short,
// gives nothing and says why in `error`. A data size of 0xFFFFFFFF (a writer
// that never closed its file) reads to the end of the bytes.
std::optional<WaveSound> parse_wave(std::span<const unsigned char> bytes, std::string* error);

// The file at `path` read whole and parsed; no sound from a file larger than
// any cue (32 MiB).
std::optional<WaveSound> read_wave(const std::filesystem::path& path, std::string* error);

}  // namespace plindle
