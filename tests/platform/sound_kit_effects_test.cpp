// The kit's effects as its mixer plays them: each image decoded and brought
// to the output rate once, band-limited, and taken from there afterwards.
#include "platform/sound_kit_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/fixtures/sound_kit_images.h"

namespace {

using kit_images::Wave;

// `count` samples of a sine of `hz` at `rate`, at half scale.
std::vector<int16_t> Sine(double hz, uint32_t rate, size_t count) {
  std::vector<int16_t> s(count);
  for (size_t i = 0; i < count; ++i) s[i] = int16_t(16384 * std::sin(2 * M_PI * hz * double(i) / rate));
  return s;
}

// The level of `hz` in `s` (at `rate`), as an amplitude.
double Level(const std::vector<float>& s, double hz, int rate) {
  double re = 0, im = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    re += s[i] * std::cos(2 * M_PI * hz * double(i) / rate);
    im += s[i] * std::sin(2 * M_PI * hz * double(i) / rate);
  }
  return 2 * std::hypot(re, im) / double(s.size());
}

TEST(SoundKitEffectsTest, AnImageIsRenderedOnceForEachOutputRate) {
  pc::SoundKitEffects effects;
  const auto img = Wave(Sine(1000, 11025, 1000), 11025);
  const auto first = effects.Get(img.data(), img.size(), 44100);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rate, 11025u);
  EXPECT_EQ(first->length, 1000u);
  EXPECT_EQ(first->outputRate, 44100);
  EXPECT_EQ(first->samples.size(), 4001u);
  EXPECT_EQ(effects.Get(img.data(), img.size(), 44100), first) << "met before: taken as it was made";

  auto other = img;
  other[50] ^= 1;
  EXPECT_NE(effects.Get(other.data(), other.size(), 44100), first) << "other bytes, another effect";
  const auto slower = effects.Get(img.data(), img.size(), 22050);
  ASSERT_NE(slower, nullptr);
  EXPECT_EQ(slower->samples.size(), 2001u);
  const auto unheard = effects.Get(img.data(), img.size(), 0);
  ASSERT_NE(unheard, nullptr);
  EXPECT_EQ(unheard->length, 1000u);
  EXPECT_TRUE(unheard->samples.empty()) << "an output-less kit renders nothing";

  std::vector<uint8_t> junk(64, 'x');
  EXPECT_EQ(effects.Get(junk.data(), junk.size(), 44100), nullptr);
}

// A tone keeps its level; its mirror images above the source's band, which
// an interpolating mixer leaves at a few dB below it, are gone.
TEST(SoundKitEffectsTest, RenderingKeepsTheBandAndLeavesNoImages) {
  pc::SoundKitEffects effects;
  const auto img = Wave(Sine(4000, 11025, 11025), 11025);
  const auto e = effects.Get(img.data(), img.size(), 44100);
  ASSERT_NE(e, nullptr);
  const std::vector<float> middle(e->samples.begin() + 4000, e->samples.end() - 4000);
  const double tone = Level(middle, 4000, 44100);
  EXPECT_NEAR(tone, 0.5, 0.02);
  for (double image : {11025.0 - 4000, 11025.0 + 4000, 22050.0 - 4000})
    EXPECT_LT(20 * std::log10(Level(middle, image, 44100) / tone), -50.0) << image << " Hz";
}

}  // namespace
