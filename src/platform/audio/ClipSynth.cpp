#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>

#include "platform/audio/AudioClip.h"

namespace audio {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = ClipSynth::kSampleRate;

// A small deterministic noise source (xorshift), so noisy clips repeat exactly.
class Noise {
public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  double Next() { // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

private:
  std::uint32_t state_;
};

using Buffer = std::vector<double>;

std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate + 0.5); }

// Attack-decay envelope: rises over `attack` seconds, then falls exponentially with time constant `decay`.
double Envelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Adds a tone starting at `start` whose frequency moves from f0 to f1 over `duration`.
void AddTone(Buffer& b, double start, double duration, double f0, double f1, double gain, double attack,
             double decay, int harmonics = 1) {
  const std::size_t first = Frames(start);
  const std::size_t count = Frames(duration);
  double phase = 0;
  for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
    const double t = i / kRate;
    const double f = f0 + (f1 - f0) * (t / duration);
    phase += 2 * kPi * f / kRate;
    double v = 0;
    for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * h) / h;
    // A short tail-off at the very end, so no tone ends in a click.
    const double tail = std::min(1.0, (duration - t) * 200.0);
    b[first + i] += gain * v * Envelope(t, attack, decay) * tail;
  }
}

// Adds noise through a one-pole filter: `smooth` near 0 is bright hiss, near 1 a dull rumble.
// The level follows `shape(t)` over `duration`.
void AddNoise(Buffer& b, double start, double duration, double gain, double smooth, std::uint32_t seed,
              const std::function<double(double)>& shape) {
  Noise noise(seed);
  const std::size_t first = Frames(start);
  const std::size_t count = Frames(duration);
  double low = 0;
  for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
    const double t = i / kRate;
    const double n = noise.Next();
    low = smooth * low + (1 - smooth) * n;
    const double v = smooth > 0 ? low / std::sqrt(1 - smooth) : n;
    b[first + i] += gain * v * shape(t / duration);
  }
}

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Music: a chord progression of four bars, arpeggiated over a soft pad with a bass note,
// repeated to fill the clip. Bars are whole numbers of samples, so the clip loops seamlessly
// when its length is a whole number of bars.
void Music(Buffer& b, const int (&roots)[4], const bool (&major)[4], double barSeconds, double stepSeconds,
           int melodyOffset) {
  static constexpr int kMajor[3] = {0, 4, 7};
  static constexpr int kMinor[3] = {0, 3, 7};
  const std::size_t barFrames = Frames(barSeconds);
  Buffer loop(barFrames * 4, 0.0);
  for (int bar = 0; bar < 4; ++bar) {
    const int root = roots[bar];
    const int* chord = major[bar] ? kMajor : kMinor;
    const double barStart = static_cast<double>(bar * barFrames) / kRate;
    // Pad and bass for the whole bar.
    for (int k = 0; k < 3; ++k)
      AddTone(loop, barStart, barSeconds, NoteHz(root + chord[k]), NoteHz(root + chord[k]), 0.05, 0.2, 4.0);
    AddTone(loop, barStart, barSeconds, NoteHz(root - 24), NoteHz(root - 24), 0.18, 0.02, 0.6, 3);
    // The arpeggio climbs the chord and comes back.
    static constexpr int kPattern[8] = {0, 1, 2, 3, 2, 1, 0, 2};
    const int steps = static_cast<int>(barSeconds / stepSeconds + 0.5);
    for (int s = 0; s < steps; ++s) {
      const int p = kPattern[s % 8];
      const int note = root + melodyOffset + (p == 3 ? 12 : chord[p]);
      AddTone(loop, barStart + s * stepSeconds, stepSeconds, NoteHz(note), NoteHz(note), 0.12, 0.005, 0.12, 2);
    }
  }
  for (std::size_t i = 0; i < b.size(); ++i) b[i] += loop[i % loop.size()];
}

