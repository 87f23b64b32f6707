#include "tools/sound/song_book.h"

#include <algorithm>
#include <string>

#include "tools/game_tables.h"
#include "tools/sound_files.h"

namespace kdzsound {
namespace {

constexpr int kDivision = 96;  // ticks per beat

struct Note {
  uint32_t tick, length;
  uint8_t channel, key, velocity;
};

// How loud a song plays, set per song so that every song a player hears
// comes out equally loud through the kit at the same levels: the channel
// volume of every part (General MIDI's default is 100; the synthesizer's
// gain follows its square) and every note's velocity in percent of the
// composed one (kept within 127).
struct Loudness {
  uint8_t volume = 100;
  int velocity = 100;
};

struct Style {
  int tempo;             // beats per minute
  int root;              // MIDI key of the tonic (bass octave)
  bool minor;
  int program[3];        // GM programs: lead, chords, bass
  std::vector<int> progression;  // scale degrees (0-based) per bar
  int bars;
  int drums;             // 0 none, 1 light, 2 driving
  uint32_t seed;
  Loudness loudness;
};

uint32_t Mix(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x632BE5ABu) * 0x85EBCA6Bu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 13;
  return h;
}

int ScaleKey(int root, bool minor, int degree) {
  static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
  int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int d = degree - octave * 7;
  return root + 12 * octave + (minor ? kMinor[d] : kMajor[d]);
}

struct MotifNote {
  uint32_t pos, length;
  int step;  // scale steps from the chord's root, an octave up
};

// A one-bar motif from the song's seed: a rhythm of eighths and quarters
// with a rest or two, moving by small steps between chord tones.
std::vector<MotifNote> MotifOf(uint32_t seed) {
  std::vector<MotifNote> m;
  uint32_t pos = 0;
  int step = 0;
  int i = 0;
  while (pos < 4 * kDivision) {
    uint32_t h = Mix(seed, uint32_t(i++));
    uint32_t len = (h % 3 == 0) ? kDivision : kDivision / 2;
    if (pos + len > 4 * kDivision) len = 4 * kDivision - pos;
    if (pos % kDivision == 0) {
      static const int kChordTones[5] = {0, 2, 4, 2, 0};
      step = kChordTones[(h >> 4) % 5];
    } else {
      step += int((h >> 8) % 3) - 1;
    }
    if (h % 9 != 4 || pos == 0) m.push_back({pos, len, step});
    pos += len;
  }
  return m;
}

std::vector<Note> Compose(const Style& s) {
  std::vector<Note> notes;
  const uint32_t bar = 4 * kDivision;
  for (int b = 0; b < s.bars; ++b) {
    int chord = s.progression[size_t(b) % s.progression.size()];
    uint32_t t0 = uint32_t(b) * bar;
    // bass: root on the beat, fifth on the off-beat
    for (int beat = 0; beat < 4; ++beat) {
      int deg = (beat % 2 == 0) ? chord : chord + 4;
      notes.push_back({t0 + uint32_t(beat) * kDivision, kDivision - 8, 1, uint8_t(ScaleKey(s.root, s.minor, deg)), 92});
    }
    // chords: a triad held for the bar
    for (int k = 0; k < 3; ++k)
      notes.push_back({t0, bar - 12, 2, uint8_t(ScaleKey(s.root + 12, s.minor, chord + 2 * k)), 58});
    // melody: one motif of the song, moved onto each bar's chord; every
    // second bar answers it with the motif turned upside down, and every
    // fourth bar ends the phrase on a long chord tone
    const std::vector<MotifNote> motif = MotifOf(s.seed);
    bool answer = b % 2 == 1, cadence = b % 4 == 3;
    for (const MotifNote& m : motif) {
      if (cadence && m.pos >= 2 * kDivision) break;
      int deg = chord + 7 + (answer ? -m.step : m.step);
      notes.push_back({t0 + m.pos, m.length - 6, 0, uint8_t(ScaleKey(s.root + 12, s.minor, deg)),
                       uint8_t(m.pos % kDivision == 0 ? 100 : 84)});
    }
    if (cadence) notes.push_back({t0 + 2 * kDivision, 2 * kDivision - 12, 0, uint8_t(ScaleKey(s.root + 12, s.minor, chord + 7)), 96});
    // drums on channel 10 (index 9)
    if (s.drums > 0)
      for (int e = 0; e < 8; ++e) {
        uint32_t t = t0 + uint32_t(e) * kDivision / 2;
        if (e % 4 == 0) notes.push_back({t, 24, 9, 36, 100});                 // kick
        if (e % 4 == 2) notes.push_back({t, 24, 9, 38, 90});                  // snare
        if (s.drums > 1 || e % 2 == 0) notes.push_back({t, 12, 9, 42, 60});   // hat
      }
  }
  return notes;
}

void PutVlq(kdzdata::Bytes& out, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = uint8_t(v & 0x7F);
  while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7F));
  while (n) out.push_back(buf[--n]);
}

