/*
 * Loads animation frames from the picture archive and shares them among every Animation of the
 * same id. The first Load of an id reads the archive item, copies it into new frames and becomes
 * the id's entry in AnimationCache. Later Loads copy that animation's frame pointers and join its
 * ring of holders, linked by nextHolder and prevHolder. Release unlinks a holder; the last holder
 * frees the frames. Frame events are owned by each animation and are dispatched by Advance when a
 * frame is left.
 */
#include "engine/animation.h"

#include <cstring>
#include <new>

#include "engine/emessage.h"
#include "engine/game_services.h"
#include "engine/pud_archive.h"

AnimationCacheTables AnimationCache;

namespace {

constexpr const char* kReadError = "Error reading PUD file";

bool ValidId(int32_t id) { return id >= 0 && id < kAnimationIdCount; }

[[noreturn]] void ArchiveFailure() { EngineFatalError(kReadError, -1); }

// Only ownRoutine is deleted here; routine may be shared by other frames.
void FreeFrame(Frame* frame) {
  if (frame == nullptr) return;
  delete[] frame->pixels;
  frame->pixels = nullptr;
  delete frame->ownRoutine;
  frame->ownRoutine = nullptr;
  delete frame;
}

}  // namespace

void ClearAnimationCache() {
  for (int32_t i = 0; i < kAnimationIdCount; ++i) {
    AnimationCache.firstAnimation[i] = nullptr;
    AnimationCache.referenceCount[i] = 0;
  }
}

Animation::~Animation() {
  if (holdsFrames != 0) Release();
  else {
    // A picture or an animation that never loaded: its frames are its own.
    for (int32_t i = 0; i < frames.count; ++i) {
      FreeFrame(frames[i]);
      frames[i] = nullptr;
    }
  }
  // Cells already cleared by Release are null and skipped.
  for (int32_t i = 0; i < eventLists.count; ++i) {
    FrameMessageHack* list = eventLists[i];
    if (list == nullptr) continue;
    for (int32_t k = 0; k < list->events.count; ++k) delete list->events[k];
    delete list;
    eventLists[i] = nullptr;
  }
}

int32_t Animation::Load(int32_t newId, uint8_t* buffer, int32_t count, int32_t w, int32_t h,
                        int32_t bufferSize) {
  // A frame count above zero needs a width and a height that are not zero; any bad argument is
  // fatal.
  if (!ValidId(newId) || count < 0 || w < 0 || h < 0 || (count > 0 && (w == 0 || h == 0))) {
    ArchiveFailure();
  }
  // An animation sits in at most one ring, so a reload gives up its old hold first.
  if (holdsFrames != 0) Release();

  Animation* first = AnimationCache.firstAnimation[newId];
  if (first != nullptr) {
    // Share the frames of the id: same Frame objects, same cell count.
    frames.Release();
    frames.Grow(first->frames.count);
    for (int32_t i = 0; i < first->frames.count; ++i) frames[i] = first->frames[i];
    // Join the holders of these frames.
    nextHolder = first->nextHolder;
    prevHolder = first;
    first->nextHolder->prevHolder = this;
    first->nextHolder = this;
    // The shared frames have the first animation's size.
    if (count > first->frames.count) count = first->frames.count;
    w = first->width;
    h = first->height;
  } else {
    PudEntry entry;
    if (buffer == nullptr || !LocatePudItem(ImageArchiveFile, newId, entry)) ArchiveFailure();
    // The item must hold the 7-byte header plus every frame. With 4 frames of 32x16, that is 7 +
    // 2048 = 2055 bytes. It must also fit in bufferSize.
    const int64_t needed = kPictureHeaderBytes + int64_t{count} * w * h;
    if (entry.length > static_cast<uint32_t>(bufferSize < 0 ? 0 : bufferSize) ||
        static_cast<int64_t>(entry.length) < needed) {
      ArchiveFailure();
    }
    if (std::fseek(ImageArchiveFile, static_cast<long>(entry.offset), SEEK_SET) != 0 ||
        std::fread(buffer, 1, entry.length, ImageArchiveFile) != entry.length) {
      ArchiveFailure();
    }
    frames.Release();
    MakeFrames(count);
    const int64_t frameBytes = int64_t{w} * h;
    for (int32_t i = 0; i < count; ++i) {
      // Frame i starts at byte 7 + i * w * h of the item.
      CopyPixels(frames[i], w, h, buffer + kPictureHeaderBytes + i * frameBytes);
    }
    nextHolder = prevHolder = this;
    AnimationCache.firstAnimation[newId] = this;
  }
  frameCount = count;
  width = w;
  height = h;
  id = newId;
  holdsFrames = 1;
  // Every Load of the id counts, the first one and the sharing ones alike.
  AnimationCache.referenceCount[newId] += 1;
  return newId;
}

