// kdzdata: builds the game's data set from the sources in data/, and reads,
// lists, unpacks, packs and validates every archive kind.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/archive_commands.h"
#include "tools/data_set_builder.h"
#include "tools/data_set_rules.h"
#include "tools/game_tables.h"
#include "tools/records_file_rules.h"
#include "tools/sound/song_book.h"
#include "tools/sound/sound_font_cut.h"

namespace {

// A command's input file, whole; says so when it cannot be read.
bool ReadInput(const char* path, kdzdata::Bytes& out) {
  if (kdzdata::ReadWholeFile(path, out)) return true;
  std::fprintf(stderr, "kdzdata: cannot read %s\n", path);
  return false;
}

int Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  kdzdata build <data folder> <game folder>   build and validate every archive\n"
               "  kdzdata validate <game folder>              check every archive of a game folder\n"
               "  kdzdata list <archive>                      show an archive's items\n"
               "  kdzdata unpack <archive> <folder>           write its items as plain files\n"
               "  kdzdata pack <kind> <folder> <archive>      kind: image screens frames hints scroll songs effects\n"
               "  kdzdata sheet <image.pud> <out.png> [first id] [last id] [scale]   contact sheet of the art\n"
               "  kdzdata preview <game folder> <screen> <out.png>  a screen as its first attempt starts\n"
               "  kdzdata frames <intro.pud or presents.pud> <out.png>  the frames of a frame file\n"
               "  kdzdata records <records file>               check a records file as the game leaves it\n"
               "  kdzdata music-font <SoundFont> <out>         cut a General MIDI SoundFont to the presets\n"
               "                                               and keys the data set's songs play\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kdzdata;
  if (argc < 2) return Usage();
  PrepareElementTypes();
  std::string cmd = argv[1];
  std::string why;
  if (cmd == "build" && argc == 4) {
    // Built and checked aside; only a valid data set replaces the game
    // folder's archives, so a failed build never leaves broken ones behind.
    const std::string game = argv[3], staging = game + "/.kdzdata-build";
    std::error_code ec;
    std::filesystem::remove_all(staging, ec);
    Problems problems;
    bool built = BuildDataSet(argv[2], staging, problems, why);
    if (built) CheckGameFolder(staging, problems);
    if (built && problems.empty()) {
      for (const auto& e : std::filesystem::directory_iterator(staging, ec)) {
        std::filesystem::rename(e.path(), game + "/" + e.path().filename().string(), ec);
        if (ec) {
          why = "cannot move " + e.path().string() + " into " + game;
          built = false;
          break;
        }
      }
    }
    std::filesystem::remove_all(staging, ec);
    if (!built) {
      std::fprintf(stderr, "kdzdata build: %s\n", why.c_str());
      return 1;
    }
    if (!problems.empty()) {
      std::fprintf(stderr, "kdzdata build: the data set is not valid:\n%s", FormatProblems(problems).c_str());
      return 1;
    }
    return 0;
  }
  if (cmd == "validate" && argc == 3) {
    Problems problems;
    CheckGameFolder(argv[2], problems);
    if (!problems.empty()) {
      std::fprintf(stderr, "%s", FormatProblems(problems).c_str());
      return 1;
    }
    std::printf("%s: valid\n", argv[2]);
    return 0;
  }
  if (cmd == "list" && argc == 3) {
    std::string out;
    if (ListArchive(argv[2], out, why) != 0) {
      std::fprintf(stderr, "kdzdata list: %s\n", why.c_str());
      return 1;
    }
    std::fputs(out.c_str(), stdout);
    return 0;
  }
  if (cmd == "unpack" && argc == 4) {
    if (UnpackArchive(argv[2], argv[3], why) != 0) {
      std::fprintf(stderr, "kdzdata unpack: %s\n", why.c_str());
      return 1;
    }
    return 0;
  }
  if (cmd == "pack" && argc == 5) {
    ArchiveKind kind = KindByName(argv[2]);
    if (kind == ArchiveKind::Unknown) return Usage();
    if (PackArchive(kind, argv[3], argv[4], why) != 0) {
      std::fprintf(stderr, "kdzdata pack: %s\n", why.c_str());
      return 1;
    }
    return 0;
  }
  if (cmd == "sheet" && (argc == 4 || argc == 6 || argc == 7)) {
    int first = argc >= 6 ? std::atoi(argv[4]) : 0;
    int last = argc >= 6 ? std::atoi(argv[5]) : kAnimationIds - 1;
    int scale = argc == 7 ? std::atoi(argv[6]) : 2;
    if (!WriteContactSheet(argv[2], argv[3], first, last, why, scale)) {
      std::fprintf(stderr, "kdzdata sheet: %s\n", why.c_str());
      return 1;
    }
    return 0;
  }
  if (cmd == "frames" && argc == 4) {
    if (!WriteFrameFileSheet(argv[2], argv[3], why)) {
      std::fprintf(stderr, "kdzdata frames: %s\n", why.c_str());
      return 1;
    }
    return 0;
  }
  if (cmd == "preview" && argc == 5) {
    if (!WriteScreenPreview(argv[2], std::atoi(argv[3]), argv[4], why)) {
      std::fprintf(stderr, "kdzdata preview: %s\n", why.c_str());
      return 1;
    }
    return 0;
  }
  if (cmd == "music-font" && argc == 4) {
    Bytes font;
    if (!ReadInput(argv[2], font)) return 1;
    auto cut = kdzsound::CutSoundFont(font, kdzsound::PresetsPlayedBy(kdzsound::MakeAllSongs()), &why);
    if (!cut) {
      std::fprintf(stderr, "kdzdata music-font: %s: %s\n", argv[2], why.c_str());
      return 1;
    }
    if (!ReplaceWholeFile(argv[3], *cut)) {
      std::fprintf(stderr, "kdzdata: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (cmd == "records" && argc == 3) {
    Bytes data;
    if (!ReadInput(argv[2], data)) return 1;
    Problems problems;
    CheckRecordsFile(data, problems);
    if (!problems.empty()) {
      std::fprintf(stderr, "%s", FormatProblems(problems).c_str());
      return 1;
    }
    std::printf("%s: whole\n", argv[2]);
    return 0;
  }
  return Usage();
}
