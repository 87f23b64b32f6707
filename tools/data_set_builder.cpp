#include "tools/data_set_builder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "data/palettes.h"
#include "data/text_shift.h"
#include "game/challenge_tables.h"
#include "game/element_record_checks.h"
#include "game/element_type_table.h"
#include "elements/fixtures/elevator.h"
#include "game/screen_archive.h"
#include "platform/headless/png_writer.h"
#include "tools/art/art_generator.h"
#include "tools/bounded_input.h"
#include "tools/field_preview.h"
#include "tools/frame_file.h"
#include "tools/game_tables.h"
#include "tools/pud_directory.h"
#include "tools/screen_source.h"
#include "tools/shifted_text.h"
#include "tools/sound/effect_synth.h"
#include "tools/sound/song_book.h"
#include "tools/sound_files.h"

namespace fs = std::filesystem;

namespace kdzdata {
namespace {

// `unreadable`, when given, says what a file that cannot be opened is.
bool ReadText(const std::string& path, InputKind kind, std::string& out, std::string& why,
              const char* unreadable = nullptr) {
  Bytes b;
  const InputRead read = ReadInput(path, kind, b, why);
  if (read == InputRead::NotOpened && unreadable != nullptr) why = unreadable;
  if (read != InputRead::Whole) return false;
  out.assign(b.begin(), b.end());
  return true;
}

bool Write(const std::string& folder, const char* name, const Bytes& data, std::string& why) {
  const std::string path = folder + "/" + name;
  if (!ReplaceWholeFile(path, data)) return why = "cannot write " + path, false;
  return true;
}

bool BuildScreens(const std::string& folder, Bytes& archive, Problems& problems, std::string& why) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".scr") files.push_back(e.path().string());
  if (ec) return why = "cannot list " + folder, false;
  std::sort(files.begin(), files.end());
  std::map<int, Bytes> blocks;
  for (const std::string& f : files) {
    std::string text;
    if (!ReadText(f, InputKind::ScreenSource, text, why)) return false;
    auto screen = ParseScreenSource(text, &why);
    if (!screen) return why = f + ": " + why, false;
    if (blocks.count(screen->number)) return why = f + ": screen " + std::to_string(screen->number) + " given twice", false;
    size_t before = problems.size();
    CheckScreen(*screen, problems);
    for (size_t i = before; i < problems.size(); ++i) problems[i].where = f + ": " + problems[i].where;
    blocks[screen->number] = EncodeScreenBlock(*screen);
  }
  if (blocks.empty()) return why = "no screens in " + folder, false;
  // An entry for every challenge record, whose numbers the sources' lie among.
  ScreenSource empty;
  empty.number = 0;
  std::vector<Bytes> items(size_t(kChallengeRecordCount), EncodeScreenBlock(empty));
  for (auto& [n, b] : blocks) items[size_t(n)] = b;
  archive = PackPudArchive(items, true);
  return true;
}

}  // namespace

