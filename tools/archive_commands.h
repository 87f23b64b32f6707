// The reader's operations on every archive kind: list, unpack into a
// folder of plain files, pack such a folder back into the archive.
#pragma once
#include <string>

namespace kdzdata {

enum class ArchiveKind { Image, Screens, FrameFile, HintText, ScrollText, Songs, Effects, Unknown };

// By the file's name ("image.pud", "scrndata.pud", "intro.pud", ...).
ArchiveKind KindOfArchive(const std::string& path);
ArchiveKind KindByName(const std::string& kind);  // "image", "screens", "frames", "hints", "scroll", "songs", "effects"

// Each returns 0 on success, 1 with a message in `why` otherwise; output
// goes to `out`.
int ListArchive(const std::string& path, std::string& out, std::string& why);
int UnpackArchive(const std::string& path, const std::string& folder, std::string& why);
int PackArchive(ArchiveKind kind, const std::string& folder, const std::string& path, std::string& why);

}  // namespace kdzdata
