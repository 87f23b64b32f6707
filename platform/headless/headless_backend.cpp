#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <queue>
#include <thread>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <unistd.h>

#include "platform/environment.h"
#include "platform/headless/png_writer.h"
#include "platform/headless/script.h"
#include "platform/machine_state.h"
#include "platform/regular_file.h"
#include "platform/render.h"

namespace pc {
namespace {

struct Event {
  enum Kind { kByte, kMouse, kButtons, kStick, kFire, kShot, kClose } kind;
  uint64_t at;
  uint64_t order;  // keeps events of one time in the order given
  int a = 0, b = 0;
  double x = 0, y = 0;
  std::string path;
};

// Orders the queue: the earliest event on top, events of one time in the
// order they were added.
struct Later {
  bool operator()(const Event& l, const Event& r) const {
    return l.at != r.at ? l.at > r.at : l.order > r.order;
  }
};

class HeadlessBackend;
HeadlessBackend* g_active = nullptr;

// The frame file, made or emptied; never waited on (a fifo without a
// reader is refused). Null with the reason in `why`.
FILE* OpenFrameFile(const std::string& path, std::string* why) {
  const int fd = OpenOutputFile(path.c_str());
  FILE* file = fd >= 0 ? StreamOn(fd, "w") : nullptr;
  if (file == nullptr) *why = std::strerror(errno);
  return file;
}

// The whole script file. Only a regular file is read, opening it never
// waits (a fifo is refused, not read), and one larger than a script may be
// is refused before it is read.
bool ReadScriptFile(const std::string& path, std::string* text, std::string* why) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  switch (ReadRegularFile(path.c_str(), headless::kScriptBytesMost, bytes, &size)) {
    case ReadResult::Whole:
      text->assign(bytes.begin(), bytes.end());
      return true;
    case ReadResult::NotOpened:
      *why = std::strerror(errno);
      return false;
    case ReadResult::NotRegular:
      *why = "not a regular file";
      return false;
    case ReadResult::TooLarge:
      break;
  }
  *why = std::to_string(size) + " bytes, larger than the " + std::to_string(headless::kScriptBytesMost) +
         " bytes a script may hold";
  return false;
}

// An output of the run that could not be written (a line of the frame file,
// a script's screenshot): the rest of the run would go unrecorded, or on
// without what it was asked to show, so it ends here with `line`. From the
// machine's teardown (`tearingDown`) exit() may be on its way already, so
// that end is immediate.
[[noreturn]] void OutputFailed(const std::string& line, bool tearingDown) {
  dprintf(STDERR_FILENO, "kdz: %s\n", line.c_str());
  if (tearingDown) std::_Exit(kOutputFailedExit);
  std::exit(kOutputFailedExit);
}

[[noreturn]] void FrameFileFailed(const std::string& path, int error, bool tearingDown) {
  OutputFailed("cannot write " + path + " (KDZ_FRAMES): " + std::strerror(error), tearingDown);
}

[[noreturn]] void ShotFailed(const std::string& path, bool tearingDown) {
  OutputFailed("cannot write " + path + " (a shot of KDZ_SCRIPT)", tearingDown);
}

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const HeadlessConfig& config) : config_(config) {
    g_active = this;
    // Both files are settled before the program runs: a run without the
    // input it was given would wait for keys for ever on the virtual clock,
    // and one whose frame file cannot be made would go unrecorded.
    if (!config_.scriptPath.empty()) {
      std::string text, error;
      if (!ReadScriptFile(config_.scriptPath, &text, &error)) {
        std::fprintf(stderr, "kdz: cannot read script %s: %s\n", config_.scriptPath.c_str(), error.c_str());
        std::_Exit(headless::kBadScriptExit);
      } else if (!Load(text, &error)) {
        std::fprintf(stderr, "kdz: %s: %s\n", config_.scriptPath.c_str(), error.c_str());
        std::_Exit(headless::kBadScriptExit);
      }
    }
    if (!config_.framesPath.empty()) {
      std::string why;
      frames_ = OpenFrameFile(config_.framesPath, &why);
      if (!frames_) {
        std::fprintf(stderr, "kdz: cannot write %s (KDZ_FRAMES): %s\n", config_.framesPath.c_str(), why.c_str());
        std::_Exit(kBadEnvironmentExit);
      }
    }
  }

  ~HeadlessBackend() override {
    // Every line was flushed as it was written; the close can still fail,
    // and the file is then not what the run showed. The machine is being
    // torn down, possibly on the way out of exit(), so this ends at once.
    if (frames_ && std::fclose(frames_) != 0) FrameFileFailed(config_.framesPath, errno, true);
    if (g_active == this) g_active = nullptr;
  }

  const char* Name() const override { return "headless"; }
  bool HasPointer() const override { return config_.pointer; }
  bool HasStick() const override { return config_.stick; }
  bool PrefersRealTime() const override { return false; }

  // Pictures are hashed only for someone who asked: the frame file or a
  // test's frame list. Screenshots render the machine's copy of the last
  // picture when they are taken.
  void Present(const Picture& picture) override {
    if (!frames_ && !config_.recordFrames) return;
    uint64_t hash = HashPicture(picture);
    if (config_.recordFrames) frameLog_.push_back({picture.time, hash});
    if (frames_) {
      // Flushed line by line: kept even when the run is cut short.
      if (std::fprintf(frames_, "%" PRIu64 " %016" PRIx64 "\n", TicksOf(picture.time), hash) < 0 ||
          std::fflush(frames_) != 0) {
        const int error = errno;
        std::fclose(frames_);
        frames_ = nullptr;
        closed_ = true;  // the script's events after the end find nobody either
        FrameFileFailed(config_.framesPath, error, false);
      }
    }
  }

  void Poll(uint64_t now, InputSink& sink) override {
    while (!events_.empty() && events_.top().at <= now) {
      Event e = events_.top();
      events_.pop();
      switch (e.kind) {
        case Event::kByte: sink.ScanCode(uint8_t(e.a)); break;
        case Event::kMouse: sink.Pointer(double(e.a) / 320.0, double(e.b) / 200.0); break;
        case Event::kButtons: sink.PointerButtons(unsigned(e.a)); break;
        case Event::kStick:
          sink.StickAxis(e.a, 0, e.x);
          sink.StickAxis(e.a, 1, e.y);
          break;
        case Event::kFire: sink.StickButton(e.a, e.b != 0); break;
        case Event::kShot:
          if (!Shot(e.path.c_str(), detail::LastShownPicture())) {
            closed_ = true;  // the script's events after the end find nobody either
            ShotFailed(e.path, false);
          }
          break;
        case Event::kClose:
          // Like closing the window: the program ends here, the machine is
          // torn down on the way out.
          closed_ = true;
          std::exit(e.a);
      }
    }
    if (events_.empty() && now >= RunOnEnd()) {
      // Straight to the host's stream: the console would also write it
      // onto the text screen the run leaves.
      dprintf(STDERR_FILENO,
              "kdz: input script ended at tick %" PRIu64 "; the run was stopped after %" PRIu64
              " minutes of machine time without input\n",
              lastTick_, headless::kScriptRunOnNs / (60 * detail::kNsPerSecond));
      closed_ = true;
      std::exit(headless::kScriptEndedExit);
    }
  }

  // The script's events after the program's end: shots take the kept
  // screen, a key press, a click or a close dismisses it, the rest finds
  // nobody listening.
  void KeepTextScreen(const Picture& picture) override {
    if (closed_) return;
    while (!events_.empty()) {
      const Event e = events_.top();
      events_.pop();
      // The program has ended: exit() may be on its way already.
      if (e.kind == Event::kShot && !Shot(e.path.c_str(), picture)) ShotFailed(e.path, true);
      const bool keyPress = e.kind == Event::kByte && e.a < 0x80 && e.a != 0xE0;
      if (keyPress || (e.kind == Event::kButtons && e.a != 0) || e.kind == Event::kClose) break;
    }
    events_ = {};
  }

  uint64_t NextInputTime() const override {
    return events_.empty() ? RunOnEnd() : events_.top().at;
  }

  // When a run whose script has no more to give is stopped; never for a
  // machine without a script file (tests that queue input themselves).
  uint64_t RunOnEnd() const {
    if (config_.scriptPath.empty()) return detail::kNever;
    return headless::TickTime(lastTick_) + headless::kScriptRunOnNs;
  }

  void Wait(uint64_t ns) override {
    std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
  }

  void Add(Event e) {
    e.order = next_++;
    events_.push(std::move(e));
  }

  bool Load(const std::string& text, std::string* error);

  bool Shot(const char* path, const Picture& picture) const {
    RgbImage image;
    RenderPicture(picture, image);
    return WritePng(path, image);
  }

  const std::vector<headless::FrameRecord>& FrameLog() const { return frameLog_; }
  HeadlessConfig& Config() { return config_; }

  static uint64_t TicksOf(uint64_t ns) {
    return uint64_t((unsigned __int128)ns * detail::kPitHz / (8522ull * detail::kNsPerSecond));
  }

 private:
  HeadlessConfig config_;
  FILE* frames_ = nullptr;
  // A heap: adding and delivering an event take logarithmic time, so a long
  // script costs time in proportion to its length.
  std::priority_queue<Event, std::vector<Event>, Later> events_;
  uint64_t next_ = 0;
  std::vector<headless::FrameRecord> frameLog_;
  bool closed_ = false;  // a scripted close ended the program
  uint64_t lastTick_ = 0;  // of the script's last event
};

