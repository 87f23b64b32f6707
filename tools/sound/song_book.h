// The game's 165 songs as Standard MIDI Files, each exactly as long as its
// entry in the song size table. The songs the game plays (the five
// challenges, the presentation and the title and menus) are short looping
// tunes composed by code; the others are minimal valid files.
#pragma once
#include <vector>

#include "tools/byte_order.h"

namespace kdzsound {

// Songs that some path of the game plays.
bool SongIsPlayed(int n);
kdzdata::Bytes MakeSong(int n, int size);
std::vector<kdzdata::Bytes> MakeAllSongs();

}  // namespace kdzsound
