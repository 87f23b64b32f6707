// The rules every archive of the data set must keep. Each check appends
// what is wrong, and where, to a list of problems; an empty list means the
// archive is sound.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/byte_order.h"
#include "tools/screen_source.h"

namespace kdzdata {

struct Problem {
  std::string where;  // "image.pud entry 23 frame 9", "scrndata.pud screen 49 line 12"
  std::string what;
};
using Problems = std::vector<Problem>;

std::string FormatProblems(const Problems& problems);

// What a played screen is built for: its goal text index and the hint count
// its record carries.
struct PlayedChallenge {
  int screen;
  int goal;
  int hintCount;
};
// The five challenges a game plays, in position order.
const std::vector<PlayedChallenge>& PlayedChallenges();

inline constexpr int kInterludeScreenNumber = 98;
inline constexpr int kImageEntries = 338;
inline constexpr int kImageHeaderBytes = 7;
inline constexpr int kImageItemLimit = 80000;
inline constexpr int kHintRecords = 150;
inline constexpr int kHintLineChars = 38;   // drawn from x 10 in 8-pixel glyphs
inline constexpr int kHintPageLines = 14;   // rows 30..160 above "<ANY KEY>"
inline constexpr int kScrollLineChars = 40;

// The 7-byte head of an image item (ours: "KD", frame count, width, height).
Bytes ImageItemHead(int frames, int width, int height);

void CheckScreen(const ScreenSource& screen, Problems& out);
void CheckImageArchive(const Bytes& archive, Problems& out);
void CheckScreenArchive(const Bytes& archive, Problems& out);
void CheckIntroFrames(const Bytes& file, Problems& out);     // intro.pud
void CheckPresentsFrames(const Bytes& file, Problems& out);  // presents.pud
void CheckHintFile(const Bytes& file, Problems& out);        // mensch.pud
void CheckScrollText(const Bytes& file, Problems& out);      // magoo.pud
void CheckSongArchive(const Bytes& archive, Problems& out);  // tunebox.pud
void CheckEffectArchive(const Bytes& archive, Problems& out);  // pukhpukh.pud

// Every archive of a game folder; a missing file is a problem.
void CheckGameFolder(const std::string& folder, Problems& out);
// The archives of a game folder by name ("image.pud"), as the builder
// makes them before they are saved.
using GameFiles = std::map<std::string, Bytes>;
// Every archive of a game folder before it is saved; a missing one is a
// problem.
void CheckGameFiles(const GameFiles& files, Problems& out);

}  // namespace kdzdata