bool HintFileText(const std::string& source, std::string& text, std::string& why) {
  std::map<int, std::vector<std::vector<std::string>>> hints;
  std::istringstream in(source);
  std::string line;
  int record = -1, lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line[0] == '#') continue;
    if (line.rfind("record ", 0) == 0) {
      record = std::atoi(line.c_str() + 7);
      if (record < 0 || record >= kHintRecords) return why = "line " + std::to_string(lineNo) + ": record out of range", false;
      hints[record];
    } else if (line == "hint") {
      if (record < 0) return why = "line " + std::to_string(lineNo) + ": hint before any record", false;
      hints[record].emplace_back();
    } else if (!line.empty()) {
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

bool BuildDataSet(const std::string& dataFolder, const std::string& gameFolder, Problems& problems, std::string& why) {
  std::error_code ec;
  fs::create_directories(gameFolder, ec);
  if (ec) return why = "cannot make " + gameFolder, false;

  Bytes screens;
  if (!BuildScreens(dataFolder + "/screens", screens, problems, why)) return false;
  if (!Write(gameFolder, "scrndata.pud", screens, why)) return false;

  std::string hintSource, hintText, scroll;
  if (!ReadText(dataFolder + "/texts/hints.txt", InputKind::HintSource, hintSource, why, "cannot read the hint source")) return false;
  if (!HintFileText(hintSource, hintText, why)) return why = "hints.txt: " + why, false;
  if (!Write(gameFolder, "mensch.pud", ShiftText(hintText, TextShiftOffset, NewlineRule::Plain), why)) return false;
  if (!ReadText(dataFolder + "/texts/scroll.txt", InputKind::ScrollText, scroll, why, "cannot read the scroll text")) return false;
  if (!Write(gameFolder, "magoo.pud", ShiftText(scroll, TextShiftOffset, NewlineRule::Shifted), why)) return false;

  if (!Write(gameFolder, "image.pud", PackPudArchive(kdzart::GenerateImageItems()), why)) return false;
  if (!Write(gameFolder, "intro.pud", kdzart::GenerateIntroFile(), why)) return false;
  if (!Write(gameFolder, "presents.pud", kdzart::GeneratePresentsFile(), why)) return false;

  if (!Write(gameFolder, "tunebox.pud", PackBackToBack(kdzsound::MakeAllSongs()), why)) return false;
  if (!Write(gameFolder, "pukhpukh.pud", PackBackToBack(kdzsound::MakeAllEffects()), why)) return false;
  return true;
}

namespace {

// Moves every file of `staging` over its namesake in `game`, a link to each
// old one kept in `staging` until all are in place: a failed move puts back
// what the moves before it replaced.
bool MoveIntoPlace(const std::string& staging, const std::string& game, std::string& why) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(staging, ec)) names.push_back(e.path().filename().string());
  if (ec) return why = "cannot list " + staging, false;
  std::sort(names.begin(), names.end());
  struct Moved {
    std::string target, old;  // old: empty when there was none
  };
  std::vector<Moved> moved;
  auto putBack = [&](const std::string& from) {
    why = "cannot move " + from + " into " + game;
    for (auto m = moved.rbegin(); m != moved.rend(); ++m) {
      const int undone = m->old.empty() ? ::unlink(m->target.c_str()) : ::rename(m->old.c_str(), m->target.c_str());
      if (undone != 0) why += ", nor put the old " + m->target + " back";
    }
    return false;
  };
  for (const std::string& name : names) {
    const std::string from = staging + "/" + name, target = game + "/" + name;
    std::string old;
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) {
      old = from + ".old";
      if (::link(target.c_str(), old.c_str()) != 0) return putBack(from);
    }
    if (::rename(from.c_str(), target.c_str()) != 0) return putBack(from);
    moved.push_back({target, old});
  }
  return true;
}

}  // namespace

bool BuildGameFolder(const std::string& dataFolder, const std::string& gameFolder, Problems& problems,
                     std::string& why) {
  why.clear();
  std::error_code ec;
  fs::create_directories(gameFolder, ec);
  if (ec) return why = "cannot make " + gameFolder, false;
  std::string staging = gameFolder + "/.kdzdata-build-XXXXXX";
  if (::mkdtemp(staging.data()) == nullptr) return why = "cannot make a folder in " + gameFolder, false;
  bool built = BuildDataSet(dataFolder, staging, problems, why);
  if (built) CheckGameFolder(staging, problems);
  if (built && problems.empty()) built = MoveIntoPlace(staging, gameFolder, why);
  fs::remove_all(staging, ec);
  return built && problems.empty();
}

namespace {

// The PNG is made in memory and saved whole, so that a failed write leaves
// the old picture (or none), never a cut one.
bool WritePng(const std::string& pngPath, int width, int height, std::vector<uint8_t>& rgb, std::string& why) {
  pc::RgbImage image;
  image.width = width;
  image.height = height;
  image.rgb.swap(rgb);
  Bytes png;
  if (!pc::EncodePng(image, png)) return why = "PNG writing failed", false;
  if (!ReplaceWholeFile(pngPath, png)) return why = "cannot write " + pngPath, false;
  return true;
}

}  // namespace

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
        uint8_t v = f.pixels[size_t(j * f.w + i)];
        for (int c = 0; c < 3; ++c)
          rgb[(size_t(oy + j) * size_t(width) + size_t(ox + i)) * 3 + size_t(c)] =
              uint8_t(GamePaletteValues[size_t(v) * 3 + size_t(c)] * 255 / 63);
      }
  }
  return WritePng(pngPath, width, height, rgb, why);
}

