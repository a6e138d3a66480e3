// Hearing what the cue player played without a sound card: OpenAL Soft's
// wave writer records the output into a file, and the output's own clock
// (frames written since it opened, which is where the capture stands) tells
// where each cue was sent. Each cue sent is then looked for in the capture.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "ground/cues.hpp"
#include "ground/hooks.hpp"
#include "windows/desktop/wave_file.hpp"

namespace plindle::capture {

inline QString sounds() {
  return qEnvironmentVariable("PLINDLE_SOUNDS_DIR");
}

inline std::optional<WaveSound> cue_sound(Cue cue) {
  const std::string_view name = cue_file(cue);
  return read_wave(QFile::encodeName(QDir(sounds()).filePath(QString::fromUtf8(
                                         name.data(), static_cast<qsizetype>(name.size()))))
                       .toStdString(),
                   nullptr);
}

// Sends OpenAL Soft's output to `wav` through its wave writer: mono, at the
// cues' own rate (so a cue is written sample for sample, times its gain), in
// periods of 256 frames (5.8 ms). OpenAL Soft reads its settings once a
// process, so this comes before the process's first cue player.
inline bool use_wave_writer(const QString& folder, const QString& wav) {
  const std::optional<WaveSound> ping = cue_sound(Cue::ping);
  if (!ping) return false;
  QFile conf(QDir(folder).filePath("alsoft.conf"));
  if (!conf.open(QIODevice::WriteOnly)) return false;
  conf.write(QString("[general]\nchannels = mono\nfrequency = %1\nperiod_size = 256\n"
                     "[wave]\nfile = %2\n")
                 .arg(ping->rate)
                 .arg(wav)
                 .toUtf8());
  conf.close();
  qputenv("ALSOFT_CONF", QFile::encodeName(conf.fileName()));
  qputenv("ALSOFT_DRIVERS", "wave");
  return true;
}

// Frames the open output has written since it opened: the frame of the
// capture that the next sound can start at. -1 without an output.
inline std::int64_t written() {
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
  if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_device_clock")) return -1;
  auto get =
      reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
  ALCint64SOFT ns = 0;
  ALCint rate = 0;
  get(device, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  return (ns * rate + 500'000'000) / 1'000'000'000;
}

// A cue as it was sent: where the output's clock stood just before and just
// after it went to the player, and when it went by the wall clock.
struct Sent {
  Cue cue;
  std::int64_t before = 0, after = 0;
  std::chrono::steady_clock::time_point wall;
};

// The cue sink a test gives the machine, in front of the player.
class TimedCues : public CueSink {
 public:
  explicit TimedCues(CueSink& player) : player_(player) {}
  void play(Cue cue) override {
    Sent s{cue, written(), 0, std::chrono::steady_clock::now()};
    player_.play(cue);
    s.after = written();
    sent.push_back(s);
  }
  std::vector<Sent> sent;

 private:
  CueSink& player_;
};

// A cue as the capture has it.
struct Heard {
  // The next cue was sent before the output wrote a frame of this one: it is
  // cut off before it sounds, as a new cue cuts off the one playing.
  bool cut_at_once = false;
  std::int64_t start = -1;  // the frame it starts at; -1 when it is not there
  std::int64_t length = 0;  // the frames it should sound: to its end or to the next cue's start
  double present = 0;       // the share of its energy there (1 for all, 0 for none)
  double gain = 0;          // its loudness against its file's, as fitted
};

// The cues the tests send, read once.
class CueFiles {
 public:
  CueFiles() {
    for (std::size_t i = 0; i < kCueCount; ++i) sounds_[i] = cue_sound(static_cast<Cue>(i));
  }
  const std::vector<float>& samples(Cue cue) const {
    static const std::vector<float> none;
    const auto& s = sounds_[static_cast<std::size_t>(cue)];
    return s ? s->samples : none;
  }
  // How long a cue lasts, in ms.
  int ms(Cue cue) const {
    const auto& s = sounds_[static_cast<std::size_t>(cue)];
    return s ? static_cast<int>(s->frames() * 1000 / static_cast<std::size_t>(s->rate)) : 0;
  }

 private:
  std::array<std::optional<WaveSound>, kCueCount> sounds_;
};

// Looks for each cue sent in the capture, played at its gain: from where the
// output stood as it was sent up to `late` frames after. A cue cut off by the
// next one is expected up to the next one's start.
inline std::vector<Heard> hear(const WaveSound& capture, const std::vector<Sent>& sent,
                               const CueFiles& files, const std::vector<double>& gains,
                               std::int64_t late) {
  const auto& c = capture.samples;
  const auto end = static_cast<std::int64_t>(c.size());
  std::vector<Heard> heard(sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const std::vector<float>& r = files.samples(sent[i].cue);
    const double gain = gains[i];
    heard[i].cut_at_once = i + 1 < sent.size() && sent[i + 1].before <= sent[i].after;
    // The next cue cannot sound before it is sent, so this one is alone until then.
    const std::int64_t alone = i + 1 < sent.size() ? sent[i + 1].before : end;
    std::int64_t best = -1;
    double best_error = 0, best_energy = 0;
    for (std::int64_t p = sent[i].before; p <= std::min(sent[i].after + late, end - 1); ++p) {
      // Its first 20 ms place it; the whole of it is weighed below.
      const std::int64_t n = std::min<std::int64_t>(
          {static_cast<std::int64_t>(r.size()), alone - p, end - p, capture.rate / 50});
      if (n <= 0) break;
      double energy = 0, error = 0;
      for (std::int64_t k = 0; k < n; ++k) {
        const double want = gain * r[static_cast<std::size_t>(k)];
        const double diff = c[static_cast<std::size_t>(p + k)] - want;
        energy += want * want;
        error += diff * diff;
        if (best >= 0 && error >= best_error) break;
      }
      if (energy > 0 && (best < 0 || error < best_error)) {
        best = p;
        best_error = error;
        best_energy = energy;
      }
    }
    if (best >= 0 && best_error < 0.5 * best_energy) heard[i].start = best;
  }
  // Whole: its energy up to its end, or to the next cue's start in the capture.
  for (std::size_t i = 0; i < sent.size(); ++i) {
    Heard& h = heard[i];
    const std::vector<float>& r = files.samples(sent[i].cue);
    const double gain = gains[i];
    const std::int64_t from = h.start >= 0 ? h.start : sent[i].before;
    std::int64_t next = end;
    if (i + 1 < sent.size())
      next = heard[i + 1].start >= 0 ? heard[i + 1].start : sent[i + 1].before;
    h.length = std::clamp<std::int64_t>(next - from, 0, static_cast<std::int64_t>(r.size()));
    if (h.start < 0) continue;
    double energy = 0, error = 0, cross = 0, own = 0;
    for (std::int64_t k = 0; k < h.length && from + k < end; ++k) {
      const double s = r[static_cast<std::size_t>(k)];
      const double got = c[static_cast<std::size_t>(from + k)];
      energy += gain * s * gain * s;
      error += (got - gain * s) * (got - gain * s);
      cross += got * s;
      own += s * s;
    }
    h.present = energy > 0 ? std::max(0.0, 1 - error / energy) : 1;
    h.gain = own > 0 ? cross / own : 0;
  }
  return heard;
}

inline std::vector<Heard> hear(const WaveSound& capture, const std::vector<Sent>& sent,
                               const CueFiles& files, double gain, std::int64_t late) {
  return hear(capture, sent, files, std::vector<double>(sent.size(), gain), late);
}

// The energy of the capture outside every cue heard: sound nobody sent.
inline double stray_energy(const WaveSound& capture, const std::vector<Heard>& heard) {
  std::vector<bool> cue(capture.samples.size());
  for (const Heard& h : heard)
    for (std::int64_t k = 0; h.start >= 0 && k < h.length; ++k)
      if (static_cast<std::size_t>(h.start + k) < cue.size())
        cue[static_cast<std::size_t>(h.start + k)] = true;
  double energy = 0;
  for (std::size_t i = 0; i < cue.size(); ++i)
    if (!cue[i]) energy += capture.samples[i] * capture.samples[i];
  return energy;
}

}  // namespace plindle::capture
