// Every file kdzdata reads, read only when it is a regular file (a fifo,
// folder or device is refused at once, without waiting on it) and no larger
// than the largest file of its kind that the game itself could load. The
// size is looked at before anything is read, and no more than the bound is
// ever read, should the file grow meanwhile.
#pragma once
#include <cstdint>
#include <string>

#include "tools/byte_order.h"

namespace kdzdata {

enum class InputKind {
  ImageArchive,   // image.pud
  ImageItem,      // an unpacked picture (entry_NNN.bin)
  ScreenArchive,  // scrndata.pud
  ScreenSource,   // a screen's text (*.scr)
  FrameFile,      // intro.pud, presents.pud
  FrameList,      // an unpacked frame file's frames.txt
  FramePixels,    // an unpacked frame (frame_NNN.raw)
  HintFile,       // mensch.pud, or its unpacked text
  HintSource,     // the data folder's texts/hints.txt
  ScrollText,     // magoo.pud, or its text
  SongArchive,    // tunebox.pud
  Song,           // an unpacked song (song_NNN.mid)
  EffectArchive,  // pukhpukh.pud
  Effect,         // an unpacked effect (effect_NNN.wav)
  RecordsFile,    // the game's records file
  SoundFont,      // the General MIDI SoundFont music-font cuts
};

// The largest file of a kind, and what that bound is, for the message:
// "<path>: <n> bytes, larger than the <bytes> bytes <what>".
struct InputBound {
  uint64_t bytes;
  const char* what;  // "the game reads of a hint file"
};
InputBound BoundOf(InputKind kind);
// "<size> bytes, larger than the <bytes> bytes <what>" for a file of `kind`.
std::string TooLargeText(uint64_t size, InputKind kind);

enum class InputRead {
  Whole,
  NotOpened,   // missing or unreadable
  NotRegular,  // a fifo, folder, device or socket
  TooLarge,    // larger than its kind's bound
};

// Reads `path` whole into `out`; anything but Whole leaves `why` a line
// that names the path ("cannot read <path>", "cannot read <path>: not a
// regular file", or the bound as above).
InputRead ReadInput(const std::string& path, InputKind kind, Bytes& out, std::string& why);
inline bool ReadInputFile(const std::string& path, InputKind kind, Bytes& out, std::string& why) {
  return ReadInput(path, kind, out, why) == InputRead::Whole;
}
// The same for a text.
bool ReadInputText(const std::string& path, InputKind kind, std::string& out, std::string& why);

}  // namespace kdzdata
