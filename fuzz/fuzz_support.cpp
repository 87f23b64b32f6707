// libFuzzer's entry points and the helpers every target shares.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_target.h"
#include "game/element_type_table.h"
#include "tools/pud_directory.h"
#include "tools/screen_source.h"

namespace fuzz {

void EndingServices::FatalError(const char*, int32_t) { throw ProgramEnd{255}; }
void EndingServices::ExitProgram(int32_t code) { throw ProgramEnd{code}; }

EndingServices& Ending() {
  static EndingServices services;
  return services;
}

std::string GameFolder() {
  if (const char* folder = std::getenv("KDZ_FUZZ_GAME"); folder != nullptr && *folder != 0) return folder;
  return KDZ_FUZZ_GAME_DIR;
}

Bytes GameFile(const std::string& name) {
  const std::string path = GameFolder() + "/" + name;
  std::ifstream in(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) bytes.clear();
  if (bytes.empty()) {
    std::fprintf(stderr, "fuzz: cannot read %s (build the data set first)\n", path.c_str());
    std::exit(1);
  }
  return bytes;
}

void PutFile(const char* name, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr) {
    std::perror(name);
    std::abort();
  }
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

void PutFile(const char* name, const Bytes& bytes) { PutFile(name, bytes.data(), bytes.size()); }

FILE* ReadStream(const uint8_t* data, size_t size) {
  // A real file rather than a memory stream: the readers seek, tell and
  // read past the end as on a file.
  FILE* file = std::tmpfile();
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::rewind(file);
  return file;
}

void SeedWriter::Add(const std::string& name, const Bytes& bytes) {
  const std::string path = folder_ + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  ++count_;
}

void SeedWriter::Add(const std::string& name, const std::string& text) {
  Add(name, Bytes(text.begin(), text.end()));
}

void PutBe32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

uint32_t GetBe32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

namespace {

// One record of every element type that builds something, with words that
// hold together, added to a played screen: the seeds then reach every
// builder, attempt reset and frame routine, whatever the challenges use.
constexpr const char* kEveryElement =
    "object GUNK 190 143 5 1\n"
    "object KILLER 0 0 1 5\n"
    "object CLOCK 150 2 6 90 22\n"
    "object FINISH 300 100 4 1\n"
    "object FF_VERT 200 120 4 1\n"
    "object GNKPAD 100 148 2 4 6 30 20\n"
    "object GNKPADWA 200 148 2 3 21 25 15\n"
    "object GUNKDRIP 60 110 3 3 1\n"
    "object TD_PELA 120 114 3 24\n"
    "object TD_GUNK 240 114 3 2 3 1 2 6 8\n"
    "object GUNKWALL 160 118 3\n"
    "object PORTAL 60 100 3 200 60 1 2 1\n"
    "object CHUT_ENT 100 106 3 3 2\n"
    "object CHUT_EXT 116 130 3 8 26\n"
    "object PELAPAD 100 150 2 200 80\n"
    "object STRT_PAD 30 150 2\n"
    "object ENGY_LZR 100 136 3 5 26 200 150\n"
    "object ENGY_OUT 60 136 3 10 1\n"
    "object ELEVATOR 150 82 5 5 1 4 3 2 1 0 1 2 0 1 2 0\n"
    "object STEPS 250 138 3 1 1\n"
    "object DRIP_TP1 60 0 3 5 6\n"
    "object DRIP_TP3 120 0 3 5 6 50 8 100 21\n"
    "object EDGE_LR1 0 144 4 1 30\n"
    "object EDGE_LR3 0 144 4 2 10 60 90\n"
    "object PROP_1 150 150 3 20 6\n"
    "object PROP_3 250 150 3 5 6 30 8 60 26\n"
    "object SENTRY_1 60 140 4 200 143\n"
    "object SENTRY_3 90 140 4 220 143 240 143 260 143\n"
    "object SENTRY_4 120 140 4 280 143 40\n"
    "object GNKTPAD 40 150 2 280 150 5 7 6 0\n"
    "object FP1_FF 60 146 3 26 22 10 20 22\n"
    "object FP1_FF2 80 146 3 22 23 30 20 40 20 22 0 22\n"
    "object FP1_FF4 100 146 3 50 20 60 20 70 20 80 20 22\n"
    "object FP2_FF 120 146 3 130 146 90 20 23 22 22\n"
    "object FP3_FF 140 146 3 150 146 160 146 100 20 23 0 23\n"
    "object FP4_FF 170 146 3 180 146 190 146 200 146 110 20 22 22 23\n"
    "object FT1_FF1 220 146 3 1 1 2\n"
    "object PELA_ENT 100 149 3\n";

}  // namespace

Bytes WithEveryElement(const Bytes& archive, int32_t screen) {
  InitHeroineSlotCount();  // the slot count written counts her companions
  std::string why;
  const auto directory = kdzdata::ReadPudDirectory(archive, 0, &why);
  auto extra = kdzdata::ParseScreenSource("screen " + std::to_string(screen) + "\n" + kEveryElement, &why);
  if (!directory || !extra || size_t(screen) >= directory->size()) {
    std::fprintf(stderr, "fuzz: cannot make the every-element seed: %s\n", why.c_str());
    std::exit(1);
  }
  std::vector<Bytes> items;
  for (const kdzdata::PudItem& item : *directory) items.push_back(kdzdata::PudItemBytes(archive, item));
  auto played = kdzdata::DecodeScreenBlock(items[size_t(screen)], screen, &why);
  if (!played) {
    std::fprintf(stderr, "fuzz: screen %d of the data set: %s\n", screen, why.c_str());
    std::exit(1);
  }
  played->slotCount.reset();
  played->records.insert(played->records.end(), extra->records.begin(), extra->records.end());
  items[size_t(screen)] = kdzdata::EncodeScreenBlock(*played);
  return kdzdata::PackPudArchive(items, true);
}


void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz: broken promise at %s:%d: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

namespace {

// The readers find their files by name in the current folder: each program
// works in a folder of its own, so that runs side by side do not meet.
std::string privateFolder;

void RemovePrivateFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(privateFolder, ignored);
}

// Removed again when the run ends (not after a finding: what the target
// was reading may help).
void EnterPrivateFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/kdz-fuzz-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr || chdir(name.data()) != 0) {
    std::perror("fuzz: private folder");
    std::exit(1);
  }
  privateFolder = name.data();
  std::atexit(RemovePrivateFolder);
}

