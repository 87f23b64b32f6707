/*
 * Builds the game's archives in memory from the data folder's sources, saves them as one set, and
 * draws PNG sheets of picture and frame files. BuildDataSet fills GameFiles by archive name:
 * screens encoded from .scr sources, hint and scroll texts shifted, and pictures, frames, songs
 * and effects generated. BuildGameFolder runs CheckGameFiles on that set and saves only when no
 * problem was found, then turns the save result into one message. Both sheet writers read a
 * bounded input and paint palette indexes on a grey background.
 */
#include "tools/data_set_builder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "data/palettes.h"
#include "data/text_shift.h"
#include "game/challenge_tables.h"
#include "game/screen_archive.h"
#include "platform/dac_colour.h"
#include "platform/file_save.h"
#include "platform/folder.h"
#include "tools/art/art_generator.h"
#include "tools/bounded_input.h"
#include "tools/frame_file.h"
#include "tools/game_tables.h"
#include "tools/png_output.h"
#include "tools/pud_directory.h"
#include "tools/screen_source.h"
#include "tools/shifted_text.h"
#include "tools/sound/effect_synth.h"
#include "tools/sound/song_book.h"
#include "tools/sound_files.h"

namespace kdzdata {
namespace {

// A text of the data folder; `unreadable` says what a file that cannot be
// opened is.
bool ReadSource(const std::string& path, InputKind kind, std::string& out, std::string& why,
                const char* unreadable) {
  Bytes b;
  const InputRead read = ReadInput(path, kind, b, why);
  // Only an unopenable file takes the caller's short message; a non-regular or oversized file
  // keeps ReadInput's line, which names the path and the bound.
  if (read == InputRead::NotOpened) why = unreadable;
  if (read != InputRead::Whole) return false;
  out.assign(b.begin(), b.end());
  return true;
}

bool EndsWith(const std::string& name, const std::string& end) {
  return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Any unreadable or unparsable source, or a screen number given twice, stops the build with `why`;
// rule breaches only gather in `problems`, so one run reports them for every screen.
bool BuildScreens(const std::string& folder, Bytes& archive, Problems& problems, std::string& why) {
  std::vector<pc::FolderEntry> entries;
  if (!pc::ListFolder(folder, entries)) return why = "cannot list " + folder, false;
  std::map<int, Bytes> blocks;
  for (const pc::FolderEntry& e : entries) {
    if (!EndsWith(e.name, ".scr")) continue;
    const std::string f = folder + "/" + e.name;
    std::string text;
    if (!ReadInputText(f, InputKind::ScreenSource, text, why)) return false;
    auto screen = ParseScreenSource(text, &why);
    if (!screen) return why = f + ": " + why, false;
    if (blocks.count(screen->number)) return why = f + ": screen " + std::to_string(screen->number) + " given twice", false;
    size_t before = problems.size();
    CheckScreen(*screen, problems);
    // Only the problems this screen added get its source path in front.
    for (size_t i = before; i < problems.size(); ++i) problems[i].where = f + ": " + problems[i].where;
    blocks[screen->number] = EncodeScreenBlock(*screen);
  }
  if (blocks.empty()) return why = "no screens in " + folder, false;
  // An entry for every challenge record, whose numbers the sources' lie among.
  ScreenSource empty;
  empty.number = 0;
  // Every slot starts as the block of an empty screen numbered 0; each parsed block then takes the
  // slot of its own number.
  std::vector<Bytes> items(size_t(kChallengeRecordCount), EncodeScreenBlock(empty));
  for (auto& [n, b] : blocks) items[size_t(n)] = b;
  archive = PackPudArchive(items, true);
  return true;
}

}  // namespace

// Output per record r, for every r below kHintRecords: a header "r hints lines", then each hint's
// line count and its lines. Two hints of 2 and 1 lines in record 3 give "3 2 5", since lines
// counts each hint's count line too, (1+2)+(1+1); a record the source never names gives "r 0 0".
bool HintFileText(const std::string& source, std::string& text, std::string& why) {
  std::map<int, std::vector<std::vector<std::string>>> hints;
  std::istringstream in(source);
  std::string line;
  // -1 means no record line seen yet.
  int record = -1, lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line[0] == '#') continue;
    // A prefix test; atoi reads a non-number as 0, so such a record line starts record 0.
    if (line.rfind("record ", 0) == 0) {
      record = std::atoi(line.c_str() + 7);
      if (record < 0 || record >= kHintRecords) return why = "line " + std::to_string(lineNo) + ": record out of range", false;
      // A record named again keeps its earlier hints and appends new ones.
      hints[record];
    } else if (line == "hint") {
      if (record < 0) return why = "line " + std::to_string(lineNo) + ": hint before any record", false;
      hints[record].emplace_back();
    } else if (!line.empty()) {
      // Text needs an open hint; the record test comes first so hints[-1] is never made.
      if (record < 0 || hints[record].empty()) return why = "line " + std::to_string(lineNo) + ": text outside a hint", false;
      hints[record].back().push_back(line);
    }
  }
  std::ostringstream out;
  for (int r = 0; r < kHintRecords; ++r) {
    const auto& blocks = hints[r];
    size_t lines = 0;
    for (const auto& b : blocks) lines += 1 + b.size();
    out << r << " " << blocks.size() << " " << lines << "\n";
    for (const auto& b : blocks) {
      out << b.size() << "\n";
      for (const std::string& l : b) out << l << "\n";
    }
  }
  text = out.str();
  return true;
}

