// The introduction's frame files ("intro.pud", "presents.pud"): read whole,
// then walked frame by frame and drawn as the introduction draws them (the
// opening picture by the full-screen routine where it fits, the
// presentation's frames by the opaque blit) on a page of its own.
#include <vector>

#include "art/sprite_routines.h"
#include "engine/draw_primitives.h"
#include "engine/graphics_params.h"
#include "fuzz/fuzz_target.h"
#include "game/introduction.h"
#include "platform/machine.h"

namespace fuzz {

namespace {

constexpr int32_t kFrameFileHead = 3;

// Every frame in order while each is whole; the number walked.
template <typename Draw>
int32_t WalkFrames(const FrameFileBuffer& file, Draw draw) {
  const int32_t count = FrameFileCount(file);
  FUZZ_EXPECT(count >= 0 && count <= 255);
  int32_t offset = kFrameFileHead;
  int32_t walked = 0;
  for (int32_t i = 0; i < count; ++i) {
    FrameFileFrame frame;
    int32_t next = 0;
    if (!FrameFileFrameAt(file, offset, &frame, &next)) break;
    FUZZ_EXPECT(next > offset && next <= file.size);
    FUZZ_EXPECT(frame.pixels >= file.bytes && frame.pixels + int64_t{frame.width} * frame.height <= file.bytes + file.size);
    draw(frame);
    offset = next;
    ++walked;
  }
  return walked;
}

}  // namespace

void SetUp() { pc::StartMachine({.backend = "headless"}); }

void WriteSeeds(SeedWriter& seeds) {
  seeds.Add("intro", GameFile(IntroFrameFileName));
  // The presentation is long: its first frames make a smaller seed too.
  const Bytes presents = GameFile(PresentsFrameFileName);
  seeds.Add("presents", presents);
  FrameFileBuffer file{const_cast<uint8_t*>(presents.data()), int32_t(presents.size())};
  int32_t offset = kFrameFileHead;
  for (int32_t i = 0; i < 3; ++i) {
    FrameFileFrame frame;
    if (!FrameFileFrameAt(file, offset, &frame, &offset)) break;
  }
  Bytes first(presents.begin(), presents.begin() + offset);
  first[1] = 3;
  seeds.Add("presents-3", first);
}

void Run(const uint8_t* data, size_t size) {
  PutFile(IntroFrameFileName, data, size);
  FrameFileBuffer file;
  if (!ReadFrameFile(IntroFrameFileName, &file)) return;
  FUZZ_EXPECT(file.size == int64_t(size));
  std::vector<uint8_t> page(kPageBytes, 0);
  DrawTarget = page.data();
  WalkFrames(file, [&file](const FrameFileFrame& frame) {
    if (!IntroFrameFits(file, frame)) return;
    FrameSource = frame.pixels;
    FrameDestination = DrawTarget + frame.y * 320 + frame.x;
    FullScreenRoutine()();
  });
  WalkFrames(file, [](const FrameFileFrame& frame) {
    BlitOpaqueAt(frame.pixels, frame.x, frame.y - 10, frame.width, frame.height);
  });
  DrawTarget = nullptr;
  FreeFrameFile(&file);
}

}  // namespace fuzz
