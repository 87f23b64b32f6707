// The window backend on SDL's dummy video driver: host keyboard and mouse
// events become what the PC's keyboard controller and mouse driver give.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio_sink.h"
#include "platform/machine.h"
#include "tests/fixtures/host_needs.h"

namespace {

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
      LACKING_ON_HOST("SDL's dummy video driver (Debian's libsdl2)");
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

SDL_Window* TheWindow() {
  SDL_Window* window = nullptr;
  for (uint32_t id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
  return window;
}

// Runs the machine for `ms` milliseconds of its (real-time) clock.
void RunFor(int ms) {
  const uint64_t until = pc::Now() + uint64_t(ms) * 1000000ull;
  while (pc::Now() < until) pc::Idle();
}

enum class Colour { kBlack, kRed, kGreen, kBlue, kOther };

// The colour the window's output shows at (x, y).
Colour OutputColour(SDL_Renderer* renderer, int x, int y) {
  SDL_Rect at{x, y, 1, 1};
  uint32_t pixel = 0;
  if (SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGB888, &pixel, 4) != 0) return Colour::kOther;
  const int r = (pixel >> 16) & 255, g = (pixel >> 8) & 255, b = pixel & 255;
  if (r < 30 && g < 30 && b < 30) return Colour::kBlack;
  if (r > 150 && g < 90 && b < 90) return Colour::kRed;
  if (g > 150 && r < 90 && b < 90) return Colour::kGreen;
  if (b > 150 && r < 90 && g < 90) return Colour::kBlue;
  return Colour::kOther;
}

// The 4:3 picture fills the largest 4:3 rectangle centred in the output,
// whatever its size: the top row, the bottom row (the status bar's place)
// and the middle are where they belong, and black is around them.
void ExpectPictureFitsTheOutput(SDL_Renderer* renderer, const std::string& what) {
  int w = 0, h = 0;
  ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &w, &h), 0);
  SDL_Rect r;
  if (w * 3 > h * 4) {
    r.h = h;
    r.w = h * 4 / 3;
  } else {
    r.w = w;
    r.h = w * 3 / 4;
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  const int midX = r.x + r.w / 2, midY = r.y + r.h / 2;
  SCOPED_TRACE(what + " at " + std::to_string(w) + "x" + std::to_string(h));
  EXPECT_EQ(OutputColour(renderer, midX, r.y), Colour::kRed) << "top row";
  EXPECT_EQ(OutputColour(renderer, midX, r.y + r.h - 1), Colour::kGreen) << "bottom row";
  EXPECT_EQ(OutputColour(renderer, midX, midY), Colour::kBlue);
  EXPECT_EQ(OutputColour(renderer, r.x + 1, midY), Colour::kBlue) << "left edge";
  EXPECT_EQ(OutputColour(renderer, r.x + r.w - 2, midY), Colour::kBlue) << "right edge";
  if (r.x > 0) {
    EXPECT_EQ(OutputColour(renderer, r.x - 1, midY), Colour::kBlack) << "left of the picture";
    EXPECT_EQ(OutputColour(renderer, r.x + r.w, midY), Colour::kBlack) << "right of the picture";
  }
  if (r.y > 0) {
    EXPECT_EQ(OutputColour(renderer, midX, r.y - 1), Colour::kBlack) << "above the picture";
    EXPECT_EQ(OutputColour(renderer, midX, r.y + r.h), Colour::kBlack) << "below the picture";
  }
}