// The map is cleared first, so on failure it holds only the archives built before the failing
// step.
bool BuildDataSet(const std::string& dataFolder, GameFiles& files, Problems& problems, std::string& why) {
  files.clear();
  if (!BuildScreens(dataFolder + "/screens", files["scrndata.pud"], problems, why)) return false;

  std::string hintSource, hintText, scroll;
  if (!ReadSource(dataFolder + "/texts/hints.txt", InputKind::HintSource, hintSource, why, "cannot read the hint source"))
    return false;
  if (!HintFileText(hintSource, hintText, why)) return why = "hints.txt: " + why, false;
  // The two texts use different newline rules; CheckHintFile and CheckScrollText unshift them with
  // the same ones.
  files["mensch.pud"] = ShiftText(hintText, TextShiftOffset, NewlineRule::Plain);
  if (!ReadSource(dataFolder + "/texts/scroll.txt", InputKind::ScrollText, scroll, why, "cannot read the scroll text"))
    return false;
  files["magoo.pud"] = ShiftText(scroll, TextShiftOffset, NewlineRule::Shifted);

  files["image.pud"] = PackPudArchive(kdzart::GenerateImageItems());
  files["intro.pud"] = kdzart::GenerateIntroFile();
  files["presents.pud"] = kdzart::GeneratePresentsFile();

  files["tunebox.pud"] = PackBackToBack(kdzsound::MakeAllSongs());
  files["pukhpukh.pud"] = PackBackToBack(kdzsound::MakeAllEffects());
  return true;
}

bool BuildGameFolder(const std::string& dataFolder, const std::string& gameFolder, Problems& problems,
                     std::string& why) {
  why.clear();
  GameFiles files;
  if (!BuildDataSet(dataFolder, files, problems, why)) return false;
  // Screen problems from BuildDataSet and the archive checks add to the same list; any entry at
  // all refuses the save, before the folder is made.
  CheckGameFiles(files, problems);
  if (!problems.empty()) return false;
  if (!pc::MakeFolders(gameFolder)) return why = "cannot make " + gameFolder, false;
  pc::SetFailure failure;
  const pc::SaveResult saved = SaveFilesInto(gameFolder, files, pc::SaveMode::Replace, "the new archives", failure, why);
  // A failed flush still returns false, with SaveFilesInto's message already in `why`, though the
  // new archives hold their names.
  if (saved == pc::SaveResult::Saved || saved == pc::SaveResult::NotFlushed) return saved == pc::SaveResult::Saved;
  why += saved == pc::SaveResult::NotOpened   ? " (not a regular file, write-protected, or no file can be made beside it)"
         : saved == pc::SaveResult::NotLocked ? " (another program keeps its folder)"
                                              : "";
  // No file left unrestored means the whole old set is in place.
  if (failure.notPutBack.empty()) return why += "; the old archives are kept", false;
  why += "; not every old archive could be put back:";
  for (const pc::KeptFile& k : failure.notPutBack) {
    why += " " + pc::NameOf(k.file) + " is the new one and its old one is kept as " + k.kept + ",";
  }
  // The last entry's trailing comma becomes a semicolon before the closing words.
  why.back() = ';';
  why += " the others are as they were";
  return false;
}

