// SoundFont files: the synthesizer's reading of a music font's key spans,
// and the data tool's cut of a host font. A cut that succeeds must itself
// read and cut again, and hold no key beyond what was asked for.
#include <cstdio>
#include <map>

#include "fuzz/fuzz_target.h"
#include "platform/sound_font_keys.h"
#include "tools/bounded_input.h"
#include "tools/sound/sound_font_cut.h"

namespace fuzz {

namespace {

const std::map<kdzsound::PresetKey, kdzsound::KeySpan>& Asked() {
  static const std::map<kdzsound::PresetKey, kdzsound::KeySpan> asked = {
      {{0, 0}, {48, 64}}, {{0, 33}, {0, 127}}, {{128, 0}, {36, 42}}, {{8, 4}, {}}};
  return asked;
}

}  // namespace

void SetUp() {}

void WriteSeeds(SeedWriter& seeds) {
  // Small cuts of the built music font, where the host had a font to cut.
  kdzdata::Bytes music;
  std::string unread;
  if (!kdzdata::ReadInputFile(GameFolder() + "/../kdz_music.sf2", kdzdata::InputKind::SoundFont, music, unread)) return;
  const std::map<kdzsound::PresetKey, kdzsound::KeySpan> cuts[] = {
      {{{128, 0}, {36, 36}}}, {{{0, 33}, {60, 61}}, {{128, 0}, {38, 38}}}, {{{0, 0}, {60, 60}}}};
  int n = 0;
  for (const auto& keep : cuts) {
    std::string why;
    if (auto cut = kdzsound::CutSoundFont(music, keep, &why)) seeds.Add("font-" + std::to_string(n++), *cut);
  }
}

void Run(const uint8_t* data, size_t size) {
  PutFile("font.sf2", data, size);
  const auto spans = pc::ReadSoundFontKeySpans("font.sf2");
  for (const auto& [preset, keys] : spans) {
    FUZZ_EXPECT(keys.high < keys.low || (keys.low >= 0 && keys.high <= 127));
  }

  const kdzdata::Bytes font(data, data + size);
  std::string why;
  auto cut = kdzsound::CutSoundFont(font, Asked(), &why);
  if (!cut) {
    FUZZ_EXPECT(!why.empty());
    return;
  }
  PutFile("cut.sf2", *cut);
  for (const auto& [preset, keys] : pc::ReadSoundFontKeySpans("cut.sf2")) {
    auto asked = Asked().find({preset.first, preset.second});
    FUZZ_EXPECT(asked != Asked().end());
    if (keys.high >= keys.low) FUZZ_EXPECT(keys.low >= asked->second.low && keys.high <= asked->second.high);
  }
  FUZZ_EXPECT(kdzsound::CutSoundFont(*cut, Asked(), &why).has_value());
}

}  // namespace fuzz