TEST_F(SdlBackendTest, ThePictureFitsEveryWindowSizeAndFullScreenBothWays) {
  // Mode 13h: a red top row, a green bottom row, blue between.
  pc::Regs r;
  r.set_ax(0x13);
  pc::Int86(0x10, r);
  uint8_t* video = pc::Linear(pc::kVideoMemory);
  std::memset(video, 3, 64000);
  std::memset(video, 1, 320);
  std::memset(video + 199 * 320, 2, 320);
  pc::Out(0x3C8, 1);
  for (uint8_t v : {63, 0, 0, 0, 63, 0, 0, 0, 63}) pc::Out(0x3C9, v);
  RunFor(50);
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  ASSERT_NE(renderer, nullptr);
  for (auto [w, h] : {std::pair{800, 400}, {400, 600}, {333, 250}, {1280, 960}}) {
    SDL_SetWindowSize(window, w, h);
    RunFor(20);
    ExpectPictureFitsTheOutput(renderer, "window");
  }
  PushKey(SDL_SCANCODE_RETURN, true, false, KMOD_LALT);
  PushKey(SDL_SCANCODE_RETURN, false, false, KMOD_LALT);
  RunFor(20);
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  EXPECT_EQ(w, bounds.w);
  EXPECT_EQ(h, bounds.h);
  ExpectPictureFitsTheOutput(renderer, "full screen");
  PushKey(SDL_SCANCODE_RETURN, true, false, KMOD_LALT);
  PushKey(SDL_SCANCODE_RETURN, false, false, KMOD_LALT);
  RunFor(20);
  SDL_GetRendererOutputSize(renderer, &w, &h);
  EXPECT_EQ(w, 1280) << "the window's own size again";
  EXPECT_EQ(h, 960);
  ExpectPictureFitsTheOutput(renderer, "back in the window");
}

