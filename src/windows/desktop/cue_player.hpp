// The machine's cues through OpenAL Soft: one output opened at start and kept
// open while the machine runs, every cue loaded into it at once, so that a
// cue starts with its first sample and never waits for a stream to open. The
// volume is the player's choice (Options > Volume, kept in Qt's settings).
#pragma once

#include <QString>
#include <array>
#include <memory>

#include "ground/cues.hpp"
#include "ground/hooks.hpp"

namespace plindle {

class CuePlayer : public CueSink {
 public:
  // Reads every cue file in `folder` and opens the desktop's default output
  // with all of them loaded. A missing or unreadable file is a silent cue; no
  // output is a silent machine, said once through Qt's notes.
  explicit CuePlayer(const QString& folder);
  ~CuePlayer() override;
  CuePlayer(const CuePlayer&) = delete;
  CuePlayer& operator=(const CuePlayer&) = delete;

  // Plays a cue, cutting off the one playing; returns at once.
  void play(Cue cue) override;

  // The cues whose files read as sounds.
  bool loaded(Cue cue) const;
  // Whether an output is open: without one every cue is silent.
  bool sounding() const { return output_ != nullptr; }

  // How loud every cue plays: a share of its full loudness, in percent.
  void set_volume(int percent);
  int volume() const { return volume_; }
  // The gain (a linear amplitude) of a share of the loudness.
  static float level(int percent);
  // The gain the output plays cues at, as it reports it (0 without an output).
  float gain() const;
  // The output the cues play through, as the sound library names it (for
  // System Info); what stands instead when there is none.
  QString output_name() const;

 private:
  struct Output;
  std::unique_ptr<Output> output_;
  std::array<bool, kCueCount> loaded_{};
  int volume_ = 100;
};

// The steps of Options > Volume, in percent.
inline constexpr std::array<int, 5> kVolumeSteps = {20, 40, 60, 80, 100};
// The volume kept in Qt's settings (never in game.dat): one of the steps, 100
// when none is kept.
int kept_volume();
void keep_volume(int percent);

}  // namespace plindle
