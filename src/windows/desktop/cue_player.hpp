// The machine's cues through Qt Multimedia: one preloaded sound effect a cue.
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

 private:
  std::array<std::unique_ptr<QSoundEffect>, kCueCount> effects_;
  QSoundEffect* playing_ = nullptr;
};

}  // namespace plindle