Animation* Animation::DefineFrame(int32_t i, const FrameRoutine* routine, int32_t dx, int32_t dy,
                                  int32_t duration) {
  if (i < 0 || i >= frames.count || frames[i] == nullptr) return this;
  Frame* frame = frames[i];
  frame->routine = routine;
  frame->dx = dx;
  frame->dy = dy;
  frame->duration = duration;
  // Setting the count for frame 0 starts the first frame's wait without an Advance.
  if (i == 0) ticksLeft = duration;
  return this;
}

int32_t Animation::Advance() {
  // Frames are counted up to the smaller of frameCount and the array size. With 3 frames and
  // currentFrame 2, next is 3, which wraps to 0. A negative current frame also goes to 0.
  const int32_t limit = frameCount < frames.count ? frameCount : frames.count;
  if (limit <= 0) return kDispatchDelivered;
  const int32_t old = currentFrame;
  int32_t next = old + 1;
  if (next >= limit || next < 0) next = 0;
  currentFrame = next;
  if (frames[next] != nullptr) ticksLeft = frames[next]->duration;

  // The events belong to the frame being left (old), not to the one just reached.
  if (hasEvents == 0 || old < 0 || old >= eventLists.count) return kDispatchDelivered;
  FrameMessageHack* list = eventLists[old];
  if (list == nullptr) return kDispatchDelivered;
  const int32_t count = list->count < list->events.count ? list->count : list->events.count;
  for (int32_t i = 0; i < count; ++i) {
    const FrameMessage* event = list->events[i];
    if (event == nullptr) continue;
    // A MsgStop from an event ends the dispatch at once, and the later events of that frame are
    // not sent.
    if (DispatchMessage(event->target, event->sender, event->code) == MsgStop) return MsgStop;
  }
  return kDispatchDelivered;
}

void Animation::Release() {
  if (holdsFrames != 0) {
    holdsFrames = 0;
    const bool inCache = ValidId(id);
    // The count never goes below zero.
    if (inCache && AnimationCache.referenceCount[id] > 0) AnimationCache.referenceCount[id] -= 1;
    const bool last = nextHolder == this;
    if (!last) {
      prevHolder->nextHolder = nextHolder;
      nextHolder->prevHolder = prevHolder;
      // If this was the id's cache entry, the next holder takes over, so later Loads of the id
      // still find the frames.
      if (inCache && AnimationCache.firstAnimation[id] == this) {
        AnimationCache.firstAnimation[id] = nextHolder;
      }
      nextHolder = prevHolder = this;
      // The others still use the frames: this animation lets go of them.
      frames.Release();
    } else {
      // The last holder clears the cache entry and frees the frames themselves.
      if (inCache && AnimationCache.firstAnimation[id] == this) {
        AnimationCache.firstAnimation[id] = nullptr;
      }
      for (int32_t i = 0; i < frames.count; ++i) {
        FreeFrame(frames[i]);
        frames[i] = nullptr;
      }
    }
  }
  // Events are deleted whether or not frames were held.
  if (hasEvents != 0) {
    for (int32_t i = 0; i < eventLists.count; ++i) {
      FrameMessageHack* list = eventLists[i];
      if (list == nullptr) continue;
      for (int32_t k = 0; k < list->events.count; ++k) {
        delete list->events[k];
        list->events[k] = nullptr;
      }
      list->events.Release();
      delete list;
      eventLists[i] = nullptr;
    }
    hasEvents = 0;
  }
}

