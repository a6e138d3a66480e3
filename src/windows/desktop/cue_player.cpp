// Cues through one OpenAL Soft source over buffers loaded at start.
#include "windows/desktop/cue_player.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "windows/desktop/settings_keys.hpp"
#include "windows/desktop/sound_output_settings.hpp"
#include "windows/desktop/stderr_catch.hpp"
#include "windows/desktop/wave_file.hpp"

namespace plindle {

// One device, one context, one source: a new cue takes the source from the
// one playing, which is the machine's rule that a new cue cuts the last off.
struct CuePlayer::Output {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  ALuint source = 0;
  std::array<ALuint, kCueCount> buffers{};  // 0 for a cue without a sound

  // OpenAL's current context is the process's; another player may have taken it.
  void select() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  ~Output() {
    if (context) {
      select();
      if (source) {
        alSourceStop(source);
        alDeleteSources(1, &source);
      }
      for (ALuint buffer : buffers)
        if (buffer) alDeleteBuffers(1, &buffer);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

namespace {

// 16-bit PCM, which every OpenAL takes; our cues are 16-bit already.
std::vector<ALshort> pcm16(const WaveSound& sound) {
  std::vector<ALshort> pcm(sound.samples.size());
  std::transform(sound.samples.begin(), sound.samples.end(), pcm.begin(), [](float s) {
    return static_cast<ALshort>(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L));
  });
  return pcm;
}

}  // namespace

CuePlayer::CuePlayer(const QString& folder) {
  std::array<std::optional<WaveSound>, kCueCount> sounds;
  const QDir dir(folder);
  for (std::size_t i = 0; i < kCueCount; ++i) {
    const std::string_view name = cue_file(static_cast<Cue>(i));
    const QString path =
        dir.filePath(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    std::string error;
    sounds[i] = read_wave(QFile::encodeName(path).toStdString(), &error);
    loaded_[i] = sounds[i].has_value();  // a missing or unreadable cue is simply silent
    if (!loaded_[i]) qInfo("The cue %s is silent: %s", qPrintable(path), error.c_str());
  }

  auto output = std::make_unique<Output>();
  // OpenAL Soft reads its settings and loads its back ends at the first call,
  // and it and ALSA say at length on standard error what they could not open:
  // caught here, and said in Qt's notes instead.
  StandardErrorCatch catcher;
  {
    const SoundOutputSettings settings;
    // No name: the desktop's default output, followed when it changes.
    output->device = alcOpenDevice(nullptr);
  }
  if (output->device) output->context = alcCreateContext(output->device, nullptr);
  const bool current = output->context && alcMakeContextCurrent(output->context);
  const QString said = QString::fromLocal8Bit(catcher.release()).trimmed();
  if (!current) {
    qWarning("No audio device opened for the cues%s%s", said.isEmpty() ? "" : ": ",
             qPrintable(said));
    return;
  }
  if (!said.isEmpty()) qInfo("The cues' audio device: %s", qPrintable(said));

  alGetError();
  alDistanceModel(AL_NONE);
  alGenSources(1, &output->source);
  if (alGetError() != AL_NO_ERROR) {
    output->source = 0;
    qWarning("The audio device gave no source to play the cues from");
    return;
  }
  // At the listener, unpanned, whatever the listener does.
  alSourcei(output->source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(output->source, AL_POSITION, 0, 0, 0);
  for (std::size_t i = 0; i < kCueCount; ++i) {
    if (!sounds[i]) continue;
    const std::vector<ALshort> pcm = pcm16(*sounds[i]);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, sounds[i]->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), sounds[i]->rate);
    if (alGetError() != AL_NO_ERROR) {
      if (buffer) alDeleteBuffers(1, &buffer);
      loaded_[i] = false;
      continue;
    }
    output->buffers[i] = buffer;
  }
  output_ = std::move(output);
  set_volume(volume_);
}

CuePlayer::~CuePlayer() = default;

void CuePlayer::play(Cue cue) {
  if (!output_) return;
  output_->select();
  alSourceStop(output_->source);
  const ALuint buffer = output_->buffers[static_cast<std::size_t>(cue)];
  if (!buffer) return;
  alSourcei(output_->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcePlay(output_->source);
}

bool CuePlayer::loaded(Cue cue) const {
  return loaded_[static_cast<std::size_t>(cue)];
}

// Loudness as heard about doubles with every 10 dB, so a share p of it is
// 10 log2(p) dB: an amplitude of p^(log2(10) / 2). The steps of the menu then
// sound as even steps, where a linear level would hardly change above half.
float CuePlayer::level(int percent) {
  const double share = std::clamp(percent, 0, 100) / 100.0;
  return static_cast<float>(std::pow(share, std::log2(10.0) / 2));
}

void CuePlayer::set_volume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  if (!output_) return;
  output_->select();
  alSourcef(output_->source, AL_GAIN, level(volume_));
}

float CuePlayer::gain() const {
  if (!output_) return 0;
  output_->select();
  ALfloat gain = 0;
  alGetSourcef(output_->source, AL_GAIN, &gain);
  return gain;
}

int kept_volume() {
  const int kept = QSettings().value(settings_keys::kVolume, 100).toInt();
  const bool step = std::find(kVolumeSteps.begin(), kVolumeSteps.end(), kept) != kVolumeSteps.end();
  return step ? kept : 100;
}

void keep_volume(int percent) {
  QSettings().setValue(settings_keys::kVolume, percent);
}

QString CuePlayer::output_name() const {
  if (!output_) return "none: no sound device answered, the machine plays silently";
  const ALCchar* name = alcGetString(output_->device, ALC_DEVICE_SPECIFIER);
  return QString::fromUtf8(name && *name ? name : "the default output") + " (OpenAL Soft)";
}

}  // namespace plindle
