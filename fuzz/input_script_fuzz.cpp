// The headless machine's input scripts (KDZ_SCRIPT): a script is taken
// whole or refused with the number of its bad line. The events are not run:
// a script's "shot" lines write files and its "close" lines end the program.
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/headless/script.h"
#include "platform/machine.h"

namespace fuzz {

namespace {

Bytes SourceFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  Bytes bytes;
  if (file == nullptr) return bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(uint8_t(c));
  std::fclose(file);
  return bytes;
}

}  // namespace

void SetUp() {}

void WriteSeeds(SeedWriter& seeds) {
  // The recorded winning runs are the longest scripts there are.
  for (const char* path : {"data/replays/winning_run.script", "tests/program/replays/new_game_run.txt"}) {
    const Bytes script = SourceFile(std::string(KDZ_FUZZ_SOURCE_DIR) + "/" + path);
    if (!script.empty()) seeds.Add(std::string("replay-") + std::to_string(seeds.count()), script);
  }
  seeds.Add("every-event",
            std::string("# one of each\n0 down lshift\n1 up lshift\n2 press up\n3 byte e0\n4 mouse 319 199\n"
                        "5 buttons 7\n6 stick 1 -1 0.5\n7 fire 3 down\n8 shot a.png\n1099511627775 close 255\n"));
}

void Run(const uint8_t* data, size_t size) {
  pc::StartMachine({.backend = "headless"});
  std::string error;
  const bool taken = pc::headless::LoadScript(std::string(reinterpret_cast<const char*>(data), size), &error);
  FUZZ_EXPECT(taken == error.empty());
  FUZZ_EXPECT(taken || error.rfind("line ", 0) == 0);
  pc::StopMachine();
}

}  // namespace fuzz
