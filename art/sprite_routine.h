// Frame drawing by opaque runs.
//
// A SpriteRoutine draws one frame layout of a given size: the frame's
// maximal horizontal runs of non-zero pixels, copied from the frame's pixel
// block into a page whose rows are 320 bytes apart. Each run is copied in
// four-byte units, then at most one two-byte and one one-byte copy: there
// is no test per pixel and no clipping, so the caller only draws a frame
// this way when it lies wholly inside the page. Frames of one size whose
// non-zero pixels sit in the same places share one routine, whatever their
// colours, because the routine copies from the frame's own pixel block.
//
// A frame 320 pixels wide is as wide as the page, so a run that reaches the
// end of a row and goes on at the start of the next is one run.
//
// What a routine writes is its runs' bytes and nothing else; how it writes
// them is its own. A row with one run is copied; a row with several is
// drawn over its span (first run's start to last run's end) sixteen bytes
// at a time, each byte selected by the routine's own mask: the run's byte
// from the frame, the page's byte as it was elsewhere. Many short runs cost
// far less that way than one copy each.
//
// The full-screen copy (SpriteA268F0) is the one routine that copies every
// byte of its 320x180 block, zeros included.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/animation.h"

constexpr int32_t kPageStride = 320;

// Where a routine called without arguments takes the frame's pixel block
// from, and the page byte of the frame's top-left pixel. Set by the caller
// before every such call; the routines change neither.
extern const uint8_t* FrameSource;
extern uint8_t* FrameDestination;

// One opaque run: `length` bytes from `source` bytes into the pixel block
// to `destination` bytes into the page.
struct FrameRun {
  uint32_t source = 0;
  uint32_t destination = 0;
  uint32_t length = 0;

  bool operator==(const FrameRun&) const = default;
};

// The run list of a width x height pixel block: its maximal runs of non-zero
// bytes, top row first, each row from the left (runs of a 320-wide block go
// on across row ends).
std::vector<FrameRun> MakeFrameRuns(const uint8_t* pixels, int32_t width, int32_t height);

// Copies one run: length / 4 four-byte units, then a two-byte copy when
// length % 4 is 2 or 3, then a one-byte copy when length is odd.
inline void CopyFrameRun(const uint8_t* source, uint8_t* destination, uint32_t length);

class SpriteRoutine : public FrameRoutine {
 public:
  // A routine named after frame `frame` of animation `id`, for frames of
  // width x height pixels. It has no runs until Build or BuildOpaque.
  SpriteRoutine(int32_t id, int32_t frame, int32_t width, int32_t height);
  ~SpriteRoutine() override = default;
  SpriteRoutine(SpriteRoutine&&) = default;
  SpriteRoutine& operator=(SpriteRoutine&&) = default;

  // Takes the run list from the pixels of a frame of the routine's size.
  void Build(const uint8_t* pixels);
  // Takes one run over the whole block: every byte is copied.
  void BuildOpaque();
  // True when the frame's non-zero pixels are exactly the routine's runs.
  bool Matches(const uint8_t* pixels) const;

  // Draws a frame: its pixel block at source, its top-left pixel at target.
  void Draw(const uint8_t* source, uint8_t* target) const final;
  // The same, from FrameSource to FrameDestination.
  void operator()() const { Draw(FrameSource, FrameDestination); }
  // Draws the runs of a frame of the routine's size, cut to the rows and
  // columns of the 320x200 page: exactly what the keyed blit with key 0
  // draws there. False for a frame of another size and for an opaque
  // routine (whose zeros the keyed blit would leave out).
  bool DrawClipped(const uint8_t* source, int32_t width, int32_t height, uint8_t* page, int32_t x,
                   int32_t y) const override;

  bool Built() const { return built_; }
  bool Opaque() const { return opaque_; }
  int32_t Id() const { return id_; }
  int32_t FrameIndex() const { return frame_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // "SpriteA<id>F<frame>".
  std::string Name() const;
  const std::vector<FrameRun>& Runs() const { return runs_; }
  // Bytes that one call writes.
  uint32_t BytesCopied() const;

 private:
  int32_t id_;
  int32_t frame_;
  int32_t width_;
  int32_t height_;
  bool built_ = false;
  bool opaque_ = false;
  std::vector<FrameRun> runs_;

  // One row of the frame that has runs: the span from its first run's
  // first byte to its last run's end.
  struct Row {
    uint16_t row = 0;
    uint16_t column = 0;     // the span's first column
    uint16_t length = 0;     // the span's bytes
    uint32_t mask = kNoMask; // where its mask starts in masks_, or kNoMask: one run, copied whole
  };
  static constexpr uint32_t kNoMask = UINT32_MAX;
  std::vector<Row> rows_;
  std::vector<uint8_t> masks_;     // FFh for a run's byte, 00h between runs
  std::vector<uint32_t> rowFirst_; // index in rows_ of the first row at or after each row; height + 1 entries

  void PlanRows();
  // Columns first to first + length of row r, from source to target (the
  // frame's and the page's bytes of column first).
  void DrawRow(const Row& r, const uint8_t* source, uint8_t* target, int32_t first, uint32_t length) const;
};

// The full-screen copy: 57,600 bytes from FrameSource to FrameDestination
// (nothing while either is unset).
void SpriteA268F0();

inline void CopyFrameRun(const uint8_t* source, uint8_t* destination, uint32_t length) {
  uint32_t units = length >> 2;
  if (units > 16) {
    // Long runs: one counted copy of all their four-byte units.
    std::memcpy(destination, source, units * 4u);
    source += units * 4u;
    destination += units * 4u;
  } else {
    // Short runs (most of a sprite's): the units in place, two at a time.
    for (; units >= 2; units -= 2) {
      std::memcpy(destination, source, 8);
      source += 8;
      destination += 8;
    }
    if (units != 0) {
      std::memcpy(destination, source, 4);
      source += 4;
      destination += 4;
    }
  }
  if (length & 2u) {
    std::memcpy(destination, source, 2);
    source += 2;
    destination += 2;
  }
  if (length & 1u) *destination = *source;
}
