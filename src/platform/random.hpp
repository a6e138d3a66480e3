// The machine's random generator: Rnd in [0, 1), reseeded from the clock
// before every draw, with a queue of forced values for tests and scripts.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace plindle {

// PCG32 (XSH RR output, 64-bit LCG state). Reseeding mixes the clock value
// into the state and steps it once: the sequence goes on, it does not restart,
// so several draws within one clock tick are independent.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL);

  // Seeds the generator afresh (start-up, --seed).
  void seed(std::uint64_t seed);

  // Mixes a time of day (seconds since midnight, with fraction) into the state.
  void reseed(double seconds_since_midnight);

  // Rnd: the next forced value if any, else a generated one. Generated values
  // are multiples of 2^-24, like a single-precision Rnd. Only forced values
  // and recording leave the one test of the common path.
  double rnd() {
    if (plain_) [[likely]]
      return static_cast<double>(next_u32() >> 8) * (1.0 / 16777216.0);
    return rnd_forced_or_recorded();
  }

  // Int(Rnd * n) + 1: a whole number from 1 to n. For a generated value, a
  // multiple of 2^-24, the product is exact in double precision for n below
  // 2^29, so the integers give the same result without the floating point.
  std::int32_t one_to(std::int32_t n) {
    if (plain_ && n > 0 && n < (1 << 29)) [[likely]]
      return static_cast<std::int32_t>(
                 (std::uint64_t{next_u32() >> 8} * static_cast<std::uint64_t>(n)) >> 24) +
             1;
    return one_to_by_rnd(n);
  }

  // Forced values replace any not yet drawn; the generator goes on after them.
  void force(std::vector<double> values);
  std::size_t forced_left() const { return forced_.size() - forced_next_; }

  // The raw 32-bit output, for tests of the algorithm.
  std::uint32_t next_u32();

  // Every value Rnd returns from now on is also added to `draws` (null: none),
  // so that a session can be played again with the same draws.
  void record_draws(std::vector<double>* draws) {
    recorded_ = draws;
    plain_ = !recorded_ && forced_next_ == forced_.size();
  }

 private:
  double rnd_forced_or_recorded();
  // Out of line, so that the common path above saves no registers.
  [[gnu::noinline]] std::int32_t one_to_by_rnd(std::int32_t n);

  bool plain_ = true;  // no forced value waiting and no recording
  std::vector<double>* recorded_ = nullptr;
  std::uint64_t state_ = 0;
  std::vector<double> forced_;
  std::size_t forced_next_ = 0;
};

}  // namespace plindle
