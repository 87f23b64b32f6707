/*
 * Turns a frame's pixel block into opaque runs and draws them onto the page, whose rows are 320
 * bytes apart. MakeFrameRuns scans the block. Build or BuildOpaque stores the runs, then PlanRows
 * regroups them into one span per row, with a byte mask for each row that holds several runs. Draw
 * and DrawClipped walk those spans: a single-run span is copied with CopyFrameRun and a masked
 * span is blended through SelectSpan, while an opaque routine copies its runs directly. PlanRows
 * must follow every change of runs_, because non-opaque drawing reads only the row plan.
 */
#include "art/sprite_routine.h"

#include "art/sprite_routines.h"

#include <algorithm>

const uint8_t* FrameSource = nullptr;
uint8_t* FrameDestination = nullptr;

std::vector<FrameRun> MakeFrameRuns(const uint8_t* pixels, int32_t width, int32_t height) {
  std::vector<FrameRun> runs;
  // Null pixels or a non-positive size give an empty list, which PlanRows turns into no rows, so
  // the routine draws nothing.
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
      // A run is merged only when the previous one ended exactly where this one starts. With width
      // 320, a run over columns 300 to 319 of row 0 (source 300, length 20) ends at 320, so a run
      // from column 0 of row 1 (source 320) extends it.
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
  PlanRows();
}

void SpriteRoutine::BuildOpaque() {
  runs_.clear();
  // A page-wide block is contiguous on the page as well, so one run covers all of it; otherwise
  // each row becomes a full-width run landing on its own page row.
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
  PlanRows();
}

bool SpriteRoutine::Matches(const uint8_t* pixels) const {
  // An opaque routine copies every byte, so a frame of its size is drawn in full whatever its
  // pixels.
  if (opaque_) return true;
  return built_ && MakeFrameRuns(pixels, width_, height_) == runs_;
}

namespace {

using Bytes16 = uint8_t __attribute__((vector_size(16)));

// The page's bytes d[0..n) where the mask m is 00h, the source's s[0..n)
// where it is FFh. Pieces of sixteen, eight or four bytes; the last piece
// of a span overlaps the one before rather than going past its end. Every
// piece is read before the one it overlaps is written (a read of bytes
// just written in part waits for the write), so both select from the
// page's bytes as they were and write the same bytes where they overlap.
template <typename Word>
inline Word Selected(const uint8_t* s, const uint8_t* m, const uint8_t* d) {
  Word source, mask, page;
  std::memcpy(&source, s, sizeof(Word));
  std::memcpy(&mask, m, sizeof(Word));
  std::memcpy(&page, d, sizeof(Word));
  return Word((source & mask) | (page & ~mask));
}

template <typename Word>
inline void Put(uint8_t* d, const Word& w) {
  std::memcpy(d, &w, sizeof(Word));
}

template <typename Word>
inline void SelectTwo(const uint8_t* s, const uint8_t* m, uint8_t* d, uint32_t n) {
  // Both pieces are read before either is written. Callers pass n from sizeof(Word) up to twice
  // that, so head and tail together cover all n bytes.
  const Word head = Selected<Word>(s, m, d);
  const Word tail = Selected<Word>(s + n - sizeof(Word), m + n - sizeof(Word), d + n - sizeof(Word));
  Put(d, head);
  Put(d + n - sizeof(Word), tail);
}

void SelectSpan(const uint8_t* s, const uint8_t* m, uint8_t* d, uint32_t n) {
  if (n > 32) {
    // The tail is read before the loop writes the bytes it shares with the last pieces. For n = 40
    // the loop writes bytes 0 to 31 and the tail writes 24 to 39.
    const Bytes16 tail = Selected<Bytes16>(s + n - 16, m + n - 16, d + n - 16);
    for (uint32_t i = 0; i + 16 < n; i += 16) Put(d + i, Selected<Bytes16>(s + i, m + i, d + i));
    Put(d + n - 16, tail);
  } else if (n >= 16) {
    SelectTwo<Bytes16>(s, m, d, n);
  } else if (n >= 8) {
    SelectTwo<uint64_t>(s, m, d, n);
  } else if (n >= 4) {
    SelectTwo<uint32_t>(s, m, d, n);
  } else {
    for (uint32_t i = 0; i < n; ++i) {
      if (m[i] != 0) d[i] = s[i];
    }
  }
}

}  // namespace

