// Cues through QSoundEffect.
#include "windows/desktop/cue_player.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSoundEffect>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace plindle {

CuePlayer::CuePlayer(const QString& folder) {
  QDir dir(folder);
  for (std::size_t i = 0; i < kCueCount; ++i) {
    QString path = dir.filePath(
        QString::fromUtf8(cue_file(static_cast<Cue>(i)).data(),
                          static_cast<qsizetype>(cue_file(static_cast<Cue>(i)).size())));
    if (!QFileInfo(path).isFile()) continue;  // a missing cue is simply silent
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(path));
    effects_[i] = std::move(effect);
  }
}

CuePlayer::~CuePlayer() = default;

void CuePlayer::play(Cue cue) {
  QSoundEffect* effect = effects_[static_cast<std::size_t>(cue)].get();
  if (playing_ && playing_ != effect) playing_->stop();
  playing_ = effect;
  if (!effect || effect->status() == QSoundEffect::Error) return;
  effect->stop();
  effect->play();
}

namespace {

const QString kVolumeKey = "sound/volume";

}  // namespace

// Loudness as heard about doubles with every 10 dB, so a share p of it is
// 10 log2(p) dB: an amplitude of p^(log2(10) / 2). The steps of the menu then
// sound as even steps, where a linear level would hardly change above half.
float CuePlayer::level(int percent) {
  const double share = std::clamp(percent, 0, 100) / 100.0;
  return static_cast<float>(std::pow(share, std::log2(10.0) / 2));
}

void CuePlayer::set_volume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  for (auto& effect : effects_)
    if (effect) effect->setVolume(level(volume_));
}

float CuePlayer::effect_level(Cue cue) const {
  const QSoundEffect* effect = effects_[static_cast<std::size_t>(cue)].get();
  return effect ? effect->volume() : 0.0f;
}

int kept_volume() {
  const int kept = QSettings().value(kVolumeKey, 100).toInt();
  const bool step = std::find(kVolumeSteps.begin(), kVolumeSteps.end(), kept) != kVolumeSteps.end();
  return step ? kept : 100;
}

void keep_volume(int percent) {
  QSettings().setValue(kVolumeKey, percent);
}

bool CuePlayer::loaded(Cue cue) const {
  const QSoundEffect* effect = effects_[static_cast<std::size_t>(cue)].get();
  return effect && effect->status() != QSoundEffect::Error;
}

}  // namespace plindle
