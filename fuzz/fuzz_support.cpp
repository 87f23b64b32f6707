// libFuzzer's entry points and the helpers every target shares.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_target.h"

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
