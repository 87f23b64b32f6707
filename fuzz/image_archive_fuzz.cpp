// The picture archive "image.pud": every animation of the table loaded from
// it (twice, the second sharing the first's frames) and each frame drawn by
// the scene's draw at places inside and across the page's edges; then every
// entry loaded into the picture cache and drawn as a picture of its table
// size.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "art/animation_table.h"
#include "engine/animation.h"
#include "engine/graphics_params.h"
#include "engine/image_cache.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "fuzz/fuzz_target.h"
#include "game/screen_drawing.h"

namespace fuzz {

namespace {

// A small archive holding item `id` of the data set's, with empty entries
// before it: the directory must reach the id.
Bytes OneItemArchive(const Bytes& archive, int32_t id) {
  Bytes out;
  const uint32_t directory = uint32_t(id + 1) * 8;
  const uint8_t* entry = archive.data() + size_t(id) * 8;
  const uint32_t offset = GetBe32(entry), length = GetBe32(entry + 4);
  for (int32_t n = 0; n < id; ++n) {
    PutBe32(out, 0);
    PutBe32(out, 0);
  }
  PutBe32(out, directory);
  PutBe32(out, length);
  out.insert(out.end(), archive.begin() + offset, archive.begin() + offset + length);
  return out;
}

// The first `count` items as they are, the directory cut to them.
Bytes FirstItemsArchive(const Bytes& archive, int32_t count) {
  Bytes out;
  uint32_t at = uint32_t(count) * 8;
  Bytes items;
  for (int32_t n = 0; n < count; ++n) {
    const uint8_t* entry = archive.data() + size_t(n) * 8;
    const uint32_t offset = GetBe32(entry), length = GetBe32(entry + 4);
    PutBe32(out, at);
    PutBe32(out, length);
    items.insert(items.end(), archive.begin() + offset, archive.begin() + offset + length);
    at += length;
  }
  out.insert(out.end(), items.begin(), items.end());
  return out;
}

void DrawEveryFrame(Animation& animation, std::vector<uint8_t>& page) {
  DrawTarget = page.data();
  const int32_t frames = animation.GetFrameCount();
  for (int32_t f = 0; f < frames; ++f) {
    animation.SetCurrentFrame(f);
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{-5, 170}, std::pair{300, -3}}) {
      DrawAnimationFrame(&animation, x, y);
    }
  }
  DrawTarget = nullptr;
}

}  // namespace

void SetUp() {}

void WriteSeeds(SeedWriter& seeds) {
  const Bytes archive = GameFile("image.pud");
  seeds.Add("first-6", FirstItemsArchive(archive, 6));
  // The largest animation, a creature, the heroine, full pictures, the last id.
  for (const int32_t id : {10, 23, 37, 46, 148, 187, 205, 215, 240, 268, 306, 313, 337}) {
    seeds.Add("item-" + std::to_string(id), OneItemArchive(archive, id));
  }
}

void Run(const uint8_t* data, size_t size) {
  ImageArchiveFile = ReadStream(data, size);
  const int32_t entries = int32_t(std::min<size_t>(size / kPudEntryBytes, kAnimationTableSize));
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kAnimationLoadBufferSize]);
  std::vector<uint8_t> page(kPageBytes, 0);
  std::vector<std::unique_ptr<Animation>> loaded;
  // The ids with an item, in order, as screens load them; the first damaged
  // one ends the game, and the loading with it. An empty entry is an id no
  // screen of this archive uses.
  bool ended = false;
  for (int32_t id = 0; id < entries && !ended; ++id) {
    PudEntry entry;
    if (!ReadPudDirectoryEntry(ImageArchiveFile, id, entry) || entry.length == 0) continue;
    for (int k = 0; k < 2 && !ended; ++k) {
      auto animation = std::make_unique<Animation>();
      try {
        if (BuildAnimation(id, animation.get(), buffer.get()) == nullptr) continue;
      } catch (const ProgramEnd& end) {
        FUZZ_EXPECT(end.code == 255);
        ended = true;
        break;
      }
      FUZZ_EXPECT(animation->GetFrameCount() == AnimationTable[id].frameCount);
      DrawEveryFrame(*animation, page);
      loaded.push_back(std::move(animation));
    }
  }
  // Released as a scene's actors release them, then the cache emptied.
  loaded.clear();
  ClearAnimationCache();

  DrawTarget = page.data();
  for (int32_t n = 0; n < entries; ++n) {
    // An entry longer than the whole file costs the cache a zeroed buffer
    // of that length (up to 64 MiB) and an alert, nothing more: left out,
    // or a run would spend its time clearing memory.
    PudEntry entry;
    if (!ReadPudDirectoryEntry(ImageArchiveFile, n, entry) || entry.length == 0 || entry.length > size) continue;
    try {
      DrawPicture(n, 0, 0, AnimationTable[n].width, AnimationTable[n].height);
    } catch (const ProgramEnd&) {
      // A length no picture can have ends the program as memory that
      // cannot be had.
    }
    ReleaseImage(n);
  }
  DrawTarget = nullptr;
  std::fclose(ImageArchiveFile);
  ImageArchiveFile = nullptr;
}

}  // namespace fuzz
