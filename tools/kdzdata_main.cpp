// kdzdata: builds the game's data set from the sources in data/, and reads,
// lists, unpacks, packs and validates every archive kind.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/challenge_tables.h"
#include "tools/archive_commands.h"
#include "tools/bounded_input.h"
#include "tools/data_set_builder.h"
#include "tools/data_set_rules.h"
#include "tools/game_tables.h"
#include "tools/records_file_rules.h"
#include "tools/sound/song_book.h"
#include "tools/sound/sound_font_cut.h"

namespace {

// A command's input file, whole; says so when it cannot be read.
bool ReadCommandInput(const char* path, kdzdata::InputKind kind, kdzdata::Bytes& out) {
  std::string why;
  if (kdzdata::ReadInputFile(path, kind, out, why)) return true;
  std::fprintf(stderr, "kdzdata: %s\n", why.c_str());
  return false;
}

// A whole number from `least` to `most`, in decimal; anything else is named
// on one line.
bool NumberArgument(const char* command, const char* name, const char* text, long least, long most, int& out) {
  char* end = nullptr;
  // strtol sets errno only on overflow and never clears it, so errno is reset first to make the
  // ERANGE test mean this call.
  errno = 0;
  // Base 10, so "010" reads as ten.
  const long value = std::strtol(text, &end, 10);
  // Empty text, a leading space (which strtol would skip), trailing characters (end stops early,
  // as in "12x"), overflow and values outside least..most are all refused. For example, "400"
  // against 0..337 fails only the range test.
  if (*text != '\0' && !std::isspace(uint8_t(*text)) && *end == '\0' && errno != ERANGE && value >= least &&
      value <= most) {
    out = int(value);
    return true;
  }
  std::fprintf(stderr, "kdzdata %s: %s \"%s\" is not a number from %ld to %ld\n", command, name, text, least, most);
  return false;
}

// Returns 2 for misuse, which keeps it apart from the 1 of a command that ran and failed.
int Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  kdzdata build <data folder> <game folder>   build and validate every archive\n"
               "  kdzdata validate <game folder>              check every archive of a game folder\n"
               "  kdzdata list <archive>                      show an archive's items\n"
               "  kdzdata unpack <archive> <folder>           write its items as plain files into a new or\n"
               "                                               empty folder\n"
               "  kdzdata pack <kind> <folder> <archive>      kind: image screens frames hints scroll songs effects\n"
               "  kdzdata sheet <image.pud> <out.png> [first id] [last id] [scale]   contact sheet of the art:\n"
               "                                               ids first to last, 0 to 337 (all unless given;\n"
               "                                               a first id alone: from it to 337), scale 1 to 4\n"
               "                                               (default 2), at most 1600 pixels across\n"
               "  kdzdata preview <game folder> <screen> <out.png>  screen 0 to 149 as its first attempt starts\n"
               "  kdzdata frames <intro.pud or presents.pud> <out.png>  the frames of a frame file\n"
               "  kdzdata records <records file>               check a records file as the game leaves it\n"
               "  kdzdata music-font <SoundFont> <out>         cut a General MIDI SoundFont to the presets\n"
               "                                               and keys the data set's songs play\n"
               "Every file is written whole or not at all: a failed command leaves the old one as it was.\n"
               "An input that is not a regular file, or larger than the largest of its kind the game\n"
               "could load, is refused before it is read.\n");
  return 2;
}

