// The named images of the image store.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace plindle {

// clang-format off
#define PLINDLE_IMAGES(X) \
  X(none) \
  /* reel windows: top, middle, bottom symbol */ \
  X(bcm) X(bps) X(bsm) X(cbp) X(cmp) X(cpb) X(mps) X(msp) \
  X(pbs) X(pcb) X(psb) X(psc) X(sbc) X(scp) X(sms) X(spc) \
  X(effect1) X(effect2) X(effect3) X(effect4) \
  X(cash1light) X(cash2light) X(cash3light) X(cash4light) X(cash5light) X(cash6light) \
  X(cash7light) X(cash8light) X(cash9light) X(cash10light) X(cash11light) \
  X(cash1dark) X(cash2dark) X(cash3dark) X(cash4dark) X(cash5dark) X(cash6dark) \
  X(cash7dark) X(cash8dark) X(cash9dark) X(cash10dark) X(cash11dark) \
  X(nudge0) X(nudge1) X(nudge2) X(nudge3) X(nudge4) X(nudge5) \
  X(nudge12) X(nudge123) X(nudge1234) X(nudge12345) \
  X(slight) X(sblue) X(sred) \
  X(startpiclight) X(startpicdark) X(holdpiclight) X(holdpicdark) \
  X(stoppiclight) X(stoppicdark) X(cancelpiclight) X(cancelpicdark) \
  X(nudgepiclight) X(nudgepicdark) X(nudgenowpiclight) X(nudgenowpicdark) \
  X(backlight) X(backdark) X(resetlight) X(resetdark) \
  X(title) X(title2) \
  /* fixed artwork of the machine window */ \
  X(coins) X(gridframe) X(blueband) X(paytable) X(legend)
// clang-format on

enum class Image : std::uint8_t {
#define PLINDLE_ENUM(n) n,
  PLINDLE_IMAGES(PLINDLE_ENUM)
#undef PLINDLE_ENUM
      kCount
};

std::string_view image_name(Image image);
std::optional<Image> image_by_name(std::string_view name);

// The lit and dark lamps of the cash ladder, k = 1..11.
constexpr Image cash_light(int k) {
  return static_cast<Image>(static_cast<int>(Image::cash1light) + k - 1);
}
constexpr Image cash_dark(int k) {
  return static_cast<Image>(static_cast<int>(Image::cash1dark) + k - 1);
}

}  // namespace plindle
