// The introduction shown once at start-up: the opening picture from
// "intro.pud", the presentation animation from "presents.pud", the title
// picture, the story screen and, when the story stands untouched, the
// scroll text. Input ends it early; a missing or damaged frame file ends it
// quietly.
#pragma once
#include <cstdint>

extern const char* const IntroFrameFileName;     // "intro.pud"
extern const char* const PresentsFrameFileName;  // "presents.pud"

// Songs of the introduction: with the presentation, and from the title on
// (also after every early end).
constexpr int32_t kPresentsSong = 161;
constexpr int32_t kTitleSong = 163;

// One frame of a frame file, as found in its buffer.
struct FrameFileFrame {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* pixels = nullptr;  // width * height bytes inside the buffer
};

// A frame file read whole: the count byte and the frames back to back.
struct FrameFileBuffer {
  uint8_t* bytes = nullptr;
  int32_t size = 0;
};

// Reads a frame file whole into a new buffer. False (nothing kept) when the
// file cannot be opened, is shorter than its 3-byte head, cannot be read
// whole at once or its buffer cannot be had.
bool ReadFrameFile(const char* name, FrameFileBuffer* file);
void FreeFrameFile(FrameFileBuffer* file);
// The number of frames the file promises (byte 1).
int32_t FrameFileCount(const FrameFileBuffer& file);
// The frame that starts at `offset`; false when its head or its pixels run
// past the end of the buffer. `next` is where the following frame starts.
bool FrameFileFrameAt(const FrameFileBuffer& file, int32_t offset, FrameFileFrame* frame,
                      int32_t* next);

// Bytes an opening-picture frame copies into video memory, whatever its
// stored size: a 320 x 180 picture.
constexpr int32_t kIntroFrameBytes = 320 * 180;
// True when an opening-picture frame's copy stays inside the buffer and
// inside the 64,000 bytes of video memory.
bool IntroFrameFits(const FrameFileBuffer& file, const FrameFileFrame& frame);

// The story screen's line places: x (-1 = centred) and y of each line.
struct StoryLinePlace {
  int32_t x;
  int32_t y;
};
extern const StoryLinePlace StoryLinePlaces[15];

void PlayIntro();
