#include "tools/archive_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/text_shift.h"
#include "tools/byte_order.h"
#include "tools/data_set_rules.h"
#include "tools/frame_file.h"
#include "tools/game_tables.h"
#include "tools/pud_directory.h"
#include "tools/screen_source.h"
#include "tools/shifted_text.h"
#include "tools/sound_files.h"

namespace fs = std::filesystem;

namespace kdzdata {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

std::string Numbered(const char* stem, size_t n, const char* ext) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s_%03zu%s", stem, n, ext);
  return buf;
}

bool ReadText(const std::string& path, std::string& out) {
  Bytes b;
  if (!ReadWholeFile(path, b)) return false;
  out.assign(b.begin(), b.end());
  return true;
}

// Files "<stem>_NNN<ext>" of a folder by their number.
std::vector<std::pair<size_t, std::string>> NumberedFiles(const std::string& folder, const std::string& stem,
                                                          const std::string& ext) {
  std::vector<std::pair<size_t, std::string>> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    if (name.size() <= stem.size() + 1 + ext.size() || name.compare(0, stem.size() + 1, stem + "_") != 0 ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
      continue;
    std::string digits = name.substr(stem.size() + 1, name.size() - stem.size() - 1 - ext.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    files.emplace_back(std::stoul(digits), e.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

ArchiveKind KindOfArchive(const std::string& path) {
  std::string name = Lower(fs::path(path).filename().string());
  if (name == "image.pud") return ArchiveKind::Image;
  if (name == "scrndata.pud") return ArchiveKind::Screens;
  if (name == "intro.pud" || name == "presents.pud") return ArchiveKind::FrameFile;
  if (name == "mensch.pud") return ArchiveKind::HintText;
  if (name == "magoo.pud") return ArchiveKind::ScrollText;
  if (name == "tunebox.pud") return ArchiveKind::Songs;
  if (name == "pukhpukh.pud") return ArchiveKind::Effects;
  return ArchiveKind::Unknown;
}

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

int ListArchive(const std::string& path, std::string& out, std::string& why) {
  Bytes data;
  if (!ReadWholeFile(path, data)) return why = "cannot read " + path, 1;
  std::ostringstream o;
  switch (KindOfArchive(path)) {
    case ArchiveKind::Image:
    case ArchiveKind::Screens: {
      auto dir = ReadPudDirectory(data, 0, &why);
      if (!dir) return 1;
      for (size_t n = 0; n < dir->size(); ++n) {
        o << "entry " << n << ": offset " << (*dir)[n].offset << ", " << (*dir)[n].length << " bytes";
        if (KindOfArchive(path) == ArchiveKind::Image && n < size_t(kAnimationIds)) {
          const AnimShape& s = AnimationShape(int(n));
          o << " (" << s.frames << " x " << s.width << "x" << s.height << ")";
        } else if (KindOfArchive(path) == ArchiveKind::Screens) {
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
      o << UnshiftText(data, TextShiftOffset, NewlineRule::Plain);
      break;
    case ArchiveKind::ScrollText:
      o << UnshiftText(data, TextShiftOffset, NewlineRule::Shifted);
      break;
    case ArchiveKind::Songs:
    case ArchiveKind::Effects: {
      bool songs = KindOfArchive(path) == ArchiveKind::Songs;
      auto items = SplitBackToBack(data, songs ? SongSizeTable() : EffectSizeTable(), &why);
      if (!items) return 1;
      for (size_t i = 0; i < items->size(); ++i) {
        o << (songs ? "song " : "effect ") << i << ": " << (*items)[i].size() << " bytes";
        std::string bad;
        if (songs) {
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
      return why = "unknown archive name " + path, 1;
  }
  out = o.str();
  return 0;
}

int UnpackArchive(const std::string& path, const std::string& folder, std::string& why) {
  Bytes data;
  if (!ReadWholeFile(path, data)) return why = "cannot read " + path, 1;
  std::error_code ec;
  fs::create_directories(folder, ec);
  auto put = [&](const std::string& name, const Bytes& b) {
    if (!WriteWholeFile(folder + "/" + name, b)) {
      why = "cannot write " + folder + "/" + name;
      return false;
    }
    return true;
  };
  switch (KindOfArchive(path)) {
    case ArchiveKind::Image: {
      auto dir = ReadPudDirectory(data, 0, &why);
      if (!dir) return 1;
      for (size_t n = 0; n < dir->size(); ++n)
        if (!put(Numbered("entry", n, ".bin"), PudItemBytes(data, (*dir)[n]))) return 1;
      return 0;
    }
    case ArchiveKind::Screens: {
      auto dir = ReadPudDirectory(data, 0, &why);
      if (!dir) return 1;
      for (size_t n = 0; n < dir->size(); ++n) {
        auto screen = DecodeScreenBlock(PudItemBytes(data, (*dir)[n]), int32_t(n), &why);
        if (!screen) return why = "screen " + std::to_string(n) + ": " + why, 1;
        std::string text = FormatScreenSource(*screen);
        if (!put(Numbered("screen", n, ".scr"), Bytes(text.begin(), text.end()))) return 1;
      }
      return 0;
    }
    case ArchiveKind::FrameFile: {
      auto frames = ReadFrameFile(data, &why);
      if (!frames) return 1;
      std::ostringstream list;
      for (size_t i = 0; i < frames->size(); ++i) {
        const IntroFrame& f = (*frames)[i];
        list << f.x << " " << f.y << " " << f.w << " " << f.h << "\n";
        if (!put(Numbered("frame", i, ".raw"), f.pixels)) return 1;
      }
      std::string l = list.str();
      return put("frames.txt", Bytes(l.begin(), l.end())) ? 0 : 1;
    }
    case ArchiveKind::HintText:
    case ArchiveKind::ScrollText: {
      bool hints = KindOfArchive(path) == ArchiveKind::HintText;
      std::string text =
          UnshiftText(data, TextShiftOffset, hints ? NewlineRule::Plain : NewlineRule::Shifted);
      return put(hints ? "hints.txt" : "scroll.txt", Bytes(text.begin(), text.end())) ? 0 : 1;
    }
    case ArchiveKind::Songs:
    case ArchiveKind::Effects: {
      bool songs = KindOfArchive(path) == ArchiveKind::Songs;
      auto items = SplitBackToBack(data, songs ? SongSizeTable() : EffectSizeTable(), &why);
      if (!items) return 1;
      for (size_t i = 0; i < items->size(); ++i)
        if (!put(Numbered(songs ? "song" : "effect", i, songs ? ".mid" : ".wav"), (*items)[i])) return 1;
      return 0;
    }
    case ArchiveKind::Unknown:
      break;
  }
  return why = "unknown archive name " + path, 1;
}

int PackArchive(ArchiveKind kind, const std::string& folder, const std::string& path, std::string& why) {
  Bytes out;
  switch (kind) {
    case ArchiveKind::Image: {
      std::vector<Bytes> items;
      for (auto& [n, file] : NumberedFiles(folder, "entry", ".bin")) {
        if (n != items.size()) return why = "entry files are not numbered 0, 1, 2, ... (missing " + std::to_string(items.size()) + ")", 1;
        items.emplace_back();
        if (!ReadWholeFile(file, items.back())) return why = "cannot read " + file, 1;
      }
      out = PackPudArchive(items);
      break;
    }
    case ArchiveKind::Screens: {
      std::vector<Bytes> items;
      for (auto& [n, file] : NumberedFiles(folder, "screen", ".scr")) {
        std::string text;
        if (!ReadText(file, text)) return why = "cannot read " + file, 1;
        auto screen = ParseScreenSource(text, &why);
        if (!screen) return why = file + ": " + why, 1;
        if (size_t(screen->number) >= items.size()) items.resize(size_t(screen->number) + 1);
        items[size_t(screen->number)] = EncodeScreenBlock(*screen);
        (void)n;
      }
      ScreenSource empty;
      empty.number = 0;
      for (Bytes& b : items)
        if (b.empty()) b = EncodeScreenBlock(empty);
      out = PackPudArchive(items, true);
      break;
    }
    case ArchiveKind::FrameFile: {
      std::string list;
      if (!ReadText(folder + "/frames.txt", list)) return why = "cannot read " + folder + "/frames.txt", 1;
      std::istringstream in(list);
      std::vector<IntroFrame> frames;
      IntroFrame f;
      while (in >> f.x >> f.y >> f.w >> f.h) {
        std::string file = folder + "/" + Numbered("frame", frames.size(), ".raw");
        if (!ReadWholeFile(file, f.pixels)) return why = "cannot read " + file, 1;
        if (f.pixels.size() != size_t(f.w) * size_t(f.h)) return why = file + " does not hold w x h pixels", 1;
        frames.push_back(f);
      }
      out = PackFrameFile(frames);
      break;
    }
    case ArchiveKind::HintText:
    case ArchiveKind::ScrollText: {
      bool hints = kind == ArchiveKind::HintText;
      std::string text;
      std::string file = folder + (hints ? "/hints.txt" : "/scroll.txt");
      if (!ReadText(file, text)) return why = "cannot read " + file, 1;
      out = ShiftText(text, TextShiftOffset, hints ? NewlineRule::Plain : NewlineRule::Shifted);
      break;
    }
    case ArchiveKind::Songs:
    case ArchiveKind::Effects: {
      bool songs = kind == ArchiveKind::Songs;
      std::vector<int32_t> sizes = songs ? SongSizeTable() : EffectSizeTable();
      auto files = NumberedFiles(folder, songs ? "song" : "effect", songs ? ".mid" : ".wav");
      if (files.size() != sizes.size())
        return why = std::to_string(files.size()) + " files, the size table has " + std::to_string(sizes.size()), 1;
      std::vector<Bytes> items;
      for (size_t i = 0; i < files.size(); ++i) {
        Bytes b;
        if (files[i].first != i || !ReadWholeFile(files[i].second, b)) return why = "cannot read item " + std::to_string(i), 1;
        if (!PadToSize(b, size_t(sizes[i]), &why)) return why = files[i].second + ": " + why, 1;
        items.push_back(std::move(b));
      }
      out = PackBackToBack(items);
      break;
    }
    case ArchiveKind::Unknown:
      return why = "unknown archive kind", 1;
  }
  if (!WriteWholeFile(path, out)) return why = "cannot write " + path, 1;
  return 0;
}

}  // namespace kdzdata