bool Fail(std::string* error, int line, const std::string& what) {
  if (error) *error = "line " + std::to_string(line) + ": " + what;
  return false;
}

bool HeadlessBackend::Load(const std::string& text, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);  // comment to line end
    std::istringstream in(line);
    std::string first;
    if (!(in >> first)) continue;
    char* end = nullptr;
    errno = 0;
    unsigned long long tick = std::strtoull(first.c_str(), &end, 10);
    if (!end || *end || !std::isdigit(static_cast<unsigned char>(first[0]))) return Fail(error, number, "tick expected");
    // A later tick's machine time would not fit the clock and would come
    // round to the start.
    if (errno == ERANGE || tick > headless::kLastScriptTick) {
      return Fail(error, number, "tick beyond " + std::to_string(headless::kLastScriptTick));
    }
    uint64_t at = headless::TickTime(tick);
    std::string verb;
    in >> verb;
    Event e{};
    e.at = at;
    if (verb == "down" || verb == "up" || verb == "press") {
      std::string key;
      in >> key;
      std::vector<uint8_t> codes = headless::KeyCodes(key);
      if (codes.empty()) return Fail(error, number, "unknown key '" + key + "'");
      if (verb != "up") {
        for (uint8_t c : codes) { e.kind = Event::kByte; e.a = c; Add(e); }
      }
      if (verb != "down") {
        for (size_t i = 0; i < codes.size(); ++i) {
          e.kind = Event::kByte;
          e.a = i + 1 == codes.size() ? codes[i] | 0x80 : codes[i];
          Add(e);
        }
      }
    } else if (verb == "byte") {
      std::string v;
      in >> v;
      unsigned long b = std::strtoul(v.c_str(), &end, 16);
      if (v.empty() || *end || b > 0xFF) return Fail(error, number, "byte in hex expected");
      e.kind = Event::kByte;
      e.a = int(b);
      Add(e);
    } else if (verb == "mouse") {
      if (!(in >> e.a >> e.b) || e.a < 0 || e.a > 319 || e.b < 0 || e.b > 199) {
        return Fail(error, number, "mouse x 0-319 y 0-199 expected");
      }
      e.kind = Event::kMouse;
      Add(e);
    } else if (verb == "buttons") {
      if (!(in >> e.a) || e.a < 0 || e.a > 7) return Fail(error, number, "buttons mask 0-7 expected");
      e.kind = Event::kButtons;
      Add(e);
    } else if (verb == "stick") {
      if (!(in >> e.a >> e.x >> e.y) || e.a < 0 || e.a > 1 || !(e.x >= -1 && e.x <= 1 && e.y >= -1 && e.y <= 1)) {
        return Fail(error, number, "stick n 0-1 x y from -1 to 1 expected");
      }
      e.kind = Event::kStick;
      Add(e);
    } else if (verb == "fire") {
      std::string state;
      if (!(in >> e.a >> state) || e.a < 0 || e.a > 3 || (state != "down" && state != "up")) {
        return Fail(error, number, "fire b down|up expected");
      }
      e.kind = Event::kFire;
      e.b = state == "down";
      Add(e);
    } else if (verb == "shot") {
      if (!(in >> e.path)) return Fail(error, number, "file name expected");
      e.kind = Event::kShot;
      Add(e);
    } else if (verb == "close") {
      e.kind = Event::kClose;
      e.a = 0;
      if (std::string code; in >> code) {
        const long value = std::strtol(code.c_str(), &end, 10);
        if (!std::isdigit(static_cast<unsigned char>(code[0])) || *end || value > 255) {
          return Fail(error, number, "exit code 0-255 expected");
        }
        e.a = int(value);
      }
      Add(e);
    } else {
      return Fail(error, number, "unknown event '" + verb + "'");
    }
    std::string rest;
    if (in >> rest) return Fail(error, number, "unexpected '" + rest + "'");
    lastTick_ = std::max<uint64_t>(lastTick_, tick);
  }
  return true;
}