bool WriteScreenPreview(const std::string& gameFolder, int screen, const std::string& pngPath, std::string& why) {
  Bytes images, screens;
  for (auto [name, kind, bytes] : {std::tuple{"/image.pud", InputKind::ImageArchive, &images},
                                   std::tuple{"/scrndata.pud", InputKind::ScreenArchive, &screens}}) {
    const InputRead read = ReadInput(gameFolder + name, kind, *bytes, why);
    if (read == InputRead::NotOpened) why = "cannot read the archives of " + gameFolder;
    if (read != InputRead::Whole) return false;
  }
  auto idir = ReadPudDirectory(images, 0, &why);
  auto sdir = ReadPudDirectory(screens, 0, &why);
  if (!idir || !sdir) return false;
  if (screen < 0 || size_t(screen) >= sdir->size()) return why = "no such screen", false;
  auto s = DecodeScreenBlock(PudItemBytes(screens, (*sdir)[size_t(screen)]), screen, &why);
  if (!s) return false;
  std::vector<uint8_t> page(320 * 200, 0);  // 20 rows of status bar, then the play area
  auto draw = [&](int id, int frame, int x, int y) {
    if (id < 0 || id >= kAnimationIds || size_t(id) >= idir->size()) return;
    const AnimShape& a = AnimationShape(id);
    if (frame < 0 || frame >= a.frames) return;
    if ((*idir)[size_t(id)].length < 7 + uint64_t(frame + 1) * uint64_t(a.width * a.height)) return;
    const uint8_t* px = images.data() + (*idir)[size_t(id)].offset + 7 + size_t(frame) * size_t(a.width * a.height);
    for (int j = 0; j < a.height; ++j)
      for (int i = 0; i < a.width; ++i) {
        int X = x + i, Y = y + j + 20;
        uint8_t v = px[j * a.width + i];
        if (v && X >= 0 && X < 320 && Y >= (id == 36 ? 0 : 20) && Y < 200) page[size_t(Y * 320 + X)] = v;
      }
  };
  draw(36, 0, 0, -20);
  for (const ScreenSourceRecord& r : s->records) {
    if (r.x == kScreenEndMarker) break;  // the game reads no further
    // The game refuses a screen placed outside this range (and the validator
    // names it); nothing of it is drawn, and the offsets added below stay
    // far from the limits of an int.
    if (!ScreenPositionUsable(r.x) || !ScreenPositionUsable(r.y)) continue;
    // Nor a record the game refuses for its words: the places among them are
    // held to the same range by the record checks.
    if (r.object && !CheckElementRecord(r.id, r.params.data(), int32_t(r.params.size())).empty()) continue;
    if (!r.object) {
      draw(r.id, r.frameOrLayer, r.x, r.y);
      continue;
    }
    int p0 = r.params.empty() ? 0 : int(int8_t(r.params[0] & 0xFF));
    switch (r.id) {
      case 30:  // the heroine in her starting state
        if (p0 == 3) draw(2, 0, r.x, r.y);
        else if (p0 == 4) draw(3, 0, r.x, r.y);
        else { draw(197, 0, r.x, r.y); draw(188, 0, r.x + 2, r.y + 15); draw(198, 0, r.x + 2, r.y + 20); }
        break;
      case 32: draw(p0 == 1 ? 236 : p0 == 2 ? 237 : 187, 0, r.x, r.y); break;
      case 62: draw(46, 0, r.x, r.y); break;
      case 38: draw(50, 0, r.x, r.y); break;
      case 18: draw(203, 0, r.x, r.y); break;
      case 11: draw(64, 0, r.x, r.y); break;  // an energy source starting up
      case 10:
        if (r.params.size() < 4) break;
        draw(124, 0, r.params[2], r.params[3] - 9);
        draw(64, 0, r.x, r.y);
        break;
      case 12: {  // the lift by rank: doors, side walls and cage, stop frames
        if (!ElevatorRecordProblem(r.params.data(), int32_t(r.params.size())).empty()) break;
        const int stops = r.params[0];
        for (int j = 0; j < stops; ++j) {
          const ElevatorStopPlace place = ElevatorStop(r.x, r.y, r.params.data(), j);
          draw(121, 0, place.doorX, place.y);
          if (place.secondDoor) draw(121, 0, r.x - 20, place.y);
        }
        for (int j = 0; j < stops; ++j) {
          const ElevatorStopPlace place = ElevatorStop(r.x, r.y, r.params.data(), j);
          draw(place.secondDoor ? 39 : 40, 0, place.sideWallX, place.y + kSideWallDrop);
        }
        draw(43, 0, r.x, r.y);
        for (int j = 0; j < stops; ++j) {
          const ElevatorStopPlace place = ElevatorStop(r.x, r.y, r.params.data(), j);
          const int side = r.params[size_t(kElevatorFirstSideWord + j)];
          draw(side == kStopOpensLeft ? 55 : side == kStopOpensRight ? 56 : 57, 0, place.markerX, place.y);
        }
        break;
      }
      case 16: {  // a force field, on: the emitter, then the beam over it
        const bool isLong = !r.params.empty() && (r.params[0] & 0xFF) == 1;
        draw(isLong ? 61 : 59, 0, r.x - 1, r.y - (isLong ? 3 : 2));
        draw(isLong ? 71 : 68, 0, r.x, r.y);
        break;
      }
      case kTypePortal: {  // both portals, each with the picture of its own mouth and the pair's size
        if (r.params.size() < 5) break;
        auto portal = [&](int32_t mouth) { return r.params[4] == 2 ? (mouth == 2 ? 246 : 245) : (mouth == 2 ? 248 : 247); };
        draw(portal(r.params[2]), 0, r.x, r.y);
        draw(portal(r.params[3]), 0, r.params[0], r.params[1]);
        break;
      }
      case kTypePelaPad:  // both pads of the pair
        if (r.params.size() < 2) break;
        draw(203, 0, r.x, r.y);
        draw(203, 0, r.params[0], r.params[1]);
        break;
      case kTypeStrtPad: draw(203, 0, r.x, r.y); break;
      case kTypeGnkTPad:  // the creatures' pads of the pair, each in its look
        if (r.params.size() < 6) break;
        draw(r.params[4] == 6 ? 218 : 219, 0, r.x, r.y);
        draw(r.params[5] == 6 ? 218 : 219, 0, r.params[0], r.params[1]);
        break;
      case kTypeSentry1: case kTypeSentry3: case kTypeSentry4:  // the guards standing at their places
        for (size_t k = 0; k + 1 < r.params.size() && k < (r.id == kTypeSentry3 ? 6u : 2u); k += 2)
          draw(187, 0, r.params[k], r.params[k + 1]);
        break;
      case kTypeDripTp1: case kTypeDripTp3:  // the drip mark in the ceiling, one rank under the layer
        if (int8_t(r.frameOrLayer & 0xFF) >= 1) draw(321, 0, r.x + 4, -2);
        break;
      case 5: {
        if (r.params.size() < 2) break;
        draw(27, 0, r.x, r.y);
        int count = std::max(0, std::min(599, r.params[0]));
        draw(34, 9 - std::min(9, count / 60), r.x + 1, r.y + 1);
        draw(33, 5 - (count % 60) / 10, r.x + 13, r.y + 1);
        draw(32, 9 - count % 10, r.x + 22, r.y + 1);
        break;
      }
      default: DrawFieldRecord(r, draw); break;
    }
  }
  const int scale = 2;
  std::vector<uint8_t> rgb(size_t(320 * scale) * size_t(200 * scale) * 3);
  for (int y = 0; y < 200 * scale; ++y)
    for (int x = 0; x < 320 * scale; ++x)
      for (int c = 0; c < 3; ++c)
        rgb[(size_t(y) * 320 * scale + size_t(x)) * 3 + size_t(c)] =
            uint8_t(GamePaletteValues[size_t(page[size_t((y / scale) * 320 + x / scale)]) * 3 + size_t(c)] * 255 / 63);
  return WritePng(pngPath, 320 * scale, 200 * scale, rgb, why);
}

