#include "engine/sound_kit_client.h"

#include <cstring>

#include "platform/machine.h"

namespace {

using Op = pc::SoundKitFunctionTable;

constexpr int kFirstVector = 0x60;
constexpr int kLastVector = 0x66;
constexpr uint32_t kConventionalTop = 0xA0000;

int32_t KitVector = 0;

// True when the handler of vector v is not null and carries "STK" two bytes in.
bool CarriesLetters(int v) {
  const uint32_t far = pc::GetRealVector(v);
  if (far == 0) return false;
  const uint32_t entry = pc::FarToLinear(far);
  const uint32_t letters = entry + uint32_t(pc::kSoundKitLettersOffset);
  if (letters + 3 > pc::kMemorySize) return false;
  return std::memcmp(pc::Linear(letters), "STK", 3) == 0;
}

bool Probe(int v) {
  pc::Regs regs;
  regs.eax = uint16_t(Op::SetMasterLevel);
  regs.ebx = pc::kSoundKitGuard;
  regs.ecx = pc::kSoundKitProbeLevel;
  pc::Int86(v, regs);
  return regs.cflag == 0 && regs.ax() == pc::kSoundKitProbeReply;
}

int32_t Vector() {
  if (KitVector != 0 && CarriesLetters(KitVector)) return KitVector;
  KitVector = 0;
  for (int v = kFirstVector; v <= kLastVector; ++v) {
    if (!CarriesLetters(v)) continue;
    // The first vector with the letters is the kit's; it must answer the probe.
    if (Probe(v)) KitVector = v;
    break;
  }
  return KitVector;
}

// One block of conventional memory for the length of a call.
class ConventionalBlock {
 public:
  explicit ConventionalBlock(uint32_t bytes) : segment_(bytes == 0 ? 0 : pc::AllocConventional(bytes)) {
    if (segment_ != 0 && pc::SegOff(segment_, 0) + bytes > kConventionalTop) {
      pc::FreeConventional(segment_);
      segment_ = 0;
    }
  }
  ~ConventionalBlock() {
    if (segment_ != 0) pc::FreeConventional(segment_);
  }
  ConventionalBlock(const ConventionalBlock&) = delete;
  ConventionalBlock& operator=(const ConventionalBlock&) = delete;

  bool ok() const { return segment_ != 0; }
  uint16_t segment() const { return segment_; }
  uint8_t* at(uint32_t offset) const { return pc::Linear(pc::SegOff(segment_, 0) + offset); }
  uint32_t far(uint32_t offset) const { return pc::FarPointer(segment_, uint16_t(offset)); }

