/*
 * Emulates a sound driver that programs reach through a register call. Call checks the guard in BX
 * and the operation in AX, copies argument blocks out of conventional memory and dispatches the
 * operation. Digitized sounds play on a fixed array of voices and are mixed with the music
 * synthesizer's output. Each Tick advances the song sequencer and mixes one tick's worth of frames
 * into the sink; the caller drives Tick, or the kit's own hook on interrupt 8 does. One recursive
 * mutex guards all state, so the public operations can call one another. Init must come before
 * sounds or music. The synthesizer can arrive later through a future, and a song started before it
 * arrives waits for it.
 */
#include "platform/sound_kit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/sound_kit_synth.h"
#include "platform/sound_kit_wave.h"

namespace pc {
namespace {

// Argument blocks and images must lie in conventional memory.
constexpr uint32_t kConventionalEnd = 0xA0000;
// Input clock of the PIT, divided by the tick rate in StartTimer.
constexpr uint32_t kPitClock = 1193182;

// The kit whose Tick the interrupt handler calls. StartTimer lets only one kit hook the timer at a
// time.
SoundKit* g_timerKit = nullptr;

// The block is accepted only when it lies wholly below 0xA0000. Writing the test as size <= end -
// linear keeps linear + size from wrapping.
bool BlockAt(uint16_t segment, uint16_t offset, size_t size, uint32_t& linear) {
  linear = SegOff(segment, offset);
  return linear < kConventionalEnd && size <= kConventionalEnd - linear;
}

// memcpy lets a block sit at any guest address, whatever its alignment.
template <typename T>
T ReadBlock(uint32_t linear) {
  T value;
  std::memcpy(&value, Linear(linear), sizeof value);
  return value;
}

template <typename T>
void WriteBlock(uint32_t linear, const T& value) {
  std::memcpy(Linear(linear), &value, sizeof value);
}

// Stands in for the synthesizer when there is no output to render for.
class NullSynth final : public SoundKitSynth {
 public:
  void Event(uint8_t, uint8_t, uint8_t) override {}
  void Reset() override {}
  void Render(float*, float*, size_t) override {}
};
// Synth() returns this object when there is no synthesizer, so the sequencer always has something
// to send its events to.
NullSynth g_nullSynth;

uint16_t ClampLevel(uint16_t level) { return level > kSoundKitMaxLevel ? kSoundKitMaxLevel : level; }

// The song and the voices are mixed this far below their levels, so that a
// few loud sounds together still pass the limiter untouched.
constexpr float kMixHeadroom = 0.5f;

}  // namespace

// A given opener is wrapped in a future that is ready at once, so Init and AdoptSynth handle both
// kinds of source the same way. Without an opener, the SoundFont loads in the background.
SoundKit::SoundKit(SinkOpener openSink, SynthOpener openSynth) : openSink_(std::move(openSink)) {
  if (openSynth) {
    synthSource_ = [open = std::move(openSynth)](int rate) {
      std::promise<std::shared_ptr<SoundKitSynth>> made;
      made.set_value(open(rate));
      return made.get_future().share();
    };
  } else {
    synthSource_ = LoadSoundKitSynthInBackground;
  }
  // Songs wait for the synthesizer by default whenever EnvironmentClockIsVirtual says the clock is
  // virtual.
  songsWaitForSynth_ = EnvironmentClockIsVirtual();
}

void SoundKit::SetSongsWaitForSynth(bool wait) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  songsWaitForSynth_ = wait;
}

void SoundKit::SetSynthSource(SynthSource source) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  synthSource_ = std::move(source);
}

void SoundKit::WaitForSynth() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  AdoptSynth(true);
}

