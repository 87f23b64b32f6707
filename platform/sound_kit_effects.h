// The digitized sounds as the kit's mixer plays them: each image decoded, and
// brought to the output rate band-limited, once, the first time the kit meets
// it; later plays of the same image take what was made then.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace pc {

struct SoundKitEffect {
  uint32_t rate = 0;           // the image's samples a second
  size_t length = 0;           // the image's samples
  int outputRate = 0;          // of `samples`; 0: not rendered (an output-less kit)
  // At outputRate: ceil(length x outputRate / rate) samples and one more of
  // the converter's tail; empty when not rendered.
  std::vector<float> samples;
};

// `in` (at `fromRate`) at `toRate`, band-limited, into `out` as long as it is
// (its end silent where the converter gives fewer). False when the resampler
// cannot be had (it lives in the synthesizer module, host_modules.h).
bool ResampleSoundKitSamples(const std::vector<float>& in, uint32_t fromRate, int toRate, std::vector<float>& out);

class SoundKitEffects {
 public:
  // The effect of `length` bytes at `image` rendered for `outputRate` (0: not
  // rendered), or null when the image is not one the kit plays. Safe from
  // any thread; the first call for an image takes the decoding's time.
  std::shared_ptr<const SoundKitEffect> Get(const uint8_t* image, size_t length, int outputRate);
  // Forgets every image (sounds still playing keep theirs).
  void Clear();

  // How many images are kept, and what they and their renderings may take
  // at most (the game's own are 53, under 5 MB); beyond either the longest
  // unused are forgotten.
  static constexpr size_t kMaxImages = 128;
  static constexpr size_t kMaxBytes = 32u << 20;

 private:
  struct Entry {
    uint64_t hash;
    std::vector<uint8_t> image;
    std::shared_ptr<const SoundKitEffect> effect;
    uint64_t lastUse;
  };
  static size_t BytesOf(const Entry& e);

  std::mutex lock_;
  std::vector<Entry> entries_;
  size_t bytes_ = 0;
  uint64_t uses_ = 0;
};

}  // namespace pc
