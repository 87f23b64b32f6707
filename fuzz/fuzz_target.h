// The fuzz targets: one libFuzzer program per file fuzz/<name>_fuzz.cpp,
// named fuzz_<name>. Each file defines the three operations below and
// nothing else is needed to add one; fuzz_support.cpp gives libFuzzer its
// entry points.
//
// A damaged input must end as the game ends it. Here the fatal-error screen
// and the program's exits throw ProgramEnd (installed as the game services
// by SetUp), which a target catches where the game would have ended; any
// other end is a finding: a crash, a sanitizer report, a hang, a leak, or a
// promise of the reader that FUZZ_EXPECT finds broken.
//
// Seeds come from the built data set: run a target with KDZ_FUZZ_SEEDS set
// to a folder and it writes its seed inputs there and ends (scripts/fuzz
// does this before every run).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/game_services.h"

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// ---- What each target defines ---------------------------------------------

class SeedWriter;

// Once, before the first input (after the private folder is made current).
void SetUp();
// The seed inputs, made from the files of the built data set.
void WriteSeeds(SeedWriter& seeds);
// One input.
void Run(const uint8_t* data, size_t size);

// ---- What the targets share -----------------------------------------------

// How the game ended: exit code 255 for the fatal-error screen.
struct ProgramEnd {
  int32_t code;
};

// The game's services with every end of the program turned into ProgramEnd;
// everything else is silent, as before the game installs its own.
class EndingServices : public MinimalServices {
 public:
  [[noreturn]] void FatalError(const char* text, int32_t number) override;
  [[noreturn]] void ExitProgram(int32_t code) override;
};
EndingServices& Ending();

// The built data set: $KDZ_FUZZ_GAME, else this build's game folder.
std::string GameFolder();
// A file of the data set, whole; the program ends when it cannot be read
// (a target without its data would find nothing).
Bytes GameFile(const std::string& name);

// Writes a file into the current folder, a private one made at start, where
// the game's readers look for their files by name.
void PutFile(const char* name, const uint8_t* data, size_t size);
void PutFile(const char* name, const Bytes& bytes);

// A stream over the bytes, opened for reading (closed by the caller).
FILE* ReadStream(const uint8_t* data, size_t size);

class SeedWriter {
 public:
  explicit SeedWriter(std::string folder) : folder_(std::move(folder)) {}
  void Add(const std::string& name, const Bytes& bytes);
  void Add(const std::string& name, const std::string& text);
  int count() const { return count_; }

 private:
  std::string folder_;
  int count_ = 0;
};

// A screen archive (as the data set's "scrndata.pud") with `screen`'s
// block given one record of every element type that builds something, with
// words that hold together, besides its own: seeds that reach every
// builder, attempt reset and frame routine, whatever the challenges use.
Bytes WithEveryElement(const Bytes& archive, int32_t screen);

// Big- and little-endian words, for building seeds.
void PutBe32(Bytes& out, uint32_t v);
uint32_t GetBe32(const uint8_t* p);

// A broken promise of the reader under test: reported, then the run ends as
// a finding.
[[noreturn]] void Broken(const char* what, const char* file, int line);

}  // namespace fuzz

#define FUZZ_EXPECT(condition) \
  ((condition) ? void(0) : ::fuzz::Broken(#condition, __FILE__, __LINE__))
