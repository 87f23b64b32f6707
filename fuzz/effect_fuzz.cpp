// The sound kit's effect images (RIFF WAVE): parsing, then playing the
// effect on the kit's mixer for a second of output.
#include <memory>

#include "engine/wave_file_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/machine.h"
#include "platform/sound_kit.h"
#include "platform/sound_kit_wave.h"

namespace fuzz {

namespace {

// Gives the mixer a 22050 Hz output that drops every sample, so effects play with no audio device.
class DiscardingSink final : public pc::AudioSink {
 public:
  int SampleRate() const override { return 22050; }
  void Write(const int16_t*, size_t) override {}
};

// Made once in SetUp and kept across inputs, which is why each Run ends by stopping all sounds.
std::unique_ptr<pc::SoundKit> kit;

}  // namespace

void SetUp() {
  pc::StartMachine({.backend = "headless"});
  kit = std::make_unique<pc::SoundKit>([] { return std::make_unique<DiscardingSink>(); }, nullptr);
  pc::SoundKitHardwareRequest request{};
  request.port = 0x220;
  request.dma = 1;
  request.irq = 7;
  pc::SoundKitHardwareDescription description{};
  pc::SoundKitSettings settings{};
  settings.useDigitized = 8;
  settings.playbackRate = 22050;
  settings.maxSounds = 16;
  settings.externalTick = 1;
  // Detect and Init each report success as 1; any other result ends the program before fuzzing,
  // since no input could then reach the mixer.
  if (kit->Detect(request, description) != 1 || kit->Init(description, settings) != 1) {
    std::fprintf(stderr, "fuzz: the sound kit does not start\n");
    std::exit(1);
  }
}

void WriteSeeds(SeedWriter& seeds) {
  // The effects lie back to back at the sizes of the game's table.
  const Bytes archive = GameFile("pukhpukh.pud");
  size_t at = 0;
  // at advances by each effect's size in turn; the loop stops at the first effect that would run
  // past the archive, so a short archive gives fewer seeds.
  for (int e = 0; e < kEffectCount && at < archive.size(); ++e) {
    const size_t size = size_t(EffectSizes[e]);
    if (at + size > archive.size()) break;
    seeds.Add("effect-" + std::to_string(e), Bytes(archive.begin() + long(at), archive.begin() + long(at + size)));
    at += size;
  }
}

void Run(const uint8_t* data, size_t size) {
  const size_t declared = pc::SoundKitWaveImageSize(data, size);
  // A nonzero declared size is allowed only when the input holds at least the 12 bytes of the RIFF
  // header: the tag, the size word and the WAVE tag.
  FUZZ_EXPECT(declared == 0 || size >= 12);
  pc::SoundKitWave wave;
  const bool parsed = pc::ParseSoundKitWave(data, size, wave);
  if (parsed) FUZZ_EXPECT(wave.rate >= 1000 && wave.rate <= 192000);
  const uint16_t sound = kit->PlaySound(data, size, 1, 10, 0);
  // An input the parser rejects must not start a sound, so the id returned then must be 0.
  FUZZ_EXPECT(parsed || sound == 0);
  for (int tick = 0; tick < 140; ++tick) kit->Tick();
  // Leaves the shared kit silent for the next input.
  kit->StopAllSounds();
}

}  // namespace fuzz
