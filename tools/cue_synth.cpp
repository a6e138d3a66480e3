// The cue synthesiser: renders the machine's sound cues as 16-bit mono WAV files into a folder.
//
// Each cue is a list of notes (pulse, triangle, sine, FM or filtered noise voices with their own
// envelopes), mixed, scaled to the cue's level and written with a canonical RIFF header. Noise
// comes from fixed seeds, so every build writes the same bytes.
//
//   plindle-cue-synth OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cue_budgets.hpp"

namespace {

constexpr double kRate = plindle::kCueSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midi(double n) {
  return 440.0 * std::pow(2.0, (n - 69.0) / 12.0);
}

enum class Wave { pulse, triangle, sine, fm, noise };

// One voice over a span of the cue. Times are in ms from the start of the cue (at) or of the
// note; the note has faded to zero by the end of len.
struct Note {
  double at = 0;
  double len = 100;
  Wave wave = Wave::pulse;
  double f0 = 440;  // Hz
  double f1 = 0;    // > 0: glides exponentially from f0 to f1 across the note
  double amp = 1;
  double attack = 2;       // raised-cosine rise
  double decay = 0;        // exponential time constant; 0 holds the level
  double release = 8;      // raised-cosine fall at the end of the note
  double duty = 0.5;       // pulse width
  double ratio = 1;        // FM modulator : carrier
  double index = 0;        // FM modulation index at the start
  double index_decay = 0;  // its exponential time constant; 0 holds it
  double vibrato = 0;      // depth in semitones
  double vibrato_hz = 6;
  double lowpass = 0;   // one-pole cut-off in Hz; 0: off
  double highpass = 0;  // one-pole cut-off in Hz; 0: off
  std::uint32_t seed = 0x9E3779B9u;

  Note decays(double ms) const {
    return with([&](Note& n) { n.decay = ms; });
  }
  Note glides(double to_hz) const {
    return with([&](Note& n) { n.f1 = to_hz; });
  }
  Note releases(double ms) const {
    return with([&](Note& n) { n.release = ms; });
  }
  Note attacks(double ms) const {
    return with([&](Note& n) { n.attack = ms; });
  }
  Note filtered(double lo, double hi) const {
    return with([&](Note& n) { n.highpass = lo, n.lowpass = hi; });
  }
  Note wobbles(double semitones, double hz) const {
    return with([&](Note& n) { n.vibrato = semitones, n.vibrato_hz = hz; });
  }
  Note width(double d) const {
    return with([&](Note& n) { n.duty = d; });
  }

 private:
  template <class F>
  Note with(F f) const {
    Note n = *this;
    f(n);
    return n;
  }
};

Note pulse(double at, double len, double hz, double amp, double duty = 0.5) {
  Note n;
  n.at = at, n.len = len, n.wave = Wave::pulse, n.f0 = hz, n.amp = amp, n.duty = duty;
  return n;
}

Note triangle(double at, double len, double hz, double amp) {
  Note n = pulse(at, len, hz, amp);
  n.wave = Wave::triangle;
  return n;
}

Note sine(double at, double len, double hz, double amp) {
  Note n = pulse(at, len, hz, amp);
  n.wave = Wave::sine;
  return n;
}

// A two-operator FM bell: the index falls with the level, so the tone goes from clangy to pure.
Note bell(double at, double len, double hz, double amp, double ratio = 3.5, double index = 2.5) {
  Note n = pulse(at, len, hz, amp);
  n.wave = Wave::fm, n.ratio = ratio, n.index = index;
  n.attack = 1, n.decay = len / 3, n.index_decay = len / 4, n.release = len / 4;
  return n;
}

Note noise(double at, double len, double amp, std::uint32_t seed) {
  Note n = pulse(at, len, 0, amp);
  n.wave = Wave::noise, n.seed = seed, n.attack = 0.3;
  return n;
}

// Half a cosine from 0 to 1 as x goes from 0 to 1.
double smooth(double x) {
  return x >= 1 ? 1 : x <= 0 ? 0 : 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

// The polynomial band-limited step correction for a naive edge at phase 0.
double blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// Mixes one note into the cue, growing it as needed.
void render(const Note& n, std::vector<double>& out) {
  const auto start = static_cast<std::size_t>(std::lround(n.at * kRate / 1000));
  const auto count = static_cast<std::size_t>(std::lround(n.len * kRate / 1000));
  if (count < 2) return;
  if (out.size() < start + count) out.resize(start + count, 0.0);

  const double lp_a = n.lowpass > 0 ? 1 - std::exp(-kTwoPi * n.lowpass / kRate) : 1;
  const double hp_a = n.highpass > 0 ? 1 - std::exp(-kTwoPi * n.highpass / kRate) : 0;
  double phase = 0, mod_phase = 0, lp = 0, hp = 0;
  std::uint32_t rng = n.seed ? n.seed : 1;

  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;  // s
    const double ms = t * 1000;
    const double along = static_cast<double>(i) / static_cast<double>(count - 1);
    double hz = n.f1 > 0 ? n.f0 * std::pow(n.f1 / n.f0, along) : n.f0;
    if (n.vibrato > 0) hz *= std::pow(2.0, n.vibrato / 12 * std::sin(kTwoPi * n.vibrato_hz * t));
    const double dt = std::min(hz / kRate, 0.5);

    double v = 0;
    switch (n.wave) {
      case Wave::pulse: {
        v = phase < n.duty ? 1.0 : -1.0;
        v += blep(phase, dt);
        v -= blep(std::fmod(phase + 1 - n.duty, 1.0), dt);
        v -= 2 * n.duty - 1;  // no DC: a narrow pulse would otherwise thump
        break;
      }
      case Wave::triangle: v = 4 * std::abs(phase - 0.5) - 1; break;
      case Wave::sine: v = std::sin(kTwoPi * phase); break;
      case Wave::fm: {
        const double index = n.index * (n.index_decay > 0 ? std::exp(-ms / n.index_decay) : 1);
        v = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * mod_phase));
        mod_phase += dt * n.ratio;
        mod_phase -= std::floor(mod_phase);
        break;
      }
      case Wave::noise: {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        v = static_cast<double>(rng) / 2147483648.0 - 1.0;
        break;
      }
    }
    phase += dt;
    phase -= std::floor(phase);