void SpriteRoutine::PlanRows() {
  rows_.clear();
  masks_.clear();
  // rowFirst_ is sized even when no rows are planned, so DrawClipped can index it with any row
  // from 0 to height.
  rowFirst_.assign(size_t(height_) + 1, 0);
  if (opaque_ || width_ <= 0 || height_ <= 0) return;
  // The runs of each row, page-wide runs cut at the rows' ends.
  std::vector<std::vector<std::pair<uint32_t, uint32_t>>> pieces(static_cast<size_t>(height_));
  for (const FrameRun& run : runs_) {
    uint32_t at = run.source;
    uint32_t left = run.length;
    while (left > 0) {
      const uint32_t row = at / uint32_t(width_);
      const uint32_t column = at % uint32_t(width_);
      const uint32_t piece = std::min<uint32_t>(left, uint32_t(width_) - column);
      pieces[row].push_back({column, piece});
      at += piece;
      left -= piece;
    }
  }
  for (int32_t row = 0; row < height_; ++row) {
    // This is set before the row's span is pushed, so a row without runs points at the next row
    // that has one; rowFirst_[height] closes the last range.
    rowFirst_[size_t(row)] = uint32_t(rows_.size());
    const auto& in = pieces[size_t(row)];
    if (in.empty()) continue;
    Row r;
    r.row = uint16_t(row);
    r.column = uint16_t(in.front().first);
    // Example: pieces at column 2 (3 bytes) and column 8 (4 bytes) make a 10-byte span from column
    // 2, whose mask is FF FF FF 00 00 00 FF FF FF FF.
    r.length = uint16_t(in.back().first + in.back().second - in.front().first);
    if (in.size() > 1) {
      r.mask = uint32_t(masks_.size());
      masks_.resize(masks_.size() + r.length, 0);
      for (const auto& [column, length] : in) std::memset(&masks_[r.mask + column - r.column], 0xFF, length);
    }
    rows_.push_back(r);
  }
  rowFirst_[size_t(height_)] = uint32_t(rows_.size());
}

inline void SpriteRoutine::DrawRow(const Row& r, const uint8_t* source, uint8_t* target, int32_t first,
                                   uint32_t length) const {
  if (r.mask == kNoMask) {
    CopyFrameRun(source, target, length);
  } else {
    // The mask is entered at column first, so a span cut on the left by clipping still lines its
    // mask up with its bytes.
    SelectSpan(source, masks_.data() + r.mask + (first - r.column), target, length);
  }
}

void SpriteRoutine::Draw(const uint8_t* source, uint8_t* target) const {
  if (opaque_) {
    // Opaque routines have no planned rows and draw straight from runs_.
    for (const FrameRun& run : runs_) CopyFrameRun(source + run.source, target + run.destination, run.length);
    return;
  }
  for (const Row& r : rows_) {
    DrawRow(r, source + size_t(r.row) * size_t(width_) + r.column, target + size_t(r.row) * kPageStride + r.column,
            r.column, r.length);
  }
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
  // A frame wholly off the page draws nothing but still returns true.
  if (columnFirst >= columnEnd || rowFirst >= rowEnd) return true;
  // rowFirst_ maps the visible row range straight onto the planned rows inside it, so rows above
  // or below the page are never visited.
  for (uint32_t i = rowFirst_[size_t(rowFirst)], end = rowFirst_[size_t(rowEnd)]; i < end; ++i) {
    const Row& r = rows_[i];
    const int64_t first = std::max<int64_t>(r.column, columnFirst);
    const int64_t last = std::min<int64_t>(int64_t(r.column) + r.length, columnEnd);
    if (first < last) {
      DrawRow(r, source + int64_t(r.row) * width_ + first, page + (y + int64_t(r.row)) * kPageWidth + x + first,
              int32_t(first), uint32_t(last - first));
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