// Does nothing when no synthesizer is pending. It takes the pending one only once it is ready,
// unless wait is true, in which case it blocks until it is. A song that PlayMusic held back then
// starts on the new synthesizer.
void SoundKit::AdoptSynth(bool wait) {
  if (!synthComing_.valid()) return;
  if (!wait && synthComing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  synth_ = synthComing_.get();
  // The future is cleared so that later calls, and the waiting-song checks, see nothing pending.
  synthComing_ = SynthFuture();
  if (synth_) synth_->Reset();
  if (songWaiting_) {
    songWaiting_ = false;
    sequencer_.Start(std::move(waitingSong_), waitingRepeat_, Synth());
    waitingSong_ = SoundKitSong();
  }
}

SoundKit::~SoundKit() {
  Shutdown();
  StopTimer();
}

SoundKitSynth& SoundKit::Synth() { return synth_ ? *synth_ : static_cast<SoundKitSynth&>(g_nullSynth); }

// ---- Registers ------------------------------------------------------------------

void SoundKit::Call(Regs& regs) {
  // The lock is handed down so that PlaySound can release it while an effect decodes.
  std::unique_lock<std::recursive_mutex> hold(lock_);
  CallLocked(regs, hold);
}

void SoundKit::CallLocked(Regs& regs, std::unique_lock<std::recursive_mutex>& hold) {
  // Failure is AX 0 with carry set; success is the value in AX with carry clear.
  auto refuse = [&regs] {
    regs.set_ax(0);
    regs.cflag = 1;
  };
  auto answer = [&regs](uint16_t ax) {
    regs.set_ax(ax);
    regs.cflag = 0;
  };
  // The call is refused unless BX holds the guard, the high half of EAX is zero and AX names a
  // known operation.
  if (regs.bx() != kSoundKitGuard || (regs.eax >> 16) != 0 || regs.ax() >= kSoundKitOperationCount) {
    refuse();
    return;
  }
  const auto op = SoundKitFunctionTable(regs.ax());
  const uint16_t cx = regs.cx();
  uint32_t first = 0, second = 0;
  switch (op) {
    case SoundKitFunctionTable::GetVersion: answer(kSoundKitVersion); return;
    case SoundKitFunctionTable::Tick: answer(Tick()); return;
    case SoundKitFunctionTable::Detect: {
      if (!BlockAt(regs.ds, uint16_t(regs.esi), sizeof(SoundKitHardwareRequest), first) ||
          !BlockAt(regs.es, uint16_t(regs.edi), sizeof(SoundKitHardwareDescription), second)) {
        refuse();
        return;
      }
      auto request = ReadBlock<SoundKitHardwareRequest>(first);
      auto description = ReadBlock<SoundKitHardwareDescription>(second);
      uint16_t result = Detect(request, description);
      WriteBlock(second, description);
      answer(result);
      return;
    }
    case SoundKitFunctionTable::Init: {
      if (!BlockAt(regs.ds, uint16_t(regs.esi), sizeof(SoundKitHardwareDescription), first) ||
          !BlockAt(regs.es, uint16_t(regs.edi), sizeof(SoundKitSettings), second)) {
        refuse();
        return;
      }
      answer(Init(ReadBlock<SoundKitHardwareDescription>(first), ReadBlock<SoundKitSettings>(second)));
      return;
    }
    case SoundKitFunctionTable::Shutdown: answer(Shutdown()); return;
    case SoundKitFunctionTable::SetMasterLevel:
      // Setting the master level to the probe value only answers the probe and changes nothing.
      // Any other value falls through to SetLevel.
      if (cx == kSoundKitProbeLevel) {
        answer(kSoundKitProbeReply);
        return;
      }
      [[fallthrough]];
    case SoundKitFunctionTable::SetMusicLevel:
    case SoundKitFunctionTable::SetDigitizedLevel: answer(SetLevel(op, cx)); return;
    case SoundKitFunctionTable::GetMasterLevel:
    case SoundKitFunctionTable::GetMusicLevel:
    case SoundKitFunctionTable::GetDigitizedLevel: answer(GetLevel(op)); return;
    case SoundKitFunctionTable::PlaySound: {
      if (!BlockAt(regs.ds, uint16_t(regs.esi), sizeof(SoundKitPlayRequest), first)) {
        refuse();
        return;
      }
      if (!initialised_) {
        answer(0);
        return;
      }
      auto request = ReadBlock<SoundKitPlayRequest>(first);
      uint32_t image = 0;
      uint16_t number = 0;
      // The image needs at least 12 bytes below the end of conventional memory. A length of 0
      // makes SoundKitWaveImageSize measure the image, bounded by the space that is left.
      if (BlockAt(uint16_t(request.image >> 16), uint16_t(request.image), 12, image)) {
        size_t available = kConventionalEnd - image;
        size_t length = request.imageLength != 0 ? request.imageLength
                                                 : SoundKitWaveImageSize(Linear(image), available);
        if (length != 0 && length <= available) {
          hold.unlock();  // PlaySound holds the kit itself, but not while it decodes
          number = PlaySound(Linear(image), length, request.repeat, request.priority, request.previousSound);
        }
      }
      // The sound number, 0 when nothing plays, is written back into the caller's request block as
      // well as returned in AX.
      request.soundNumber = number;
      WriteBlock(first, request);
      answer(number);
      return;
    }
    case SoundKitFunctionTable::SoundStatus: answer(SoundStatus(cx)); return;
    case SoundKitFunctionTable::SetSoundLevel: answer(SetSoundLevel(cx, regs.dx())); return;
    case SoundKitFunctionTable::PauseSound: answer(PauseSound(cx, true)); return;
    case SoundKitFunctionTable::ResumeSound: answer(PauseSound(cx, false)); return;
    case SoundKitFunctionTable::StopSound: answer(StopSound(cx)); return;
    case SoundKitFunctionTable::VoicesPlaying: answer(VoicesPlaying()); return;
    case SoundKitFunctionTable::StopAllSounds: answer(StopAllSounds()); return;
    case SoundKitFunctionTable::PauseSounds: answer(PauseSounds(true)); return;
    case SoundKitFunctionTable::ResumeSounds: answer(PauseSounds(false)); return;
    case SoundKitFunctionTable::PlayMusic: {
      if (!BlockAt(regs.ds, uint16_t(regs.esi), sizeof(SoundKitMusicRequest), first)) {
        refuse();
        return;
      }
      auto request = ReadBlock<SoundKitMusicRequest>(first);
      uint32_t image = 0;
      uint16_t result = 0;
      // The song needs 14 bytes in place. A length of 0 offers everything up to the end of
      // conventional memory and leaves it to the parser to find where the song ends.
      if (initialised_ && BlockAt(uint16_t(request.image >> 16), uint16_t(request.image), 14, image)) {
        size_t available = kConventionalEnd - image;
        size_t length = request.imageLength != 0 ? request.imageLength : available;
        if (length <= available) result = PlayMusic(Linear(image), length, request.repeat);
      }
      answer(result);
      return;
    }
    case SoundKitFunctionTable::MusicStatus: answer(MusicStatus()); return;
    case SoundKitFunctionTable::StopMusic: answer(StopMusic()); return;
    case SoundKitFunctionTable::PauseMusic: answer(PauseMusic(true)); return;
    case SoundKitFunctionTable::ResumeMusic: answer(PauseMusic(false)); return;
    case SoundKitFunctionTable::StartTimer: answer(StartTimer(cx)); return;
    case SoundKitFunctionTable::StopTimer: answer(StopTimer()); return;
  }
  refuse();
}

// ---- Hardware -------------------------------------------------------------------

uint16_t SoundKit::Detect(const SoundKitHardwareRequest& request, SoundKitHardwareDescription& description) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  // Our machine's sound device answers at whatever resources are asked for;
  // only "no port at all" finds nothing. Port 388h is the FM-only card.
  if (request.port == 0) return 0;
  SoundKitHardwareDescription d{};
  d.magic = kSoundKitDescriptionMagic;
  // Port 388h reports music only; any other port reports music and digitized sound.
  d.capabilities = request.port == 0x388 ? kSoundKitCanMusic : uint16_t(kSoundKitCanMusic | kSoundKitCanDigitized);
  d.port = request.port;
  d.dma = request.dma;
  d.irq = request.irq;
  d.outputRate = uint16_t(kAudioSinkRate);
  d.voices = kSoundKitVoices;
  std::snprintf(d.name, sizeof d.name, "%s", request.port == 0x388 ? "General MIDI synthesizer" :
                                                 "16-voice mixer + General MIDI synthesizer");
  description = d;
  return 1;
}