// A wooden crash: a bright noise crack, a low knock at `knockHz` and a dozen splinter clicks
// thinning out over the clip.
void WoodCrash(Buffer& b, double len, std::uint32_t seed, double knockHz) {
  AddNoise(b, 0, 0.08, 0.9, 0.35, seed, [](double u) { return std::exp(-6 * u); });
  AddTone(b, 0, 0.25, knockHz, knockHz * 0.7, 0.45, 0.001, 0.08, 3);
  Noise n(seed + 100);
  for (int i = 0; i < 12; ++i) {
    const double u = n.Next() * 0.5 + 0.5;
    const double t = 0.05 + u * u * (len - 0.12);
    AddNoise(b, t, 0.03, 0.35 * (1 - u * 0.7), 0.2, seed + 200 + static_cast<std::uint32_t>(i),
             [](double v) { return 1 - v; });
  }
}

struct Recipe {
  double naturalLength;
  std::function<void(Buffer&, double length)> draw;
  // Frames after which the sound repeats exactly (0: it does not): such a clip keeps one period.
  std::size_t periodFrames = 0;
};

// The music's bars, in seconds: four of them make the loop.
constexpr double kGameMusicBar = 2.0;
constexpr double kMenuMusicBar = 2.5;

const std::map<std::string, Recipe>& Recipes() {
  static const std::map<std::string, Recipe> recipes = {
      // A crisp click: a very short high tick over a burst of bright noise.
      {"ButtonSound", {0.12, [](Buffer& b, double) {
         AddTone(b, 0, 0.04, 2200, 1800, 0.5, 0.0005, 0.008);
         AddNoise(b, 0, 0.02, 0.35, 0.0, 11, [](double u) { return 1 - u; });
       }}},
      // A rising blip for windows that open.
      {"PopUp", {0.3, [](Buffer& b, double len) {
         AddTone(b, 0, len, 420, 1250, 0.55, 0.01, 0.12, 2);
       }}},
      // A coin: two bright bell tones, the second a fourth above, each with a metallic overtone.
      {"Buy", {0.6, [](Buffer& b, double len) {
         AddTone(b, 0, 0.12, NoteHz(26), NoteHz(26), 0.35, 0.002, 0.08);
         AddTone(b, 0, 0.12, NoteHz(26) * 2.76, NoteHz(26) * 2.76, 0.12, 0.002, 0.05);
         AddTone(b, 0.08, len - 0.08, NoteHz(31), NoteHz(31), 0.4, 0.002, 0.2);
         AddTone(b, 0.08, len - 0.08, NoteHz(31) * 2.76, NoteHz(31) * 2.76, 0.14, 0.002, 0.1);
       }}},
      // A spray can: bright hiss that swells and fades.
      {"Recolor", {0.4, [](Buffer& b, double len) {
         AddNoise(b, 0, len, 0.45, 0.05, 23, [](double u) { return std::sin(kPi * u) * (0.8 + 0.2 * std::sin(u * 60)); });
       }}},
      // A ratchet: a row of short dull clicks speeding up.
      {"PartsInstall", {0.5, [](Buffer& b, double len) {
         double t = 0;
         for (int i = 0; t < len - 0.03; ++i) {
           AddNoise(b, t, 0.02, 0.6, 0.6, 31u + static_cast<std::uint32_t>(i), [](double u) { return 1 - u; });
           AddTone(b, t, 0.02, 900, 700, 0.25, 0.0005, 0.005);
           t += 0.06 - 0.004 * std::min(i, 8);
         }
       }}},
      // A door creak: a scratchy low tone sliding up with a wobble.
      {"DoorOpen", {0.5, [](Buffer& b, double len) {
         Noise n(41);
         double phase = 0;
         for (std::size_t i = 0; i < b.size(); ++i) {
           const double t = i / kRate;
           const double f = 180 + 220 * (t / len) + 25 * std::sin(t * 70);
           phase += 2 * kPi * f / kRate;
           const double saw = std::fmod(phase / (2 * kPi), 1.0) * 2 - 1;
           b[i] += 0.3 * saw * (0.7 + 0.3 * n.Next()) * std::sin(kPi * std::min(1.0, t / len));
         }
       }}},
      // A door closing: a dull thud with a short latch click.
      {"DoorClose", {0.4, [](Buffer& b, double) {
         AddTone(b, 0, 0.3, 110, 55, 0.8, 0.002, 0.07);
         AddNoise(b, 0, 0.12, 0.5, 0.9, 53, [](double u) { return 1 - u; });
         AddTone(b, 0.09, 0.03, 1500, 1200, 0.2, 0.0005, 0.006);
       }}},
      // A whoosh: filtered noise rising and falling.
      {"SpawnFX", {0.5, [](Buffer& b, double len) {
         AddNoise(b, 0, len, 0.7, 0.85, 61, [](double u) { return std::pow(std::sin(kPi * u), 2); });
         AddTone(b, 0, len, 200, 600, 0.12, 0.2, 0.3);
       }}},
      // Confetti: a shower of tiny high pings at scattered moments.
      {"Confetti", {1.2, [](Buffer& b, double len) {
         Noise n(71);
         for (int i = 0; i < 24; ++i) {
           const double t = (n.Next() * 0.5 + 0.5) * (len - 0.15);
           const double f = 2000 + (n.Next() * 0.5 + 0.5) * 2500;
           AddTone(b, t, 0.12, f, f, 0.12, 0.001, 0.03);
         }
       }}},
      // A checkpoint: a bright ding-ding, a major third apart.
      {"Checkpoint", {0.4, [](Buffer& b, double len) {
         AddTone(b, 0, 0.18, NoteHz(19), NoteHz(19), 0.4, 0.002, 0.08, 2);
         AddTone(b, 0.14, len - 0.14, NoteHz(23), NoteHz(23), 0.45, 0.002, 0.12, 2);
       }}},
      // A pickup: a quick bright blip that jumps up an octave.
      {"Collect", {0.3, [](Buffer& b, double) {
         AddTone(b, 0, 0.07, NoteHz(15), NoteHz(15), 0.4, 0.002, 0.05, 3);
         AddTone(b, 0.07, 0.2, NoteHz(27), NoteHz(27), 0.4, 0.002, 0.07, 3);
       }}},
      // Wooden crates breaking: a sharp crack, a hollow knock and splinters rattling down;
      // three takes so a run of crates does not repeat itself.
      {"CrashWood1", {0.6, [](Buffer& b, double len) { WoodCrash(b, len, 81, 150); }}},
      {"CrashWood2", {0.6, [](Buffer& b, double len) { WoodCrash(b, len, 82, 120); }}},
      {"CrashWood3", {0.6, [](Buffer& b, double len) { WoodCrash(b, len, 83, 180); }}},
      // A car hitting something: a low body thump with a short metal clank over it.
      {"Impact", {0.5, [](Buffer& b, double) {
         AddTone(b, 0, 0.35, 90, 45, 0.7, 0.002, 0.09, 3);
         AddNoise(b, 0, 0.12, 0.6, 0.5, 91, [](double u) { return std::exp(-5 * u); });
         AddTone(b, 0.005, 0.2, 620, 560, 0.12, 0.001, 0.05, 4);
       }}},
      // Driving music: C - Am - F - G with a quick arpeggio.
      {"GameMusic", {8.0, [](Buffer& b, double) {
         static constexpr int kRoots[4] = {3, 0, -4, -2};
         static constexpr bool kMajorChord[4] = {true, false, true, true};
         Music(b, kRoots, kMajorChord, kGameMusicBar, 0.125, 12);
       }, Frames(kGameMusicBar) * 4}},
      // Menu music: slower and lower, G - Em - C - D.
      {"MenuMusic", {10.0, [](Buffer& b, double) {
         static constexpr int kRoots[4] = {-2, -5, -9, -7};
         static constexpr bool kMajorChord[4] = {true, false, true, true};
         Music(b, kRoots, kMajorChord, kMenuMusicBar, 0.3125, 12);
       }, Frames(kMenuMusicBar) * 4}},
      // The car's engine: a low buzzy hum with some rumble; 1 s with whole cycles so it loops.
      {"Engine", {1.0, [](Buffer& b, double) {
         AddTone(b, 0, 2.0, 60, 60, 0.35, 0.0, 1e9, 6);
         AddTone(b, 0, 2.0, 120, 120, 0.12, 0.0, 1e9, 3);
         Noise n(81);
         double low = 0;
         for (double& s : b) {
           low = 0.97 * low + 0.03 * n.Next();
           s += 0.6 * low;
         }
       }}},
      // Tyres squealing: a wavering high tone over hiss.
      {"Skid", {1.0, [](Buffer& b, double) {
         double phase = 0;
         Noise n(91);
         for (std::size_t i = 0; i < b.size(); ++i) {
           const double t = i / kRate;
           phase += 2 * kPi * (1100 + 60 * std::sin(2 * kPi * 5 * t)) / kRate;
           b[i] += 0.3 * std::sin(phase) + 0.15 * n.Next();
         }
       }}},
  };
  return recipes;
}

} // namespace

