/*
 * Builds each sound effect from a fixed recipe of layers: MakeEffect mixes every layer, drawn by
 * Osc and Noise, into a buffer of doubles, scales the sum to a common peak, converts it to 8-bit
 * unsigned samples, wraps them with WaveFile and pads the file to the size the effect size table
 * gives. MakeAllEffects runs it once per table entry, and no state carries between calls.
 */
#include "tools/sound/effect_synth.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/game_tables.h"
#include "tools/sound_files.h"

namespace kdzsound {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The recipes' volumes are relative; this brings the sum to playing level.
constexpr double kEffectDrive = 1.55;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One layer of a sound: an oscillator swept from f0 to f1 over its length,
// shaped by attack and decay, optionally pulsed.
struct Layer {
  Wave wave;
  double f0, f1;        // Hz at the start and the end (exponential sweep)
  double start, length; // fraction of the effect's duration
  double volume;
  double attack = 0.01; // fraction of the layer
  double vibrato = 0;   // Hz of wobble depth
  double pulses = 0;    // amplitude pulses per layer (0 = none)
};

struct Recipe {
  const char* use;
  std::vector<Layer> layers;
  bool loop = false;  // loops cleanly: no fade at the ends
};

// Deterministic noise (the data set must be the same on every build).
double Noise(uint32_t i, uint32_t seed) {
  // Multiply and xor-shift steps mix index and seed; the low 16 bits map 0..65535 onto -1.0..1.0.
  uint32_t h = i * 2654435761u ^ seed * 2246822519u;
  h ^= h >> 13;
  h *= 3266489917u;
  h ^= h >> 16;
  return (h & 0xFFFF) / 32767.5 - 1.0;
}

// Recipes sit in effect number order; a layer reads wave, f0, f1, start, length, volume, then
// optionally attack, vibrato and pulses, so effect 8's last layer is noise at volume 0.08, attack
// 0.01, 4 pulses.
const Recipe& RecipeOf(int n) {
  using W = Wave;
  static const std::vector<Recipe> recipes = {
      /*0*/ {"one second left", {{W::Square, 1760, 1760, 0, 0.25, 0.5}, {W::Square, 1760, 1760, 0.4, 0.25, 0.5}, {W::Sine, 880, 880, 0, 0.7, 0.3}}},
      /*1*/ {"two seconds left", {{W::Square, 1568, 1568, 0, 0.3, 0.5}, {W::Square, 1568, 1568, 0.45, 0.3, 0.5}}},
      /*2*/ {"three seconds left", {{W::Square, 1397, 1397, 0, 0.3, 0.45}, {W::Square, 1397, 1397, 0.45, 0.3, 0.45}}},
      /*3*/ {"four seconds left", {{W::Square, 1319, 1319, 0, 0.35, 0.45}, {W::Sine, 660, 660, 0, 0.6, 0.3}}},
      /*4*/ {"five seconds left", {{W::Square, 1175, 1175, 0, 0.35, 0.45}, {W::Sine, 587, 587, 0, 0.6, 0.3}}},
      /*5*/ {"ten seconds left", {{W::Triangle, 988, 988, 0, 0.3, 0.6}, {W::Triangle, 784, 784, 0.35, 0.3, 0.6}}},
      /*6*/ {"fifteen seconds left", {{W::Triangle, 880, 880, 0, 0.3, 0.6}, {W::Triangle, 698, 698, 0.35, 0.3, 0.6}}},
      /*7*/ {"thirty seconds left", {{W::Triangle, 784, 784, 0, 0.25, 0.6}, {W::Triangle, 659, 659, 0.3, 0.25, 0.6}, {W::Triangle, 523, 523, 0.6, 0.35, 0.6}}},
      /*8*/ {"interlude chant loop", {{W::Square, 110, 110, 0, 0.25, 0.5, 0.02}, {W::Square, 165, 165, 0.25, 0.25, 0.5, 0.02}, {W::Square, 131, 131, 0.5, 0.25, 0.5, 0.02}, {W::Square, 196, 196, 0.75, 0.25, 0.5, 0.02}, {W::Noise, 3000, 3000, 0, 1, 0.08, 0.01, 0, 4}}, true},
      /*9*/ {"menu step down", {{W::Square, 660, 440, 0, 1, 0.5}}},
      /*10*/ {"cave drip", {{W::Sine, 1400, 700, 0, 0.15, 0.6}, {W::Sine, 900, 600, 0.3, 0.5, 0.2, 0.01, 8}}},
      /*11*/ {"lift call button", {{W::Square, 988, 988, 0, 0.45, 0.4}, {W::Square, 740, 740, 0.5, 0.45, 0.4}}},
      /*12*/ {"lift door slide", {{W::Noise, 900, 600, 0, 0.85, 0.5, 0.15, 0, 6}, {W::Saw, 140, 95, 0, 0.85, 0.3, 0.2, 4}, {W::Sine, 90, 45, 0.8, 0.2, 0.8, 0.01}, {W::Noise, 2500, 2500, 0.8, 0.1, 0.4}}},
      /*13*/ {"empty weapon click", {{W::Noise, 4000, 4000, 0, 0.3, 0.7}, {W::Square, 300, 200, 0, 0.2, 0.4}}},
      /*14*/ {"menu choose", {{W::Square, 784, 784, 0, 0.35, 0.45}, {W::Square, 1175, 1175, 0.35, 0.65, 0.45}}},
      /*15*/ {"lift halts", {{W::Noise, 800, 800, 0, 0.4, 0.6}, {W::Sine, 120, 60, 0, 0.6, 0.7}}},
      /*16*/ {"screen left", {{W::Triangle, 900, 200, 0, 1, 0.6}}},
      /*17*/ {"landing thud", {{W::Sine, 110, 40, 0, 1, 0.9}, {W::Noise, 500, 500, 0, 0.3, 0.4}}},
      /*18*/ {"energy charge (laser)", {{W::Saw, 200, 1600, 0, 1, 0.5, 0.05, 20}}},
      /*19*/ {"laser blast", {{W::Noise, 2000, 2000, 0, 1, 0.8}, {W::Sine, 90, 30, 0, 1, 0.7}}},
      /*20*/ {"laser cannon shot", {{W::Square, 2400, 300, 0, 0.7, 0.55}, {W::Saw, 1200, 150, 0, 1, 0.35}}},
      /*21*/ {"energy charge (gun)", {{W::Square, 300, 1200, 0, 1, 0.4, 0.05, 10}}},
      /*22*/ {"machine gun burst", {{W::Noise, 3000, 3000, 0, 1, 0.85, 0.005, 0, 4}, {W::Square, 180, 120, 0, 1, 0.3, 0.005, 0, 4}}},
      /*23*/ {"ricochet", {{W::Sine, 3200, 1800, 0, 1, 0.6, 0.01, 60}, {W::Noise, 5000, 5000, 0, 0.15, 0.5}}},
      /*24*/ {"force-field zap", {{W::Saw, 120, 120, 0, 1, 0.55, 0.01, 40}, {W::Noise, 6000, 6000, 0, 1, 0.3, 0.01, 0, 12}}},
      /*25*/ {"energy charge (flamer)", {{W::Noise, 1500, 1500, 0, 1, 0.4}, {W::Saw, 150, 900, 0, 1, 0.4}}},
      /*26*/ {"teleport shimmer", {{W::Sine, 400, 2400, 0, 1, 0.45, 0.2, 30}, {W::Triangle, 800, 4800, 0, 1, 0.25, 0.2, 0, 16}}},
      /*27*/ {"heroine plate", {{W::Square, 1200, 1200, 0, 0.3, 0.5}, {W::Noise, 3000, 3000, 0, 0.2, 0.3}}},
      /*28*/ {"portal whoosh", {{W::Noise, 1000, 1000, 0, 1, 0.5, 0.3}, {W::Sine, 200, 900, 0, 1, 0.4, 0.3, 25}}},
      /*29*/ {"trap door", {{W::Saw, 300, 180, 0, 0.6, 0.5, 0.01, 15}, {W::Noise, 600, 600, 0.5, 0.5, 0.6}}},
      /*30*/ {"creature drops in", {{W::Sine, 2000, 400, 0, 0.7, 0.5}, {W::Sine, 300, 120, 0.7, 0.3, 0.8}}},
      /*31*/ {"creature plate", {{W::Square, 500, 500, 0, 0.4, 0.5}, {W::Noise, 2000, 2000, 0, 0.2, 0.3}}},
      /*32*/ {"creature pops out", {{W::Sine, 200, 900, 0, 1, 0.8}}},
      /*33*/ {"falling whistle", {{W::Sine, 1800, 500, 0, 1, 0.55, 0.05, 10}}},
      /*34*/ {"creature squelched", {{W::Noise, 900, 900, 0, 0.5, 0.7}, {W::Sine, 300, 60, 0, 1, 0.7}}},
      /*35*/ {"creature boing", {{W::Sine, 250, 700, 0, 0.5, 0.7, 0.01, 30}, {W::Sine, 700, 350, 0.5, 0.5, 0.6}}},
      /*36*/ {"creature splat", {{W::Noise, 1200, 1200, 0, 0.6, 0.8}, {W::Sine, 220, 55, 0, 1, 0.7, 0.01, 20}}},
      /*37*/ {"hop and climb", {{W::Triangle, 330, 660, 0, 1, 0.6}}},
      /*38*/ {"distant rumble", {{W::Noise, 300, 300, 0, 1, 0.5, 0.2}, {W::Sine, 55, 45, 0, 1, 0.5, 0.2}}},
      /*39*/ {"flamer roar", {{W::Noise, 1500, 1500, 0, 1, 0.8, 0.05}, {W::Saw, 90, 70, 0, 1, 0.3, 0.05, 8}}},
      /*40*/ {"gear clank", {{W::Noise, 2500, 2500, 0, 0.2, 0.6}, {W::Square, 220, 220, 0.3, 0.2, 0.4}}},
      /*41*/ {"tick", {{W::Square, 2000, 2000, 0, 0.5, 0.5}}},
      /*42*/ {"creature re-forms", {{W::Sine, 60, 300, 0, 1, 0.7, 0.3, 20}, {W::Noise, 700, 700, 0, 0.6, 0.3, 0.5}}},
      /*43*/ {"switch", {{W::Noise, 3500, 3500, 0, 0.25, 0.7}, {W::Square, 600, 600, 0.1, 0.3, 0.4}}},
      /*44*/ {"energy charge (stasis)", {{W::Triangle, 500, 2000, 0, 1, 0.5, 0.05, 40}}},
      /*45*/ {"cave wind", {{W::Noise, 400, 400, 0, 1, 0.35, 0.3, 0, 3}, {W::Sine, 70, 90, 0, 1, 0.2, 0.3, 5}}, true},
      /*46*/ {"stasis hit", {{W::Sine, 2637, 2637, 0, 1, 0.4}, {W::Sine, 3520, 3520, 0, 0.7, 0.3}, {W::Sine, 1319, 1319, 0, 1, 0.3}}},
      /*47*/ {"stasis beam", {{W::Sine, 1000, 1000, 0, 1, 0.5, 0.01, 300}, {W::Triangle, 500, 700, 0, 1, 0.3}}},
      /*48*/ {"machine whirr", {{W::Saw, 150, 300, 0, 1, 0.5, 0.1, 10}}},
      /*49*/ {"attempt lost", {{W::Square, 392, 370, 0, 0.3, 0.45, 0.01, 6}, {W::Square, 370, 349, 0.3, 0.3, 0.45, 0.01, 6}, {W::Square, 349, 262, 0.6, 0.4, 0.45, 0.01, 8}}},
      /*50*/ {"menu step up", {{W::Square, 440, 660, 0, 1, 0.5}}},
      /*51*/ {"fanfare", {{W::Square, 523, 523, 0, 0.15, 0.4}, {W::Square, 659, 659, 0.15, 0.15, 0.4}, {W::Square, 784, 784, 0.3, 0.15, 0.4}, {W::Square, 1047, 1047, 0.45, 0.55, 0.45, 0.01, 6}, {W::Triangle, 262, 262, 0.45, 0.55, 0.4}}},
      /*52*/ {"flame sizzle", {{W::Noise, 5000, 5000, 0, 1, 0.6, 0.01, 0, 10}, {W::Saw, 120, 80, 0, 1, 0.2}}},
  };
  // at() throws std::out_of_range for an n outside 0..52.
  return recipes.at(size_t(n));
}

// Phase is counted in cycles and only its fraction is used, so 2.25 plays like 0.25.
double Osc(Wave w, double phase, uint32_t i, uint32_t seed) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * p);
    case Wave::Square: return p < 0.5 ? 0.8 : -0.8;
    case Wave::Saw: return 2 * p - 1;
    // Triangle climbs from -1 at p = 0 to 1 at p = 0.5 and falls back; p = 0.75 gives 0.
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    // Noise ignores the phase, so a noise layer's frequencies act only through the low-pass in
    // MakeEffect.
    case Wave::Noise: return Noise(i, seed);
  }
  return 0;
}

}  // namespace

