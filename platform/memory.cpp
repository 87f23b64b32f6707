// Real-mode memory: the 1 MiB array, the vector table, conventional blocks
// and the ROM area with the character set.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/machine_state.h"

namespace pc {
namespace detail {
namespace {

alignas(64) uint8_t g_private[kMemorySize];
uint8_t* g_memory = g_private;

const char kSignature[] = "KDZ-PC";

void BuildRom() {
  uint8_t* mem = g_memory;
  std::memset(mem + kRomBase, 0xFF, kMemorySize - kRomBase);
  const uint8_t* font = FontBits();
  std::memcpy(mem + kFontLow, font, 128 * 8);
  std::memcpy(mem + kFontHigh, font + 128 * 8, 128 * 8);
  mem[kIretEntry] = 0xCF;  // IRET
  std::memcpy(mem + kRomSignature, kSignature, sizeof kSignature);
}

}  // namespace

const uint8_t* FontBits() {
  static const auto bits = [] {
    std::array<uint8_t, 256 * 8> b{};
    for (int c = 0; c < 256; ++c) {
      for (int row = 0; row < 8; ++row) {
        const char* line = kFontGlyphs[c][row];
        for (int x = 0; x < 8; ++x) {
          if (line[x] == '#') b[c * 8 + row] |= uint8_t(0x80 >> x);
        }
      }
    }
    return b;
  }();
  return bits.data();
}

uint8_t* Memory() { return g_memory; }

void InitMemory(bool keepContents) {
  if (keepContents && std::memcmp(g_memory + kRomSignature, kSignature, sizeof kSignature) == 0) {
    return;  // memory set up by the process that shares it with us
  }
  std::memset(g_memory, 0, kMemorySize);
  BuildRom();
  // Every vector points at an IRET in ROM, as after a plain boot; the two
  // character-table vectors are data pointers set by the mode set.
  for (int n = 0; n < 256; ++n) SetRealVector(n, 0xF0000000u | (kIretEntry - kRomBase));
  for (int n = 0x60; n <= 0x67; ++n) SetRealVector(n, 0);  // user vectors start empty
  SetRealVector(0x43, 0xF0000000u | (kFontLow - kRomBase));
  SetRealVector(0x1F, 0xF0000000u | (kFontHigh - kRomBase));
  // BIOS data area: 80 columns, colour text mode, 25 rows.
  InitBlocks();
  uint8_t* mem = g_memory;
  mem[0x449] = 0x03;
  mem[0x44A] = 80;
  mem[0x484] = 24;
  mem[0x485] = 8;
}

bool MapShared(int fd) {
  // Only a shared-memory object or file of the full size will do: mapping
  // a shorter one would fault on the first access past its end.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < off_t(kMemorySize)) return false;
  void* p = mmap(nullptr, kMemorySize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return false;
  g_memory = static_cast<uint8_t*>(p);
  return true;
}

void ReleaseMemory() {
  if (g_memory != g_private) {
    munmap(g_memory, kMemorySize);
    g_memory = g_private;
  }
}

}  // namespace detail

uint8_t* Linear(uint32_t addr) {
  return detail::Memory() + (addr & (kMemorySize - 1));
}

uint32_t GetRealVector(int n) {
  const uint8_t* v = detail::Memory() + (n & 0xFF) * 4;
  return uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16 | uint32_t(v[3]) << 24;
}

void SetRealVector(int n, uint32_t segoff) {
  uint8_t* v = detail::Memory() + (n & 0xFF) * 4;
  for (int i = 0; i < 4; ++i) v[i] = uint8_t(segoff >> (8 * i));
}

// Conventional memory is kept as DOS keeps it: a chain of 16-byte block
// headers in the memory itself ('M' for a block with more after it, 'Z'
// for the last; owner 0 when free; size in paragraphs after the header).
// Being in the memory, the chain is shared with every process that maps it.
namespace {

struct BlockHeader {
  uint8_t kind;
  uint16_t owner;
  uint16_t size;
};

constexpr uint16_t kFirstBlock = detail::kConventionalLow / 16;
constexpr uint16_t kEndOfBlocks = detail::kConventionalHigh / 16;
constexpr uint16_t kProgramOwner = 0x0008;

BlockHeader ReadHeader(uint16_t seg) {
  const uint8_t* p = detail::Memory() + uint32_t(seg) * 16;
  return {p[0], uint16_t(p[1] | p[2] << 8), uint16_t(p[3] | p[4] << 8)};
}

void WriteHeader(uint16_t seg, const BlockHeader& h) {
  uint8_t* p = detail::Memory() + uint32_t(seg) * 16;
  p[0] = h.kind;
  p[1] = uint8_t(h.owner);
  p[2] = uint8_t(h.owner >> 8);
  p[3] = uint8_t(h.size);
  p[4] = uint8_t(h.size >> 8);
}

bool Valid(const BlockHeader& h) { return h.kind == 'M' || h.kind == 'Z'; }

// Merges every run of free blocks into one.
void Coalesce() {
  uint16_t seg = kFirstBlock;
  for (;;) {
    BlockHeader h = ReadHeader(seg);
    if (!Valid(h) || h.kind == 'Z') return;
    uint32_t nextSeg = uint32_t(seg) + 1 + h.size;
    if (nextSeg >= kEndOfBlocks) return;
    BlockHeader next = ReadHeader(uint16_t(nextSeg));
    if (!Valid(next)) return;
    if (h.owner == 0 && next.owner == 0) {
      h.size = uint16_t(h.size + 1 + next.size);
      h.kind = next.kind;
      WriteHeader(seg, h);
    } else {
      seg = uint16_t(nextSeg);
    }
  }
}

}  // namespace

namespace detail {
void InitBlocks() { WriteHeader(kFirstBlock, {'Z', 0, uint16_t(kEndOfBlocks - kFirstBlock - 1)}); }
}  // namespace detail

uint16_t AllocConventional(uint32_t bytes) {
  uint32_t paras = std::max<uint32_t>(1, (bytes + 15) / 16);
  if (paras > 0xFFFF) return 0;
  uint16_t seg = kFirstBlock;
  for (;;) {
    BlockHeader h = ReadHeader(seg);
    if (!Valid(h)) return 0;  // the chain was overwritten: nothing more can be handed out
    if (h.owner == 0 && h.size >= paras) {
      if (h.size > paras) {
        WriteHeader(uint16_t(seg + 1 + paras), {h.kind, 0, uint16_t(h.size - paras - 1)});
        h.kind = 'M';
        h.size = uint16_t(paras);
      }
      h.owner = kProgramOwner;
      WriteHeader(seg, h);
      return uint16_t(seg + 1);
    }
    if (h.kind == 'Z') return 0;
    uint32_t next = uint32_t(seg) + 1 + h.size;
    if (next >= kEndOfBlocks) return 0;
    seg = uint16_t(next);
  }
}

void FreeConventional(uint16_t segment) {
  // Only a block this chain handed out is released; anything else is ignored.
  for (uint16_t seg = kFirstBlock;;) {
    BlockHeader h = ReadHeader(seg);
    if (!Valid(h)) return;
    if (uint16_t(seg + 1) == segment) {
      if (h.owner == 0) return;
      h.owner = 0;
      WriteHeader(seg, h);
      Coalesce();
      return;
    }
    uint32_t next = uint32_t(seg) + 1 + h.size;
    if (h.kind == 'Z' || next >= kEndOfBlocks) return;
    seg = uint16_t(next);
  }
}

}  // namespace pc
