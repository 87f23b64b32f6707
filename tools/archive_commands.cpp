/*
 * Lists, unpacks and packs the game's archives, picking a codec from the archive's file name or,
 * when packing, from a kind chosen by the caller. Listing and unpacking read the whole archive
 * through ReadInputFile under the input kind that InputKindOf gives. Unpacking gathers every item
 * in an UnpackFolder and writes them only in the final Place, so a failure before that leaves
 * nothing on disk. Packing reads numbered files (found by NumberedFiles) or one fixed text file,
 * checks their numbering, counts and sizes, builds the archive in memory and replaces the target
 * file whole.
 */
#include "tools/archive_commands.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "data/text_shift.h"
#include "platform/file_save.h"
#include "platform/folder.h"
#include "tools/bounded_input.h"
#include "tools/byte_order.h"
#include "tools/data_set_rules.h"
#include "tools/frame_file.h"
#include "tools/game_tables.h"
#include "tools/pud_directory.h"
#include "tools/screen_source.h"
#include "tools/shifted_text.h"
#include "tools/sound_files.h"

namespace kdzdata {
namespace {

// The byte is cast to unsigned first so that characters above 127 never reach tolower as negative
// values; KindOfArchive uses this to match names case-insensitively.
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

std::string Numbered(const char* stem, size_t n, const char* ext) {
  char buf[64];
  // Numbered("entry", 7, ".bin") gives "entry_007.bin"; numbers past 999 just take more digits,
  // e.g. "entry_1234.bin", which NumberedFiles still reads back.
  std::snprintf(buf, sizeof buf, "%s_%03zu%s", stem, n, ext);
  return buf;
}

// Effects and Unknown both fall through to EffectArchive; every caller rejects Unknown before it
// gets here.
InputKind InputKindOf(ArchiveKind kind) {
  switch (kind) {
    case ArchiveKind::Image: return InputKind::ImageArchive;
    case ArchiveKind::Screens: return InputKind::ScreenArchive;
    case ArchiveKind::FrameFile: return InputKind::FrameFile;
    case ArchiveKind::HintText: return InputKind::HintFile;
    case ArchiveKind::ScrollText: return InputKind::ScrollText;
    case ArchiveKind::Songs: return InputKind::SongArchive;
    case ArchiveKind::Effects:
    case ArchiveKind::Unknown: break;
  }
  return InputKind::EffectArchive;
}

// Files "<stem>_NNN<ext>" of a folder by their number (a number too large
// to hold sorts last, where the numbering checks refuse it). False when the
// folder cannot be listed (there are then none).
using NumberedList = std::vector<std::pair<size_t, std::string>>;
// Example with stem "song" and ext ".mid": "song_012.mid" is listed as 12, while "song_.mid",
// "song_1a.mid" and "song_12.wav" are skipped. "song_1.mid" and "song_001.mid" are both listed as
// 1, and the callers' numbering checks catch that.
bool NumberedFiles(const std::string& folder, const std::string& stem, const std::string& ext, NumberedList& files) {
  files.clear();
  std::vector<pc::FolderEntry> entries;
  if (!pc::ListFolder(folder, entries)) return false;
  for (const pc::FolderEntry& e : entries) {
    const std::string& name = e.name;
    // The strict size test ensures at least one character lies between the "_" and the extension.
    if (name.size() <= stem.size() + 1 + ext.size() || name.compare(0, stem.size() + 1, stem + "_") != 0 ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
      continue;
    std::string digits = name.substr(stem.size() + 1, name.size() - stem.size() - 1 - ext.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    // errno is cleared so that an ERANGE seen afterwards can only come from this strtoull.
    errno = 0;
    const unsigned long long n = std::strtoull(digits.c_str(), nullptr, 10);
    files.emplace_back(errno == ERANGE || n > SIZE_MAX ? SIZE_MAX : size_t(n), folder + "/" + name);
  }
  // Pairs sort by number and then by full path, so equal numbers end up next to each other.
  std::sort(files.begin(), files.end());
  return true;
}

// The numbered files of a folder that must hold at least one.
bool SomeNumberedFiles(const std::string& folder, const std::string& stem, const std::string& ext,
                       NumberedList& files, std::string& why) {
  // The comma expression stores the message and then yields false.
  if (!NumberedFiles(folder, stem, ext, files)) return why = "cannot list the folder " + folder, false;
  if (files.empty()) return why = "no " + stem + "_NNN" + ext + " files in " + folder, false;
  return true;
}

// The items of an unpacked archive go into a new folder, or into an empty
// one (the current folder included), all of them or none: they are saved as
// one set (pc::SaveWholeFiles), and a folder made for them is removed again
// when they cannot be. Files in a folder that holds any are never written
// over.
class UnpackFolder {
 public:
  // Trailing slashes are stripped except on a lone "/", so "out//" becomes "out". A missing path
  // is accepted here but is only made in Place. An existing file, or a folder with any entry, is
  // refused.
  bool Open(const std::string& folder, std::string& why) {
    target_ = folder;
    while (target_.size() > 1 && target_.back() == '/') target_.pop_back();
    const pc::EntryKind kind = pc::KindOfEntry(target_);
    std::vector<pc::FolderEntry> entries;
    if (kind != pc::EntryKind::Missing && kind != pc::EntryKind::Folder) return why = target_ + " is not a folder", false;
    if (kind == pc::EntryKind::Folder && !pc::ListFolder(target_, entries)) return why = "cannot list " + target_, false;
    if (!entries.empty()) return why = target_ + " is not empty: unpack into a new or empty folder", false;
    // Records whether Place must make the folder, and so whether it may remove it again.
    missing_ = kind == pc::EntryKind::Missing;
    return true;
  }

  // A name given twice keeps the last bytes; nothing reaches the disk before Place.
  void Put(const std::string& name, Bytes bytes) { items_[name] = std::move(bytes); }

  bool Place(std::string& why) {
    if (missing_ && !pc::MakeFolder(target_)) return why = "cannot make the folder " + target_, false;
    pc::SetFailure failure;
    // All items are saved in one call in Create mode, with the folder as their target.
    const pc::SaveResult saved = SaveFilesInto(target_, items_, pc::SaveMode::Create, "the items", failure, why);
    // Items that have their names stay: only the folder's flush failed.
    if (saved != pc::SaveResult::Saved && saved != pc::SaveResult::NotFlushed && missing_) {
      // The folder is removed only when Place made it; a folder that already existed is left
      // alone.
      pc::RemoveEmptyFolder(target_);
    }
    // NotFlushed also returns false, even though the folder and its items stay in place.
    return saved == pc::SaveResult::Saved;
  }

 private:
  std::string target_;
  bool missing_ = false;
  std::map<std::string, Bytes> items_;  // by name
};

}  // namespace

// Only the name part counts, so "DATA/IMAGE.PUD" is Image; any other name is Unknown.
ArchiveKind KindOfArchive(const std::string& path) {
  std::string name = Lower(pc::NameOf(path));
  if (name == "image.pud") return ArchiveKind::Image;
  if (name == "scrndata.pud") return ArchiveKind::Screens;
  if (name == "intro.pud" || name == "presents.pud") return ArchiveKind::FrameFile;
  if (name == "mensch.pud") return ArchiveKind::HintText;
  if (name == "magoo.pud") return ArchiveKind::ScrollText;
  if (name == "tunebox.pud") return ArchiveKind::Songs;
  if (name == "pukhpukh.pud") return ArchiveKind::Effects;
  return ArchiveKind::Unknown;
}

// Unlike KindOfArchive, this comparison is case-sensitive: "Image" gives Unknown.
ArchiveKind KindByName(const std::string& kind) {
  if (kind == "image") return ArchiveKind::Image;
  if (kind == "screens") return ArchiveKind::Screens;
  if (kind == "frames") return ArchiveKind::FrameFile;
  if (kind == "hints") return ArchiveKind::HintText;
  if (kind == "scroll") return ArchiveKind::ScrollText;
  if (kind == "songs") return ArchiveKind::Songs;
  if (kind == "effects") return ArchiveKind::Effects;
  return ArchiveKind::Unknown;
}

// `out` is set only on success; after an error it is left as it was.
int ListArchive(const std::string& path, std::string& out, std::string& why) {
  if (KindOfArchive(path) == ArchiveKind::Unknown) return why = "unknown archive name " + path, 1;
  Bytes data;
  if (!ReadInputFile(path, InputKindOf(KindOfArchive(path)), data, why)) return 1;
  std::ostringstream o;
  switch (KindOfArchive(path)) {
    case ArchiveKind::Image:
    case ArchiveKind::Screens: {
      // The directory is read from offset 0 of the archive.
      auto dir = ReadPudDirectory(data, 0, &why);
      if (!dir) return 1;
      for (size_t n = 0; n < dir->size(); ++n) {
        o << "entry " << n << ": offset " << (*dir)[n].offset << ", " << (*dir)[n].length << " bytes";
        // Only the first kAnimationIds image entries have a shape in AnimationShape; later entries
        // show just their offset and length.
        if (KindOfArchive(path) == ArchiveKind::Image && n < size_t(kAnimationIds)) {
          const AnimShape& s = AnimationShape(int(n));
          o << " (" << s.frames << " x " << s.width << "x" << s.height << ")";
        } else if (KindOfArchive(path) == ArchiveKind::Screens) {
          // There is no error pointer here, so a screen that fails to decode only loses its
          // bracketed summary and the listing goes on. An absent slot count prints as 0.
          auto screen = DecodeScreenBlock(PudItemBytes(data, (*dir)[n]), int32_t(n), nullptr);
          if (screen) o << " (" << screen->records.size() << " records, " << screen->slotCount.value_or(0) << " slots)";
        }
        o << "\n";
      }
      break;
    }
    case ArchiveKind::FrameFile: {
      auto frames = ReadFrameFile(data, &why);
      if (!frames) return 1;
      for (size_t i = 0; i < frames->size(); ++i)
        o << "frame " << i << ": at " << (*frames)[i].x << "," << (*frames)[i].y << " size " << (*frames)[i].w << "x"
          << (*frames)[i].h << "\n";
      break;
    }
    case ArchiveKind::HintText:
      // Hints use the Plain newline rule and scroll text the Shifted one; unpacking and packing
      // keep the same pairing.
      o << UnshiftText(data, TextShiftOffset, NewlineRule::Plain);
      break;
    case ArchiveKind::ScrollText:
      o << UnshiftText(data, TextShiftOffset, NewlineRule::Shifted);
      break;
    case ArchiveKind::Songs:
    case ArchiveKind::Effects: {
      bool songs = KindOfArchive(path) == ArchiveKind::Songs;
      // The archive is cut into back-to-back items whose sizes come from the fixed size table.
      auto items = SplitBackToBack(data, songs ? SongSizeTable() : EffectSizeTable(), &why);
      if (!items) return 1;
      for (size_t i = 0; i < items->size(); ++i) {
        o << (songs ? "song " : "effect ") << i << ": " << (*items)[i].size() << " bytes";
        std::string bad;
        if (songs) {
          // A damaged item is still listed, with the parser's reason, and does not fail the
          // command.
          if (auto m = ParseMidi((*items)[i], &bad))
            o << ", format " << m->format << ", " << m->notes << " notes, " << m->lengthTicks << " ticks at "
              << m->division << " per beat";
          else
            o << ", damaged: " << bad;
        } else {
          if (auto w = ParseWave((*items)[i], &bad))
            o << ", " << w->sampleRate << " Hz " << w->bitsPerSample << "-bit, " << w->dataBytes << " data bytes";
          else
            o << ", damaged: " << bad;
        }
        o << "\n";
      }
      break;
    }
    case ArchiveKind::Unknown:
      // This kind was already rejected at the top.
      return why = "unknown archive name " + path, 1;
  }
  out = o.str();
  return 0;
}

// The target folder is checked before any decoding, so a non-empty folder is refused before work
// is done. Any decode error returns before Place, so nothing is written.
int UnpackArchive(const std::string& path, const std::string& folder, std::string& why) {
  const ArchiveKind kind = KindOfArchive(path);
  if (kind == ArchiveKind::Unknown) return why = "unknown archive name " + path, 1;
  Bytes data;
  if (!ReadInputFile(path, InputKindOf(kind), data, why)) return 1;
  UnpackFolder out;
  if (!out.Open(folder, why)) return 1;
  switch (kind) {
    case ArchiveKind::Image: {
      auto dir = ReadPudDirectory(data, 0, &why);
      if (!dir) return 1;
      for (size_t n = 0; n < dir->size(); ++n)
        out.Put(Numbered("entry", n, ".bin"), PudItemBytes(data, (*dir)[n]));
      break;
    }
    case ArchiveKind::Screens: {
      auto dir = ReadPudDirectory(data, 0, &why);
      if (!dir) return 1;
      for (size_t n = 0; n < dir->size(); ++n) {
        // The entry's index is passed as the screen number, and an error is prefixed with that
        // index.
        auto screen = DecodeScreenBlock(PudItemBytes(data, (*dir)[n]), int32_t(n), &why);
        if (!screen) return why = "screen " + std::to_string(n) + ": " + why, 1;
        std::string text = FormatScreenSource(*screen);
        out.Put(Numbered("screen", n, ".scr"), Bytes(text.begin(), text.end()));
      }
      break;
    }
    case ArchiveKind::FrameFile: {
      auto frames = ReadFrameFile(data, &why);
      if (!frames) return 1;
      std::ostringstream list;
      for (size_t i = 0; i < frames->size(); ++i) {
        const IntroFrame& f = (*frames)[i];
        // frames.txt holds one "x y w h" line per frame, in the order of frame_NNN.raw;
        // PackArchive reads it back that way.
        list << f.x << " " << f.y << " " << f.w << " " << f.h << "\n";
        out.Put(Numbered("frame", i, ".raw"), f.pixels);
      }
      std::string l = list.str();
      out.Put("frames.txt", Bytes(l.begin(), l.end()));
      break;
    }
    case ArchiveKind::HintText:
    case ArchiveKind::ScrollText: {
      bool hints = kind == ArchiveKind::HintText;
      std::string text =
          UnshiftText(data, TextShiftOffset, hints ? NewlineRule::Plain : NewlineRule::Shifted);
      out.Put(hints ? "hints.txt" : "scroll.txt", Bytes(text.begin(), text.end()));
      break;
    }
    case ArchiveKind::Songs:
    case ArchiveKind::Effects: {
      bool songs = kind == ArchiveKind::Songs;
      auto items = SplitBackToBack(data, songs ? SongSizeTable() : EffectSizeTable(), &why);
      if (!items) return 1;
      for (size_t i = 0; i < items->size(); ++i)
        out.Put(Numbered(songs ? "song" : "effect", i, songs ? ".mid" : ".wav"), (*items)[i]);
      break;
    }
    case ArchiveKind::Unknown:
      // This kind was already rejected at the top.
      break;
  }
  return out.Place(why) ? 0 : 1;
}

// The whole archive is built in memory; the target file is replaced only after every input has
// been read and checked.
int PackArchive(ArchiveKind kind, const std::string& folder, const std::string& path, std::string& why) {
  Bytes out;
  switch (kind) {
    case ArchiveKind::Image: {
      NumberedList files;
      if (!SomeNumberedFiles(folder, "entry", ".bin", files, why)) return 1;
      std::vector<Bytes> items;
      for (auto& [n, file] : files) {
        // Numbers must run 0, 1, 2, ... with no gap. With files 0, 1 and 3, file 3 arrives when
        // items.size() is 2, so the message reads "missing 2". A repeated number fails the same
        // way.
        if (n != items.size()) return why = "entry files are not numbered 0, 1, 2, ... (missing " + std::to_string(items.size()) + ")", 1;
        items.emplace_back();
        if (!ReadInputFile(file, InputKind::ImageItem, items.back(), why)) return 1;
      }
      out = PackPudArchive(items);
      break;
    }
    case ArchiveKind::Screens: {
      NumberedList files;
      if (!SomeNumberedFiles(folder, "screen", ".scr", files, why)) return 1;
      std::vector<Bytes> items;
      std::vector<std::string> sources;  // the file that gave each screen
      for (auto& [n, file] : files) {
        std::string text;
        if (!ReadInputText(file, InputKind::ScreenSource, text, why)) return 1;
        auto screen = ParseScreenSource(text, &why);
        if (!screen) return why = file + ": " + why, 1;
        // The screen's number comes from its source text, not from the file name.
        const size_t number = size_t(screen->number);
        // The list grows up to the highest screen number seen; gaps are filled after the loop.
        if (number >= items.size()) {
          items.resize(number + 1);
          sources.resize(number + 1);
        }
        // The file name's number only orders the files: the screen's own
        // line numbers it, and one screen from two files would lose one.
        if (!sources[number].empty())
          return why = file + ": screen " + std::to_string(number) + " is given by " + sources[number] + " too", 1;
        sources[number] = file;
        items[number] = EncodeScreenBlock(*screen);
        (void)n;
      }
      // Every gap becomes an empty screen numbered 0. If screens 0 and 2 are given, slot 1 gets
      // this block.
      ScreenSource empty;
      empty.number = 0;
      for (Bytes& b : items)
        if (b.empty()) b = EncodeScreenBlock(empty);
      out = PackPudArchive(items, true);
      break;
    }
    case ArchiveKind::FrameFile: {
      const std::string listFile = folder + "/frames.txt";
      std::string list;
      if (!ReadInputText(listFile, InputKind::FrameList, list, why)) return 1;
      // Four whole numbers a frame: x and y (a byte each), width and height
      // (16 bits each).
      std::istringstream in(list);
      std::vector<long> numbers;
      for (std::string token; in >> token;) {
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(token.c_str(), &end, 10);
        // Within each group of four, positions 0 and 1 (x, y) may reach 255 and positions 2 and 3
        // (w, h) may reach 65535. The fifth token, index 4, is the next frame's x, so its limit is
        // 255.
        const long most = numbers.size() % 4 < 2 ? 255 : 65535;
        // The *end test rejects tokens with trailing characters such as "12px".
        if (*end != '\0' || errno == ERANGE || v < 0 || v > most)
          return why = listFile + ": \"" + token + "\" is not a number from 0 to " + std::to_string(most), 1;
        numbers.push_back(v);
      }
      // An incomplete last group is reported before an empty list is.
      if (numbers.size() % 4 != 0) return why = listFile + ": the last frame has not all four numbers", 1;
      if (numbers.empty()) return why = "no frames in " + listFile, 1;
      // The count is one byte of the file.
      if (numbers.size() / 4 > 255) return why = listFile + " lists more than the 255 frames a frame file holds", 1;
      std::vector<IntroFrame> frames;
      for (size_t k = 0; k < numbers.size(); k += 4) {
        IntroFrame f;
        f.x = int(numbers[k]);
        f.y = int(numbers[k + 1]);
        f.w = int(numbers[k + 2]);
        f.h = int(numbers[k + 3]);
        // Pixel files are taken by frame index from frame_000.raw upward; frames.txt alone sets
        // the count, so extra .raw files are ignored.
        std::string file = folder + "/" + Numbered("frame", frames.size(), ".raw");
        if (!ReadInputFile(file, InputKind::FramePixels, f.pixels, why)) return 1;
        // Each pixel is one byte: a 320x180 frame needs 57600 bytes.
        if (f.pixels.size() != size_t(f.w) * size_t(f.h)) return why = file + " does not hold w x h pixels", 1;
        frames.push_back(std::move(f));
      }
      out = PackFrameFile(frames);
      break;
    }
    case ArchiveKind::HintText:
    case ArchiveKind::ScrollText: {
      bool hints = kind == ArchiveKind::HintText;
      std::string text;
      std::string file = folder + (hints ? "/hints.txt" : "/scroll.txt");
      if (!ReadInputText(file, hints ? InputKind::HintFile : InputKind::ScrollText, text, why)) return 1;
      // An empty text file is refused instead of packing an empty archive.
      if (text.empty()) return why = file + " is empty", 1;
      out = ShiftText(text, TextShiftOffset, hints ? NewlineRule::Plain : NewlineRule::Shifted);
      break;
    }
    case ArchiveKind::Songs:
    case ArchiveKind::Effects: {
      bool songs = kind == ArchiveKind::Songs;
      std::vector<int32_t> sizes = songs ? SongSizeTable() : EffectSizeTable();
      NumberedList files;
      // The result is ignored: a folder that cannot be listed yields no files, and the count check
      // below then reports "0 files".
      NumberedFiles(folder, songs ? "song" : "effect", songs ? ".mid" : ".wav", files);
      // The number of files must equal the number of entries in the size table.
      if (files.size() != sizes.size())
        return why = std::to_string(files.size()) + " files, the size table has " + std::to_string(sizes.size()), 1;
      std::vector<Bytes> items;
      for (size_t i = 0; i < files.size(); ++i) {
        Bytes b;
        // Once the counts agree, the sorted numbers must be exactly 0..n-1; a gap or a repeat
        // shows up at the first index that does not match.
        if (files[i].first != i) return why = "cannot read item " + std::to_string(i), 1;
        if (!ReadInputFile(files[i].second, songs ? InputKind::Song : InputKind::Effect, b, why)) return 1;
        // Each item is brought to its table size by PadToSize; its message is prefixed with the
        // file's path.
        if (!PadToSize(b, size_t(sizes[i]), &why)) return why = files[i].second + ": " + why, 1;
        items.push_back(std::move(b));
      }
      out = PackBackToBack(items);
      break;
    }
    case ArchiveKind::Unknown:
      // No archive kind was chosen, so there is nothing to pack.
      return why = "unknown archive kind", 1;
  }
  // The packed bytes replace the archive file as a whole.
  return ReplaceWholeFile(path, out, &why) ? 0 : 1;
}

}  // namespace kdzdata