void Animation::AddFrameMessage(int32_t frame, int32_t target, int32_t sender, int32_t code) {
  if (hasEvents == 0) {
    // The lists are sized by frameCount at the first event, so frames must be made before it. Any
    // frame at or past that size is ignored.
    eventLists.Grow(frameCount);
    hasEvents = 1;
  }
  if (frame < 0 || frame >= eventLists.count) return;
  // A frame's list is created at its first event, and count grows with each append.
  if (eventLists[frame] == nullptr) eventLists[frame] = new FrameMessageHack;
  FrameMessageHack* list = eventLists[frame];
  list->events.Append(new FrameMessage{target, sender, code});
  list->count += 1;
}

int32_t Animation::CopyPixels(Frame* frame, int32_t w, int32_t h, const uint8_t* source) {
  if (frame == nullptr) return 1;
  const int64_t size = int64_t{w} * h;
  // The old block is dropped first, so on failure pixels stays null and 1 is returned.
  delete[] frame->pixels;
  frame->pixels = nullptr;
  if (size <= 0) return 1;
  uint8_t* block = new (std::nothrow) uint8_t[static_cast<size_t>(size)];
  if (block == nullptr) return 1;
  std::memcpy(block, source, static_cast<size_t>(size));
  frame->pixels = block;
  return 0;
}

void Animation::MakeFrames(int32_t n) {
  if (n < 0) n = 0;
  frames.GrowWithNew(n);
  frameCount = n;
}

void Animation::InitEventLists(int32_t n) {
  eventLists.Grow(n);
  hasEvents = 1;
}

void Animation::FillFrames(int32_t n, int32_t w, int32_t h, const uint8_t* source) {
  const int64_t frameBytes = int64_t{w} * h;
  for (int32_t i = 0; i < n && i < frames.count; ++i) {
    CopyPixels(frames[i], w, h, source + i * frameBytes);
  }
}

// Id -1 fails ValidId, so Release never touches the cache for this picture. The new frame is the
// last cell of the array.
void Animation::MakeScreenPicture(const uint8_t* source) {
  if (holdsFrames != 0) Release();
  MakeFrames(1);
  width = 320;
  height = 180;
  id = kScreenPictureId;
  CopyPixels(frames[frames.count - 1], width, height, source);
  nextHolder = prevHolder = this;
  holdsFrames = 1;
}

int32_t Animation::ReadEntry(int32_t entryId, uint8_t* buffer, int32_t bufferSize) {
  PudEntry entry;
  if (buffer == nullptr || !ReadPudDirectoryEntry(ImageArchiveFile, entryId, entry)) return 1;
  if (std::fseek(ImageArchiveFile, static_cast<long>(entry.offset), SEEK_SET) != 0) return 1;
  const size_t wanted = entry.length;
  const size_t room = bufferSize > 0 ? static_cast<size_t>(bufferSize) : 0;
  // The read stops at bufferSize bytes. For example, a 90000-byte item with an 80000-byte buffer
  // reads 80000 bytes and returns 1.
  const size_t got = std::fread(buffer, 1, wanted < room ? wanted : room, ImageArchiveFile);
  return got < wanted ? 1 : 0;
}

int32_t Animation::GetFrameDuration() const {
  // A current frame out of range, or a null frame, gives 0.
  if (currentFrame < 0 || currentFrame >= frames.count || frames[currentFrame] == nullptr) return 0;
  return frames[currentFrame]->duration;
}
