// Builds the whole data set from the sources in data/ into a game folder:
// the picture archive (generated art), the screens, the introduction's
// frame files, the hint and scroll texts, the songs and the effects.
#pragma once
#include <string>
#include <vector>

#include "tools/byte_order.h"
#include "tools/data_set_rules.h"
#include "tools/screen_preview.h"

namespace kdzdata {

// Builds every archive from the sources in `dataFolder`, in memory. False
// (with `why`) when a source cannot be read or parsed; rule breaches of the
// screens land in `problems`.
bool BuildDataSet(const std::string& dataFolder, GameFiles& files, Problems& problems, std::string& why);

// `kdzdata build`: the data set built and checked in memory; only when it
// is whole and valid are its archives saved into the game folder (made if
// missing), all of them or none (pc::SaveWholeFiles): a file that cannot be
// replaced, or a save that fails, leaves the old ones. False with `why`, or
// with the breaches in `problems`.
bool BuildGameFolder(const std::string& dataFolder, const std::string& gameFolder, Problems& problems,
                     std::string& why);

// The hint file's plain text (before shifting) from our hint source:
//   record <n>      starts the hints of challenge record n
//   hint            starts a hint; the lines after it are its text
//   # ...           comment
bool HintFileText(const std::string& source, std::string& text, std::string& why);

// A PNG of the frames of ids first..last (0..337, at most those the archive
// holds), each on its own row, `scale` times size (1..kSheetScaleMost): the
// picture stays within 1,600 pixels across and about 32,000 down.
inline constexpr int kSheetScaleMost = 4;
bool WriteContactSheet(const std::string& imageArchive, const std::string& pngPath, int first, int last,
                       std::string& why, int scale = 2);

// A PNG of the frames of an introduction frame file, side by side.
bool WriteFrameFileSheet(const std::string& frameFile, const std::string& pngPath, std::string& why);

}  // namespace kdzdata
