/*
 * Keeps the three sound levels and plays songs stored back to back in one archive file, each read
 * whole into a 25000-byte buffer and handed to the sound kit. InitSongOffsets must run before
 * PlaySong, since the offsets are prefix sums of the size table and stay 0 until then.
 */
#include "engine/sound_device.h"

#include <cstdio>

#include "engine/alert.h"
#include "engine/engine_start.h"
#include "engine/controls_file.h"
#include "platform/dos_file.h"

// The largest size here is 21117, so every song fits the 25000-byte SongBuffer.
const int32_t SongSizes[kSongCount] = {
    4611, 10863, 3092, 3087, 7405, 4611, 9639, 4611, 4611, 4611, 8153, 2928, 450,  1331, 7111,   //
    4457, 4611,  4611, 4611, 4611, 4050, 211,  6803, 1041, 342,  311,  256,  323,  166,  5274,   //
    234,  664,   3475, 551,  593,  288,  2928, 167,  1665, 2237, 1051, 670,  350,  1394, 3417,   //
    530,  2422,  1113, 954,  824,  499,  1050, 243,  363,  2147, 353,  2788, 7122, 7122, 7122,   //
    476,  954,   906,  3667, 4294, 7372, 4712, 279,  1089, 444,  2051, 5404, 1825, 480,  17479,  //
    3043, 6891,  348,  1805, 1322, 4099, 742,  847,  2928, 5214, 5749, 1913, 474,  2203, 7898,   //
    4089, 1147,  741,  281,  529,  2754, 572,  1484, 727,  551,  654,  5628, 773,  460,  676,    //
    626,  370,   671,  4611, 4611, 1008, 3018, 2099, 669,  2457, 10743, 582, 301,  2222, 3289,   //
    2819, 3732,  659,  4611, 1135, 463,  303,  216,  4611, 2564, 899,  400,  1853, 4265, 605,    //
    289,  687,   1984, 2456, 523,  6096, 830,  707,  1347, 4611, 434,  1061, 688,  6331, 950,    //
    2976, 4360,  1227, 1694, 2276, 3434, 2546, 6938, 4635, 5824, 13078, 243, 21117, 18835, 1370};

int32_t SongOffsets[kSongCount] = {};

const char* const SongArchiveName = "tunebox.pud";

namespace {

constexpr int32_t kMaxLevel = 255;

void ReportSongError(const char* message) {
  if (EngineAlert == nullptr) return;
  EngineAlert->Open(10, 40, 20, 10, 12, 15, 18, 90, message, 1);
  EngineAlert->Open(200, 170, 15, 6, 12, 15, 18, 90, "<ANY INPUT>", 0);
}

}  // namespace

void InitSongOffsets() {
  int32_t offset = 0;
  for (int n = 0; n < kSongCount; ++n) {
    // Each offset is the sum of the sizes before it: song 0 at 0, song 1 at 4611, song 2 at 4611 +
    // 10863 = 15474.
    SongOffsets[n] = offset;
    offset += SongSizes[n];
  }
}

SoundDevice::SoundDevice() : SongBuffer(new uint8_t[kSongBufferSize]) {}

SoundDevice::~SoundDevice() {
  delete[] SongBuffer;
  SongBuffer = nullptr;
}

void SoundDevice::SetVolume(int32_t kind, int32_t level) {
  // Levels are clamped first, so 300 is stored as 255 and -5 as 0; the level is stored even when
  // the kit call is skipped.
  if (level < 0) level = 0;
  if (level > kMaxLevel) level = kMaxLevel;
  switch (kind) {
    case 1:
      if (EffectsOn()) SoundKitSetDigitizedLevel(level);
      EffectsLevel = level;
      break;
    case 2:
      if (EffectsOn()) SoundKitSetMusicLevel(level);
      MusicLevel = level;
      break;
    case 3:
      if (EffectsOn()) SoundKitSetMasterLevel(level);
      MasterLevel = level;
      break;
    default:
      break;
  }
}

void SoundDevice::PlaySong(int32_t song) {
  if (!MusicOn()) return;
  // Only the low byte counts: 259 plays song 3, and 165..255 return here.
  const int32_t n = int32_t(uint8_t(song));
  if (n >= kSongCount) return;
  FILE* archive = pc::DosOpen(SongArchiveName, "rb");
  if (archive == nullptr) {
    ReportSongError("Error Opening Selected Song?");
    return;
  }
  // Music stops before the read whatever the seek gave, so a failed read leaves no song playing.
  const bool placed = std::fseek(archive, SongOffsets[n], SEEK_SET) == 0;
  SoundKitStopMusic();
  const size_t length = size_t(SongSizes[n]);
  const bool whole = placed && std::fread(SongBuffer, 1, length, archive) == length;
  std::fclose(archive);
  // A failed seek or a short read reports an error and plays nothing.
  if (!whole) {
    ReportSongError("Error Reading Selected Song?");
    return;
  }
  MusicRequestRecord request{};
  request.repeat = 0;
  SoundKitPlayMusic(request, SongBuffer, uint32_t(length));
}

void SoundDevice::StopSong() {
  if (MusicOn()) SoundKitStopMusic();
}

void SoundDevice::PauseSong() {
  if (MusicOn()) SoundKitPauseMusic();
}

void SoundDevice::ResumeSong() {
  if (MusicOn()) SoundKitResumeMusic();
}
