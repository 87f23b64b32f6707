#include "art/sprite_routine.h"

#include "art/sprite_routines.h"

#include <algorithm>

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
  IndexRows();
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
  IndexRows();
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

void SpriteRoutine::IndexRows() {
  rowFirst_.assign(size_t(height_) + 1, uint32_t(runs_.size()));
  for (size_t i = runs_.size(); i-- > 0;) rowFirst_[runs_[i].destination / uint32_t(kPageStride)] = uint32_t(i);
  for (size_t row = size_t(height_); row-- > 0;) rowFirst_[row] = std::min(rowFirst_[row], rowFirst_[row + 1]);
}

bool SpriteRoutine::DrawClipped(const uint8_t* source, int32_t width, int32_t height, uint8_t* page, int32_t x,
                                int32_t y) const {
  if (!built_ || opaque_ || width != width_ || height != height_ || page == nullptr) return false;
  constexpr int64_t kPageWidth = kPageStride;
  constexpr int64_t kPageHeight = 200;
  // The frame's rows and columns that fall on the page.
  const int64_t columnFirst = std::max<int64_t>(0, -int64_t(x));
  const int64_t columnEnd = std::min<int64_t>(width_, kPageWidth - x);
  const int64_t rowFirst = std::max<int64_t>(0, -int64_t(y));
  const int64_t rowEnd = std::min<int64_t>(height_, kPageHeight - y);
  if (columnFirst >= columnEnd || rowFirst >= rowEnd) return true;
  if (width_ != kPageStride) {
    // Every run lies in one row: take the visible rows' runs, cut to the
    // visible columns.
    for (uint32_t i = rowFirst_[size_t(rowFirst)], end = rowFirst_[size_t(rowEnd)]; i < end; ++i) {
      const FrameRun& run = runs_[i];
      const int64_t row = run.destination / uint32_t(kPageStride);
      const int64_t column = run.destination - row * kPageWidth;
      const int64_t first = std::max<int64_t>(column, columnFirst);
      const int64_t last = std::min<int64_t>(column + run.length, columnEnd);
      if (first < last) {
        CopyFrameRun(source + run.source + (first - column), page + (y + row) * kPageWidth + x + first,
                     uint32_t(last - first));
      }
    }
    return true;
  }
  // A page-wide block's runs may go on across row ends: a row at a time.
  for (const FrameRun& run : runs_) {
    uint32_t from = run.source;
    uint32_t left = run.length;
    int64_t row = run.destination / uint32_t(kPageStride);
    int64_t column = run.destination - row * kPageWidth;
    while (left > 0) {
      if (row >= rowEnd) return true;
      const uint32_t piece = std::min<uint32_t>(left, uint32_t(kPageWidth - column));
      const int64_t first = std::max<int64_t>(column, columnFirst);
      const int64_t last = std::min<int64_t>(column + piece, columnEnd);
      if (row >= rowFirst && first < last) {
        CopyFrameRun(source + from + (first - column), page + (y + row) * kPageWidth + x + first,
                     uint32_t(last - first));
      }
      from += piece;
      left -= piece;
      ++row;
      column = 0;
    }
  }
  return true;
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
