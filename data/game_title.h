// The game's title as the window shows it.
#pragma once

inline constexpr const char* GameTitle = "Deep Gunk Burrow";
