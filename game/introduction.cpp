/*
 * Plays the start-up introduction as a chain of stages, each of which stops early when input
 * arrives or a frame file fails, with the title song started on each such early end. Frame files
 * are read whole into a FrameFileBuffer and walked from offset 3 using the count in byte 1; each
 * frame is a 6-byte head of x, y, width and height followed by its pixels. The opening picture
 * copies fixed-size frames into video memory through FrameSource and FrameDestination, and the
 * presentation blits its frames with a pause between them. The title and story screens watch for
 * input on stopwatch 0.
 */
#include "game/introduction.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "art/sprite_routine.h"
#include "data/story_lines.h"
#include "engine/draw_primitives.h"
#include "engine/engine_start.h"
#include "engine/image_cache.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/sound_device.h"
#include "engine/timer.h"
#include "game/bypass_prompt.h"
#include "game/palettes.h"
#include "game/scroll_text.h"
#include "game/screen_drawing.h"
#include "platform/dos_file.h"
#include "platform/machine.h"

const char* const IntroFrameFileName = "intro.pud";
const char* const PresentsFrameFileName = "presents.pud";

// Entry i places StoryLineTexts[i]; DrawStoryLines reads the first StoryLineCount entries, so that
// count must not exceed 15.
const StoryLinePlace StoryLinePlaces[15] = {
    {-1, 10}, {40, 30}, {10, 40},  {10, 50},  {10, 60},  {10, 70},  {10, 80}, {40, 100},
    {10, 110}, {10, 120}, {10, 130}, {10, 140}, {10, 150}, {40, 170}, {10, 180},
};

namespace {

// Frames begin after the file's 3-byte head, whose byte 1 holds the frame count.
constexpr int32_t kFrameFileHead = 3;
// A frame head holds x and y as one byte each, then width and height as two bytes each, high byte
// first.
constexpr int32_t kFrameHead = 6;
constexpr int32_t kTitlePicture = 306;
constexpr int32_t kStoryBackdrop = 35;
constexpr int32_t kFramePicture = 141;
constexpr uint32_t kOpeningHold = 375;
constexpr uint32_t kPresentsPause = 6;
constexpr uint32_t kPresentsHold = 140;
constexpr uint32_t kTitleTime = 450;
constexpr uint32_t kStoryTime = 4200;

void PlaySong(int32_t song) {
  if (EngineSoundDevice != nullptr) EngineSoundDevice->PlaySong(song);
}

bool InputArrived() { return PollAnyInput() == 7; }

// Polls for input until `ticks` have passed on stopwatch 0: true on input.
bool WatchFor(uint32_t ticks) {
  // Without a timer object no wait can be measured, so a single poll decides.
  if (EngineTimer == nullptr) return InputArrived();
  EngineTimer->StartStopwatch(0);
  const uint32_t start = EngineTimer->ReadStopwatch(0, 1);
  for (;;) {
    if (InputArrived()) return true;
    // Example: a start reading of 100 with 450 ticks ends the watch, if no input has come, once
    // the reading reaches 550; pc::Idle runs between polls.
    if (EngineTimer->ReadStopwatch(0, 1) >= start + ticks) return false;
    pc::Idle();
  }
}

void SetBlackPalette() {
  for (int32_t i = 0; i < 256; ++i) SetDacEntryTo(uint8_t(i), 0, 0, 0);
}

// Draws the frames of `file` in order, each one that `accept` takes, until
// input arrives; false when input cut the walk short or a frame is damaged
// or refused.
template <typename Accept, typename Draw>
bool EachFrame(const FrameFileBuffer& file, Accept accept, Draw draw) {
  const int32_t count = FrameFileCount(file);
  int32_t offset = kFrameFileHead;
  for (int32_t i = 0; i < count; ++i) {
    FrameFileFrame frame;
    int32_t next = 0;
    // Input is checked before each frame, so a key stops the walk between frames; a damaged or
    // refused frame stops it without being drawn.
    if (InputArrived() || !FrameFileFrameAt(file, offset, &frame, &next) || !accept(frame)) return false;
    draw(frame);
    offset = next;
  }
  return true;
}

// Stage 1: the frames are drawn while the palette is black, then faded in.
// False when the introduction ends here.
bool PlayOpeningPicture() {
  // The palette is black first, so the frames build up unseen until FadeIn.
  SetBlackPalette();
  FrameFileBuffer file;
  if (!ReadFrameFile(IntroFrameFileName, &file)) {
    PlaySong(kTitleSong);
    return false;
  }
  const bool whole = EachFrame(
      file, [&file](const FrameFileFrame& frame) { return IntroFrameFits(file, frame); },
      [](const FrameFileFrame& frame) {
        FrameSource = frame.pixels;
        // The destination is the frame's x and y on a 320-byte-wide page at DrawTarget;
        // IntroFrameFits has already checked that the fixed-size copy stays inside.
        FrameDestination = DrawTarget + frame.y * 320 + frame.x;
        SpriteA268F0();
      });
  if (!whole) {
    // Each early end frees the buffer and starts the title song, whichever stage it comes in.
    FreeFrameFile(&file);
    PlaySong(kTitleSong);
    return false;
  }
  FadeIn();
  Timer::Wait(kOpeningHold);
  FreeFrameFile(&file);
  return true;
}

// Stage 2: the presentation animation over a cleared screen.
bool PlayPresentation() {
  FrameFileBuffer file;
  if (!ReadFrameFile(PresentsFrameFileName, &file)) {
    PlaySong(kTitleSong);
    return false;
  }
  FadeOut();
  PaletteShown = 1;
  ClearPage(0);
  LoadPalette(GamePalette);
  PlaySong(kPresentsSong);
  const bool whole = EachFrame(
      file, [](const FrameFileFrame&) { return true; },
      [](const FrameFileFrame& frame) {
        // Frames are placed 10 rows higher than their stored y.
        BlitOpaqueAt(frame.pixels, frame.x, frame.y - 10, frame.width, frame.height);
        Timer::Wait(kPresentsPause);
      });
  if (!whole) {
    FreeFrameFile(&file);
    PlaySong(kTitleSong);
    return false;
  }
  Timer::Wait(kPresentsHold);
  FreeFrameFile(&file);
  return true;
}

void DrawStoryLines() {
  for (int32_t i = 0; i < StoryLineCount; ++i) {
    const char* line = StoryLineTexts[i];
    const int32_t x = StoryLinePlaces[i].x < 0 ? CentredX(line) : StoryLinePlaces[i].x;
    DrawShadowedText(line, x, StoryLinePlaces[i].y, 0);
  }
}

}  // namespace

