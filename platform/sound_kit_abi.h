// The sound kit's calling convention: the one contract between the game's
// protected-mode client (engine/sound_kit_client.*) and the kit's resident
// part (platform/sound_kit*), which the launcher keeps behind a free software
// interrupt vector from 60h to 66h.
//
// Finding the kit: the first vector 60h..66h whose handler address is not
// null and whose code carries "STK" at offsets 2..4 (kSoundKitEntryCode). Then
// the presence probe confirms it (see below).
//
// Calling it: Int86(vector, regs) with
//   AX  = operation number (SoundKitFunctionTable), upper half of EAX zero
//   BX  = kSoundKitGuard
//   CX  = the scalar argument (a level 0..255, a sound number), when any
//   DS:SI = the first argument block in conventional memory, when any
//   ES:DI = the second argument block in conventional memory, when any
// and on return
//   AX  = the 16-bit result (0 = failure for the operations that report one)
//   cflag = 1 when the call was refused outright: wrong guard, unknown
//           operation, or an argument block outside conventional memory.
//           AX is 0 then. Registers other than AX and cflag are preserved.
//
// Every argument block and every sound or song image lives in conventional
// memory (below A0000h); images are named by real-mode far pointers
// (segment << 16 | offset) together with their length in bytes. The kit
// copies what it needs from an image when a sound or song starts, so the
// caller may reuse the memory afterwards; the game still stops sounds and
// music before it overwrites their images, which the kit does not rely on.
//
// Before a successful Init the operations that play, stop, pause, tick, set
// levels or start the timer answer AX = 0 and do nothing; GetVersion, the
// probe and the level getters answer as always.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pc {

// The 28 operations, numbered as the client passes them in AX.
enum class SoundKitFunctionTable : uint16_t {
  GetVersion = 0,          // -> AX = kSoundKitVersion
  Tick = 1,                // advance the song by one 140 Hz tick
  Detect = 2,              // DS:SI HardwareRequest, ES:DI HardwareDescription (filled) -> AX 1/0
  Init = 3,                // DS:SI HardwareDescription, ES:DI KitSettings -> AX 1/0
  Shutdown = 4,            // stop everything, release the output -> AX 1, or 0 when not initialised
  SetMasterLevel = 5,      // CX level (also the presence probe, see kSoundKitProbeLevel)
  SetMusicLevel = 6,       // CX level
  SetDigitizedLevel = 7,   // CX level
  PlaySound = 8,           // DS:SI PlayRequest; writes the sound number back -> AX = sound number or 0
  SoundStatus = 9,         // CX sound number -> AX 1 while it plays (or is paused), else 0
  SetSoundLevel = 10,      // CX sound number, DX level 0..255 of that one sound -> AX 1/0
  PauseSound = 11,         // CX sound number -> AX 1/0
  ResumeSound = 12,        // CX sound number -> AX 1/0
  StopSound = 13,          // CX sound number -> AX 1/0
  VoicesPlaying = 14,      // -> AX = number of busy voices
  StopAllSounds = 15,
  PauseSounds = 16,
  ResumeSounds = 17,
  PlayMusic = 18,          // DS:SI MusicRequest; stops the previous song first -> AX 1/0
  MusicStatus = 19,        // -> AX 1 while a song plays, 2 while it is paused, else 0
  StopMusic = 20,
  PauseMusic = 21,
  ResumeMusic = 22,
  StartTimer = 23,         // CX ticks a second (19..1000): the kit's own timer hook drives Tick
  StopTimer = 24,          // timer channel 0 back to 65536 and interrupt 8 back -> AX 1/0
  GetMasterLevel = 25,     // -> AX level
  GetMusicLevel = 26,      // -> AX level
  GetDigitizedLevel = 27,  // -> AX level
};
constexpr int kSoundKitOperationCount = 28;

constexpr uint16_t kSoundKitGuard = 0x5D4B;       // BX on every call
constexpr uint16_t kSoundKitVersion = 0x0100;

// Presence probe: operation SetMasterLevel with CX = kSoundKitProbeLevel,
// a value no level can take (levels are 0..255). The kit answers
// AX = kSoundKitProbeReply and changes nothing; an ordinary master-level call
// answers AX = 1 (applied) or 0 (not initialised), so the two cannot be
// confused. The probe works before Init.
constexpr uint16_t kSoundKitProbeLevel = 0x5354;  // "ST"
constexpr uint16_t kSoundKitProbeReply = 0x4B21;  // "K!"

