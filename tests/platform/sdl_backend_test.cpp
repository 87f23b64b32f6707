// The window backend on SDL's dummy video driver: host keyboard and mouse
// events become what the PC's keyboard controller and mouse driver give.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio_sink.h"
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

// Sets or removes environment variables for the length of a test.
class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    Keep(name);
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
      if (it->had) {
        setenv(it->name.c_str(), it->value.c_str(), 1);
      } else {
        unsetenv(it->name.c_str());
      }
    }
  }

 private:
  struct Kept {
    std::string name;
    bool had;
    std::string value;
  };
  void Keep(const char* name) {
    const char* v = std::getenv(name);
    kept_.push_back({name, v != nullptr, v ? v : ""});
  }
  std::vector<Kept> kept_;
};

// Without a display the window backend gives way to the headless one and
// leaves nothing of SDL behind; a video driver that cannot start does too.
TEST(SdlBackendFallbackTest, NoDisplayMeansHeadlessWithSdlReleased) {
  ScopedEnvironment env;
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  env.Set("SDL_VIDEODRIVER", nullptr);
  pc::StartMachine({.backend = "sdl"});
  const std::string name = pc::BackendName();
  if (name == "sdl") {
    // A console display of its own: a real window, not an invisible one.
    const char* driver = SDL_GetCurrentVideoDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_STRNE(driver, "offscreen");
    EXPECT_STRNE(driver, "dummy");
  } else {
    EXPECT_EQ(name, "headless");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
  }
  pc::StopMachine();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

TEST(SdlBackendFallbackTest, AVideoDriverThatCannotStartMeansHeadlessWithSdlReleased) {
  ScopedEnvironment env;
  env.Set("SDL_VIDEODRIVER", "no-such-driver");
  pc::StartMachine({.backend = "sdl"});
  EXPECT_STREQ(pc::BackendName(), "headless");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
  pc::StopMachine();
}

TEST(SdlBackendFallbackTest, SoundThatCannotStartLeavesSdlReleased) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "no-such-driver");
  EXPECT_EQ(pc::OpenSdlAudioSink(), nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

}  // namespace