uint16_t SoundKit::Init(const SoundKitHardwareDescription& description, const SoundKitSettings& settings) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (description.magic != kSoundKitDescriptionMagic) return 0;
  // Initialising again shuts down first, which drops the sounds, the music, the synthesizer and
  // the sink.
  if (initialised_) Shutdown();
  music_ = settings.useMusic != 0 && (description.capabilities & kSoundKitCanMusic);
  digitized_ = settings.useDigitized != 0 && (description.capabilities & kSoundKitCanDigitized);
  // 0, or any count above kSoundKitVoices, means every voice.
  maxSounds_ = settings.maxSounds == 0 || settings.maxSounds > kSoundKitVoices ? kSoundKitVoices : settings.maxSounds;
  sink_ = openSink_ ? openSink_() : nullptr;
  // True only when a sink opened, a feed is set and the sink accepted it. OutputFeeds reports this
  // value.
  outputFeeds_ = sink_ && outputFeed_ && sink_->FeedWhenWanted(outputFeed_);
  rate_ = sink_ ? sink_->SampleRate() : kAudioSinkRate;
  synth_ = nullptr;
  // A synthesizer is asked for only when there is music and a sink. AdoptSynth(false) takes it now
  // only if it is already ready, which is at once for a given opener.
  synthComing_ = music_ && sink_ ? synthSource_(rate_) : SynthFuture();
  AdoptSynth(false);
  // The limiter is rebuilt for the rate of the new sink.
  limiter_ = SoundKitLimiter(rate_);
  frameRemainder_ = 0;
  musicPaused_ = false;
  initialised_ = true;
  return 1;
}