    lp += lp_a * (v - lp);
    v = lp;
    if (n.highpass > 0) {
      hp += hp_a * (v - hp);
      v -= hp;
    }

    const double left_ms = static_cast<double>(count - 1 - i) * 1000 / kRate;
    double env = n.attack > 0 ? smooth(ms / n.attack) : 1;
    if (n.decay > 0) env *= std::exp(-ms / n.decay);
    env *= n.release > 0 ? smooth(left_ms / n.release) : (i + 1 < count ? 1 : 0);
    out[start + i] += n.amp * env * v;
  }
}

using Notes = std::vector<Note>;

// --- The recipes ------------------------------------------------------------------------------

Notes start() {
  // A bright two-step pick-up into a ringing note: the game is on.
  return {
      pulse(0, 75, midi(76), 0.5, 0.25).decays(60), pulse(75, 75, midi(83), 0.5, 0.25).decays(60),
      pulse(150, 160, midi(88), 0.5, 0.25).decays(70).releases(40), bell(150, 160, midi(88), 0.35)};
}

Notes like_it() {
  // "I LIKE IT": a pick-up, a scooped accent and a cheeky ringing top, over a bass bounce.
  Notes v = {pulse(0, 100, midi(69), 0.45, 0.25).decays(120),
             pulse(120, 200, midi(69), 0.5, 0.25).glides(midi(74)).decays(300),
             pulse(340, 110, midi(71), 0.45, 0.25).decays(120),
             pulse(470, 520, midi(79), 0.45, 0.25).decays(400).wobbles(0.25, 7).releases(120),
             bell(470, 520, midi(91), 0.3),
             pulse(120, 180, midi(50), 0.3, 0.5).filtered(0, 1500),
             pulse(470, 480, midi(55), 0.3, 0.5).filtered(0, 1500).decays(300).releases(100)};
  return v;
}

Notes reelstop() {
  // The clunk of a reel coming to rest: a falling low thump, a short gritty burst, a dull body.
  return {sine(0, 70, 160, 1.0).glides(50).attacks(0.7).decays(24).releases(20),
          noise(0, 22, 1.0, 0x2F6E2B1u).filtered(400, 3500).decays(6).releases(6),
          pulse(0, 45, 95, 0.35, 0.25).glides(70).filtered(0, 900).attacks(0.5).decays(12)};
}

Notes hold() {
  // Click-tick: two tight high transients, the second brighter.
  return {noise(0, 8, 0.8, 0x51ED270Bu).filtered(2500, 0).decays(1.5).releases(3),
          pulse(0, 25, midi(96), 0.4, 0.25).attacks(0.4).decays(6).releases(8),
          noise(24, 8, 0.6, 0x7A3B91Cu).filtered(4500, 0).decays(1.2).releases(3),
          pulse(24, 24, midi(100), 0.35, 0.25).attacks(0.4).decays(5).releases(8)};
}

