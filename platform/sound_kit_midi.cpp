#include "platform/sound_kit_midi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pc {
namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

struct TickEvent {
  uint64_t tick;
  uint32_t order;    // file order, keeps simultaneous events as written
  uint8_t status;    // 0xFF for a tempo change
  uint8_t data1;
  uint8_t data2;
  uint32_t tempo;    // microseconds a quarter note, for tempo changes
};

// Reads a variable-length quantity of at most four bytes.
bool ReadVarLen(const uint8_t* p, size_t end, size_t& pos, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (pos >= end) return false;
    uint8_t b = p[pos++];
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}

int DataBytes(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
      return 1;
    default:
      return 2;
  }
}

// One track's events, ticks counted from `startTick`; returns the track's end.
bool ParseTrack(const uint8_t* p, size_t length, uint64_t startTick, std::vector<TickEvent>& events,
                uint32_t& order, uint64_t& endTick) {
  size_t pos = 0;
  uint64_t tick = startTick;
  uint8_t running = 0;
  while (pos < length) {
    uint32_t delta;
    if (!ReadVarLen(p, length, pos, delta)) return false;
    tick += delta;
    if (pos >= length) return false;
    uint8_t status = p[pos];
    if (status & 0x80) {
      ++pos;
    } else {
      if (running == 0) return false;  // data byte without a status
      status = running;
    }
    if (status == 0xFF) {
      running = 0;
      if (pos >= length) return false;
      uint8_t type = p[pos++];
      uint32_t size;
      if (!ReadVarLen(p, length, pos, size) || size > length - pos) return false;
      if (type == 0x51 && size == 3) {
        uint32_t tempo = (uint32_t(p[pos]) << 16) | (uint32_t(p[pos + 1]) << 8) | p[pos + 2];
        if (tempo == 0) return false;
        events.push_back({tick, order++, 0xFF, 0, 0, tempo});
      }
      pos += size;
      if (type == 0x2F) break;  // end of track
    } else if (status == 0xF0 || status == 0xF7) {
      running = 0;
      uint32_t size;
      if (!ReadVarLen(p, length, pos, size) || size > length - pos) return false;
      pos += size;  // system exclusive: not passed on
    } else if (status >= 0xF1) {
      return false;  // real-time and common messages do not belong in a file
    } else {
      running = status;
      int n = DataBytes(status);
      if (length - pos < size_t(n)) return false;
      uint8_t d1 = p[pos] & 0x7F;
      uint8_t d2 = n == 2 ? (p[pos + 1] & 0x7F) : 0;
      pos += n;
      events.push_back({tick, order++, status, d1, d2, 0});
    }
    if (events.size() > kSoundKitMaxSongEvents) return false;
  }
  endTick = tick;
  return true;
}

}  // namespace

bool ParseSoundKitSong(const uint8_t* image, size_t length, SoundKitSong& out) {
  if (length < 14 || std::memcmp(image, "MThd", 4) != 0) return false;
  uint32_t headerSize = Be32(image + 4);
  if (headerSize < 6 || headerSize > length - 8) return false;
  uint16_t format = Be16(image + 8);
  uint16_t tracks = Be16(image + 10);
  uint16_t division = Be16(image + 12);
  if (format > 2 || tracks == 0 || division == 0) return false;

  std::vector<TickEvent> events;
  uint32_t order = 0;
  uint64_t songEnd = 0;
  uint64_t trackStart = 0;
  int found = 0;
  size_t pos = 8 + size_t(headerSize);
  while (pos + 8 <= length && found < tracks) {
    const uint8_t* chunk = image + pos;
    uint32_t size = Be32(chunk + 4);
    if (size > length - pos - 8) return false;
    if (std::memcmp(chunk, "MTrk", 4) == 0) {
      uint64_t end = 0;
      if (!ParseTrack(chunk + 8, size, trackStart, events, order, end)) return false;
      songEnd = std::max(songEnd, end);
      if (format == 2) trackStart = end;  // independent patterns, one after another
      ++found;
    }
    pos += 8 + size_t(size);
  }
  if (found == 0) return false;

  std::stable_sort(events.begin(), events.end(), [](const TickEvent& a, const TickEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });

  // Ticks to microseconds through the tempo map (or SMPTE time).
  double usPerTick;
  bool smpte = division & 0x8000;
  if (smpte) {
    int fps = -int8_t(division >> 8);
    int perFrame = division & 0xFF;
    if (fps <= 0 || perFrame == 0) return false;
    usPerTick = 1e6 / (double(fps) * perFrame);
  } else {
    usPerTick = 500000.0 / division;  // 120 beats a minute until told otherwise
  }
  SoundKitSong song;
  uint64_t lastTick = 0;
  double lastUs = 0;
  for (const TickEvent& e : events) {
    double us = lastUs + double(e.tick - lastTick) * usPerTick;
    lastTick = e.tick;
    lastUs = us;
    if (e.status == 0xFF) {
      if (!smpte) usPerTick = double(e.tempo) / division;
      continue;
    }
    song.events.push_back({us, e.status, e.data1, e.data2});
  }
  song.lengthUs = lastUs + double(songEnd - lastTick) * usPerTick;
  out = std::move(song);
  return true;
}

void SoundKitSequencer::Start(SoundKitSong song, uint16_t repeat, SoundKitSynth& synth) {
  synth.Reset();
  song_ = std::move(song);
  repeat_ = repeat;
  loopsDone_ = 0;
  next_ = 0;
  timeUs_ = 0;
  playing_ = true;
}

void SoundKitSequencer::Stop(SoundKitSynth& synth) {
  if (playing_) synth.Reset();
  playing_ = false;
  song_ = SoundKitSong();
  next_ = 0;
  timeUs_ = 0;
}

void SoundKitSequencer::Advance(double us, SoundKitSynth& synth) {
  if (!playing_) return;
  double target = timeUs_ + us;
  size_t budget = kSoundKitMaxEventsPerAdvance;
  for (;;) {
    while (next_ < song_.events.size() && song_.events[next_].timeUs <= target) {
      if (budget == 0) {
        // The events still due wait for the next step; the song's time goes on.
        timeUs_ = target;
        return;
      }
      --budget;
      const SoundKitMidiEvent& e = song_.events[next_++];
      synth.Event(e.status, e.data1, e.data2);
    }
    if (next_ < song_.events.size() || target < song_.lengthUs) break;
    // The song's end lies within this step.
    ++loopsDone_;
    if (repeat_ != 0 && loopsDone_ >= repeat_) {
      Stop(synth);
      return;
    }
    // Notes still held at the end must not hang into the next round.
    for (uint8_t ch = 0; ch < 16; ++ch) synth.Event(uint8_t(0xB0 | ch), 123, 0);
    next_ = 0;
    target = song_.lengthUs > 0 ? target - song_.lengthUs : 0;
    if (target >= song_.lengthUs) target = song_.lengthUs > 0 ? std::fmod(target, song_.lengthUs) : 0;
    // A song shorter than one step starts its next round with the next
    // step: one step plays it at most once, however short it is.
    if (song_.lengthUs < us) break;
  }
  timeUs_ = target;
}

}  // namespace pc
