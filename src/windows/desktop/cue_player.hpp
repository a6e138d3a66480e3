// The machine's cues through Qt Multimedia: one preloaded sound effect a cue,
// at the volume the player chose (Options > Volume, kept in Qt's settings).
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <memory>

#include "ground/cues.hpp"
#include "ground/hooks.hpp"

class QSoundEffect;

namespace plindle {

class CuePlayer : public CueSink {
 public:
  // Loads every cue file from `folder` at once, so the first play is not late.
  // A missing or unreadable file, or no audio device, stays silent.
  explicit CuePlayer(const QString& folder);
  ~CuePlayer() override;

  // Plays a cue, cutting off the one playing; returns at once.
  void play(Cue cue) override;

  // The cues whose files loaded (for the program's own checks and tests).
  bool loaded(Cue cue) const;

  // How loud every cue plays: a share of its full loudness, in percent.
  void set_volume(int percent);
  int volume() const { return volume_; }
  // The level (QSoundEffect's linear volume) of a share of the loudness.
  static float level(int percent);
  // The level a cue's effect is set to (0 for a cue without a file).
  float effect_level(Cue cue) const;

 private:
  std::array<std::unique_ptr<QSoundEffect>, kCueCount> effects_;
  QSoundEffect* playing_ = nullptr;
  int volume_ = 100;
};

// The steps of Options > Volume, in percent.
inline constexpr std::array<int, 5> kVolumeSteps = {20, 40, 60, 80, 100};
// The volume kept in Qt's settings (never in game.dat): one of the steps, 100
// when none is kept.
int kept_volume();
void keep_volume(int percent);

}  // namespace plindle