bool WriteContactSheet(const std::string& imageArchive, const std::string& pngPath, int first, int last,
                       std::string& why, int scale) {
  Bytes data;
  if (!ReadInputFile(imageArchive, InputKind::ImageArchive, data, why)) return false;
  auto dir = ReadPudDirectory(data, 0, &why);
  if (!dir) return false;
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
    y += rowH + 3 * gap;
  }
  int height = y;
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3, 40);
  for (const Place& p : places) {
    const AnimShape& s = AnimationShape(p.id);
    const auto& pal = p.id == 306 ? TitlePaletteValues : p.id == 240 ? ExitPaletteValues : GamePaletteValues;
    const uint8_t* px = data.data() + (*dir)[size_t(p.id)].offset + 7 + size_t(p.frame) * size_t(s.width * s.height);
    if ((*dir)[size_t(p.id)].length < size_t(7 + s.frames * s.width * s.height)) continue;
    for (int j = 0; j < s.height * scale; ++j)
      for (int i = 0; i < s.width * scale; ++i) {
        uint8_t v = px[(j / scale) * s.width + i / scale];
        uint8_t* o = &rgb[(size_t(p.y + j) * size_t(width) + size_t(p.x + i)) * 3];
        if (v == 0) {
          bool check = ((i / 4) + (j / 4)) % 2;
          o[0] = o[1] = o[2] = check ? 70 : 90;
        } else {
          for (int c = 0; c < 3; ++c) o[c] = uint8_t(pal[size_t(v) * 3 + size_t(c)] * 255 / 63);
        }
      }
  }
  return WritePng(pngPath, width, height, rgb, why);
}

}  // namespace kdzdata