// The 44-byte head: a RIFF size of 36 plus the data, a 16-byte fmt chunk for PCM (format 1), one
// channel, the rate as both sample and byte rate, block align 1, 8 bits, then the data chunk; an
// odd count gets no pad byte.
kdzdata::Bytes WaveFile(const std::vector<uint8_t>& samples, int rate) {
  kdzdata::Bytes f;
  kdzdata::PutAscii(f, "RIFF");
  kdzdata::PutLe32(f, uint32_t(36 + samples.size()));
  kdzdata::PutAscii(f, "WAVEfmt ");
  kdzdata::PutLe32(f, 16);
  kdzdata::PutLe16(f, 1);
  kdzdata::PutLe16(f, 1);
  kdzdata::PutLe32(f, uint32_t(rate));
  kdzdata::PutLe32(f, uint32_t(rate));
  kdzdata::PutLe16(f, 1);
  kdzdata::PutLe16(f, 8);
  kdzdata::PutAscii(f, "data");
  kdzdata::PutLe32(f, uint32_t(samples.size()));
  f.insert(f.end(), samples.begin(), samples.end());
  return f;
}

kdzdata::Bytes MakeEffect(int n, int size) {
  const Recipe& r = RecipeOf(n);
  // Room for the head (44 bytes) and a padding chunk of at least 8; an even
  // sample count keeps the data chunk free of a pad byte.
  int count = std::max(2, size - 44 - 16) & ~1;
  // E.g. size 5000 gives 5000 - 60 = 4940 samples; any size below 62 falls back to 2.
  std::vector<double> mix(size_t(count), 0.0);
  for (size_t li = 0; li < r.layers.size(); ++li) {
    const Layer& l = r.layers[li];
    // With count 940, a layer at start 0.4 and length 0.25 spans samples 376 to 610; len is at
    // least 1 so t never divides by zero.
    int s0 = int(l.start * count), len = std::max(1, int(l.length * count));
    double phase = 0;
    double lp = 0;  // one-pole low-pass state for shaped noise
    // A layer whose start plus length passes 1 is cut at the buffer's end.
    for (int i = 0; i < len && s0 + i < count; ++i) {
      double t = double(i) / len;
      // Exponential sweep: 660 to 440 Hz is about 539 Hz halfway (660 × sqrt(2/3)); f0 must be
      // nonzero.
      double f = l.f0 * std::pow(l.f1 / l.f0, t);
      // Vibrato moves the frequency up to ±vibrato Hz, six times a second from the layer's start.
      if (l.vibrato > 0) f += l.vibrato * std::sin(2 * kPi * 6 * i / kEffectRate);
      // Summing f / rate keeps the wave continuous while f changes.
      phase += f / kEffectRate;
      // Seed n * 16 + li gives each effect's layers their own noise, e.g. 132 for effect 8, layer
      // 4.
      double v = Osc(l.wave, phase, uint32_t(i), uint32_t(n * 16 + li));
      if (l.wave == Wave::Noise) {  // colour the noise: lower "frequency" = darker
        // An f0 of 3000 gives a = 0.5 and make-up gain 1.25; an f0 of 6000 or more gives a = 1,
        // which passes the noise unfiltered at gain 1.
        double a = std::min(1.0, l.f0 / 6000.0);
        lp += a * (v - lp);
        v = lp * (1.5 - a * 0.5);
      }
      double env;
      if (r.loop) {
        env = 1.0;
      } else {
        // A linear ramp over the first att of the layer, then (1 - progress)^1.5 down to zero at
        // its end; the 1e-3 floor keeps t / att finite.
        double att = std::max(1e-3, l.attack);
        env = t < att ? t / att : std::pow(1 - (t - att) / (1 - att), 1.5);
      }
      // A raised cosine starting at full level: 4 pulses fall silent at t = 0.125, 0.375, 0.625
      // and 0.875.
      if (l.pulses > 0) env *= 0.5 + 0.5 * std::cos(2 * kPi * l.pulses * t);
      mix[size_t(s0 + i)] += v * env * l.volume;
    }
  }
  // The layers' sum at the recipes' loudness, brought down as a whole when
  // its peak would pass kEffectPeak: no sample is clipped or squashed.
  double peak = 0;
  for (double& v : mix) {
    v *= kEffectDrive;
    peak = std::max(peak, std::abs(v));
  }
  // E.g. a driven peak of 1.2 gets gain 0.85 / 1.2 ≈ 0.71; a peak of 0.6 stays at gain 1, so quiet
  // effects are not raised.
  const double gain = peak > kEffectPeak ? kEffectPeak / peak : 1.0;
  // Loops start and end at the silent line so that repeats do not click.
  std::vector<uint8_t> samples(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    double v = mix[size_t(i)] * gain;
    if (r.loop) {
      // edge is the distance to the nearer end, so the first and last samples sit exactly on 128
      // and full level returns after 64.
      int edge = std::min(i, count - 1 - i);
      if (edge < 64) v *= edge / 64.0;
    }
    // Maps -1..1 onto 1..255; with |v| at most 0.85 every sample falls within 20..236.
    samples[size_t(i)] = uint8_t(std::lround(128 + 127 * v));
  }
  // PadToSize takes the file up to size, into the room kept free when count was chosen.
  kdzdata::Bytes file = WaveFile(samples, kEffectRate);
  std::string why;
  kdzdata::PadToSize(file, size_t(size), &why);
  return file;
}

// Entry i of the size table becomes effect i at sizes[i] bytes.
std::vector<kdzdata::Bytes> MakeAllEffects() {
  std::vector<int32_t> sizes = kdzdata::EffectSizeTable();
  std::vector<kdzdata::Bytes> effects;
  for (size_t i = 0; i < sizes.size(); ++i) effects.push_back(MakeEffect(int(i), sizes[i]));
  return effects;
}

}  // namespace kdzsound
