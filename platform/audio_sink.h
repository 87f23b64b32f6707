// Where the machine's sound goes: 16-bit stereo frames at a fixed rate,
// pushed by the sound kit as it renders them. The SDL backend plays them on
// an audio device; the headless backend can capture them to a WAV file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pc {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual int SampleRate() const = 0;
  // `frames` interleaved left/right pairs.
  virtual void Write(const int16_t* samples, size_t frames) = 0;
  // An output that plays on its own schedule calls `feed` from its own
  // thread each time before it takes what was written, so that whoever
  // writes can write then rather than on a schedule of its own; true when
  // this output does. `feed` must not wait for anything the writer holds.
  virtual bool FeedWhenWanted(std::function<void()> feed) {
    (void)feed;
    return false;
  }
};

constexpr int kAudioSinkRate = 44100;

// A RIFF WAVE file (PCM 16-bit stereo) at `path`, written as frames come and
// closed with its sizes filled in when the sink is destroyed. Null when the
// file cannot be created. Every write, seek and the close are checked: the
// first that fails is reported in one line on standard error, marks the
// capture failed (SoundCaptureFailed) and calls the failure handler; the
// sink then writes nothing more.
std::unique_ptr<AudioSink> OpenWavCaptureSink(const std::string& path, int rate = kAudioSinkRate);

// The default SDL audio device, fed through its queue. Null when there is
// none (`why`, when given, then says why in a few words).
std::unique_ptr<AudioSink> OpenSdlAudioSink(int rate = kAudioSinkRate, std::string* why = nullptr);

// The machine's sound output as its environment chooses it:
//   KDZ_AUDIO_WAV=<file>  capture to that WAV file (any backend);
//   otherwise the SDL audio device when the backend is SDL (KDZ_BACKEND=sdl),
//   or, in a launcher of the game (SetSoundFollowsGameWindow), when the
//   game takes its window by default (no KDZ_BACKEND, no KDZ_SCRIPT), and
//   the host has one; else none. A sound device wanted and not found is
//   reported in one line on standard error.
// Null means silence: the kit still runs, its output goes nowhere.
std::unique_ptr<AudioSink> OpenAudioSink();
// Whether OpenAudioSink would try to open an output at all.
bool AudioSinkWanted();
// For a launcher whose child is the game: the game's sound goes where its
// picture goes, so without KDZ_BACKEND it plays on the sound device unless
// the game runs a script (StartMachine's own choice of a window).
void SetSoundFollowsGameWindow(bool follows);

// For a launcher, before its child runs: true when KDZ_AUDIO_WAV is not set
// or names a file that can be opened for writing and takes a seek (the
// header's sizes are written last: a fifo or pipe cannot take them),
// opened without waiting on it; otherwise one line on standard error says
// why, and false (the launcher ends with kBadEnvironmentExit). The file is
// opened here, once: the sound kit's capture writes through that opening.
bool CheckSoundCapture();
// After the run: a capture the check made that no sound ever reached is
// taken away again.
void ReleaseSoundCapture();
// Whether a sound capture of this process failed to be written or made
// while it ran (the launcher then ends with kOutputFailedExit).
bool SoundCaptureFailed();
// Called once, on the thread that wrote, when a capture first fails (a
// launcher ends its child's run); it must not wait for the sound kit.
void SetSoundCaptureFailureHandler(void (*handler)());

}  // namespace pc
