// The sound kit kept resident behind a software interrupt vector.
//
// The resident kit of a program is one SoundKit. Its entry, SoundKitDispatcher,
// sits in real-mode memory below the conventional blocks (the launcher's own
// image): the entry code of sound_kit_abi.h, followed by a call channel.
//
// In the program that holds the kit, Int86 on a vector pointing at the entry
// reaches SoundKitDispatcher directly. A child program that shares the
// real-mode memory reaches it through the call channel: it writes its
// registers into the channel, wakes the holder's service thread and waits
// for the answer; a tick is not waited for: it is answered there and
// counted for the holder, which takes the ticks counted so far in order
// before the next call and, while they come, every 20 ms on its own
// (ForwardSoundKitCall, installed as the machine's forwarder
// by StartMachine whenever it maps real-mode memory this process did not
// create, and by ConnectSoundKitChannel). The channel lives only in the
// shared memory, which only the launcher and its child can map.
#pragma once
#include <cstdint>

#include "platform/machine.h"
#include "platform/sound_kit.h"

namespace pc {

// Where the resident entry is written: the launcher's own image, below the
// conventional blocks that programs allocate.
constexpr uint16_t kSoundKitEntrySegment = 0x0800;
constexpr uint16_t kSoundKitEntryOffset = 0x0000;

// The program's resident kit (built on first use; its output opens at Init).
SoundKit& ResidentSoundKit();

// The entry's service: one call through the vector.
void SoundKitDispatcher(Regs& regs);
// The clean-up operations the launcher calls directly, without the vector.
uint16_t SoundKitShutdown();
uint16_t SoundKitStopTimer();

// Writes the entry and its call channel into real-mode memory at
// kSoundKitEntrySegment:kSoundKitEntryOffset, registers SoundKitDispatcher
// for it on this machine and starts the service thread that answers a child
// sharing the memory. Returns the entry's far address (segment << 16 |
// offset), or 0 when the machine is not running.
uint32_t InstallSoundKitEntry();
// Stops the service thread, drops the registration and wipes the entry.
void RemoveSoundKitEntry();

// Child side: answers Int86 calls to an entry that carries a live call
// channel by passing them to the program that holds the kit. False when the
// entry has no channel (another program's vector, or nothing resident).
bool ForwardSoundKitCall(uint32_t segoff, Regs& regs);
// Installs ForwardSoundKitCall as this machine's real-mode forwarder.
void ConnectSoundKitChannel();

}  // namespace pc
