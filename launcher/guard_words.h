// The guard words the launchers hand to their children as the only argument.
// The game's start-up check compares its argument with kGameGuardWord,
// exactly and case-sensitively.
#pragma once

// gunks -> kdz: seven lower-case letters.
inline constexpr char kGameGuardWord[] = "quorbly";
// sndsetup -> setup: six lower-case letters.
inline constexpr char kSetupGuardWord[] = "tweaky";

static_assert(sizeof kGameGuardWord == 8 && sizeof kSetupGuardWord == 7);
