#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dac_colour.h"
#include "platform/environment.h"
#include "platform/frame_painter.h"
#include "platform/host_modules.h"
#include "platform/render.h"
#include "platform/sdl/end_signals.h"
#include "platform/sdl/sdl_start.h"

namespace pc {
namespace {

constexpr int kAspectW = 4, kAspectH = 3;

uint64_t HostNs() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// The host's event source where it can be waited on directly: the X
// server's connection. One wait with a nanosecond bound covers the
// machine's next event, the host's input and an end signal (`wakeFd`), and
// events are fetched only when the connection or SDL's own queue has some.
class HostEvents {
 public:
  void Open(SDL_Window* window, int wakeFd) {
    wakeFd_ = wakeFd;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
      display_ = info.info.x11.display;
      fd_ = ConnectionNumber(display_);
    }
#else
    (void)window;
#endif
  }
  bool Direct() const { return fd_ >= 0; }
  // The X server has closed its end of the connection (it ended, or the
  // session did). Whatever SDL would still ask of it then waits for an
  // answer that never comes; Xlib ends the program at the first such call.
  // The hang-up shows even while events the server sent before it went
  // are still unread (a look at the next byte would find those instead).
  bool ServerGone() const {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLRDHUP, 0};
    if (poll(&p, 1, 0) < 0) return false;
    return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
  }
  // Something for SDL to fetch: bytes from the server, events Xlib read
  // ahead, or events in SDL's queue (from its other threads and signals).
  // What the last wait found on the connection stands in for a look of
  // its own, once: a wake-up then costs the one system call of the wait.
  bool Pending() {
    if (fd_ < 0) return true;
    if (Queued()) return true;
    const int seen = seen_;
    seen_ = kUnknown;
    if (seen == kReadable) return true;
    if (seen == kQuiet) return false;
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }
  // Sleeps at most ns, returning early when the server has something or
  // an end signal came.
  void Wait(uint64_t ns) {
    if (Queued()) return;
    timespec t{time_t(ns / 1000000000ull), long(ns % 1000000000ull)};
    pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int n = ppoll(p, 2, &t, nullptr);
    // Woken by the signal alone, the connection is looked at afresh.
    seen_ = n < 0 ? kUnknown : (p[0].revents != 0 ? kReadable : (n == 0 ? kQuiet : kUnknown));
  }

 private:
  // Events read ahead by Xlib, or in SDL's queue (from its other threads
  // and signals).
  bool Queued() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (QLength(display_) > 0) return true;
#endif
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
  }

  static constexpr int kUnknown = 0, kQuiet = 1, kReadable = 2;
  int seen_ = kUnknown;
  int fd_ = -1;
  int wakeFd_ = -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display_ = nullptr;
#endif
};

class SdlBackend final : public Backend {
 public:
  SdlBackend() = default;