uint16_t SoundKit::Shutdown() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!initialised_) return 0;
  StopAllSounds();
  StopMusic();
  synth_.reset();
  synthComing_ = SynthFuture();
  sink_.reset();  // closes the device, finishes a capture file
  effects_.Clear();
  outputFeeds_ = false;
  initialised_ = false;
  music_ = digitized_ = false;
  return 1;
}

// ---- Levels ---------------------------------------------------------------------

uint16_t SoundKit::SetLevel(SoundKitFunctionTable which, uint16_t level) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!initialised_) return 0;
  level = ClampLevel(level);
  switch (which) {
    case SoundKitFunctionTable::SetMasterLevel: masterLevel_ = level; return 1;
    case SoundKitFunctionTable::SetMusicLevel: musicLevel_ = level; return 1;
    case SoundKitFunctionTable::SetDigitizedLevel: digitizedLevel_ = level; return 1;
    default: return 0;
  }
}

uint16_t SoundKit::GetLevel(SoundKitFunctionTable which) const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  switch (which) {
    case SoundKitFunctionTable::GetMasterLevel: return masterLevel_;
    case SoundKitFunctionTable::GetMusicLevel: return musicLevel_;
    case SoundKitFunctionTable::GetDigitizedLevel: return digitizedLevel_;
    default: return 0;
  }
}

// ---- Digitized sounds -----------------------------------------------------------

SoundKit::Voice* SoundKit::FindVoice(uint16_t sound) {
  // 0 never names a sound, so a call with no previous sound finds no voice.
  if (sound == 0) return nullptr;
  for (Voice& v : voices_)
    if (v.busy && v.number == sound) return &v;
  return nullptr;
}

const SoundKit::Voice* SoundKit::FindVoice(uint16_t sound) const {
  return const_cast<SoundKit*>(this)->FindVoice(sound);
}