Notes cancel() {
  // A soft blip that falls an octave.
  return {triangle(0, 150, 880, 0.9).glides(440).attacks(6).decays(90).releases(50),
          pulse(0, 150, 880, 0.15, 0.5).glides(440).filtered(0, 1200).attacks(6).decays(70)};
}

Notes okeydoke() {
  // "Okey-doke": two quick steps up and a settled, ringing third.
  return {pulse(0, 90, midi(74), 0.5, 0.25).decays(100),
          pulse(105, 90, midi(78), 0.5, 0.25).decays(100),
          pulse(210, 340, midi(81), 0.5, 0.25).decays(180).releases(90),
          bell(210, 340, midi(93), 0.3, 2.0, 1.5),
          pulse(210, 300, midi(62), 0.25, 0.5).filtered(0, 1200).decays(150)};
}

Notes badhold() {
  // A sour buzz, twice: two narrow pulses a semitone apart beat against each other.
  Notes v;
  for (int k = 0; k < 2; ++k) {
    const double at = k * 200;
    const double root = k == 0 ? 98 : 92;
    v.push_back(pulse(at, 170, root, 0.5, 0.125).filtered(0, 4000).attacks(4).releases(25));
    v.push_back(
        pulse(at, 170, root * 1.0595, 0.5, 0.125).filtered(0, 4000).attacks(4).releases(25));
    v.push_back(pulse(at, 170, root * 1.4142, 0.25, 0.5).filtered(0, 2000).attacks(4).releases(25));
  }
  return v;
}

Notes addnudge() {
  // A quick upward chirp for each nudge counted.
  return {pulse(0, 95, 660, 0.55, 0.125).glides(1320).attacks(1).releases(25),
          pulse(0, 95, 1320, 0.2, 0.5).glides(2640).attacks(1).decays(40).releases(25)};
}

Notes nudgenow() {
  // An alarm-like warble that breaks into a rising sweep and a bright bell: nudge now!
  Notes v;
  for (int k = 0; k < 8; ++k)
    v.push_back(pulse(k * 55, 55, midi(k % 2 ? 86 : 79), 0.5, 0.5).attacks(1).releases(6));
  v.push_back(pulse(440, 160, midi(79), 0.5, 0.25).glides(midi(91)).releases(10));
  v.push_back(pulse(600, 300, midi(91), 0.45, 0.25).decays(140).releases(80));
  v.push_back(bell(600, 300, midi(98), 0.35));
  return v;
}

Notes ping() {
  // A short, pure FM ping.
  Note n = bell(0, 75, midi(95), 1.0, 2.0, 1.5);
  n.attack = 0.5, n.decay = 22, n.index_decay = 12, n.release = 20;
  return {n};
}

Notes winner() {
  // A fast rising major arpeggio over two octaves and a ringing chord with bells.
  Notes v;
  const int run[] = {60, 64, 67, 72, 76, 79, 84};
  for (int k = 0; k < 7; ++k)
    v.push_back(pulse(k * 55, 75, midi(run[k]), 0.5, 0.25).decays(80).releases(15));
  for (int note : {72, 76, 79})
    v.push_back(pulse(400, 800, midi(note), 0.3, 0.25).decays(450).wobbles(0.12, 6).releases(200));
  v.push_back(bell(400, 800, midi(84), 0.45));
  v.push_back(bell(400, 800, midi(96), 0.2));
  v.push_back(pulse(400, 700, midi(48), 0.3, 0.5).filtered(0, 1200).decays(400).releases(200));
  return v;
}

Notes bonuswin() {
  // Three rising runs climbing key by key, a bell trill and a shimmering final chord.
  Notes v;
  const int runs[3][4] = {{65, 69, 72, 77}, {67, 71, 74, 79}, {72, 76, 79, 84}};
  double at = 0;
  for (const auto& run : runs)
    for (int note : run) {
      v.push_back(pulse(at, 65, midi(note), 0.5, 0.25).decays(70).releases(12));
      at += 50;
    }
  for (int k = 0; k < 10; ++k) {
    const int note = k % 2 ? 88 : 84;
    v.push_back(pulse(at, 50, midi(note), 0.4, 0.125).releases(10));
    v.push_back(bell(at, 90, midi(note), 0.25));
    at += 45;
  }
  for (int note : {72, 76, 79, 84})
    v.push_back(pulse(at, 650, midi(note), 0.25, 0.25).decays(400).wobbles(0.2, 7).releases(220));
  v.push_back(bell(at, 650, midi(96), 0.35));
  v.push_back(pulse(at, 600, midi(48), 0.3, 0.5).filtered(0, 1200).decays(350).releases(200));
  return v;
}

