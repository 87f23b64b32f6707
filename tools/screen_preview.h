// The screen preview: a screen of a game folder drawn as the game shows the
// first picture of its first attempt, for looking at a layout.
#pragma once
#include <string>

namespace kdzdata {

// A PNG of screen `screen` of a game folder as the first picture of its
// first attempt shows it (the status bar, the scenery, the heroine,
// creatures and fixtures in their starting looks, in the game's drawing
// order), twice size, in the colours of the game's screenshots.
bool WriteScreenPreview(const std::string& gameFolder, int screen, const std::string& pngPath, std::string& why);

}  // namespace kdzdata