// Counts up, wrapping from 0xFFFF back to kSoundKitFirstSoundNumber, and skips any number still
// held by a busy voice.
uint16_t SoundKit::NextSoundNumber() {
  for (;;) {
    uint16_t n = nextNumber_;
    nextNumber_ = nextNumber_ == 0xFFFF ? kSoundKitFirstSoundNumber : uint16_t(nextNumber_ + 1);
    if (FindVoice(n) == nullptr) return n;
  }
}

// The lock is dropped while effects_.Get makes the effect. An output rate of 0 marks the case
// where there is no sink.
uint16_t SoundKit::PlaySound(const uint8_t* image, size_t length, uint16_t repeat, uint16_t priority,
                             uint16_t previousSound) {
  int outputRate = 0;
  {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!initialised_ || !digitized_) return 0;
    outputRate = sink_ ? rate_ : 0;  // without an output nothing is heard, so nothing is rendered
  }
  std::shared_ptr<const SoundKitEffect> effect = effects_.Get(image, length, outputRate);
  std::lock_guard<std::recursive_mutex> hold(lock_);
  // The kit may have been shut down meanwhile; an effect rendered for an
  // output that has since been changed times right and is not heard.
  if (!initialised_ || !digitized_ || effect == nullptr) return 0;

  // A sound that replaces an earlier one of the caller's takes its voice.
  Voice* voice = FindVoice(previousSound);
  // A free voice is looked for only among the first maxSounds_, but a replaced previous sound
  // keeps its own voice wherever it is.
  if (voice == nullptr) {
    for (int i = 0; i < maxSounds_ && voice == nullptr; ++i)
      if (!voices_[i].busy) voice = &voices_[i];
  }
  // Example: the voices have priorities 3, 1 (started 5) and 1 (started 2), and the new sound has
  // priority 2. The voice with priority 3 is skipped, and the voice started at 2 is taken.
  if (voice == nullptr) {
    // Every voice busy: take the one of the lowest priority, the oldest of
    // those, provided it is strictly lower than the new sound's.
    for (int i = 0; i < maxSounds_; ++i) {
      Voice& v = voices_[i];
      if (v.priority >= priority) continue;
      if (voice == nullptr || v.priority < voice->priority ||
          (v.priority == voice->priority && v.started < voice->started))
        voice = &v;
    }
  }
  if (voice == nullptr) return 0;

  *voice = Voice();
  voice->busy = true;
  voice->number = NextSoundNumber();
  voice->priority = priority;
  voice->repeat = repeat;
  voice->started = ++startCount_;
  // Position counts in the effect's own samples, one step per output frame: an 11025 Hz effect
  // played at 44100 Hz steps by 0.25.
  voice->step = double(effect->rate) / double(rate_);
  voice->effect = std::move(effect);
  return voice->number;
}

uint16_t SoundKit::SoundStatus(uint16_t sound) const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return FindVoice(sound) != nullptr ? 1 : 0;
}

uint16_t SoundKit::SetSoundLevel(uint16_t sound, uint16_t level) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  Voice* v = FindVoice(sound);
  if (v == nullptr) return 0;
  v->level = ClampLevel(level);
  return 1;
}

uint16_t SoundKit::PauseSound(uint16_t sound, bool pause) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  Voice* v = FindVoice(sound);
  if (v == nullptr) return 0;
  v->paused = pause;
  return 1;
}

uint16_t SoundKit::StopSound(uint16_t sound) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  Voice* v = FindVoice(sound);
  if (v == nullptr) return 0;
  *v = Voice();
  return 1;
}

uint16_t SoundKit::VoicesPlaying() const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  uint16_t n = 0;
  for (const Voice& v : voices_) n += v.busy ? 1 : 0;
  return n;
}

uint16_t SoundKit::StopAllSounds() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!initialised_) return 0;
  for (Voice& v : voices_) v = Voice();
  return 1;
}

uint16_t SoundKit::PauseSounds(bool pause) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!initialised_) return 0;
  for (Voice& v : voices_)
    if (v.busy) v.paused = pause;
  return 1;
}

// ---- Music ----------------------------------------------------------------------