int Run(int argc, char** argv) {
  using namespace kdzdata;
  if (argc < 2) return Usage();
  // Done before any command, so every path that checks screens sees the complete type table and
  // the registered elements' record checks.
  PrepareElementTypes();
  std::string cmd = argv[1];
  std::string why;
  // A command is taken only when both its name and its exact argument count match; a known name
  // with the wrong count falls through to Usage at the end.
  if (cmd == "build" && argc == 4) {
    // Built and checked in memory; only a valid data set replaces the game
    // folder's archives, so a failed build never leaves broken ones behind.
    Problems problems;
    if (!BuildGameFolder(argv[2], argv[3], problems, why)) {
      // A set reason, or no problems at all, means the build stopped on a source or file error;
      // otherwise the data set was built but broke the rules, and the problems are listed.
      if (problems.empty() || !why.empty()) {
        std::fprintf(stderr, "kdzdata build: %s\n", why.c_str());
      } else {
        std::fprintf(stderr, "kdzdata build: the data set is not valid:\n%s", FormatProblems(problems).c_str());
      }
      return 1;
    }
    return 0;
  }
  if (cmd == "validate" && argc == 3) {
    Problems problems;
    // Missing archives are reported as problems too, so an empty list means every archive was
    // present and passed.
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
    // Nothing reaches stdout unless the whole listing succeeded.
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
    // An unknown kind name is misuse, so it prints the usage and returns 2.
    if (kind == ArchiveKind::Unknown) return Usage();
    if (PackArchive(kind, argv[3], argv[4], why) != 0) {
      std::fprintf(stderr, "kdzdata pack: %s\n", why.c_str());
      return 1;
    }
    return 0;
  }
  if (cmd == "sheet" && argc >= 4 && argc <= 7) {
    // A first id alone draws from it to the last.
    int first = 0, last = kAnimationIds - 1, scale = 2;
    // A bad argument returns 2, like misuse, before any file is read.
    if (argc >= 5 && !NumberArgument("sheet", "first id", argv[4], 0, kAnimationIds - 1, first)) return 2;
    if (argc >= 6 && !NumberArgument("sheet", "last id", argv[5], 0, kAnimationIds - 1, last)) return 2;
    if (argc == 7 && !NumberArgument("sheet", "scale", argv[6], 1, kSheetScaleMost, scale)) return 2;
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
    int screen = 0;
    // The screen bound comes from kChallengeRecordCount, so it tracks the game's own table.
    if (!NumberArgument("preview", "screen", argv[3], 0, kChallengeRecordCount - 1, screen)) return 2;
    if (!WriteScreenPreview(argv[2], screen, argv[4], why)) {
      std::fprintf(stderr, "kdzdata preview: %s\n", why.c_str());
      return 1;
    }
    return 0;
  }
  if (cmd == "music-font" && argc == 4) {
    Bytes font;
    if (!ReadCommandInput(argv[2], InputKind::SoundFont, font)) return 1;
    // The font is cut to the presets played by the songs the song book makes; on failure the
    // reason is left in why.
    auto cut = kdzsound::CutSoundFont(font, kdzsound::PresetsPlayedBy(kdzsound::MakeAllSongs()), &why);
    if (!cut) {
      std::fprintf(stderr, "kdzdata music-font: %s: %s\n", argv[2], why.c_str());
      return 1;
    }
    // The cut font replaces the output only as a whole file, so a failed write leaves any earlier
    // file as it was.
    if (!ReplaceWholeFile(argv[3], *cut, &why)) {
      std::fprintf(stderr, "kdzdata: %s\n", why.c_str());
      return 1;
    }
    return 0;
  }
  if (cmd == "records" && argc == 3) {
    Bytes data;
    if (!ReadCommandInput(argv[2], InputKind::RecordsFile, data)) return 1;
    Problems problems;
    CheckRecordsFile(data, problems);
    if (!problems.empty()) {
      std::fprintf(stderr, "%s", FormatProblems(problems).c_str());
      return 1;
    }
    // "whole" is printed only when the records check found no problem.
    std::printf("%s: whole\n", argv[2]);
    return 0;
  }
  // Reached by an unknown command or a known one with the wrong argument count.
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  const int code = Run(argc, argv);
  // What list, validate and records print is their result: a listing that
  // could not be written is a failure too.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "kdzdata: cannot write the output\n");
    // A command's own failure code is kept; a success turns into 1 when stdout could not be
    // written. For example, validate returning 0 with a failed flush exits 1.
    return code != 0 ? code : 1;
  }
  return code;
}
