// The sound cues and their files in the sounds folder.
#pragma once

#include <string_view>

namespace plindle {

// clang-format off
#define PLINDLE_CUES(X) \
  X(start, "start.wav") X(like_it, "like-it.wav") X(reelstop, "reelstop.wav") \
  X(hold, "hold.wav") X(cancel, "cancel.wav") X(okeydoke, "okeydoke.wav") \
  X(badhold, "badhold.wav") X(addnudge, "addnudge.wav") X(nudgenow, "nudgenow.wav") \
  X(ping, "ping.wav") X(winner, "winner.wav") X(win, "win.wav") X(win2bank, "win2bank.wav") \
  X(bonuswin, "bonuswin.wav") X(repeat, "repeat.wav") X(yesno, "yesno.wav") \
  X(norepeat, "norepeat.wav")
// clang-format on

enum class Cue : unsigned char {
#define PLINDLE_ENUM(n, file) n,
  PLINDLE_CUES(PLINDLE_ENUM)
#undef PLINDLE_ENUM
      kCount
};
constexpr std::size_t kCueCount = static_cast<std::size_t>(Cue::kCount);

// The file name in the sounds folder, e.g. "reelstop.wav".
std::string_view cue_file(Cue cue);

}  // namespace plindle
