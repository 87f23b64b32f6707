// A stand-in child for the launcher's tests. It maps the launcher's real-mode
// memory, finds the kit the way the game does (vectors 60h-66h, "STK" two
// bytes in, the probe) and calls it. What it does is chosen by KIT_CHILD_MODE:
//   exit:<n>     end with exit code n, touching nothing
//   kill         end by SIGKILL
//   wait         write its process id ("<pid>\n") to the descriptor in
//                KIT_CHILD_READY_FD, then wait until the descriptor in
//                KIT_CHILD_GO_FD gives a byte or its end, then exit 5
//   args         exit 0 when its arguments are exactly the guard word in
//                KIT_CHILD_GUARD, else 9
//   play         init the kit, play a sound and a song for KIT_CHILD_TICKS
//                ticks (default 140), shut the kit down, exit 0
//   leave        as play, but end without shutting the kit down
//   timer        init the kit and start the kit's own timer, then end
// Failures exit with 10 (no kit), 11 (probe), 12 (detect), 13 (init),
// 14 (sound refused), 15 (song refused).
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "platform/sound_kit_abi.h"
#include "tests/fixtures/sound_kit_images.h"

namespace {

using Op = pc::SoundKitFunctionTable;

int g_vector = 0;

uint16_t Call(Op op, pc::Regs& r) {
  r.eax = uint16_t(op);
  r.ebx = pc::kSoundKitGuard;
  pc::Int86(g_vector, r);
  return r.cflag ? 0 : r.ax();
}

int FindKit() {
  for (int v = 0x60; v <= 0x66; ++v) {
    uint32_t far = pc::GetRealVector(v);
    if (far == 0) continue;
    if (std::memcmp(pc::Linear(pc::FarToLinear(far) + 2), "STK", 3) == 0) return v;
  }
  return 0;
}

// Copies `bytes` into a fresh conventional block and returns its segment.
uint16_t Put(const void* bytes, size_t n) {
  uint16_t seg = pc::AllocConventional(uint32_t(n));
  if (seg != 0) std::memcpy(pc::Linear(pc::SegOff(seg, 0)), bytes, n);
  return seg;
}

int Play(bool shutdown, bool timer) {
  if ((g_vector = FindKit()) == 0) return 10;
  pc::Regs r;
  r.ecx = pc::kSoundKitProbeLevel;
  if (Call(Op::SetMasterLevel, r) != pc::kSoundKitProbeReply) return 11;

  pc::SoundKitHardwareRequest request{};
  request.port = 0x220;
  request.dma = 1;
  request.irq = 7;
  pc::SoundKitHardwareDescription description{};
  uint16_t a = Put(&request, sizeof request), b = Put(&description, sizeof description);
  r = {};
  r.ds = a;
  r.es = b;
  if (Call(Op::Detect, r) != 1) return 12;
  pc::SoundKitSettings settings{};
  settings.useMusic = 1;
  settings.useDigitized = 8;
  settings.playbackRate = 8000;
  settings.maxSounds = 16;
  settings.externalTick = 1;
  uint16_t c = Put(&settings, sizeof settings);
  r = {};
  r.ds = b;
  r.es = c;
  if (Call(Op::Init, r) != 1) return 13;
  for (Op op : {Op::SetMasterLevel, Op::SetMusicLevel, Op::SetDigitizedLevel}) {
    r = {};
    r.ecx = 200;
    Call(op, r);
  }
  if (timer) {
    r = {};
    r.ecx = 140;
    return Call(Op::StartTimer, r) == 1 ? 0 : 16;
  }

  // A sound: a quarter second of a square wave.
  std::vector<int16_t> samples(2000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 ? 12000 : -12000;
  auto wave = kit_images::Wave(samples, 8000, 16, 4656);
  uint16_t image = Put(wave.data(), wave.size());
  pc::SoundKitPlayRequest play{};
  play.image = pc::FarPointer(image, 0);
  play.repeat = 1;
  play.priority = 1000;
  play.imageLength = uint32_t(wave.size());
  uint16_t p = Put(&play, sizeof play);
  r = {};
  r.ds = p;
  uint16_t number = Call(Op::PlaySound, r);
  std::memcpy(&play, pc::Linear(pc::SegOff(p, 0)), sizeof play);
  if (number < pc::kSoundKitFirstSoundNumber || play.soundNumber != number) return 14;

  using namespace kit_images;
  auto song = Song({Track({{0, {0xC0, 80}}, NoteOn(0, 0, 60), NoteOff(48, 0, 60), NoteOn(0, 0, 67), NoteOff(48, 0, 67)})},
                   96, 1, 4611);
  uint16_t s = Put(song.data(), song.size());
  pc::SoundKitMusicRequest music{};
  music.image = pc::FarPointer(s, 0);
  music.repeat = 0;
  music.imageLength = uint32_t(song.size());
  uint16_t m = Put(&music, sizeof music);
  r = {};
  r.ds = m;
  if (Call(Op::PlayMusic, r) != 1) return 15;

  const char* ticks = std::getenv("KIT_CHILD_TICKS");
  int n = ticks ? std::atoi(ticks) : 140;
  for (int i = 0; i < n; ++i) {
    r = {};
    Call(Op::Tick, r);
  }
  if (shutdown) {
    r = {};
    Call(Op::Shutdown, r);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* modeText = std::getenv("KIT_CHILD_MODE");
  std::string mode = modeText ? modeText : "";
  if (mode.rfind("exit:", 0) == 0) return std::atoi(mode.c_str() + 5);
  if (mode == "kill") raise(SIGKILL);
  if (mode == "wait") {
    const char* ready = std::getenv("KIT_CHILD_READY_FD");
    const char* go = std::getenv("KIT_CHILD_GO_FD");
    if (!ready || !go) return 21;
    const std::string pid = std::to_string(getpid()) + "\n";
    if (write(std::atoi(ready), pid.data(), pid.size()) != ssize_t(pid.size())) return 22;
    char byte;
    while (read(std::atoi(go), &byte, 1) < 0 && errno == EINTR) {
    }
    return 5;
  }
  if (mode == "args") {
    const char* guard = std::getenv("KIT_CHILD_GUARD");
    return argc == 2 && guard && std::strcmp(argv[1], guard) == 0 ? 0 : 9;
  }
  pc::StartMachine({});  // the memory comes from KDZ_MEMORY_FD
  int result = 20;
  if (mode == "play") result = Play(true, false);
  if (mode == "leave") result = Play(false, false);
  if (mode == "timer") result = Play(false, true);
  pc::StopMachine();
  return result;
}
