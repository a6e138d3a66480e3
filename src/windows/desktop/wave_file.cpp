// RIFF/WAVE reading: the chunks walked, the format checked, the samples scaled.
#include "windows/desktop/wave_file.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace plindle {

namespace {

// 32 shifted left by 20 is 32 MiB (33,554,432 bytes), the largest file read_wave accepts.
constexpr std::uintmax_t kLargest = 32u << 20;
constexpr std::uint32_t kToTheEnd = 0xFFFFFFFFu;
constexpr unsigned kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Little-endian: bytes are folded from last to first. For example, {0x34, 0x12} with bytes 2 gives
// 0x1234; at most 4 bytes fit.
std::uint32_t le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// It always returns false, so callers can fail in one statement; `error` may be null.
bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

struct Format {
  unsigned tag = 0;
  int channels = 0, rate = 0, bits = 0, block = 0;
};

// Fields are read at offsets 0 (tag), 2 (channels), 4 (rate), 12 (frame size) and 14 (bits); bytes
// 8 to 11 are not read.
bool read_format(std::span<const unsigned char> chunk, Format& f, std::string* error) {
  if (chunk.size() < 16) return fail(error, "the format chunk is too short");
  f.tag = le(&chunk[0], 2);
  f.channels = static_cast<int>(le(&chunk[2], 2));
  f.rate = static_cast<int>(le(&chunk[4], 4));
  f.block = static_cast<int>(le(&chunk[12], 2));
  f.bits = static_cast<int>(le(&chunk[14], 2));
  if (f.tag == kExtensible) {
    // The sub-format's first two bytes are the plain format's tag.
    if (chunk.size() < 40) return fail(error, "the extensible format chunk is too short");
    // In an extensible chunk of at least 40 bytes, the sub-format begins at offset 24.
    f.tag = le(&chunk[24], 2);
  }
  if (f.tag != kPcm && f.tag != kFloat) return fail(error, "not PCM or float samples");
  if (f.channels < 1 || f.channels > 2) return fail(error, "not mono or stereo");
  if (f.rate < 1000 || f.rate > 384000) return fail(error, "an unlikely sample rate");
  const bool integer =
      f.tag == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!integer && !(f.tag == kFloat && f.bits == 32))
    return fail(error, "a sample size this reader does not know");
  // With channels at least 1 and bits at least 8, this also rules out a frame size of 0, which
  // parse_wave divides by. Stereo 16-bit, for example, needs 4.
  if (f.block != f.channels * f.bits / 8) return fail(error, "a frame size that does not add up");
  return true;
}

// 8-bit samples centre on 128, so 0 gives -1. A 24-bit sample is shifted into the top of 32 bits
// so its sign bit becomes the int32 sign: 0xFFFFFF gives -256/2^31.
float sample(const unsigned char* p, const Format& f) {
  switch (f.bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit PCM is unsigned
    case 16: return static_cast<std::int16_t>(le(p, 2)) / 32768.0f;
    case 24: return static_cast<std::int32_t>(le(p, 3) << 8) / 2147483648.0f;
    default:
      if (f.tag == kFloat) {
        const std::uint32_t bits = le(p, 4);
        float v;
        // Float bits are copied as they stand, so their value is not clamped to -1..1.
        std::memcpy(&v, &bits, sizeof v);
        return v;
      }
      return static_cast<std::int32_t>(le(p, 4)) / 2147483648.0f;
  }
}

}  // namespace

// The walk starts after the 12-byte header; the RIFF size field is not checked. The first data
// chunk ends it, and a later fmt chunk replaces an earlier one.
std::optional<WaveSound> parse_wave(std::span<const unsigned char> bytes, std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    fail(error, "not a RIFF/WAVE file");
    return std::nullopt;
  }
  std::optional<Format> format;
  std::size_t at = 12;
  // A tail shorter than a chunk header ends the walk.
  while (at + 8 <= bytes.size()) {
    const unsigned char* head = bytes.data() + at;
    const std::uint32_t size = le(head + 4, 4);
    // Cannot underflow, since the loop guarantees at + 8 <= bytes.size().
    const std::size_t left = bytes.size() - at - 8;
    const bool data = std::memcmp(head, "data", 4) == 0;
    // Only a data chunk may claim 0xFFFFFFFF beyond the end; its body is then cut to the bytes
    // left.
    if (size > left && !(data && size == kToTheEnd)) {
      fail(error, "a chunk runs past the end of the file");
      return std::nullopt;
    }
    const std::span<const unsigned char> body(head + 8, size > left ? left : size);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      Format f;
      if (!read_format(body, f, error)) return std::nullopt;
      format = f;
    } else if (data) {
      if (!format) {
        fail(error, "the samples come before their format");
        return std::nullopt;
      }
      WaveSound sound;
      sound.rate = format->rate;
      sound.channels = format->channels;
      const std::size_t width = static_cast<std::size_t>(format->bits / 8);
      // Only whole frames count, so a partial last frame is dropped. For example, 10 bytes of
      // stereo 16-bit (frame size 4) give 2 frames, 4 samples.
      const std::size_t count = body.size() / static_cast<std::size_t>(format->block) *
                                static_cast<std::size_t>(format->channels);
      sound.samples.resize(count);
      for (std::size_t i = 0; i < count; ++i)
        sound.samples[i] = sample(body.data() + i * width, *format);
      return sound;
    }
    // For example, a 3-byte chunk moves `at` by 8 + 3 + 1 = 12. A padding byte past the end only
    // stops the loop.
    at += 8 + body.size() + (body.size() & 1);  // chunks are padded to even sizes
  }
  // Reached when the chunks run out without a data chunk.
  fail(error, "no samples in the file");
  return std::nullopt;
}

std::optional<WaveSound> read_wave(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // A missing path, a folder or anything else not regular gives no sound.
  if (ec || !std::filesystem::is_regular_file(path, ec)) {
    fail(error, "not a readable file");
    return std::nullopt;
  }
  if (size > kLargest) {
    fail(error, "larger than any cue");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  // The size was taken before opening, so a file that shrank since then fails here.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    fail(error, "the file could not be read");
    return std::nullopt;
  }
  return parse_wave(bytes, error);
}

}  // namespace plindle