bool WriteFrameFileSheet(const std::string& frameFile, const std::string& pngPath, std::string& why) {
  Bytes data;
  if (!ReadInputFile(frameFile, InputKind::FrameFile, data, why)) return false;
  auto frames = ReadFrameFile(data, &why);
  if (!frames) return false;
  if (frames->empty()) return why = "no frames", false;
  // Frames larger than the screen are damage, not pictures; a sheet of them
  // could ask for gigabytes.
  for (size_t n = 0; n < frames->size(); ++n) {
    const IntroFrame& f = (*frames)[n];
    if (f.w > 320 || f.h > 200)
      return why = "frame " + std::to_string(n) + " is " + std::to_string(f.w) + "x" + std::to_string(f.h) +
                   ", larger than the 320x200 screen",
             false;
  }
  // Four columns of cells, each the largest frame plus a 2-pixel margin all round: five frames of
  // at most 100x50 give 104x54 cells, two rows, a 416x108 sheet; three frames need only 312
  // across.
  const int columns = 4;
  int cellW = 0, cellH = 0;
  for (const IntroFrame& f : *frames) {
    cellW = std::max(cellW, f.w + 4);
    cellH = std::max(cellH, f.h + 4);
  }
  int rows = (int(frames->size()) + columns - 1) / columns;
  int width = cellW * std::min(columns, int(frames->size())), height = cellH * rows;
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3, 40);
  for (size_t n = 0; n < frames->size(); ++n) {
    const IntroFrame& f = (*frames)[n];
    int ox = int(n % columns) * cellW + 2, oy = int(n / columns) * cellH + 2;
    for (int j = 0; j < f.h; ++j)
      for (int i = 0; i < f.w; ++i) {
        // Each pixel is an index into the game palette, whose DAC components are widened to 8
        // bits.
        uint8_t v = f.pixels[size_t(j * f.w + i)];
        for (int c = 0; c < 3; ++c)
          rgb[(size_t(oy + j) * size_t(width) + size_t(ox + i)) * 3 + size_t(c)] =
              pc::DacComponentTo8(GamePaletteValues[size_t(v) * 3 + size_t(c)]);
      }
  }
  return WritePng(pngPath, width, height, rgb, why);
}

bool WriteContactSheet(const std::string& imageArchive, const std::string& pngPath, int first, int last,
                       std::string& why, int scale) {
  Bytes data;
  if (!ReadInputFile(imageArchive, InputKind::ImageArchive, data, why)) return false;
  auto dir = ReadPudDirectory(data, 0, &why);
  if (!dir) return false;
  // The requested range is checked against the table's ids before `last` is cut down to the
  // entries the archive actually holds.
  if (first < 0 || last >= kAnimationIds) return why = "ids outside 0.." + std::to_string(kAnimationIds - 1), false;
  if (scale < 1 || scale > kSheetScaleMost) return why = "scale outside 1.." + std::to_string(kSheetScaleMost), false;
  last = std::min(last, int(dir->size()) - 1);
  if (last < first) return why = "no ids to show", false;
  const int gap = 2, maxWidth = 1600;
  // lay out: one row per id, frames left to right, wrapping
  struct Place { int id, frame, x, y; };
  std::vector<Place> places;
  int y = gap, width = 0;
  for (int id = first; id <= last; ++id) {
    const AnimShape& s = AnimationShape(id);
    int x = gap, rowH = 0;
    for (int k = 0; k < s.frames; ++k) {
      // Wrap when the next frame would pass 1,600 pixels, but never on an empty row, so a frame
      // wider than the limit still gets a row of its own.
      if (x + s.width * scale > maxWidth && x > gap) {
        x = gap;
        y += rowH + gap;
        rowH = 0;
      }
      places.push_back({id, k, x, y});
      x += s.width * scale + gap;
      rowH = std::max(rowH, s.height * scale);
      width = std::max(width, x);
    }
    // Three gaps separate one id's rows from the next id's.
    y += rowH + 3 * gap;
  }
  int height = y;
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3, 40);
  for (const Place& p : places) {
    const AnimShape& s = AnimationShape(p.id);
    // Ids 306 and 240 take their own palettes; all others use the game palette.
    const auto& pal = p.id == 306 ? TitlePaletteValues : p.id == 240 ? ExitPaletteValues : GamePaletteValues;
    const uint8_t* px = data.data() + (*dir)[size_t(p.id)].offset + 7 + size_t(p.frame) * size_t(s.width * s.height);
    // An entry too short for its 7-byte head and every frame the table gives it is left blank.
    if ((*dir)[size_t(p.id)].length < size_t(7 + s.frames * s.width * s.height)) continue;
    for (int j = 0; j < s.height * scale; ++j)
      for (int i = 0; i < s.width * scale; ++i) {
        // Nearest-neighbour scaling: each source pixel fills a scale-by-scale square.
        uint8_t v = px[(j / scale) * s.width + i / scale];
        uint8_t* o = &rgb[(size_t(p.y + j) * size_t(width) + size_t(p.x + i)) * 3];
        // Index 0 shows as a checker of greys 70 and 90 in 4-pixel squares of the sheet, not of
        // the source.
        if (v == 0) {
          bool check = ((i / 4) + (j / 4)) % 2;
          o[0] = o[1] = o[2] = check ? 70 : 90;
        } else {
          for (int c = 0; c < 3; ++c) o[c] = pc::DacComponentTo8(pal[size_t(v) * 3 + size_t(c)]);
        }
      }
  }
  return WritePng(pngPath, width, height, rgb, why);
}

}  // namespace kdzdata
