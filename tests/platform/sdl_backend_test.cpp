// The window backend on SDL's dummy video driver: host keyboard and mouse
// events become what the PC's keyboard controller and mouse driver give.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/machine.h"

namespace {

std::vector<uint8_t> g_bytes;

void Keyboard() {
  g_bytes.push_back(pc::In(0x60));
  pc::Out(0x20, 0x20);
}

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    pc::StartMachine({.backend = "sdl"});
    if (std::strcmp(pc::BackendName(), "sdl") != 0) {
      pc::StopMachine();
      GTEST_SKIP() << "no SDL video driver here";
    }
    pc::SetVect(9, Keyboard);
    g_bytes.clear();
  }
  void TearDown() override {
    pc::StopMachine();
    unsetenv("SDL_VIDEODRIVER");
  }

  static void PushKey(SDL_Scancode sc, bool down, bool repeat = false, uint16_t mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  // Runs the machine until `n` keyboard bytes arrived or a second passed.
  static void RunForBytes(size_t n) {
    uint64_t until = pc::Now() + 1000000000ull;
    while (g_bytes.size() < n && pc::Now() < until) pc::Idle();
  }
};

TEST_F(SdlBackendTest, GreyKeysSendTheirPrefixAndHeldKeysRepeatAsMakeCodes) {
  PushKey(SDL_SCANCODE_UP, true);
  PushKey(SDL_SCANCODE_UP, true, true);  // the host's repeat
  PushKey(SDL_SCANCODE_UP, false);
  PushKey(SDL_SCANCODE_KP_8, true);
  PushKey(SDL_SCANCODE_KP_8, false);
  RunForBytes(8);
  EXPECT_EQ(g_bytes, (std::vector<uint8_t>{0xE0, 0x48, 0xE0, 0x48, 0xE0, 0xC8, 0x48, 0xC8}));
}

TEST_F(SdlBackendTest, AltEnterStaysWithTheWindow) {
  PushKey(SDL_SCANCODE_LALT, true);
  PushKey(SDL_SCANCODE_RETURN, true, false, KMOD_LALT);
  PushKey(SDL_SCANCODE_RETURN, false, false, KMOD_LALT);
  PushKey(SDL_SCANCODE_LALT, false);
  PushKey(SDL_SCANCODE_RETURN, true);
  RunForBytes(3);
  EXPECT_EQ(g_bytes, (std::vector<uint8_t>{0x38, 0xB8, 0x1C}));
}

TEST_F(SdlBackendTest, PointerMapsOntoTheDriversRange) {
  pc::Regs r;
  pc::Int86(0x33, r);
  ASSERT_EQ(r.ax(), 0xFFFF);
  int w = 0, h = 0;
  SDL_Window* window = nullptr;
  for (uint32_t id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  SDL_GetWindowSize(window, &w, &h);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window);
  e.motion.x = w / 2;
  e.motion.y = h / 2;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  pc::Idle();
  r = {};
  r.set_ax(3);
  pc::Int86(0x33, r);
  EXPECT_NEAR(r.cx(), 320, 2);
  EXPECT_NEAR(r.dx(), 100, 1);
}

}  // namespace
