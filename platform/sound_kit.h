// The sound kit's resident part: a mixer of 16 digitized-sound voices with
// priorities, one song at a time played by a General MIDI synthesizer, three
// levels (master, music, digitized), and the operations of
// SoundKitFunctionTable (platform/sound_kit_abi.h).
//
// Time passes for the kit only through Tick: each tick moves the song on by
// one tick period (1/140 s unless the kit's own timer runs at another rate)
// and renders that much sound into the output. Nothing plays between ticks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_sink.h"
#include "platform/machine.h"
#include "platform/sound_kit_abi.h"
#include "platform/sound_kit_effects.h"
#include "platform/sound_kit_limiter.h"
#include "platform/sound_kit_midi.h"

namespace pc {

class SoundKit {
 public:
  using SinkOpener = std::function<std::unique_ptr<AudioSink>()>;
  using SynthOpener = std::function<std::shared_ptr<SoundKitSynth>(int rate)>;
  using SynthFuture = std::shared_future<std::shared_ptr<SoundKitSynth>>;
  // Where a synthesizer comes from when it may take its time: Init asks and
  // goes on at once; a song asked for before it is ready starts, from its
  // beginning, at the first call that finds it ready.
  using SynthSource = std::function<SynthFuture(int rate)>;

  // The output is opened by Init and closed by Shutdown; the synthesizer is
  // asked for when Init enables music: from `openSynth` when given (at
  // once), else from the SoundFont loaded in the background
  // (LoadSoundKitSynthInBackground).
  explicit SoundKit(SinkOpener openSink = OpenAudioSink, SynthOpener openSynth = nullptr);
  void SetSynthSource(SynthSource source);
  // Whether a song that waits for the synthesizer holds up the first tick
  // that would play it until the synthesizer is there. On the virtual
  // clock, where the game's time does not follow the host's, this keeps
  // the song's start at its tick, run after run; in real time the song
  // starts late instead. By default: when the environment chooses the
  // virtual clock.
  void SetSongsWaitForSynth(bool wait);
  // Waits until the synthesizer Init asked for is there (or known to be
  // missing) and takes it. For callers that must hear a song at once.
  void WaitForSynth();
  ~SoundKit();
  SoundKit(const SoundKit&) = delete;
  SoundKit& operator=(const SoundKit&) = delete;

  // One call through the vector: registers in, registers out, argument
  // blocks and images in the machine's real-mode memory.
  void Call(Regs& regs);

  // The operations, for the dispatcher and for callers in the same program.
  uint16_t Detect(const SoundKitHardwareRequest& request, SoundKitHardwareDescription& description);
  uint16_t Init(const SoundKitHardwareDescription& description, const SoundKitSettings& settings);
  uint16_t Shutdown();
  uint16_t SetLevel(SoundKitFunctionTable which, uint16_t level);
  uint16_t GetLevel(SoundKitFunctionTable which) const;
  // Returns the new sound's number (kSoundKitFirstSoundNumber or more), or 0
  // when it was refused: not initialised, no digitized sound, a bad image,
  // or every voice busy with a sound of equal or higher priority. An image
  // met for the first time is decoded and resampled without holding the
  // kit, so that its output goes on meanwhile.
  uint16_t PlaySound(const uint8_t* image, size_t length, uint16_t repeat, uint16_t priority,
                     uint16_t previousSound);
  uint16_t SoundStatus(uint16_t sound) const;
  uint16_t SetSoundLevel(uint16_t sound, uint16_t level);
  uint16_t PauseSound(uint16_t sound, bool pause);
  uint16_t StopSound(uint16_t sound);
  uint16_t VoicesPlaying() const;
  uint16_t StopAllSounds();
  uint16_t PauseSounds(bool pause);
  uint16_t PlayMusic(const uint8_t* image, size_t length, uint16_t repeat);
  uint16_t MusicStatus() const;
  uint16_t StopMusic();
  uint16_t PauseMusic(bool pause);
  uint16_t Tick();
  // A tick unless another thread is inside the kit (false then, nothing done).
  bool TryTick();
  // `feed` is handed to every output Init opens (AudioSink::FeedWhenWanted).
  void SetOutputFeed(std::function<void()> feed);
  // Whether the open output calls that feed.
  bool OutputFeeds() const;
  // The kit's own timer hook on this machine's interrupt 8.
  uint16_t StartTimer(uint16_t ticksPerSecond);
  uint16_t StopTimer();

  bool initialised() const { return initialised_; }
  bool timerHooked() const { return timerHooked_; }
  double musicPositionUs() const { return sequencer_.positionUs(); }
  int outputRate() const { return rate_; }

  // Renders `frames` stereo frames of what is playing now into `out`
  // (interleaved), moving the voices on; the song is not advanced. Tick
  // calls it; benchmarks call it directly.
  void Mix(int16_t* out, size_t frames);

 private:
  struct Voice {
    bool busy = false;
    bool paused = false;
    uint16_t number = 0;
    uint16_t priority = 0;
    uint16_t repeat = 1;      // 0: until stopped
    uint16_t level = kSoundKitMaxLevel;
    uint64_t started = 0;     // start order, for equal priorities
    std::shared_ptr<const SoundKitEffect> effect;
    double position = 0;      // in the effect's own samples
    double step = 1;          // of them per output frame
  };

  void CallLocked(Regs& regs, std::unique_lock<std::recursive_mutex>& hold);
  SoundKitSynth& Synth();
  Voice* FindVoice(uint16_t sound);
  const Voice* FindVoice(uint16_t sound) const;
  uint16_t NextSoundNumber();
  // Takes the synthesizer once it is ready, and starts a song that waited.
  void AdoptSynth(bool wait);
  void MixLocked(int16_t* out, size_t frames);
  static void TimerInterrupt();

  mutable std::recursive_mutex lock_;
  SinkOpener openSink_;
  SynthSource synthSource_;
  SynthFuture synthComing_;          // asked for, not yet taken
  bool songWaiting_ = false;         // a song waits for the synthesizer
  bool songsWaitForSynth_ = false;
  SoundKitSong waitingSong_;
  uint16_t waitingRepeat_ = 0;
  std::unique_ptr<AudioSink> sink_;
  std::function<void()> outputFeed_;
  bool outputFeeds_ = false;
  std::shared_ptr<SoundKitSynth> synth_;
  int rate_ = kAudioSinkRate;

  bool initialised_ = false;
  bool music_ = false;
  bool digitized_ = false;
  int maxSounds_ = kSoundKitVoices;
  uint16_t masterLevel_ = kSoundKitMaxLevel;
  uint16_t musicLevel_ = kSoundKitMaxLevel;
  uint16_t digitizedLevel_ = kSoundKitMaxLevel;

  SoundKitEffects effects_;
  Voice voices_[kSoundKitVoices];
  uint16_t nextNumber_ = kSoundKitFirstSoundNumber;
  uint64_t startCount_ = 0;

  SoundKitSequencer sequencer_;
  bool musicPaused_ = false;

  uint32_t tickRate_ = 140;
  uint64_t frameRemainder_ = 0;
  std::vector<float> left_, right_;
  std::vector<int16_t> out_;
  SoundKitLimiter limiter_{kAudioSinkRate};

  bool timerHooked_ = false;
  InterruptHandler savedTimer_ = nullptr;
};

}  // namespace pc