// A format-0 file: tempo, programs, volumes, the notes, the end of the
// track at `endTick` (a whole bar, so that a repeat keeps the beat).
kdzdata::Bytes WriteMidi(const std::vector<Note>& notes, int tempo, const int program[3], uint32_t endTick,
                         const Loudness& loudness) {
  struct Event {
    uint32_t tick;
    int order;  // note-offs before note-ons at the same tick
    uint8_t status, a, b;
  };
  std::vector<Event> events;
  for (const Note& n : notes) {
    const int velocity = std::clamp(int(n.velocity) * loudness.velocity / 100, 1, 127);
    events.push_back({n.tick, 1, uint8_t(0x90 | n.channel), n.key, uint8_t(velocity)});
    events.push_back({n.tick + n.length, 0, uint8_t(0x80 | n.channel), n.key, 0});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& x, const Event& y) { return x.tick != y.tick ? x.tick < y.tick : x.order < y.order; });
  kdzdata::Bytes track;
  uint32_t usPerBeat = uint32_t(60000000 / tempo);
  track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03, uint8_t(usPerBeat >> 16), uint8_t(usPerBeat >> 8), uint8_t(usPerBeat)});
  for (int ch = 0; ch < 3; ++ch) track.insert(track.end(), {0x00, uint8_t(0xC0 | ch), uint8_t(program[ch])});
  if (!notes.empty())
    for (int ch : {0, 1, 2, 9}) track.insert(track.end(), {0x00, uint8_t(0xB0 | ch), 7, loudness.volume});
  uint32_t now = 0;
  uint8_t running = 0;
  for (const Event& e : events) {
    PutVlq(track, e.tick - now);
    now = e.tick;
    if (e.status != running) track.push_back(e.status);
    running = e.status;
    track.push_back(e.a);
    track.push_back(e.b);
  }
  PutVlq(track, endTick > now ? endTick - now : 0);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});
  kdzdata::Bytes f;
  kdzdata::PutAscii(f, "MThd");
  kdzdata::PutBe32(f, 6);
  kdzdata::PutBe16(f, 0);
  kdzdata::PutBe16(f, 1);
  kdzdata::PutBe16(f, kDivision);
  kdzdata::PutAscii(f, "MTrk");
  kdzdata::PutBe32(f, uint32_t(track.size()));
  f.insert(f.end(), track.begin(), track.end());
  return f;
}

bool StyleOf(int n, Style& s) {
  switch (n) {
    case 163: s = {112, 45, true, {80, 48, 38}, {0, 5, 3, 4, 0, 5, 6, 4}, 32, 1, 163, {78, 100}}; return true;  // title and menus
    case 89: s = {132, 48, false, {72, 0, 33}, {0, 3, 4, 0, 5, 3, 1, 4}, 16, 1, 89, {127, 105}}; return true;   // first challenge
    case 29: s = {104, 43, true, {11, 89, 32}, {0, 6, 5, 4}, 16, 1, 29, {127, 117}}; return true;              // second
    case 80: s = {152, 47, true, {81, 61, 38}, {0, 0, 5, 4}, 16, 2, 80, {72, 100}}; return true;               // against the clock
    case 14: s = {122, 41, false, {62, 4, 36}, {0, 4, 5, 3}, 16, 1, 14, {89, 100}}; return true;               // fourth
    case 64: s = {140, 40, true, {30, 48, 34}, {0, 5, 6, 4}, 16, 2, 64, {125, 100}}; return true;              // survival
    default: return false;
  }
}

}  // namespace

bool SongIsPlayed(int n) {
  Style s;
  return n == 161 || StyleOf(n, s);
}

kdzdata::Bytes MakeSong(int n, int size) {
  std::string why;
  kdzdata::Bytes f;
  Style s;
  if (n == 161) {
    // the presentation jingle: a rising arpeggio and a held chord
    static const int kProgram[3] = {11, 48, 33};
    std::vector<Note> notes;
    const int keys[6] = {60, 64, 67, 72, 76, 79};
    for (int k = 0; k < 6; ++k) notes.push_back({uint32_t(k) * 24, 22, 0, uint8_t(keys[k]), 96});
    for (int k : {48, 55, 64}) notes.push_back({144, 240, 1, uint8_t(k), 70});
    f = WriteMidi(notes, 120, kProgram, 4 * kDivision, {127, 137});
  } else if (StyleOf(n, s)) {
    // Shorten the tune by whole phrases until it fits its size with room for the padding chunk.
    for (;;) {
      f = WriteMidi(Compose(s), s.tempo, s.program, uint32_t(s.bars) * 4 * kDivision, s.loudness);
      if (f.size() + kdzdata::kPadChunkHead <= size_t(size) || s.bars <= 4) break;
      s.bars -= 4;
    }
    while (f.size() + kdzdata::kPadChunkHead > size_t(size) && s.drums > 0) {
      --s.drums;
      f = WriteMidi(Compose(s), s.tempo, s.program, uint32_t(s.bars) * 4 * kDivision, s.loudness);
    }
  } else {
    // a minimal valid file: tempo and the end of the track, one beat long
    static const int kProgram[3] = {0, 0, 0};
    f = WriteMidi({}, 120, kProgram, kDivision, {});
  }
  kdzdata::PadToSize(f, size_t(size), &why);
  return f;
}

std::vector<kdzdata::Bytes> MakeAllSongs() {
  std::vector<int32_t> sizes = kdzdata::SongSizeTable();
  std::vector<kdzdata::Bytes> songs;
  for (size_t i = 0; i < sizes.size(); ++i) songs.push_back(MakeSong(int(i), sizes[i]));
  return songs;
}

}  // namespace kdzsound
