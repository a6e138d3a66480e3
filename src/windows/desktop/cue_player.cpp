// Cues through QSoundEffect.
#include "windows/desktop/cue_player.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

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

bool CuePlayer::loaded(Cue cue) const {
  const QSoundEffect* effect = effects_[static_cast<std::size_t>(cue)].get();
  return effect && effect->status() != QSoundEffect::Error;
}

}  // namespace plindle
