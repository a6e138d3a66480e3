// The synthesised cue files: their format, level, clean edges, length budgets and distinctness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../tools/cue_budgets.hpp"
#include "ground/cues.hpp"

namespace plindle {
namespace {

namespace fs = std::filesystem;

// Folder of the built cue files, taken from the PLINDLE_SOUNDS_DIR macro; every loader and the
// synthesiser comparison resolve file names against it.
fs::path sounds_dir() {
  return PLINDLE_SOUNDS_DIR;
}

// A missing or unreadable file leaves the stream failed, so the iterator range is empty and an
// empty vector comes back rather than an error.
std::vector<unsigned char> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian unsigned value by walking from the highest byte down and shifting left;
// bytes 0x44, 0xAC give 0xAC44, which is 44100. The caller must keep at + bytes within the vector,
// as nothing here checks it.
std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

struct Wav {
  std::uint32_t fmt_at = 0, fmt_size = 0, data_at = 0;
  unsigned format = 0, channels = 0, rate = 0, byte_rate = 0, block = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

// Walks the RIFF chunks of a WAVE file. Empty on success, else what is wrong.
std::string parse_wav(const std::vector<unsigned char>& b, Wav& w) {
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return "not a RIFF/WAVE file";
  // The RIFF size field counts every byte after the first eight (tag and size), so a file of 100
  // bytes must say 92.
  if (le(b, 4, 4) != b.size() - 8) return "RIFF size does not match the file";
  bool have_data = false;
  // Stops once fewer than eight bytes remain for a chunk header, so a short tail after the last
  // chunk is ignored rather than rejected.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    const std::uint32_t size = le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (body + size > b.size()) return "chunk '" + id + "' runs past the end";
    if (id == "fmt ") {
      if (size < 16) return "fmt chunk too short";
      w.fmt_at = static_cast<std::uint32_t>(at), w.fmt_size = size;
      w.format = le(b, body, 2), w.channels = le(b, body + 2, 2), w.rate = le(b, body + 4, 4);
      w.byte_rate = le(b, body + 8, 4), w.block = le(b, body + 12, 2), w.bits = le(b, body + 14, 2);
    } else if (id == "data") {
      // A zero fmt_size means no fmt chunk has been read yet, because the fmt branch refuses any
      // size below 16.
      if (w.fmt_size == 0) return "data chunk before the fmt chunk";
      if (size % 2 != 0) return "odd data size for 16-bit samples";
      w.data_at = static_cast<std::uint32_t>(at);
      for (std::size_t i = body; i < body + size; i += 2)
        w.samples.push_back(static_cast<std::int16_t>(le(b, i, 2)));
      have_data = true;
    }
    // Chunks are padded to an even length without counting the pad byte in their size: a 7-byte
    // chunk at 12 moves the walk to 28.
    at = body + size + (size & 1u);
  }
  return have_data ? "" : "no data chunk";
}

// What a listener would tell apart: length, how often the wave crosses zero, and its
// RMS frequency (the square root of the spectrum's second moment, from the slope's RMS).
struct Measures {
  double ms = 0, peak_db = -200, rms_db = -200, crossings_hz = 0, rms_hz = 0;
  int first = 0, last = 0;
};

Measures measure(const std::vector<std::int16_t>& s) {
  Measures m;
  // An empty sample list keeps the defaults, so it measures 0 ms and -200 dB and fails the
  // audibility and length tests.
  if (s.empty()) return m;
  const double n = static_cast<double>(s.size());
  m.ms = n * 1000 / kCueSampleRate;
  m.first = s.front(), m.last = s.back();
  double peak = 0, energy = 0, slope = 0;
  int crossings = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double x = s[i] / 32768.0;
    peak = std::max(peak, std::abs(x));
    energy += x * x;
    if (i > 0) {
      const double d = x - s[i - 1] / 32768.0;
      slope += d * d;
      if ((s[i] >= 0) != (s[i - 1] >= 0)) ++crossings;
    }
  }
  // The floors keep log10 away from zero, so pure silence reads as -200 dB.
  m.peak_db = 20 * std::log10(std::max(peak, 1e-10));
  m.rms_db = 10 * std::log10(std::max(energy / n, 1e-20));
  // Counts sign changes per second; a sine of f crosses zero twice per cycle, so this reads about
  // 2f.
  m.crossings_hz = crossings / (n / kCueSampleRate);
  // A sampled sine of f has slope RMS 2 sin(pi f / rate) times its own RMS.
  const double ratio = std::min(std::sqrt(slope / std::max(energy, 1e-20)) / 2, 1.0);
  m.rms_hz = std::asin(ratio) * kCueSampleRate / std::numbers::pi;
  return m;
}

struct LoadedCue {
  std::string error;
  Wav wav;
  Measures m;
};

LoadedCue load(Cue cue) {
  LoadedCue c;
  const fs::path path = sounds_dir() / std::string(cue_file(cue));
  if (!fs::exists(path)) {
    c.error = "missing " + path.string();
    return c;
  }
  // Measures run even when parsing failed, but every caller checks error first.
  c.error = parse_wav(read_bytes(path), c.wav);
  c.m = measure(c.wav.samples);
  return c;
}

// A test case per cue, printed by its file name in failures.
struct CueCase {
  Cue cue;
  // Found by GoogleTest through argument-dependent lookup, so failures name the file instead of
  // dumping bytes.
  friend void PrintTo(const CueCase& c, std::ostream* os) { *os << cue_file(c.cue); }
};

std::vector<Cue> all_cues() {
  std::vector<Cue> v;
  for (std::size_t i = 0; i < kCueCount; ++i) v.push_back(static_cast<Cue>(i));
  return v;
}

// "like-it.wav" -> "like_it_wav"
std::string cue_test_name(const testing::TestParamInfo<CueCase>& info) {
  std::string name(cue_file(info.param.cue));
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

TEST(CueBudgets, EveryCueHasOneAndNoneIsLeftOver) {
  // Together with the count of exactly one match per cue below, equal sizes mean no budget entry
  // belongs to a file outside the cue list.
  EXPECT_EQ(kCueBudgets.size(), kCueCount);
  for (Cue cue : all_cues()) {
    const auto file = cue_file(cue);
    EXPECT_GT(cue_budget_ms(file), 0) << file;
    EXPECT_EQ(std::count_if(kCueBudgets.begin(), kCueBudgets.end(),
                            [&](const CueBudget& b) { return b.file == file; }),
              1)
        << file;
  }
}

class CueFileTest : public testing::TestWithParam<CueCase> {
 protected:
  void SetUp() override {
    cue_ = load(GetParam().cue);
    // A failing ASSERT in SetUp skips the test body, so no check runs against a half-parsed file.
    ASSERT_EQ(cue_.error, "") << cue_file(GetParam().cue);
  }
  LoadedCue cue_;
};

TEST_P(CueFileTest, IsCanonicalMonoPcm16At44100) {
  const Wav& w = cue_.wav;
  EXPECT_EQ(w.format, 1u);
  EXPECT_EQ(w.channels, 1u);
  EXPECT_EQ(w.rate, 44100u);
  EXPECT_EQ(w.bits, 16u);
  EXPECT_EQ(w.block, 2u);
  EXPECT_EQ(w.byte_rate, 88200u);
  // The canonical layout: fmt right after the RIFF header, 16 bytes, data at 36.
  EXPECT_EQ(w.fmt_at, 12u);
  EXPECT_EQ(w.fmt_size, 16u);
  EXPECT_EQ(w.data_at, 36u);
}

TEST_P(CueFileTest, IsAudibleAndPeaksBelowTheCeiling) {
  EXPECT_GT(cue_.m.rms_db, -40.0);
  EXPECT_LE(cue_.m.peak_db, kCuePeakCeilingDb);
}

TEST_P(CueFileTest, StartsAndEndsAtRest) {
  // Within 1% of full scale: no click as the sound starts or is let go.
  EXPECT_LE(std::abs(cue_.m.first), 328);
  EXPECT_LE(std::abs(cue_.m.last), 328);
}

TEST_P(CueFileTest, FitsItsLengthBudget) {
  const int budget = cue_budget_ms(cue_file(GetParam().cue));
  EXPECT_GT(cue_.m.ms, 0.0);
  EXPECT_LE(cue_.m.ms, budget);
}

std::vector<CueCase> all_cases() {
  std::vector<CueCase> v;
  for (Cue cue : all_cues()) v.push_back({cue});
  return v;
}

INSTANTIATE_TEST_SUITE_P(AllCues, CueFileTest, testing::ValuesIn(all_cases()), cue_test_name);

// Two cues differ plainly when their lengths or either measure of pitch differ by a fifth.
TEST(CueFiles, EveryPairDiffersPlainly) {
  std::vector<LoadedCue> cues;
  for (Cue cue : all_cues()) {
    cues.push_back(load(cue));
    ASSERT_EQ(cues.back().error, "") << cue_file(cue);
  }
  // True when the larger value exceeds the smaller by more than 20%: 100 against 121 is apart, 100
  // against 120 is not.
  auto apart = [](double a, double b) { return std::max(a, b) > 1.2 * std::min(a, b); };
  for (std::size_t i = 0; i < cues.size(); ++i)
    for (std::size_t j = i + 1; j < cues.size(); ++j) {
      const Measures& a = cues[i].m;
      const Measures& b = cues[j].m;
      EXPECT_TRUE(apart(a.ms, b.ms) || apart(a.crossings_hz, b.crossings_hz) ||
                  apart(a.rms_hz, b.rms_hz))
          << cue_file(static_cast<Cue>(i)) << " (" << a.ms << " ms, " << a.crossings_hz
          << " crossings/s, " << a.rms_hz << " Hz) vs " << cue_file(static_cast<Cue>(j)) << " ("
          << b.ms << " ms, " << b.crossings_hz << " crossings/s, " << b.rms_hz << " Hz)";
    }
}

// The build must write the same bytes every time: run the synthesiser again and compare.
TEST(CueSynth, WritesTheSameBytesAgain) {
  // A sibling folder, so the second run never overwrites the files under test; it is cleared
  // before and after.
  const fs::path again = sounds_dir().parent_path() / "sounds-again";
  fs::remove_all(again);
  const std::string command =
      std::string("\"") + PLINDLE_CUE_SYNTH + "\" \"" + again.string() + "\"";
  // std::system returns zero only when the command ran and exited with success.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (Cue cue : all_cues()) {
    const std::string file(cue_file(cue));
    const auto built = read_bytes(sounds_dir() / file);
    EXPECT_FALSE(built.empty()) << file;
    EXPECT_TRUE(read_bytes(again / file) == built) << file;
  }
  fs::remove_all(again);
}

TEST(CueSynth, RefusesToRunWithoutAFolder) {
  // With no folder argument the synthesiser must exit non-zero; its complaint on stderr is
  // discarded to keep test output quiet.
  const std::string command = std::string("\"") + PLINDLE_CUE_SYNTH + "\" 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace plindle