HeadlessBackend* Active() { return g_active; }

}  // namespace

HeadlessConfig HeadlessConfigFromEnvironment() {
  HeadlessConfig c;
  if (const char* v = EnvironmentValue("KDZ_SCRIPT")) c.scriptPath = v;
  if (const char* v = EnvironmentValue("KDZ_FRAMES")) c.framesPath = v;
  c.pointer = EnvironmentFlag("KDZ_MOUSE", true);
  c.stick = EnvironmentFlag("KDZ_STICK", false);
  return c;
}

std::unique_ptr<Backend> MakeHeadlessBackend(const HeadlessConfig& config) {
  return std::make_unique<HeadlessBackend>(config);
}

namespace headless {

uint64_t TickTime(uint64_t tick) {
  return uint64_t((unsigned __int128)tick * 8522u * detail::kNsPerSecond / detail::kPitHz);
}

bool LoadScript(const std::string& text, std::string* error) {
  if (!Active()) {
    if (error) *error = "no headless machine is running";
    return false;
  }
  return Active()->Load(text, error);
}

namespace {
void Queue(Event e) {
  if (Active()) Active()->Add(std::move(e));
}
}  // namespace

void KeyByteAt(uint64_t at, uint8_t byte) { Queue({Event::kByte, at, 0, byte, 0, 0, 0, {}}); }
void MouseAt(uint64_t at, int x, int y) { Queue({Event::kMouse, at, 0, x, y, 0, 0, {}}); }
void MouseButtonsAt(uint64_t at, unsigned buttons) { Queue({Event::kButtons, at, 0, int(buttons & 7), 0, 0, 0, {}}); }
void StickAt(uint64_t at, int stick, double x, double y) { Queue({Event::kStick, at, 0, stick, 0, x, y, {}}); }
void StickButtonAt(uint64_t at, int button, bool down) { Queue({Event::kFire, at, 0, button, down ? 1 : 0, 0, 0, {}}); }
void ShotAt(uint64_t at, const std::string& path) { Queue({Event::kShot, at, 0, 0, 0, 0, 0, path}); }

void SetPointerPresent(bool present) {
  if (Active()) Active()->Config().pointer = present;
  detail::M().mousePresent = present;
}

void SetStickPresent(bool present) {
  if (Active()) Active()->Config().stick = present;
}

void RecordFrames(bool on) {
  if (Active()) Active()->Config().recordFrames = on;
}

const std::vector<FrameRecord>& Frames() {
  static const std::vector<FrameRecord> none;
  return Active() ? Active()->FrameLog() : none;
}

bool SaveScreenshot(const char* path) { return Active() && Active()->Shot(path, detail::LastShownPicture()); }

void RunUntil(uint64_t until) {
  while (MachineRunning() && Now() < until) {
    uint64_t next = detail::NextEventTime();
    if (next > until) {
      detail::AdvanceTo(until);
    } else {
      Idle();
    }
  }
}

void RunTicks(uint64_t ticks) { RunUntil(Now() + TickTime(ticks)); }

}  // namespace headless
}  // namespace pc
