// PCG32 with clock reseeding and forced values.
#include "platform/random.hpp"

#include <bit>
#include <utility>

namespace plindle {

namespace {

// The 64-bit state step, shared by next_u32 and reseed.
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

std::uint64_t splitmix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

Random::Random(std::uint64_t s) {
  seed(s);
}

void Random::seed(std::uint64_t s) {
  // Step, add the mixed seed, step: splitmix64 spreads even a small seed over all 64 bits first.
  state_ = 0;
  next_u32();
  state_ += splitmix64(s);
  next_u32();
}

std::uint32_t Random::next_u32() {
  std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  // The output comes from the state before this step; its top five bits pick the rotation, 0 to
  // 31.
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return std::rotr(xorshifted, static_cast<int>(rot));
}

void Random::reseed(double seconds) {
  // This mixes in the double's bit pattern, so fractions of a second also change the state.
  state_ ^= splitmix64(std::bit_cast<std::uint64_t>(seconds));
  state_ = state_ * kMultiplier + kIncrement;
}

std::int32_t Random::one_to_by_rnd(std::int32_t n) {
  // This goes through rnd so forced and recorded values count: rnd 0.5 with n 3 gives floor(1.5) +
  // 1 = 2.
  return static_cast<std::int32_t>(std::floor(rnd() * n)) + 1;
}

double Random::rnd_forced_or_recorded() {
  double v;
  if (forced_next_ < forced_.size()) {
    v = forced_[forced_next_++];
    if (forced_next_ == forced_.size()) {
      // An emptied queue is cleared, so forced_left is 0 and plain_ can hold again.
      forced_.clear();
      forced_next_ = 0;
    }
  } else {
    v = static_cast<double>(next_u32() >> 8) * (1.0 / 16777216.0);
  }
  if (recorded_) recorded_->push_back(v);
  plain_ = !recorded_ && forced_next_ == forced_.size();
  return v;
}

void Random::force(std::vector<double> values) {
  forced_ = std::move(values);
  forced_next_ = 0;
  plain_ = !recorded_ && forced_.empty();
}

}  // namespace plindle
