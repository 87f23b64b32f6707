/*
 * Keeps each digitized-sound image decoded and rendered for the output rate, so later plays reuse
 * the work. Get looks the image up by hash and full byte comparison and returns the kept effect
 * when it was rendered for the same rate. Otherwise Decode builds a new effect, which replaces the
 * old rendering or becomes a new entry. The least recently used entries are then dropped until
 * both limits hold. One mutex guards every entry and counter.
 */
#include "platform/sound_kit_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/sound_kit_wave.h"

namespace pc {
namespace {

std::shared_ptr<const SoundKitEffect> Decode(const uint8_t* image, size_t length, int outputRate) {
  SoundKitWave wave;
  if (!ParseSoundKitWave(image, length, wave) || wave.samples.empty()) return nullptr;
  auto effect = std::make_shared<SoundKitEffect>();
  effect->rate = wave.rate;
  effect->length = wave.samples.size();
  // An output rate of 0 still returns the effect, with rate and length set and samples left empty.
  if (outputRate > 0) {
    effect->outputRate = outputRate;
    if (uint32_t(outputRate) == wave.rate) {
      effect->samples = std::move(wave.samples);
      // The appended silent sample gives this path the same one-sample tail as the resampled one.
      effect->samples.push_back(0.0f);
    } else {
      // For example, 1000 samples at 11025 Hz for a 44100 Hz output take ceil(1000 × 44100 /
      // 11025) + 1 = 4001 slots.
      effect->samples.resize(size_t(std::ceil(double(effect->length) * outputRate / wave.rate)) + 1);
      // Without the resampler the effect is not heard, as a song is not
      // heard without the synthesizer.
      if (!ResampleSoundKitSamples(wave.samples, wave.rate, outputRate, effect->samples)) effect->samples.clear();
    }
  }
  return effect;
}

}  // namespace

size_t SoundKitEffects::BytesOf(const Entry& e) {
  return e.image.size() + (e.effect ? e.effect->samples.size() * sizeof(float) : 0);
}

std::shared_ptr<const SoundKitEffect> SoundKitEffects::Get(const uint8_t* image, size_t length, int outputRate) {
  std::lock_guard<std::mutex> hold(lock_);
  // The hash only narrows the search; the memcmp below confirms the bytes, so two images with the
  // same hash are kept apart.
  const uint64_t hash = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(image), length));
  auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.hash == hash && e.image.size() == length && std::memcmp(e.image.data(), image, length) == 0;
  });
  // Kept entries never hold a null effect, because refused images are never stored.
  if (found != entries_.end() && found->effect->outputRate == outputRate) {
    found->lastUse = ++uses_;
    return found->effect;
  }
  std::shared_ptr<const SoundKitEffect> effect = Decode(image, length, outputRate);
  if (effect == nullptr) return nullptr;  // a refused image is not kept
  if (found != entries_.end()) {
    // The output's rate changed since: the new rendering replaces the old.
    bytes_ -= BytesOf(*found);
    found->effect = effect;
    found->lastUse = ++uses_;
    bytes_ += BytesOf(*found);
  } else {
    entries_.push_back({hash, std::vector<uint8_t>(image, image + length), effect, ++uses_});
    bytes_ += BytesOf(entries_.back());
  }
  // Eviction stops at one entry, so the effect just made stays even when it alone exceeds
  // kMaxBytes, since it has the newest lastUse.
  while ((bytes_ > kMaxBytes || entries_.size() > kMaxImages) && entries_.size() > 1) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    bytes_ -= BytesOf(*oldest);
    entries_.erase(oldest);
  }
  return effect;
}

void SoundKitEffects::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  entries_.clear();
  bytes_ = 0;
}

}  // namespace pc