// libFuzzer reads its arguments after this start-up: the paths among them
// (inputs, corpus folders, where findings go) are made absolute first, so
// that they still name the same files from the private folder.
void MakePathsAbsolute(int argc, char** argv) {
  static std::deque<std::string> kept;  // the new arguments live on, unmoved
  const std::string here = std::filesystem::current_path().string() + "/";
  // The program's own path (argv[0]) is libFuzzer's to keep: a run that
  // starts the program again (-merge, -fork) needs it started by an
  // absolute path.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string made;
    if (!arg.empty() && arg[0] != '-' && arg[0] != '/') made = here + arg;
    for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
      const size_t n = std::strlen(flag);
      if (arg.compare(0, n, flag) == 0 && arg.size() > n && arg[n] != '/') made = flag + here + arg.substr(n);
    }
    if (made.empty()) continue;
    kept.push_back(made);
    argv[i] = kept.back().data();
  }
}

}  // namespace

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (const char* folder = std::getenv("KDZ_FUZZ_SEEDS"); folder != nullptr && *folder != 0) {
    mkdir(folder, 0755);
    fuzz::SeedWriter seeds(folder);
    fuzz::WriteSeeds(seeds);
    std::printf("%d seeds in %s\n", seeds.count(), folder);
    std::exit(0);
  }
  fuzz::MakePathsAbsolute(*argc, *argv);
  fuzz::EnterPrivateFolder();
  SetGameServices(&fuzz::Ending());
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Run(data, size);
  return 0;
}
