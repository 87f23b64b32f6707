// The data tool's readers of every archive kind: the first input byte picks
// the kind (its value modulo the number of kinds), the rest is the file. Each is listed, validated and, for the
// picture, screen and frame archives, drawn into a look-at PNG, as
// `kdzdata list|validate|sheet|preview|frames` do with a file handed to them;
// every screen of a screen archive that validates is laid out by the game.
#include <filesystem>
#include <string>

#include "fuzz/fuzz_target.h"
#include "game/screen_archive.h"
#include "tools/archive_commands.h"
#include "tools/data_set_builder.h"
#include "tools/data_set_rules.h"
#include "tools/game_tables.h"
#include "tools/pud_directory.h"
#include "tools/sound_files.h"

namespace fuzz {

namespace {

enum Kind : uint8_t { kImage, kScreens, kFrames, kHints, kScroll, kSong, kEffect, kKinds };

const char* const kFileNames[kKinds] = {"image.pud", "scrndata.pud", "intro.pud", "mensch.pud",
                                        "magoo.pud", "tunebox.pud", "pukhpukh.pud"};

Bytes Tagged(Kind kind, const Bytes& file) {
  Bytes out{uint8_t(kind)};
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

// Whether the game's own reader and loader lay out every screen of the
// archive's directory.
bool GameLaysOutEveryScreen(const Bytes& archive) {
  const auto directory = kdzdata::ReadPudDirectory(archive, 0, nullptr);
  FILE* stream = ReadStream(archive.data(), archive.size());
  bool all = directory.has_value() && stream != nullptr;
  for (size_t n = 0; all && n < directory->size(); ++n) {
    ScreenBlock block;
    ScreenLayout layout;
    all = ReadScreenBlock(stream, int32_t(n), block) == ScreenDataError::kNone &&
          LayOutScreenBlock(block.Words(), block.WordCount(), layout) == ScreenDataError::kNone;
  }
  if (stream != nullptr) std::fclose(stream);
  return all;
}

}  // namespace

void SetUp() {
  kdzdata::PrepareElementTypes();
  // The screen preview draws with the data set's pictures.
  PutFile("image.pud", GameFile("image.pud"));
}

void WriteSeeds(SeedWriter& seeds) {
  seeds.Add("image", Tagged(kImage, FirstItemsArchive(GameFile("image.pud"), 8)));
  seeds.Add("screens", Tagged(kScreens, GameFile("scrndata.pud")));
  Bytes previewed = Tagged(kScreens, GameFile("scrndata.pud"));
  previewed[0] = kScreens + 19 * kKinds;  // 134: the same kind, with a preview
  seeds.Add("screens-previewed", previewed);
  Bytes every = Tagged(kScreens, WithEveryElement(GameFile("scrndata.pud"), 49));
  every[0] = kScreens + 19 * kKinds;
  seeds.Add("screens-every-element", every);
  seeds.Add("intro", Tagged(kFrames, GameFile("intro.pud")));
  seeds.Add("hints", Tagged(kHints, GameFile("mensch.pud")));
  seeds.Add("scroll", Tagged(kScroll, GameFile("magoo.pud")));
  // Songs and effects one by one, at the sizes of the game's tables.
  const Bytes songs = GameFile("tunebox.pud");
  const std::vector<int32_t> songSizes = kdzdata::SongSizeTable();
  size_t at = 0;
  for (size_t i = 0; i < songSizes.size() && i < 12; at += size_t(songSizes[i]), ++i) {
    seeds.Add("song-" + std::to_string(i), Tagged(kSong, Bytes(songs.begin() + long(at), songs.begin() + long(at) + songSizes[i])));
  }
  const Bytes effects = GameFile("pukhpukh.pud");
  const std::vector<int32_t> effectSizes = kdzdata::EffectSizeTable();
  at = 0;
  for (size_t i = 0; i < effectSizes.size() && i < 12; at += size_t(effectSizes[i]), ++i) {
    seeds.Add("effect-" + std::to_string(i),
              Tagged(kEffect, Bytes(effects.begin() + long(at), effects.begin() + long(at) + effectSizes[i])));
  }
}

void Run(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const Kind kind = Kind(data[0] % kKinds);
  const Bytes file(data + 1, data + size);
  std::string out, why;
  kdzdata::Problems problems;
  switch (kind) {
    case kImage:
      PutFile("images.pud", file);
      {
        // Listed under the archive's own name.
        std::filesystem::create_directories("list");
        PutFile("list/image.pud", file);
        kdzdata::ListArchive("list/image.pud", out, why);
      }
      kdzdata::CheckImageArchive(file, problems);
      kdzdata::WriteContactSheet("images.pud", "sheet.png", 0, 12, why, 1);
      break;
    case kScreens:
      PutFile("scrndata.pud", file);
      kdzdata::ListArchive("scrndata.pud", out, why);
      kdzdata::CheckScreenArchive(file, problems);
      // What the validator passes, the game loads.
      if (problems.empty()) FUZZ_EXPECT(GameLaysOutEveryScreen(file));
      // The preview reads the whole picture archive: only the inputs whose
      // first byte is 128 or more draw one, the others stay fast.
      if (data[0] >= 128) kdzdata::WriteScreenPreview(".", 49, "preview.png", why);
      break;
    case kFrames:
      PutFile("intro.pud", file);
      kdzdata::ListArchive("intro.pud", out, why);
      kdzdata::CheckIntroFrames(file, problems);
      kdzdata::CheckPresentsFrames(file, problems);
      kdzdata::WriteFrameFileSheet("intro.pud", "frames.png", why);
      break;
    case kHints:
    case kScroll:
      PutFile(kFileNames[kind], file);
      kdzdata::ListArchive(kFileNames[kind], out, why);
      if (kind == kHints) kdzdata::CheckHintFile(file, problems);
      else kdzdata::CheckScrollText(file, problems);
      break;
    case kSong:
      kdzdata::ParseMidi(file, &why);
      kdzdata::CheckSongArchive(file, problems);
      break;
    case kEffect:
      kdzdata::ParseWave(file, &why);
      kdzdata::CheckEffectArchive(file, problems);
      break;
    case kKinds:
      break;
  }
  kdzdata::FormatProblems(problems);
}

}  // namespace fuzz
