// The creatures' colours, shared by every painter that draws one: a bright
// blue body inside a dark rim, with white eyes.
#pragma once

namespace kdzart {

inline constexpr int kCreatureShade = 69;
inline constexpr int kCreatureBody = 73;
inline constexpr int kCreatureLight = 76;
inline constexpr int kCreatureShine = 79;
inline constexpr int kCreatureRim = 251;
inline constexpr int kCreatureEye = 240;
inline constexpr int kCreaturePupil = 247;

}  // namespace kdzart
