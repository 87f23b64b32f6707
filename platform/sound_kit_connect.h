// Every program that talks to the sound kit through a vector also reaches a
// kit held by its launcher: before main runs, the machine's real-mode
// forwarder is pointed at the kit's call channel (ForwardSoundKitCall in
// platform/sound_kit_resident.h). A vector whose entry carries no live
// channel is left alone, so a program without a launcher is unaffected.
// This header is part of sound_kit_abi.h; include that one.
#pragma once

namespace pc {

// Installs the channel forwarder on the machine; returns true.
bool ConnectSoundKitChannelBeforeMain();
inline const bool kSoundKitChannelConnected = ConnectSoundKitChannelBeforeMain();

}  // namespace pc