uint16_t SoundKit::PlayMusic(const uint8_t* image, size_t length, uint16_t repeat) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!initialised_ || !music_) return 0;
  StopMusic();
  SoundKitSong song;
  if (!ParseSoundKitSong(image, length, song)) return 0;
  musicPaused_ = false;
  AdoptSynth(false);
  if (synthComing_.valid()) {
    // The SoundFont is still loading: the song starts when it is there.
    songWaiting_ = true;
    waitingSong_ = std::move(song);
    waitingRepeat_ = repeat;
    return 1;
  }
  // Without an output the song still runs, so that its timing is the same.
  sequencer_.Start(std::move(song), repeat, Synth());
  return 1;
}

uint16_t SoundKit::MusicStatus() const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  // Returns 0 when no song is playing, 2 when it is paused and 1 otherwise. A song waiting for the
  // synthesizer counts as playing.
  if (!sequencer_.playing() && !songWaiting_) return 0;
  return musicPaused_ ? 2 : 1;
}

uint16_t SoundKit::StopMusic() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!initialised_) return 0;
  sequencer_.Stop(Synth());
  songWaiting_ = false;
  waitingSong_ = SoundKitSong();
  musicPaused_ = false;
  return 1;
}

uint16_t SoundKit::PauseMusic(bool pause) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!initialised_ || (!sequencer_.playing() && !songWaiting_)) return 0;
  musicPaused_ = pause;
  return 1;
}

// ---- Time -----------------------------------------------------------------------

uint16_t SoundKit::Tick() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!initialised_) return 0;
  // Blocks for the synthesizer only when a song is waiting and songs are set to wait for it.
  AdoptSynth(songWaiting_ && songsWaitForSynth_);
  if (sequencer_.playing() && !musicPaused_) {
    // Advances the song by one tick in microseconds, about 7143 at 140 ticks per second.
    sequencer_.Advance(1e6 / tickRate_, Synth());
  }
  // Frames per tick carry their remainder forward: at 44100 Hz and 1000 ticks per second, nine
  // ticks mix 44 frames and the tenth mixes 45, which makes 44100 frames a second.
  frameRemainder_ += uint64_t(rate_);
  size_t frames = size_t(frameRemainder_ / tickRate_);
  frameRemainder_ %= tickRate_;
  if (frames == 0) return 1;
  out_.resize(frames * 2);
  MixLocked(out_.data(), frames);
  if (sink_) sink_->Write(out_.data(), frames);
  return 1;
}

bool SoundKit::TryTick() {
  // Returns false at once, without ticking, when another thread holds the lock.
  std::unique_lock<std::recursive_mutex> hold(lock_, std::try_to_lock);
  if (!hold.owns_lock()) return false;
  Tick();
  return true;
}

void SoundKit::SetOutputFeed(std::function<void()> feed) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  outputFeed_ = std::move(feed);
}

bool SoundKit::OutputFeeds() const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return outputFeeds_;
}

void SoundKit::Mix(int16_t* out, size_t frames) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  MixLocked(out, frames);
}