  // Opens the window; on failure `why_` says why.
  bool Open(const char* title) {
    PrepareSdlStart();
    // Why a display the environment names was passed over, if it was: the
    // reason to give when no other driver opens either.
    std::string passedOver;
    if (!LeaveOutARefusingXDisplay(&passedOver)) {
      why_ = passedOver;
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) {
      why_ = passedOver.empty() ? SDL_GetError() : passedOver;
      return false;
    }
    initialised_ = true;
    // With no display, SDL settles on a driver whose window nobody sees;
    // unless that driver was asked for, there is no window to play in.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && !(asked && *asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      why_ = "no display";
      return false;
    }
    SDL_DisplayMode dm;
    int scale = 3;
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0) {
      scale = std::max(1, std::min(dm.w * 9 / 10 / 320, dm.h * 9 / 10 / 240));
    }
    // Any other value has ended a program that lets the environment choose.
    if (const int asked = WindowScaleFromText(std::getenv("KDZ_SCALE")); asked != 0) scale = asked;
    window_ = SDL_CreateWindow(title ? title : "kdz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
                               240 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      why_ = SDL_GetError();
      return false;
    }
    // Without a GPU a "hardware" renderer is a software GL stack, which
    // costs far more memory and time than SDL's own software renderer.
    if (!HostHasGpu()) {
      // The window's own surface, not a GL texture (SDL would load the GL
      // stack just to find out whether it is accelerated), also when the
      // software renderer is asked for by name.
      if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!renderer_) {
      why_ = SDL_GetError();
      return false;
    }
    const char* fs = std::getenv("KDZ_FULLSCREEN");
    if (fs && std::strcmp(fs, "1") == 0) ToggleFullscreen();
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(window_);
    refreshNs_ = 1000000000ull / 60;
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
      refreshNs_ = 1000000000ull / uint64_t(mode.refresh_rate);
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenStick(i);
    events_.Open(window_, endSignals_.WakeFd());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
  }

  ~SdlBackend() override {
    // The program is ending because the display went away: nothing is
    // left to close there, and trying would never return.
    if (events_.ServerGone()) return;
    if (controller_) SDL_GameControllerClose(controller_);
    if (joystick_) SDL_JoystickClose(joystick_);
    if (source_) SDL_DestroyTexture(source_);
    if (sharp_) SDL_DestroyTexture(sharp_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    // Nothing of SDL left in use (a window that could not be opened, or
    // the last one closed): let SDL free what it keeps for itself.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  const std::string& Why() const { return why_; }
  const char* Name() const override { return "sdl"; }
  bool HasPointer() const override { return true; }
  bool HasStick() const override { return controller_ || joystick_; }
  bool PrefersRealTime() const override { return true; }

  void Present(const Picture& picture) override {
    // The picture's bytes stay as they are until the next one; it is turned
    // into pixels only when it is drawn, at most once per host refresh.
    shown_ = picture;
    pending_ = true;
    Draw(false);
  }

  void Poll(uint64_t now, InputSink& sink) override {
    (void)now;
    if (const int signal = endSignals_.Pending()) {
      // Asked to end: as when the window is closed, with the signal's status.
      ended_ = true;
      std::exit(128 + signal);
    }
    // A stick is read by SDL as it pumps, so with one open SDL is asked
    // every time; otherwise only when the host has something.
    if (controller_ || joystick_ || events_.Pending()) {
      SDL_PumpEvents();
      SDL_Event e;
      while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e, sink);
    }
    if (pending_) Draw(false);
  }

  uint64_t NextInputTime() const override { return UINT64_MAX; }

  void KeepTextScreen(const Picture& picture) override {
    if (ended_ || events_.ServerGone()) return;
    // Nothing on the text screen says that it waits for a key: the title
    // does, until the wait ends.
    struct Titled {
      SDL_Window* window;
      std::string title;
      ~Titled() { SDL_SetWindowTitle(window, title.c_str()); }
    } titled{window_, SDL_GetWindowTitle(window_)};
    SDL_SetWindowTitle(window_, (titled.title + " - press any key to close").c_str());
    Present(picture);
    Draw(true);
    SDL_Event e;
    while (NextEvent(e)) {
      switch (e.type) {
        case SDL_QUIT:
        case SDL_MOUSEBUTTONDOWN:
          return;
        case SDL_KEYDOWN:
          if (!e.key.repeat) return;  // a key held since the program's end is no answer
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
          if (Reshaped(e.window)) Draw(true);
          break;
        default:
          break;
      }
    }
  }

  void Wait(uint64_t ns) override {
    if (pending_) {
      uint64_t due = lastDraw_ + refreshNs_;
      uint64_t host = HostNs();
      if (due <= host) {
        Draw(false);
      } else {
        ns = std::min(ns, due - host);
      }
    }
    if (events_.Direct()) {
      events_.Wait(std::min(ns, kLongestWaitNs));
      return;
    }
    uint32_t ms = uint32_t(std::min(ns, kLongestWaitNs) / 1000000ull);
    if (ms > 0) {
      SDL_WaitEventTimeout(nullptr, int(ms));
    } else {
      std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
    }
  }

 private:
  // Waits for the next event; false when an end signal came first. SDL's
  // own wait goes on through signals: on the server's connection the wait
  // is ours; elsewhere SDL's wait is bounded, and the signal looked at
  // after each.
  bool NextEvent(SDL_Event& e) {
    for (;;) {
      if (endSignals_.Pending()) return false;
      if (!events_.Direct()) {
        if (SDL_WaitEventTimeout(&e, kEndSignalLookMs)) return true;
        continue;
      }
      SDL_PumpEvents();
      if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
      events_.Wait(kLongestWaitNs);
    }
  }

  // Draws the picture, at most once per host refresh unless forced.
  void Draw(bool force) {
    uint64_t host = HostNs();
    if (!force && host - lastDraw_ < refreshNs_) return;
    if (software_ && DrawIntoWindow(force)) {
      pending_ = false;
      lastDraw_ = host;
      return;
    }
    if (pending_ && !Convert()) return;
    if (!source_) return;
    pending_ = false;
    lastDraw_ = host;
    SDL_Rect dst = Target();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (software_) {
      // One nearest-pixel copy: the sharp picture without a second pass,
      // over the whole output as it is now.
      SDL_RenderSetViewport(renderer_, nullptr);
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, source_, nullptr, &dst);
      SDL_RenderPresent(renderer_);
      return;
    }
    // Nearest to the largest integer multiple that fits, then linear.
    int kx = std::max(1, dst.w / sourceW_), ky = std::max(1, dst.h / sourceH_);
    if (!sharp_ || sharpW_ != sourceW_ * kx || sharpH_ != sourceH_ * ky) {
      if (sharp_) SDL_DestroyTexture(sharp_);
      sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sourceW_ * kx,
                                 sourceH_ * ky);
      sharpW_ = sourceW_ * kx;
      sharpH_ = sourceH_ * ky;
      if (sharp_) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
    }
    if (sharp_ && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
      SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      // The whole output as it is now, whatever size the window had when
      // the viewport was last set.
      SDL_RenderSetViewport(renderer_, nullptr);
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, sharp_, nullptr, &dst);
    } else {
      SDL_RenderSetViewport(renderer_, nullptr);
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, source_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
  }

  // Without a GPU: the picture straight into the window's own pixels, and
  // only the rows that changed, which alone go to the display. False when
  // the window's pixels are not 32-bit words of 8-bit red, green and blue.
  bool DrawIntoWindow(bool force) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00FF0000u ||
        surface->format->Gmask != 0x0000FF00u || surface->format->Bmask != 0x000000FFu) {
      return false;
    }
    const bool whole = force || surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_;
    const SDL_Rect fit = FitInto(surface->w, surface->h);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const bool shown = painter_.Paint(shown_, static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w,
                                      surface->h, PaintRect{fit.x, fit.y, fit.w, fit.h}, whole, painted_);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!shown) return true;  // nothing presented yet
    surface_ = surface;
    surfaceW_ = surface->w;
    surfaceH_ = surface->h;
    if (painted_.empty()) return true;
    rects_.clear();
    for (const PaintRect& r : painted_) rects_.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
    return true;
  }

  // The picture into the streaming texture: mode 13h straight through the
  // DAC, a 32-bit word a pixel; text modes through the text renderer.
  bool Convert() {
    const bool graphics = shown_.pixels != nullptr;
    const int w = graphics ? 320 : 640, h = 200;
    if (!source_ || sourceW_ != w || sourceH_ != h) {
      if (source_) SDL_DestroyTexture(source_);
      source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!source_) return false;
      SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
      sourceW_ = w;
      sourceH_ = h;
    }
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(source_, nullptr, &locked, &pitch) != 0) return false;
    auto* rows = static_cast<uint8_t*>(locked);
    if (graphics) {
      uint32_t lut[256];
      for (int i = 0; i < 256; ++i) lut[i] = DacEntryToArgb(shown_.dac + i * 3);
      for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(rows + y * pitch);
        const uint8_t* in = shown_.pixels + y * 320;
        for (int x = 0; x < 320; ++x) out[x] = lut[in[x]];
      }
    } else {
      RenderPicture(shown_, image_);
      for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(rows + y * pitch);
        const uint8_t* in = image_.rgb.data() + size_t(y) * w * 3;
        for (int x = 0; x < w; ++x) out[x] = 0xFF000000u | uint32_t(in[x * 3]) << 16 | uint32_t(in[x * 3 + 1]) << 8 | in[x * 3 + 2];
      }
    }
    SDL_UnlockTexture(source_);
    return true;
  }

  // A GPU the window could draw with: a DRI device. Without one, SDL's
  // "accelerated" renderers run on a software GL stack.
  static bool HostHasGpu() {
    for (const char* node : {"/dev/dri/renderD128", "/dev/dri/card0", "/dev/dri/card1", "/dev/nvidia0"}) {
      if (access(node, F_OK) == 0) return true;
    }
    return false;
  }

  // Whether the window's event may have changed what the picture must fit.
  static bool Reshaped(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        return true;
      default:
        return false;
    }
  }

  // The largest 4:3 rectangle centred in the window's drawable area.
  SDL_Rect Target() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return FitInto(w, h);
  }

  static SDL_Rect FitInto(int w, int h) {
    SDL_Rect r;
    if (w * kAspectH > h * kAspectW) {
      r.h = h;
      r.w = h * kAspectW / kAspectH;
    } else {
      r.w = w;
      r.h = w * kAspectH / kAspectW;
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
  }

  // Full screen on the window's display and back to the window's own size
  // and place. The window is sized by hand as well as by the request, so
  // that where no window manager carries the request out, the window's
  // real size still matches the size SDL reports and the picture fits it.
  void ToggleFullscreen() {
    if (!fullscreen_) {
      SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
      SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
      SDL_Rect bounds;
      const int display = SDL_GetWindowDisplayIndex(window_);
      if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
      }
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, windowedW_, windowedH_);
      SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    fullscreen_ = !fullscreen_;
    Draw(true);
  }

  void OpenStick(int index) {
    if (controller_ || joystick_) return;
    if (SDL_IsGameController(index)) {
      controller_ = SDL_GameControllerOpen(index);
    } else {
      joystick_ = SDL_JoystickOpen(index);
    }
  }

  void CloseStick(SDL_JoystickID id) {
    if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == id) {
      SDL_GameControllerClose(controller_);
      controller_ = nullptr;
    }
    if (joystick_ && SDL_JoystickInstanceID(joystick_) == id) {
      SDL_JoystickClose(joystick_);
      joystick_ = nullptr;
    }
  }

  void Send(int code, bool down, InputSink& sink) {
    if (code & 0x100) sink.ScanCode(0xE0);
    sink.ScanCode(uint8_t((code & 0x7F) | (down ? 0 : 0x80)));
  }

  void Key(const SDL_KeyboardEvent& k, bool down, InputSink& sink) {
    int code = SdlScancodeToSet1(k.keysym.scancode);
    if (code == 0) return;
    held_[code & 0x17F] = down;
    Send(code, down, sink);
  }

  // Keys held when the window loses the keyboard would never see their
  // release; the program gets it now.
  void ReleaseHeldKeys(InputSink& sink) {
    for (int code = 0; code < 0x180; ++code) {
      if (held_[code]) {
        held_[code] = false;
        Send(code, false, sink);
      }
    }
  }

  static double Axis(int16_t v) { return std::clamp(double(v) / 32767.0, -1.0, 1.0); }

  void Handle(const SDL_Event& e, InputSink& sink) {
    switch (e.type) {
      case SDL_QUIT:
        // Closing the window ends the program; the machine is torn down on the way out.
        ended_ = true;
        std::exit(0);
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
          if (!e.key.repeat) ToggleFullscreen();
          swallowEnter_ = true;
          return;
        }
        Key(e.key, true, sink);  // held keys repeat as further make codes
        return;
      case SDL_KEYUP:
        if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && swallowEnter_) {
          swallowEnter_ = false;
          return;
        }
        Key(e.key, false, sink);
        return;
      case SDL_MOUSEMOTION: {
        SDL_Rect r = Target();
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        double px = ww > 0 ? double(e.motion.x) * ow / ww : 0, py = wh > 0 ? double(e.motion.y) * oh / wh : 0;
        sink.Pointer((px - r.x) / std::max(1, r.w), (py - r.y) / std::max(1, r.h));
        return;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        uint32_t s = SDL_GetMouseState(nullptr, nullptr);
        unsigned mask = (s & SDL_BUTTON_LMASK ? 1 : 0) | (s & SDL_BUTTON_RMASK ? 2 : 0) | (s & SDL_BUTTON_MMASK ? 4 : 0);
        sink.PointerButtons(mask);
        return;
      }
      case SDL_CONTROLLERAXISMOTION:
      case SDL_JOYAXISMOTION: {
        int axis = e.type == SDL_CONTROLLERAXISMOTION ? e.caxis.axis : e.jaxis.axis;
        int16_t value = e.type == SDL_CONTROLLERAXISMOTION ? e.caxis.value : e.jaxis.value;
        if (e.type == SDL_JOYAXISMOTION && controller_) return;  // the controller event covers it
        if (axis < 4) sink.StickAxis(axis / 2, axis % 2, Axis(value));
        return;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_A: sink.StickButton(0, down); break;
          case SDL_CONTROLLER_BUTTON_B: sink.StickButton(1, down); break;
          case SDL_CONTROLLER_BUTTON_X: sink.StickButton(2, down); break;
          case SDL_CONTROLLER_BUTTON_Y: sink.StickButton(3, down); break;
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT: sink.StickAxis(0, 0, down ? -1.0 : 0.0); break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: sink.StickAxis(0, 0, down ? 1.0 : 0.0); break;
          case SDL_CONTROLLER_BUTTON_DPAD_UP: sink.StickAxis(0, 1, down ? -1.0 : 0.0); break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN: sink.StickAxis(0, 1, down ? 1.0 : 0.0); break;
          default: break;
        }
        return;
      }
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        if (!controller_ && e.jbutton.button < 4) sink.StickButton(e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
        return;
      case SDL_JOYDEVICEADDED:
        OpenStick(e.jdevice.which);
        return;
      case SDL_JOYDEVICEREMOVED:
        CloseStick(e.jdevice.which);
        return;
      case SDL_WINDOWEVENT:
        if (Reshaped(e.window)) Draw(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseHeldKeys(sink);
        return;
      default:
        return;
    }
  }

  // One wait of the host's at most; where an end signal cannot cut SDL's
  // own wait short, it is looked at this often while the last text
  // screen is kept.
  static constexpr uint64_t kLongestWaitNs = 1000000000ull;
  static constexpr int kEndSignalLookMs = 200;

  EndSignals endSignals_;  // caught before SDL starts, so that SDL leaves them be
  bool initialised_ = false;
  std::string why_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;
  SDL_Texture* sharp_ = nullptr;
  int sourceW_ = 0, sourceH_ = 0, sharpW_ = 0, sharpH_ = 0;
  SDL_GameController* controller_ = nullptr;
  SDL_Joystick* joystick_ = nullptr;
  HostEvents events_;
  Picture shown_;
  RgbImage image_;
  bool pending_ = false;
  bool fullscreen_ = false;
  bool software_ = false;
  FramePainter painter_;
  SDL_Surface* surface_ = nullptr;  // the window's pixels last drawn into
  int surfaceW_ = 0, surfaceH_ = 0;
  std::vector<PaintRect> painted_;
  std::vector<SDL_Rect> rects_;
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
  bool ended_ = false;  // the player closed the window, or a signal ended the program
  bool swallowEnter_ = false;
  bool held_[0x180] = {};
  uint64_t lastDraw_ = 0;
  uint64_t refreshNs_ = 1000000000ull / 60;
};

}  // namespace

}  // namespace pc

// The module's entry point: the window titled `title`, or null with the
// reason in *why.
extern "C" pc::Backend* kdz_window_make_backend(const char* title, std::string* why) {
  auto backend = std::make_unique<pc::SdlBackend>();
  if (!backend->Open(title)) {
    if (why) *why = backend->Why();
    return nullptr;
  }
  return backend.release();
}