// The program's last text screen stays in the window until a key press, a
// click or closing the window; what comes before that answer (releases,
// movement, held-key repeats) does not end it, what comes after is left.
TEST(SdlKeptTextScreenTest, StaysUntilAKeyAClickOrClosing) {
  ScopedEnvironment env;
  env.Set("SDL_VIDEODRIVER", "dummy");
  struct Case {
    const char* what;
    SDL_Event answer;
  };
  SDL_Event key{}, click{}, close{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_SPACE;
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  for (const Case& c : {Case{"key", key}, Case{"click", click}, Case{"close", close}}) {
    // The test's own hold on SDL's events keeps the queue past the machine.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    testing::internal::CaptureStdout();
    pc::StartMachine({.backend = "sdl", .program = true});
    if (std::strcmp(pc::BackendName(), "sdl") != 0) {
      pc::StopMachine();
      testing::internal::GetCapturedStdout();
      SDL_QuitSubSystem(SDL_INIT_EVENTS);
      LACKING_ON_HOST("SDL's dummy video driver (Debian's libsdl2)");
    }
    const uint8_t cells[] = {'b', 0x07, 'y', 0x07, 'e', 0x07};
    std::memcpy(pc::Linear(pc::kTextMemory), cells, sizeof cells);
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_Y;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.repeat = 1;
    e.key.keysym.scancode = SDL_SCANCODE_Y;
    SDL_PushEvent(&e);
    SDL_Event answer = c.answer;
    SDL_PushEvent(&answer);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_B;
    SDL_PushEvent(&e);
    pc::StopMachine();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bye\n") << "the terminal has it too";
    SDL_Event left[8];
    const int n = SDL_PeepEvents(left, 8, SDL_GETEVENT, SDL_KEYDOWN, SDL_MOUSEBUTTONDOWN);
    ASSERT_EQ(n, 1) << c.what;
    EXPECT_EQ(left[0].type, uint32_t(SDL_KEYDOWN)) << c.what;
    EXPECT_EQ(left[0].key.keysym.scancode, SDL_SCANCODE_B) << c.what << ": only what came after the answer is left";
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  SDL_Quit();
}

// A signal that asks the program to end ends the wait for an answer too.
TEST(SdlKeptTextScreenTest, AnEndSignalEndsIt) {
  ScopedEnvironment env;
  env.Set("SDL_VIDEODRIVER", "dummy");
  testing::internal::CaptureStdout();
  pc::StartMachine({.backend = "sdl", .program = true});
  if (std::strcmp(pc::BackendName(), "sdl") != 0) {
    pc::StopMachine();
    testing::internal::GetCapturedStdout();
    LACKING_ON_HOST("SDL's dummy video driver (Debian's libsdl2)");
  }
  const uint8_t cells[] = {'b', 0x07, 'y', 0x07, 'e', 0x07};
  std::memcpy(pc::Linear(pc::kTextMemory), cells, sizeof cells);
  ASSERT_EQ(raise(SIGTERM), 0);  // the window's: it ends the program at its next wait point
  pc::StopMachine();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "bye\n");
}

// Which backend a machine gets: the program's own takes a window when there
// is a display and no script; everything else runs headless.
TEST(SdlBackendChoiceTest, TheProgramTakesAWindowUnlessScripted) {
  const std::string script = ::testing::TempDir() + "choice_" + std::to_string(getpid()) + ".txt";
  std::fclose(std::fopen(script.c_str(), "w"));
  struct Case {
    bool program;
    const char* backendVariable;
    const char* scriptVariable;
    const char* expected;
  } cases[] = {
      {true, nullptr, nullptr, "sdl"},
      {true, nullptr, script.c_str(), "headless"},
      {true, "headless", script.c_str(), "headless"},
      {false, nullptr, nullptr, "headless"},
      {false, "sdl", nullptr, "sdl"},
  };
  for (const Case& c : cases) {
    ScopedEnvironment env;
    env.Set("SDL_VIDEODRIVER", "dummy");
    env.Set("KDZ_BACKEND", c.backendVariable);
    env.Set("KDZ_SCRIPT", c.scriptVariable);
    pc::StartMachine({.program = c.program, .title = "Our Title"});
    EXPECT_STREQ(pc::BackendName(), c.expected)
        << c.program << " " << (c.backendVariable ? c.backendVariable : "-") << " " << (c.scriptVariable ? "script" : "-");
    if (std::strcmp(pc::BackendName(), "sdl") == 0 && c.program) {
      ASSERT_NE(TheWindow(), nullptr);
      EXPECT_STREQ(SDL_GetWindowTitle(TheWindow()), "Our Title");
    }
    pc::StopMachine();
  }
  std::remove(script.c_str());
}

// A program with neither a display nor a script says so in one line and
// ends at once, instead of running where nobody sees it.
TEST(SdlBackendChoiceDeathTest, NoDisplayAndNoScriptEndsTheProgram) {
  for (const char* backend : {static_cast<const char*>(nullptr), "sdl"}) {
    EXPECT_EXIT(
        {
          unsetenv("DISPLAY");
          unsetenv("WAYLAND_DISPLAY");
          unsetenv("XDG_RUNTIME_DIR");
          unsetenv("KDZ_SCRIPT");
          setenv("SDL_VIDEODRIVER", "x11,wayland", 1);  // a desktop's drivers, with no desktop
          if (backend) setenv("KDZ_BACKEND", backend, 1);
          pc::StartMachine({.program = true});
        },
        ::testing::ExitedWithCode(pc::kNoWindowExit), "^kdz: no window can be opened \\(.*\\); set KDZ_SCRIPT to run without one\n$")
        << (backend ? backend : "default");
  }
}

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

// Sound wanted on a host without the device: the sound library's own
// complaints stay off the terminal, and one line says so in our words.
TEST(SdlBackendFallbackTest, NoSoundDeviceIsOneLineOfOurOwn) {
  ScopedEnvironment env;
  env.Set("KDZ_AUDIO_WAV", nullptr);
  env.Set("KDZ_BACKEND", "sdl");
  env.Set("SDL_AUDIODRIVER", "alsa");
  env.Set("AUDIODEV", "kdz-no-such-device");
  testing::internal::CaptureStderr();
  EXPECT_EQ(pc::OpenAudioSink(), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("kdz: no sound device found (", 0), 0u) << err;
  EXPECT_NE(err.find("); the game plays without sound\n"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

}  // namespace