void SoundKit::MixLocked(int16_t* out, size_t frames) {
  left_.assign(frames, 0.0f);
  right_.assign(frames, 0.0f);
  const bool audible = sink_ != nullptr;

  // Music is rendered only when there is a sink, a synthesizer and a song that is playing and not
  // paused. At a music level of 255 the gain is 0.5.
  if (audible && synth_ && sequencer_.playing() && !musicPaused_) {
    synth_->Render(left_.data(), right_.data(), frames);
    const float gain = kMixHeadroom * musicLevel_ / 255.0f;
    for (size_t i = 0; i < frames; ++i) {
      left_[i] *= gain;
      right_[i] *= gain;
    }
  }

  for (Voice& v : voices_) {
    if (!v.busy || v.paused) continue;
    const SoundKitEffect& e = *v.effect;
    const size_t n = e.length;
    // The samples were brought to the output rate when the effect was
    // loaded: the voice's place in its own samples picks the output sample
    // of the same moment.
    const bool heard = audible && e.outputRate == rate_ && !e.samples.empty();
    // Maps a position in the effect's samples to its output-rate sample: at 11025 Hz into 44100
    // Hz, position 0.25 × k becomes index k.
    const double toOutput = double(rate_) / double(e.rate);
    const size_t last = e.samples.size() - 1;
    const float gain = kMixHeadroom * (digitizedLevel_ / 255.0f) * (v.level / 255.0f);
    for (size_t i = 0; i < frames; ++i) {
      // A repeat of 1 frees the voice at the end, a repeat above 1 counts down one pass, and a
      // repeat of 0 loops without end.
      if (v.position >= double(n)) {
        // End of the sound: again, or free the voice.
        if (v.repeat == 1) {
          v = Voice();
          break;
        }
        if (v.repeat > 1) --v.repeat;
        v.position -= double(n);
        // When one step jumps past the whole sound, playback restarts at 0 rather than landing
        // beyond the end.
        if (v.position >= double(n)) v.position = 0;
      }
      if (heard) {
        // Rounds to the nearest output sample and clamps to the last one.
        const float x = e.samples[std::min(size_t(v.position * toOutput + 0.5), last)] * gain;
        left_[i] += x;
        right_[i] += x;
      }
      v.position += v.step;
    }
  }

  // The master level after the limiter, so that it scales what is heard
  // as it is, limited or not.
  if (audible) limiter_.Process(left_.data(), right_.data(), frames);
  const float master = masterLevel_ / 255.0f;
  for (size_t i = 0; i < frames; ++i) {
    // The float samples, scaled by the master level, become 16-bit values through a factor of
    // 32767.
    out[2 * i] = int16_t(left_[i] * master * 32767.0f);
    out[2 * i + 1] = int16_t(right_[i] * master * 32767.0f);
  }
}

// ---- The kit's own timer ----------------------------------------------------------

void SoundKit::TimerInterrupt() {
  // Ticks the hooked kit, then sends end-of-interrupt to the interrupt controller at port 20h.
  if (g_timerKit != nullptr) g_timerKit->Tick();
  Out(0x20, 0x20);  // end of interrupt
}

uint16_t SoundKit::StartTimer(uint16_t ticksPerSecond) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  // A rate of 19 is the lowest whose divisor fits the two bytes written below: 1193182 / 19 =
  // 62799, while at 18 it would be 66287.
  if (!initialised_ || ticksPerSecond < 19 || ticksPerSecond > 1000) return 0;
  if (g_timerKit != nullptr && g_timerKit != this) return 0;  // one hook per machine
  if (!timerHooked_) {
    // The old vector is saved only on the first hook; a later StartTimer only reprograms the rate.
    savedTimer_ = GetVect(8);
    SetVect(8, &SoundKit::TimerInterrupt);
    g_timerKit = this;
    timerHooked_ = true;
  }
  tickRate_ = ticksPerSecond;
  frameRemainder_ = 0;
  uint32_t divisor = kPitClock / ticksPerSecond;
  // Control word 36h selects channel 0, low byte then high byte, mode 3. At 140 ticks the divisor
  // 8522 (214Ah) goes out as 4Ah and then 21h.
  Out(0x43, 0x36);
  Out(0x40, uint8_t(divisor));
  Out(0x40, uint8_t(divisor >> 8));
  return 1;
}

uint16_t SoundKit::StopTimer() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!timerHooked_) return 0;
  // Channel 0 back to the standard rate: mode 3, divisor 65536.
  if (MachineRunning()) {
    Out(0x43, 0x36);
    Out(0x40, 0);
    Out(0x40, 0);
    SetVect(8, savedTimer_);
  }
  timerHooked_ = false;
  savedTimer_ = nullptr;
  g_timerKit = nullptr;
  // Tick's frame arithmetic returns to 140 ticks per second.
  tickRate_ = 140;
  frameRemainder_ = 0;
  return 1;
}

}  // namespace pc