// Level arguments above 255 other than the probe are taken as 255.
constexpr uint16_t kSoundKitMaxLevel = 255;

// Sound numbers handed out by PlaySound: kSoundKitFirstSoundNumber and up,
// never 0 (0 in a request's previous-number word means "start a new sound").
constexpr uint16_t kSoundKitFirstSoundNumber = 10;
constexpr int kSoundKitVoices = 16;

// The resident entry's first bytes: a short jump over the letters, landing on
// an IRET (a call made without the kit's service behind the entry returns at
// once). The entry takes one paragraph.
constexpr uint8_t kSoundKitEntryCode[6] = {0xEB, 0x03, 'S', 'T', 'K', 0xCF};
constexpr size_t kSoundKitEntrySize = 16;
constexpr size_t kSoundKitLettersOffset = 2;

// ---- Argument blocks (little-endian, packed, in conventional memory) --------

// HardwareRequest, 16 bytes: what the caller asks the kit to look for.
struct SoundKitHardwareRequest {
  uint16_t port;     // 0: base port (388h: FM music only, no digitized sound)
  uint16_t dma;      // 2: DMA channel
  uint16_t irq;      // 4: interrupt line
  uint8_t unused[10];
};

// HardwareDescription, 64 bytes: filled by Detect, passed back to Init unread.
constexpr uint16_t kSoundKitDescriptionMagic = 0x4448;  // "HD"
constexpr uint16_t kSoundKitCanMusic = 1;
constexpr uint16_t kSoundKitCanDigitized = 2;
struct SoundKitHardwareDescription {
  uint16_t magic;         // 0: kSoundKitDescriptionMagic once Detect filled it
  uint16_t capabilities;  // 2: kSoundKitCanMusic | kSoundKitCanDigitized
  uint16_t port;          // 4: as requested
  uint16_t dma;           // 6
  uint16_t irq;           // 8
  uint16_t outputRate;    // 10: the output device's rate in Hz
  uint16_t voices;        // 12: kSoundKitVoices
  uint16_t reserved;      // 14
  char name[48];          // 16: NUL-terminated description of the output
};

// KitSettings, 16 bytes: the caller's wishes for Init.
struct SoundKitSettings {
  uint16_t useMusic;      // 0: non-zero: songs wanted
  uint16_t useDigitized;  // 2: non-zero: digitized sounds wanted
  uint16_t playbackRate;  // 4: Hz the caller expects its images at (informative;
                          //    each image carries its own rate)
  uint16_t maxSounds;     // 6: sounds at once, 1..16 (0 or more than 16: 16)
  uint16_t externalTick;  // 8: 1: the caller calls Tick itself
  uint8_t unused[6];
};

// PlayRequest, 32 bytes.
struct SoundKitPlayRequest {
  uint32_t image;          // 0: far pointer to a RIFF WAVE image (PCM mono, 8 or 16 bit)
  uint16_t repeat;         // 4: 1 once, n > 1 n times, 0 until stopped
  uint16_t priority;       // 6: may take the voice of a sound of strictly lower priority
  uint16_t previousSound;  // 8: 0 start a new sound; else stop that sound first
  uint16_t soundNumber;    // 10: written back: the new sound's number, or 0 when refused
  uint32_t imageLength;    // 12: bytes of the image; 0: the RIFF header's own size
  uint8_t unused[16];
};

// MusicRequest, 16 bytes.
struct SoundKitMusicRequest {
  uint32_t image;          // 0: far pointer to a Standard MIDI File image
  uint16_t repeat;         // 4: 0 until stopped, n plays n times
  uint16_t unused0;        // 6
  uint32_t imageLength;    // 8: bytes of the image; 0: up to the end of its chunks
  uint8_t unused[4];
};

static_assert(sizeof(SoundKitHardwareRequest) == 16);
static_assert(sizeof(SoundKitHardwareDescription) == 64);
static_assert(sizeof(SoundKitSettings) == 16);
static_assert(sizeof(SoundKitPlayRequest) == 32);
static_assert(sizeof(SoundKitMusicRequest) == 16);

// Real-mode far pointer helpers.
constexpr uint32_t FarPointer(uint16_t segment, uint16_t offset) {
  return (uint32_t(segment) << 16) | offset;
}
constexpr uint32_t FarToLinear(uint32_t far) {
  return ((far >> 16) << 4) + (far & 0xFFFF);
}

}  // namespace pc