bool ClipSynth::HasRecipe(const std::string& name) { return Recipes().count(name) != 0; }

namespace {

const Recipe& RecipeOf(const std::string& name) {
  static const Recipe fallback{0.2, [](Buffer& b, double len) { AddTone(b, 0, len, 660, 660, 0.4, 0.005, 0.06); }};
  const auto& recipes = Recipes();
  auto it = recipes.find(name);
  return it != recipes.end() ? it->second : fallback;
}

double LengthOf(const Recipe& recipe, double lengthSeconds) {
  return std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : recipe.naturalLength;
}

// The first `frames` frames of the recipe's sound at `length`, as 16-bit samples.
std::vector<std::int16_t> Draw(const Recipe& recipe, double length, std::size_t frames) {
  Buffer mix(std::max<std::size_t>(1, frames), 0.0);
  recipe.draw(mix, length);
  std::vector<std::int16_t> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32000.0));
  return out;
}

} // namespace

std::vector<std::int16_t> ClipSynth::Render(const std::string& name, double lengthSeconds) {
  const Recipe& recipe = RecipeOf(name);
  const double length = LengthOf(recipe, lengthSeconds);
  return Draw(recipe, length, Frames(length));
}

std::shared_ptr<const AudioClip> ClipSynth::Make(const std::string& name, const std::string& path,
                                                 double lengthSeconds) {
  const Recipe& recipe = RecipeOf(name);
  const double length = LengthOf(recipe, lengthSeconds);
  // A sound that repeats keeps one period: the music's minutes cost seconds of samples.
  if (recipe.periodFrames > 0 && Frames(length) > recipe.periodFrames)
    return std::make_shared<const AudioClip>(name, path, Draw(recipe, length, recipe.periodFrames), kSampleRate, 1,
                                             static_cast<double>(Frames(length)) / kRate);
  return std::make_shared<const AudioClip>(name, path, Draw(recipe, length, Frames(length)), kSampleRate, 1);
}

std::shared_ptr<const AudioClip> ClipSynth::EngineLoop() {
  static const auto clip = Make("Engine", {}, 1.0);
  return clip;
}

std::shared_ptr<const AudioClip> ClipSynth::Impact() {
  static const auto clip = Make("Impact", {}, 0.5);
  return clip;
}

std::shared_ptr<const AudioClip> ClipSynth::SkidLoop() {
  static const auto clip = Make("Skid", {}, 1.0);
  return clip;
}

void ClipSynth::MakeCarClipsAhead() {
  // Each clip is a function's own static: a caller meanwhile waits for the one being made.
  static std::once_flag once;
  static std::future<void> ahead; // waited for at exit
  std::call_once(once, [] {
    ahead = std::async(std::launch::async, [] {
      EngineLoop();
      SkidLoop();
      Impact();
    });
  });
}

} // namespace audio