Notes repeat() {
  // A bugle-like charge: four rising calls, a short step back and a held top note.
  Notes v;
  auto call = [&](double at, double len, int note, double decay) {
    v.push_back(pulse(at, len, midi(note), 0.5, 0.25).attacks(8).decays(decay).releases(25));
    v.push_back(pulse(at, len, midi(note - 12), 0.35, 0.5)
                    .filtered(0, 2000)
                    .attacks(8)
                    .decays(decay)
                    .releases(25));
  };
  call(0, 100, 67, 300);
  call(115, 100, 72, 300);
  call(230, 100, 76, 300);
  call(345, 150, 79, 300);
  call(520, 120, 76, 300);
  call(660, 560, 79, 0);
  v.back().vibrato = 0.2;
  v.back().release = 220;
  v[v.size() - 2].vibrato = 0.2;
  v[v.size() - 2].release = 220;
  return v;
}

Notes yesno() {
  // A two-tone see-saw, high and low, as YES and NO take turns.
  Notes v;
  for (int k = 0; k < 4; ++k)
    v.push_back(pulse(k * 100, 85, midi(k % 2 ? 81 : 88), 0.5, 0.5)
                    .filtered(0, 3000)
                    .attacks(3)
                    .decays(120)
                    .releases(15));
  return v;
}

Notes norepeat() {
  // The sad trombone: three falling steps and a long drooping wobble.
  Notes v;
  const int steps[] = {67, 66, 65};
  for (int k = 0; k < 3; ++k) {
    v.push_back(
        pulse(k * 260, 240, midi(steps[k]), 0.5, 0.5).filtered(0, 1800).attacks(15).releases(40));
    v.push_back(triangle(k * 260, 240, midi(steps[k] - 12), 0.35).attacks(15).releases(40));
  }
  v.push_back(pulse(780, 560, midi(64), 0.5, 0.5)
                  .glides(midi(62.5))
                  .filtered(0, 1500)
                  .attacks(15)
                  .wobbles(0.4, 5)
                  .decays(600)
                  .releases(200));
  v.push_back(
      triangle(780, 560, midi(52), 0.35).glides(midi(50.5)).attacks(15).decays(600).releases(200));
  return v;
}

Notes win() {
  // A bright two-note blip for each step of a payment.
  return {pulse(0, 40, midi(88), 0.5, 0.25).attacks(1).releases(6),
          pulse(38, 60, midi(95), 0.5, 0.25).attacks(1).decays(35).releases(20),
          bell(38, 60, midi(95), 0.25, 2.0, 1.2)};
}

Notes win2bank() {
  // A coin dropping: inharmonic metallic partials with fast decays, then a smaller bounce.
  Notes v;
  const double partials[][3] = {// Hz, amplitude, decay ms
                                {2850, 0.50, 22},
                                {4310, 0.40, 16},
                                {6120, 0.30, 11},
                                {8190, 0.20, 7}};
  for (double at : {0.0, 30.0}) {
    const double size = at == 0 ? 1.0 : 0.45;
    for (const auto& p : partials)
      v.push_back(sine(at, at == 0 ? 34 : 35, p[0] * (at == 0 ? 1 : 1.02), p[1] * size)
                      .attacks(0.3)
                      .decays(p[2] * (at == 0 ? 1 : 0.7))
                      .releases(8));
    Note clang = bell(at, at == 0 ? 34 : 35, 3520, 0.35 * size, 1.41, 3.0);
    clang.attack = 0.3, clang.decay = 12, clang.index_decay = 6, clang.release = 8;
    v.push_back(clang);
    v.push_back(noise(at, 4, 0.3 * size, at == 0 ? 0x1234567u : 0x7654321u)
                    .filtered(5000, 0)
                    .decays(1)
                    .releases(2));
  }
  return v;
}

// --- The table the program writes ---------------------------------------------------------------

struct CueRecipe {
  std::string_view file;
  std::string_view what;
  int budget_ms;
  double level_db;  // peak level of the written file
  Notes (*notes)();
};

