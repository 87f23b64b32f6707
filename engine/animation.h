// Animations and frames.
//
// An Animation is a list of frames of one size, played by counting scene
// updates. The frames and pixel blocks of one animation id (0 to 337, the
// item number in the picture archive) are loaded once and shared by every
// Animation of that id through AnimationCache; each Animation keeps its own
// current frame, remaining ticks and frame events.
//
// Building an animation (what every animation definition does):
//   Animation* a = new Animation;
//   a->Load(id, buffer, frameCount, width, height);
//   a->DefineFrame(0, &routine0, dx0, dy0, duration0);
//   ...                                   // once for every frame, in order
// (BuildAnimation, with the animation table, lives with the art.)
//
// Frame routines. Every frame points at the routine that draws its image
// without clipping: a FrameRoutine object, made by the art side (one object
// per distinct frame layout, shared by every frame with that layout). The
// scene's draw pass calls routine->Draw(source, target) only when the whole
// frame lies inside the 320x180 play area, with
//   source = the frame's pixel block (width * height bytes, rows back to back)
//   target = the page byte of the frame's top-left pixel (page rows are 320
//            bytes apart).
// The routine writes the frame's non-zero pixels and nothing else, exactly
// what BlitKeyed with key colour 0 writes for the same frame. A frame that
// crosses the play area's edge is drawn by routine->DrawClipped, which
// writes what that blit writes on the 320x200 page; a routine that cannot
// (its layout is of another size) answers false and the keyed blit draws
// the frame. Frames whose routine is null are drawn with the keyed blit.
#pragma once
#include <climits>
#include <cstdint>

#include "engine/growable_array.h"

struct FrameMessageHack;

// The drawing routine of one frame layout (see above).
class FrameRoutine {
 public:
  virtual ~FrameRoutine() = default;
  virtual void Draw(const uint8_t* source, uint8_t* target) const = 0;
  // The part of a width x height frame with its top-left pixel at (x, y)
  // that lies on the 320x200 page; false, with nothing drawn, when the
  // routine does not draw frames of that size as the keyed blit does.
  virtual bool DrawClipped(const uint8_t* source, int32_t width, int32_t height, uint8_t* page, int32_t x,
                           int32_t y) const {
    (void)source, (void)width, (void)height, (void)page, (void)x, (void)y;
    return false;
  }
};

constexpr int32_t kFrameMarker = 0x12345678;
constexpr int32_t kAnimationIdCount = 338;            // ids 0 to 337
constexpr int32_t kAnimationLoadBufferSize = 80000;   // the loader's scratch buffer
constexpr int32_t kPictureHeaderBytes = 7;            // header of every archive item
constexpr int32_t kScreenPictureId = -1;              // id of a full-screen picture

// One frame of an animation.
struct Frame {
  int32_t dx = 0;           // move of the actor when this frame is reached
  int32_t dy = 0;
  int32_t duration = 1;     // scene updates the frame stays current; 0 acts as 1
  uint8_t* pixels = nullptr;  // width * height bytes; colour 0 is transparent
  const FrameRoutine* routine = nullptr;
  // A routine made for this frame alone, its pixels fitting no shared one:
  // it goes with the frame.
  FrameRoutine* ownRoutine = nullptr;
  int32_t marker = kFrameMarker;

  Frame() = default;
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  int32_t GetDuration() const { return duration; }
};

class Animation {
 public:
  Animation() = default;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;
  ~Animation();

  // Gives the animation the frames of animation id `id`: shared with the
  // id's first animation when the id is loaded already (nothing is read),
  // otherwise read from the picture archive into `buffer` (bufferSize bytes)
  // and copied into new frames. A damaged archive item ends the program
  // through the fatal-error screen. Returns id.
  int32_t Load(int32_t id, uint8_t* buffer, int32_t frameCount, int32_t width, int32_t height,
               int32_t bufferSize = kAnimationLoadBufferSize);

  // Frame i takes the routine, move and duration (shared by every animation
  // of the id); frame 0 also sets the remaining ticks. Returns this.
  Animation* DefineFrame(int32_t i, const FrameRoutine* routine, int32_t dx, int32_t dy,
                         int32_t duration);

  // Moves to the next frame (wrapping), reloads the remaining ticks and sends
  // the frame events of the frame it left. Returns -1, or 53 when an event
  // returned 53.
  int32_t Advance();

  // Gives back the hold on the shared frames (the last holder of an id frees
  // them) and deletes the frame events.
  void Release();

  // Adds one frame event to `frame` (0 to frame count - 1), dispatched when
  // the animation leaves that frame. All frames are defined before the first
  // event is added.
  void AddFrameMessage(int32_t frame, int32_t target, int32_t sender, int32_t code);

  // Allocates the frame's pixel block and copies width * height bytes into
  // it: 0 on success, 1 when the block cannot be had (pixels stay null).
  static int32_t CopyPixels(Frame* frame, int32_t width, int32_t height, const uint8_t* source);

  // Grows the frame array by n new frames (duration 1); frame count = n.
  void MakeFrames(int32_t n);
  // Grows the event-list array by n cells and marks the animation as having events.
  void InitEventLists(int32_t n);
  // Copies n consecutive width * height pixel blocks into frames 0 to n - 1.
  void FillFrames(int32_t n, int32_t width, int32_t height, const uint8_t* source);
  // Makes one 320x180 frame from source, outside the cache (id -1).
  void MakeScreenPicture(const uint8_t* source);
  // Reads archive item id whole into buffer (bufferSize bytes): 0 when the
  // whole item arrived, 1 otherwise.
  static int32_t ReadEntry(int32_t id, uint8_t* buffer, int32_t bufferSize = kAnimationLoadBufferSize);

  Frame* CurrentFrame() { return frames.count > currentFrame && currentFrame >= 0 ? frames[currentFrame] : nullptr; }
  void SetCurrentFrame(int32_t n) { currentFrame = n; }
  int32_t GetFrameDuration() const;
  int32_t GetFrameCount() const { return frameCount; }
  int32_t GetTicksLeft() const { return ticksLeft; }
  void SetTicksLeft(int32_t n) { ticksLeft = n; }
  // One update of the current frame gone. A delay set from a screen's word
  // may be the lowest int: it stays there (a frame already due) instead of
  // wrapping to the longest wait.
  void CountDownTick() {
    if (ticksLeft > INT32_MIN) --ticksLeft;
  }

  GrowableArray<Frame*> frames;                 // cell i = frame i (shared per id)
  GrowableArray<FrameMessageHack*> eventLists;  // one cell per frame, own
  uint8_t hasEvents = 0;
  int32_t frameCount = 0;
  int32_t currentFrame = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t ticksLeft = 0;
  int32_t id = 0;

  // 1 between Load and Release.
  uint8_t holdsFrames = 0;
  // The other animations holding the same frames (a ring; alone = itself).
  Animation* nextHolder = this;
  Animation* prevHolder = this;
};

// Per animation id the animation through which the id's frames are found
// (null = not loaded) and the number of animations sharing them. The owner
// of a scene clears it after deleting the scene; it may be copied aside and
// put back around a second scene.
struct AnimationCacheTables {
  Animation* firstAnimation[kAnimationIdCount] = {};
  int32_t referenceCount[kAnimationIdCount] = {};
};
extern AnimationCacheTables AnimationCache;

// Empties both tables.
void ClearAnimationCache();
