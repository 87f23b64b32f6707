// Song images of the sound kit: Standard MIDI Files (format 0, 1 or 2).
// Chunks other than "MThd" and "MTrk" (the padding chunk among them) are
// skipped. The song is flattened into one list of channel events in time
// order, timed in microseconds through the file's tempo map, and played by
// SoundKitSequencer, which moves only when it is told how much time passed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

struct SoundKitMidiEvent {
  double timeUs;    // from the song's start
  uint8_t status;   // channel message: 80h..EFh
  uint8_t data1;
  uint8_t data2;
};

struct SoundKitSong {
  std::vector<SoundKitMidiEvent> events;
  double lengthUs = 0;  // the last track's end
};

// Parses `length` bytes at `image`. False (and `out` untouched) when the
// image is not a well-formed Standard MIDI File or holds more events than a
// song may (kSoundKitMaxSongEvents).
constexpr size_t kSoundKitMaxSongEvents = 1 << 20;
bool ParseSoundKitSong(const uint8_t* image, size_t length, SoundKitSong& out);

// Where the events go: a General MIDI synthesizer.
class SoundKitSynth {
 public:
  virtual ~SoundKitSynth() = default;
  virtual void Event(uint8_t status, uint8_t data1, uint8_t data2) = 0;
  // Silences every channel and resets controllers and programs.
  virtual void Reset() = 0;
  // Adds `frames` stereo frames of output to `left` and `right`.
  virtual void Render(float* left, float* right, size_t frames) = 0;
};

// The most song events one Advance sends: a dozen times what the densest
// song of the free data set holds in one 1/140 s tick (and far more than a
// MIDI cable carries), little enough for the synthesizer to take in a
// small part of one.
constexpr size_t kSoundKitMaxEventsPerAdvance = 128;

// Plays one song into a synth. Advance() is the only thing that moves it.
class SoundKitSequencer {
 public:
  // Starts `song` from its beginning: repeat 0 plays until stopped, n plays n
  // times. The synth is reset first.
  void Start(SoundKitSong song, uint16_t repeat, SoundKitSynth& synth);
  void Stop(SoundKitSynth& synth);
  // Sends the events of the next `us` microseconds; at the song's end starts
  // it again or ends it by the repeat count. One call sends at most
  // kSoundKitMaxEventsPerAdvance of the song's events (those beyond wait for
  // the next call), and a song shorter than `us` starts over at most once a
  // call, so that no song can flood the synthesizer.
  void Advance(double us, SoundKitSynth& synth);
  bool playing() const { return playing_; }
  double positionUs() const { return timeUs_; }
  uint32_t loopsDone() const { return loopsDone_; }

 private:
  SoundKitSong song_;
  bool playing_ = false;
  uint16_t repeat_ = 0;
  uint32_t loopsDone_ = 0;
  size_t next_ = 0;
  double timeUs_ = 0;
};

}  // namespace pc