 private:
  uint16_t segment_;
};

uint16_t Call(Op op, pc::Regs& regs) {
  const int32_t v = Vector();
  if (v == 0) return 0;
  regs.eax = uint16_t(op);
  regs.ebx = pc::kSoundKitGuard;
  pc::Int86(v, regs);
  if (regs.cflag != 0) return 0;
  return regs.ax();
}

uint16_t CallPlain(Op op) {
  pc::Regs regs;
  return Call(op, regs);
}

uint16_t CallLevel(Op op, int32_t level) {
  if (level < 0) level = 0;
  if (level > pc::kSoundKitMaxLevel) level = pc::kSoundKitMaxLevel;
  pc::Regs regs;
  regs.ecx = uint32_t(level);
  return Call(op, regs);
}

// Blocks of one call: the first argument block at offset 0, the second
// after it, an image after both (each paragraph-aligned).
constexpr uint32_t Align(uint32_t n) { return (n + 15u) & ~15u; }

// A call with two records in conventional memory, the first at DS:SI and
// the second at ES:DI. When the kit fills the second in, it is copied back
// to `reply`.
uint16_t CallWithRecords(Op op, const void* first, uint32_t firstSize, const void* second,
                         uint32_t secondSize, void* reply) {
  if (Vector() == 0) return 0;
  const uint32_t secondAt = Align(firstSize);
  ConventionalBlock block(secondAt + secondSize);
  if (!block.ok()) return 0;
  std::memcpy(block.at(0), first, firstSize);
  std::memcpy(block.at(secondAt), second, secondSize);
  pc::Regs regs;
  regs.ds = block.segment();
  regs.esi = 0;
  regs.es = block.segment();
  regs.edi = secondAt;
  const uint16_t result = Call(op, regs);
  if (reply != nullptr) std::memcpy(reply, block.at(secondAt), secondSize);
  return result;
}

// A play call: the request at DS:SI, the image right after it in the same
// block, the request pointing at it. The request is copied back when the
// kit reports into it; its image pointer is cleared either way, since the
// block is gone after the call.
template <typename Request>
uint16_t CallWithImage(Op op, Request& request, const uint8_t* image, uint32_t length,
                       bool requestIsReply) {
  if (Vector() == 0 || image == nullptr || length == 0) return 0;
  const uint32_t imageAt = Align(sizeof request);
  if (uint64_t(imageAt) + length > 0xFFFF) return 0;  // the image must be reachable from one segment
  ConventionalBlock block(imageAt + length);
  if (!block.ok()) return 0;
  std::memcpy(block.at(imageAt), image, length);
  request.image = block.far(imageAt);
  request.imageLength = length;
  std::memcpy(block.at(0), &request, sizeof request);
  pc::Regs regs;
  regs.ds = block.segment();
  regs.esi = 0;
  const uint16_t result = Call(op, regs);
  if (requestIsReply) std::memcpy(&request, block.at(0), sizeof request);
  request.image = 0;
  return result;
}

}  // namespace

int32_t FindSoundKit() { return Vector(); }

uint16_t SoundKitTick() { return CallPlain(Op::Tick); }

uint16_t SoundKitDetect(const HardwareRequestRecord& request, HardwareDescriptionRecord& description) {
  return CallWithRecords(Op::Detect, &request, sizeof request, &description, sizeof description,
                         &description);
}

uint16_t SoundKitInit(const HardwareDescriptionRecord& description, const KitSettingsRecord& settings) {
  return CallWithRecords(Op::Init, &description, sizeof description, &settings, sizeof settings,
                         nullptr);
}

uint16_t SoundKitShutdown() { return CallPlain(Op::Shutdown); }

uint16_t SoundKitSetMasterLevel(int32_t level) { return CallLevel(Op::SetMasterLevel, level); }
uint16_t SoundKitSetMusicLevel(int32_t level) { return CallLevel(Op::SetMusicLevel, level); }
uint16_t SoundKitSetDigitizedLevel(int32_t level) { return CallLevel(Op::SetDigitizedLevel, level); }

uint16_t SoundKitPlaySound(PlayRequestRecord& request, const uint8_t* image, uint32_t length) {
  return CallWithImage(Op::PlaySound, request, image, length, true);
}

uint16_t SoundKitStopSound(uint16_t soundNumber) {
  pc::Regs regs;
  regs.ecx = soundNumber;
  return Call(Op::StopSound, regs);
}

uint16_t SoundKitStopAllSounds() { return CallPlain(Op::StopAllSounds); }
uint16_t SoundKitPauseSounds() { return CallPlain(Op::PauseSounds); }
uint16_t SoundKitResumeSounds() { return CallPlain(Op::ResumeSounds); }

uint16_t SoundKitPlayMusic(MusicRequestRecord& request, const uint8_t* image, uint32_t length) {
  return CallWithImage(Op::PlayMusic, request, image, length, false);
}

uint16_t SoundKitStopMusic() { return CallPlain(Op::StopMusic); }
uint16_t SoundKitPauseMusic() { return CallPlain(Op::PauseMusic); }
uint16_t SoundKitResumeMusic() { return CallPlain(Op::ResumeMusic); }
