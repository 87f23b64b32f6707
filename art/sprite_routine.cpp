#include "art/sprite_routine.h"

#include "art/sprite_routines.h"

const uint8_t* FrameSource = nullptr;
uint8_t* FrameDestination = nullptr;

std::vector<FrameRun> MakeFrameRuns(const uint8_t* pixels, int32_t width, int32_t height) {
  std::vector<FrameRun> runs;
  if (pixels == nullptr || width <= 0 || height <= 0) return runs;
  // A block as wide as the page is contiguous in both places across row ends.
  const bool pageWide = width == kPageStride;
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* line = pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
    int32_t column = 0;
    while (column < width) {
      while (column < width && line[column] == 0) ++column;
      if (column == width) break;
      const int32_t start = column;
      while (column < width && line[column] != 0) ++column;
      const uint32_t source = static_cast<uint32_t>(row * width + start);
      const uint32_t length = static_cast<uint32_t>(column - start);
      if (pageWide && !runs.empty() && start == 0 && runs.back().source + runs.back().length == source) {
        runs.back().length += length;
      } else {
        runs.push_back({source, static_cast<uint32_t>(row * kPageStride + start), length});
      }
    }
  }
  return runs;
}

SpriteRoutine::SpriteRoutine(int32_t id, int32_t frame, int32_t width, int32_t height)
    : id_(id), frame_(frame), width_(width), height_(height) {}

void SpriteRoutine::Build(const uint8_t* pixels) {
  runs_ = MakeFrameRuns(pixels, width_, height_);
  built_ = true;
  opaque_ = false;
}

void SpriteRoutine::BuildOpaque() {
  runs_.clear();
  if (width_ == kPageStride) {
    runs_.push_back({0, 0, static_cast<uint32_t>(width_ * height_)});
  } else {
    for (int32_t row = 0; row < height_; ++row) {
      runs_.push_back({static_cast<uint32_t>(row * width_), static_cast<uint32_t>(row * kPageStride),
                       static_cast<uint32_t>(width_)});
    }
  }
  built_ = true;
  opaque_ = true;
}

bool SpriteRoutine::Matches(const uint8_t* pixels) const {
  if (opaque_) return true;
  return built_ && MakeFrameRuns(pixels, width_, height_) == runs_;
}

void SpriteRoutine::Draw(const uint8_t* source, uint8_t* target) const {
  for (const FrameRun& run : runs_) CopyFrameRun(source + run.source, target + run.destination, run.length);
}

std::string SpriteRoutine::Name() const {
  return "SpriteA" + std::to_string(id_) + "F" + std::to_string(frame_);
}

uint32_t SpriteRoutine::BytesCopied() const {
  uint32_t total = 0;
  for (const FrameRun& run : runs_) total += run.length;
  return total;
}

void SpriteA268F0() {
  if (FrameSource == nullptr || FrameDestination == nullptr) return;
  FullScreenRoutine()();
}