constexpr CueRecipe kRecipes[] = {
    {"start.wav", "two-step pick-up into a ringing note", plindle::cue_budget_ms("start.wav"), -3,
     start},
    {"like-it.wav", "I LIKE IT: pick-up, scooped accent, ringing top",
     plindle::cue_budget_ms("like-it.wav"), -1.5, like_it},
    {"reelstop.wav", "clunk: falling low thump and short noise burst",
     plindle::cue_budget_ms("reelstop.wav"), -3, reelstop},
    {"hold.wav", "click-tick: two high transients", plindle::cue_budget_ms("hold.wav"), -6, hold},
    {"cancel.wav", "soft blip falling an octave", plindle::cue_budget_ms("cancel.wav"), -5, cancel},
    {"okeydoke.wav", "okey-doke: two quick steps up and a ringing third",
     plindle::cue_budget_ms("okeydoke.wav"), -2, okeydoke},
    {"badhold.wav", "sour double buzz of beating narrow pulses",
     plindle::cue_budget_ms("badhold.wav"), -3, badhold},
    {"addnudge.wav", "quick upward chirp", plindle::cue_budget_ms("addnudge.wav"), -4, addnudge},
    {"nudgenow.wav", "warble, rising sweep and bell", plindle::cue_budget_ms("nudgenow.wav"), -1.5,
     nudgenow},
    {"ping.wav", "short pure FM ping", plindle::cue_budget_ms("ping.wav"), -6, ping},
    {"winner.wav", "rising two-octave arpeggio into a ringing chord",
     plindle::cue_budget_ms("winner.wav"), -1.5, winner},
    {"win.wav", "bright two-note payment blip", plindle::cue_budget_ms("win.wav"), -4, win},
    {"win2bank.wav", "coin clink: metallic partials and a bounce",
     plindle::cue_budget_ms("win2bank.wav"), -4, win2bank},
    {"bonuswin.wav", "three climbing runs, a bell trill and a shimmering chord",
     plindle::cue_budget_ms("bonuswin.wav"), -1.5, bonuswin},
    {"repeat.wav", "bugle charge fanfare", plindle::cue_budget_ms("repeat.wav"), -1.5, repeat},
    {"yesno.wav", "high-low see-saw", plindle::cue_budget_ms("yesno.wav"), -3, yesno},
    {"norepeat.wav", "sad trombone: falling steps and a drooping wobble",
     plindle::cue_budget_ms("norepeat.wav"), -2, norepeat},
};
static_assert(std::size(kRecipes) == plindle::kCueBudgets.size(), "one recipe per cue budget");

// 16-bit samples of a cue, scaled so its peak sits at level_db.
std::vector<std::int16_t> synthesise(const CueRecipe& cue) {
  std::vector<double> mix;
  for (const Note& n : cue.notes()) render(n, mix);
  double peak = 0;
  for (double s : mix) peak = std::max(peak, std::abs(s));
  const double gain = peak > 0 ? std::pow(10.0, cue.level_db / 20) / peak : 0;
  std::vector<std::int16_t> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const double s = std::clamp(std::round(mix[i] * gain * 32767), -32767.0, 32767.0);
    pcm[i] = static_cast<std::int16_t>(s);
  }
  return pcm;
}

void put(std::ostream& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// A canonical 44-byte RIFF/WAVE header (PCM, mono, 16 bit) and the samples, little-endian.
bool write_wav(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const auto data_bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  put(out, 36 + data_bytes, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, plindle::kCueSampleRate, 4);
  put(out, plindle::kCueSampleRate * 2, 4);
  put(out, 2, 2);  // bytes per frame
  put(out, 16, 2);
  out.write("data", 4);
  put(out, data_bytes, 4);
  for (std::int16_t s : pcm) put(out, static_cast<std::uint16_t>(s), 2);
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: plindle-cue-synth OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "plindle-cue-synth: cannot create " << dir << ": " << ec.message() << '\n';
    return 1;
  }
  for (const CueRecipe& cue : kRecipes) {
    if (cue.budget_ms <= 0) {
      std::cerr << "plindle-cue-synth: " << cue.file << " has no length budget\n";
      return 1;
    }
    if (cue.level_db > plindle::kCuePeakCeilingDb - 0.2) {
      std::cerr << "plindle-cue-synth: " << cue.file << " is set above the peak ceiling\n";
      return 1;
    }
    const std::vector<std::int16_t> pcm = synthesise(cue);
    const double ms = static_cast<double>(pcm.size()) * 1000 / plindle::kCueSampleRate;
    if (pcm.empty() || ms > cue.budget_ms) {
      std::cerr << "plindle-cue-synth: " << cue.file << " lasts " << ms << " ms, over its "
                << cue.budget_ms << " ms budget\n";
      return 1;
    }
    if (!write_wav(dir / std::string(cue.file), pcm)) {
      std::cerr << "plindle-cue-synth: cannot write " << (dir / std::string(cue.file)) << '\n';
      return 1;
    }
  }
  return 0;
}