bool ReadFrameFile(const char* name, FrameFileBuffer* file) {
  file->bytes = nullptr;
  file->size = 0;
  FILE* stream = pc::DosOpen(name, "rb");
  if (stream == nullptr) return false;
  long size = -1;
  if (std::fseek(stream, 0, SEEK_END) == 0) size = std::ftell(stream);
  // A file without its count byte and head, or too large to walk with
  // 32-bit offsets, is not a frame file.
  if (size < kFrameFileHead || size > 0x7FFFFFFF || std::fseek(stream, 0, SEEK_SET) != 0) {
    std::fclose(stream);
    return false;
  }
  // With nothrow new, a failed allocation returns false like a failed read instead of throwing.
  uint8_t* bytes = new (std::nothrow) uint8_t[size_t(size)];
  if (bytes == nullptr) {
    std::fclose(stream);
    return false;
  }
  // The whole file must come in with one read; if it does not, the buffer is dropped.
  if (std::fread(bytes, size_t(size), 1, stream) != 1) {
    std::fclose(stream);
    delete[] bytes;
    return false;
  }
  std::fclose(stream);
  file->bytes = bytes;
  file->size = int32_t(size);
  return true;
}

void FreeFrameFile(FrameFileBuffer* file) {
  delete[] file->bytes;
  file->bytes = nullptr;
  file->size = 0;
}

int32_t FrameFileCount(const FrameFileBuffer& file) {
  // A buffer without a byte 1 counts no frames.
  if (file.bytes == nullptr || file.size < 2) return 0;
  return file.bytes[1];
}

bool FrameFileFrameAt(const FrameFileBuffer& file, int32_t offset, FrameFileFrame* frame,
                      int32_t* next) {
  // The offset must leave room for the whole 6-byte head.
  if (file.bytes == nullptr || offset < 0 || offset > file.size - kFrameHead) return false;
  const uint8_t* head = file.bytes + offset;
  // 64-bit values keep width times height, up to 65535 squared, from overflowing before the end
  // check; for example head 10 20 0 2 0 3 at offset 3 gives a 2 by 3 frame whose pixels end, and
  // whose next frame starts, at 3 + 6 + 6 = 15.
  const int64_t width = (int64_t(head[2]) << 8) | head[3];
  const int64_t height = (int64_t(head[4]) << 8) | head[5];
  const int64_t end = int64_t(offset) + kFrameHead + width * height;
  if (end > file.size) return false;
  frame->x = head[0];
  frame->y = head[1];
  frame->width = int32_t(width);
  frame->height = int32_t(height);
  frame->pixels = head + kFrameHead;
  *next = int32_t(end);
  return true;
}

bool IntroFrameFits(const FrameFileBuffer& file, const FrameFileFrame& frame) {
  if (file.bytes == nullptr || frame.pixels == nullptr) return false;
  // Both the source side, from the pixels' offset in the buffer, and the destination side, from y
  // * 320 + x, must hold the whole fixed copy: x 0, y 20 gives 6400 + 57600 = 64000, which just
  // fits.
  const int64_t start = frame.pixels - file.bytes;
  if (start < 0 || start + kIntroFrameBytes > file.size) return false;
  const int64_t place = int64_t(frame.y) * 320 + frame.x;
  return place + kIntroFrameBytes <= kPageBytes;
}

void PlayIntro() {
  // The presentation runs only after the opening picture completes, and the later stages only when
  // neither returned false.
  if (PlayOpeningPicture() && PlayPresentation()) {
    // Stage 3: the title picture in its own palette.
    LoadImage(kTitlePicture);
    LoadPalette(TitlePalette);
    DrawPicture(kTitlePicture, 0, 0, 320, 200);
    PlaySong(kTitleSong);
    // Input during the title skips the story and scroll text but still reaches the frame picture.
    if (!WatchFor(kTitleTime)) {
      // Stage 4: the story screen, then the scroll text when it stands.
      FadeOut();
      LoadImage(kStoryBackdrop);
      WaitRetraceStart();
      DrawPicture(kStoryBackdrop, 0, 0, 320, 200);
      DrawStoryLines();
      FadeIn();
      // The scroll text plays only when the story screen's wait runs out without input.
      if (!WatchFor(kStoryTime)) {
        ClearPage(0);
        PlayScrollText();
        WaitRetraceStart();
        // Page 0 is cleared and the game palette loaded again after the scroll text.
        SelectPage(0);
        ClearPage(0);
        LoadPalette(GamePalette);
      }
    }
    // Stage 5: the frame picture; the three pictures leave the cache.
    DrawPicture(kFramePicture, 5, 5, 308, 179);
    // This is reached only after stages 1 and 2 complete; the title and story pictures are loaded
    // only in stages 3 and 4.
    ReleaseImage(kFramePicture);
    ReleaseImage(kTitlePicture);
    ReleaseImage(kStoryBackdrop);
  }
}
