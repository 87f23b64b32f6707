// Scripted runs: input at given ticks, frame hashes, screenshots, the
// program's exit, the shared real-mode memory and the real-time clock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/script.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"

namespace {

volatile uint32_t g_ticks = 0;
volatile int g_lastScan = -1;

void Tick() {
  g_ticks = g_ticks + 1;
  pc::Out(0x20, 0x20);
}

void Keyboard() {
  g_lastScan = pc::In(0x60);
  pc::Out(0x20, 0x20);
}

void SetMode(uint8_t mode) {
  pc::Regs r;
  r.set_ax(mode);
  pc::Int86(0x10, r);
}

// A little program: draws a bar whose colour follows the last key, for
// `frames` frames of 6 ticks each.
std::vector<pc::headless::FrameRecord> RunScript(const std::string& script, const char* shot = nullptr) {
  pc::StartMachine({});
  pc::headless::RecordFrames(true);
  g_ticks = 0;
  g_lastScan = -1;
  pc::SetVect(8, Tick);
  pc::SetVect(9, Keyboard);
  pc::Out(0x43, 0x36);
  pc::Out(0x40, 0x4A);
  pc::Out(0x40, 0x21);
  SetMode(0x13);
  std::string error;
  EXPECT_TRUE(pc::headless::LoadScript(script, &error)) << error;
  if (shot) pc::headless::ShotAt(pc::headless::TickTime(119), shot);
  uint8_t* video = pc::Linear(pc::kVideoMemory);
  for (int frame = 0; frame < 20; ++frame) {
    uint32_t until = g_ticks + 6;
    std::memset(video + 320 * 50, uint8_t(g_lastScan < 0 ? 1 : g_lastScan), 320 * 20);
    video[frame] = 15;
    while (g_ticks < until) pc::Idle();
  }
  std::vector<pc::headless::FrameRecord> frames = pc::headless::Frames();
  pc::StopMachine();
  return frames;
}

const char kScript[] =
    "# a few keys\n"
    "10 press space\n"
    "30 down left\n"
    "45 up left\n"
    "60 byte 1c\n"
    "80 mouse 100 50\n"
    "80 buttons 1\n";

TEST(HeadlessTest, SameScriptGivesSameFrameHashes) {
  auto first = RunScript(kScript);
  auto second = RunScript(kScript);
  ASSERT_GE(first.size(), 20u);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].time, second[i].time) << i;
    EXPECT_EQ(first[i].hash, second[i].hash) << i;
  }
  auto other = RunScript("10 press a\n");
  bool differs = other.size() != first.size();
  for (size_t i = 0; !differs && i < first.size(); ++i) differs = other[i].hash != first[i].hash;
  EXPECT_TRUE(differs);
}

TEST(HeadlessTest, EnvironmentNamesScriptAndFrameFile) {
  std::string base = "/tmp/kdz-env-" + std::to_string(getpid());
  std::string script = base + ".txt", frames = base + ".frames";
  FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("5 press esc\n", f);
  std::fclose(f);
  setenv("KDZ_SCRIPT", script.c_str(), 1);
  setenv("KDZ_FRAMES", frames.c_str(), 1);
  pc::StartMachine({});
  unsetenv("KDZ_SCRIPT");
  unsetenv("KDZ_FRAMES");
  pc::headless::RecordFrames(true);
  pc::SetVect(9, Keyboard);
  g_lastScan = -1;
  SetMode(0x13);
  for (int i = 0; i < 3; ++i) {
    pc::Linear(pc::kVideoMemory)[i] = uint8_t(i + 1);
    pc::headless::RunTicks(10);
  }
  EXPECT_EQ(g_lastScan, 0x81);
  std::vector<pc::headless::FrameRecord> shown = pc::headless::Frames();
  pc::StopMachine();
  f = std::fopen(frames.c_str(), "r");
  ASSERT_NE(f, nullptr);
  unsigned long long tick = 0, hash = 0;
  size_t lines = 0;
  while (std::fscanf(f, "%llu %llx", &tick, &hash) == 2) {
    ASSERT_LT(lines, shown.size());
    EXPECT_EQ(hash, shown[lines].hash);
    EXPECT_EQ(pc::headless::TickTime(tick) <= shown[lines].time, true);
    ++lines;
  }
  std::fclose(f);
  EXPECT_EQ(lines, shown.size());
  EXPECT_EQ(lines, 3u);  // one picture per change of video memory
  std::remove(script.c_str());
  std::remove(frames.c_str());
}

void SetDac(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  pc::Out(0x3C8, index);
  pc::Out(0x3C9, r);
  pc::Out(0x3C9, g);
  pc::Out(0x3C9, b);
}

// A picture is one of the machine's refreshes: whatever changed in video
// memory or the DAC since the last one shows as one new picture at the
// refresh, whether the page, the palette or both changed, and a refresh
// that finds nothing new shows nothing. Equal pictures hash equal.
TEST(HeadlessTest, PicturesFollowThePageAndThePalette) {
  pc::StartMachine({});
  pc::headless::RecordFrames(true);
  SetMode(0x13);
  uint8_t* video = pc::Linear(pc::kVideoMemory);
  pc::headless::RunTicks(2);
  const size_t start = pc::headless::Frames().size();
  ASSERT_GE(start, 1u);
  uint8_t before[2][3];
  for (int e = 0; e < 2; ++e) {
    pc::Out(0x3C7, e == 0 ? 200 : 255);
    for (uint8_t& c : before[e]) c = pc::In(0x3C9);
  }
  struct Step {
    const char* what;
    std::function<void()> change;
    bool newPicture;
  };
  const Step steps[] = {
      {"a pixel", [&] { video[320 * 100 + 7] = 9; }, true},
      {"nothing", [] {}, false},
      {"the same byte again", [&] { video[320 * 100 + 7] = 9; }, false},
      {"one DAC component", [] { SetDac(200, 1, 2, 3); }, true},
      {"the same DAC entry again", [] { SetDac(200, 1, 2, 3); }, false},
      {"the last pixel", [&] { video[63999] = 4; }, true},
      {"both back", [&] { video[320 * 100 + 7] = 0; video[63999] = 0; }, true},
      {"an unused DAC entry", [] { SetDac(255, 63, 0, 0); }, true},
  };
  size_t expected = start;
  for (const Step& step : steps) {
    step.change();
    pc::headless::RunTicks(2);  // at least one refresh
    expected += step.newPicture ? 1 : 0;
    EXPECT_EQ(pc::headless::Frames().size(), expected) << step.what;
  }
  const std::vector<pc::headless::FrameRecord> f = pc::headless::Frames();
  ASSERT_EQ(f.size(), start + 5);
  // The pixel alone, the palette on top, the other pixel, both pixels back
  // (the first picture with the new palette), the last palette entry.
  EXPECT_NE(f[start].hash, f[start - 1].hash);
  EXPECT_NE(f[start + 1].hash, f[start].hash);
  EXPECT_NE(f[start + 2].hash, f[start + 1].hash);
  EXPECT_NE(f[start + 3].hash, f[start + 2].hash);
  EXPECT_NE(f[start + 4].hash, f[start + 3].hash);
  // The same picture again hashes as it did: with the two palette entries
  // back as well, the first picture's hash comes back.
  SetDac(200, before[0][0], before[0][1], before[0][2]);
  SetDac(255, before[1][0], before[1][1], before[1][2]);
  pc::headless::RunTicks(2);
  ASSERT_EQ(pc::headless::Frames().size(), start + 6);
  EXPECT_EQ(pc::headless::Frames().back().hash, f[start - 1].hash);
  pc::StopMachine();
}

TEST(HeadlessTest, ScriptKeysArriveAtTheirTick) {
  pc::StartMachine({});
  pc::SetVect(9, Keyboard);
  g_lastScan = -1;
  ASSERT_TRUE(pc::headless::LoadScript("140 down up\n"));
  pc::headless::RunUntil(pc::headless::TickTime(140) - 1);
  EXPECT_EQ(g_lastScan, -1);
  pc::headless::RunUntil(pc::headless::TickTime(140));
  EXPECT_EQ(g_lastScan, 0xE0);  // the grey key's prefix first, at its tick
  pc::headless::RunUntil(pc::Now() + 1000000);  // the next byte a millisecond later
  EXPECT_EQ(g_lastScan, 0x48);
  pc::StopMachine();
}

TEST(HeadlessTest, BadScriptLinesAreReported) {
  pc::StartMachine({});
  const char* bad[] = {"x press a", "5 press nokey", "5 fly", "5 byte 1ff", "5 stick 2 0 0", "5 press a extra",
                       // positions outside the screen and the stick's range
                       "5 mouse 320 0", "5 mouse -1 0", "5 mouse 0 200", "5 mouse 0 -1", "5 stick 0 1.5 0",
                       "5 stick 1 0 -1.01", "5 mouse 1.5 0",
                       // an exit code that does not fit an int, or not the exit status's byte
                       "5 close 4294967303", "5 close 99999999999999999999", "5 close 256", "5 close -1",
                       "5 close +7", "5 close 7x",
                       // ticks whose machine time wraps round to the start
                       "1099511627776 press a", "2580000000000 close 0", "18446744073709551616 press a"};
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(pc::headless::LoadScript(line, &error)) << line;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
  pc::StopMachine();
}

TEST(HeadlessTest, TheLastTickAndTheWholeExitRangeAreTaken) {
  pc::StartMachine({});
  std::string error;
  EXPECT_TRUE(pc::headless::LoadScript("1099511627775 press a\n1099511627775 close 255\n5 close 0\n5 close\n", &error))
      << error;
  pc::StopMachine();
}

TEST(HeadlessTest, CommentsRunToTheLineEnd) {
  pc::StartMachine({});
  pc::SetVect(9, Keyboard);
  g_lastScan = -1;
  std::string error;
  ASSERT_TRUE(pc::headless::LoadScript("# whole line\n5 press a   # after an event\n", &error)) << error;
  pc::headless::RunUntil(pc::headless::TickTime(5) + 5000000);
  EXPECT_EQ(g_lastScan, 0x9E);  // a's break code: both bytes came
  pc::StopMachine();
}

// A program given a script it cannot use ends at once instead of waiting
// for input that never comes.
TEST(HeadlessDeathTest, AnUnusableScriptEndsTheProgram) {
  std::string script = "/tmp/kdz-bad-script-" + std::to_string(getpid()) + ".txt";
  FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("5 fly\n", f);
  std::fclose(f);
  // Taken as an int, this code would end the program with exit code 7.
  const std::string wideCode = script + ".close";
  f = std::fopen(wideCode.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("5 close 4294967303\n", f);
  std::fclose(f);
  for (const std::string& path : {script, script + ".missing", wideCode}) {
    EXPECT_EXIT(
        {
          setenv("KDZ_SCRIPT", path.c_str(), 1);
          pc::StartMachine({});
        },
        ::testing::ExitedWithCode(pc::headless::kBadScriptExit), "kdz: ")
        << path;
  }
  std::remove(script.c_str());
  std::remove(wideCode.c_str());
}

TEST(HeadlessTest, ScreenshotIsAPng) {
  std::string path = "/tmp/kdz-shot-" + std::to_string(getpid()) + ".png";
  RunScript(kScript, path.c_str());
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[24] = {};
  ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
  EXPECT_EQ(head[19], 64);   // width 320
  EXPECT_EQ(head[23], 200);  // height 200
}

// Runs `body` in a child process and returns what it wrote to stdout.
template <typename F>
std::string ChildOutput(F body, int* status) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    body();
    _exit(99);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  close(fds[0]);
  waitpid(pid, status, 0);
  return out;
}

TEST(HeadlessTest, ProgramEndingInTextModePrintsTheTextScreen) {
  int status = 0;
  std::string out = ChildOutput(
      [] {
        pc::StartMachine({.backend = "headless", .program = true});
        SetMode(0x02);
        const char* text = "Thanks \xC4\xC4 bye";
        uint8_t* cells = pc::Linear(pc::kTextMemory + (2 * 80 + 3) * 2);
        for (size_t i = 0; i < std::strlen(text); ++i) cells[i * 2] = uint8_t(text[i]);
        std::exit(255);  // ends without stopping the machine itself
      },
      &status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(out, "\n\n   Thanks \u2500\u2500 bye\n");
}

TEST(HeadlessTest, ScriptCanCloseTheProgram) {
  int status = 0;
  std::string out = ChildOutput(
      [] {
        pc::StartMachine({.backend = "headless", .program = true});
        pc::headless::LoadScript("140 close 7\n");
        const uint8_t cells[] = {'b', 0x07, 'y', 0x07, 'e', 0x07};
        std::memcpy(pc::Linear(pc::kTextMemory), cells, sizeof cells);
        for (;;) pc::Idle();  // a program that would wait for ever
      },
      &status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(out, "bye\n");
}

// The program's standard output is the console: in text mode what it
// prints lands on the text screen as well, line characters included, and
// reaches the terminal once; in graphics mode it reaches the terminal only.
TEST(HeadlessTest, WhatTheProgramPrintsIsOnTheTextScreenAndPrintedOnce) {
  struct Case {
    uint8_t mode;
    const char* printed;
    const char* screenRow1;  // row 1 of the text screen afterwards
  } cases[] = {
      {0x02, "Error\nrule \u2500\u2500\nend", "rule \xC4\xC4"},
      {0x13, "in graphics\n", nullptr},
  };
  for (const Case& c : cases) {
    int status = 0;
    const std::string out = ChildOutput(
        [&c] {
          pc::StartMachine({.backend = "headless", .program = true});
          SetMode(c.mode);
          std::vector<uint8_t> video(pc::Linear(pc::kVideoMemory), pc::Linear(pc::kVideoMemory) + 64000);
          std::fputs(c.printed, stdout);
          std::fflush(stdout);
          bool ok;
          if (c.screenRow1) {
            const uint8_t* row = pc::Linear(pc::kTextMemory + 160);
            ok = std::memcmp(pc::Linear(pc::kTextMemory), "E\x07r\x07r\x07o\x07r\x07", 10) == 0;
            for (size_t i = 0; i < std::strlen(c.screenRow1); ++i) ok = ok && row[i * 2] == uint8_t(c.screenRow1[i]);
            // The cursor after "end" on row 2 (BIOS data area).
            ok = ok && *pc::Linear(0x450) == 3 && *pc::Linear(0x451) == 2;
          } else {
            ok = std::memcmp(video.data(), pc::Linear(pc::kVideoMemory), video.size()) == 0;
          }
          std::exit(ok ? 0 : 1);
        },
        &status);
    ASSERT_TRUE(WIFEXITED(status)) << int(c.mode);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the screen after printing in mode " << int(c.mode);
    EXPECT_EQ(out, c.printed) << "on the terminal once, not again from the screen at the end";
  }
}

// After the program's end the script's remaining shots take the kept text
// screen until a key press dismisses it.
TEST(HeadlessTest, ShotsAfterTheEndTakeTheTextScreenUntilAKey) {
  const std::string dir = ::testing::TempDir() + "kept_" + std::to_string(getpid());
  std::string kept = dir + "_kept.png", late = dir + "_late.png";
  int status = 0;
  ChildOutput(
      [&] {
        pc::StartMachine({.backend = "headless", .program = true});
        pc::headless::LoadScript("500 shot " + kept + "\n600 up a\n700 press a\n800 shot " + late + "\n");
        std::fputs("Bye\n", stdout);
        std::exit(0);
      },
      &status);
  ASSERT_TRUE(WIFEXITED(status));
  FILE* f = std::fopen(kept.c_str(), "rb");
  ASSERT_NE(f, nullptr) << "the shot after the end";
  unsigned char head[24] = {};
  ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
  std::fclose(f);
  EXPECT_EQ(head[18] << 8 | head[19], 640) << "the text screen";
  EXPECT_NE(access(late.c_str(), F_OK), 0) << "dismissed by the key press before it";
  std::remove(kept.c_str());
  std::remove(late.c_str());
}

TEST(HeadlessTest, ProgramEndingInGraphicsModePrintsNothing) {
  int status = 0;
  std::string out = ChildOutput(
      [] {
        pc::StartMachine({.backend = "headless", .program = true});
        SetMode(0x13);
        pc::StopMachine();
        std::exit(0);
      },
      &status);
  EXPECT_EQ(out, "");
}

TEST(HeadlessTest, SharedMemoryKeepsVectorsAcrossProcesses) {
  int fd = pc::CreateSharedMemory();
  ASSERT_GE(fd, 0);
  pc::StartMachine({.sharedMemoryFd = fd});
  pc::SetRealVector(0x61, 0x12340010);
  std::memcpy(pc::Linear(0x12350), "STK", 3);
  pc::StopMachine();
  int status = 0;
  ChildOutput(
      [fd] {
        pc::StartMachine({.sharedMemoryFd = fd});
        bool ok = pc::GetRealVector(0x61) == 0x12340010 && std::memcmp(pc::Linear(0x12350), "STK", 3) == 0;
        pc::SetRealVector(0x62, 0xABCD0001);
        pc::StopMachine();
        _exit(ok ? 0 : 1);
      },
      &status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  pc::StartMachine({.sharedMemoryFd = fd});
  EXPECT_EQ(pc::GetRealVector(0x62), 0xABCD0001u);
  pc::StopMachine();
  // Private memory starts fresh.
  pc::StartMachine({});
  EXPECT_EQ(pc::GetRealVector(0x62), 0u);
  pc::StopMachine();
  close(fd);
}

TEST(HeadlessTest, ConventionalBlocksAreSharedWithTheOtherProcess) {
  int fd = pc::CreateSharedMemory();
  ASSERT_GE(fd, 0);
  pc::StartMachine({.sharedMemoryFd = fd});
  const uint16_t mine = pc::AllocConventional(4096);
  ASSERT_NE(mine, 0);
  int status = 0;
  ChildOutput(
      [fd, mine] {
        pc::StartMachine({.sharedMemoryFd = fd});
        uint16_t theirs = pc::AllocConventional(4096);
        bool apart = theirs != 0 && (theirs >= mine + 256 || theirs + 256 <= mine);
        pc::StopMachine();
        _exit(apart ? 0 : 1);
      },
      &status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The child's block is still taken; after freeing ours, ours comes back first.
  uint16_t again = pc::AllocConventional(4096);
  EXPECT_NE(again, mine);
  pc::FreeConventional(mine);
  EXPECT_EQ(pc::AllocConventional(16), mine);
  pc::StopMachine();
  close(fd);
}

TEST(HeadlessTest, SharedMemoryDescriptorOfTheWrongKindIsRefused) {
  std::string path = "/tmp/kdz-short-" + std::to_string(getpid());
  FILE* f = std::fopen(path.c_str(), "w+");
  ASSERT_NE(f, nullptr);
  std::fputs("short", f);
  std::fflush(f);
  pc::StartMachine({.sharedMemoryFd = fileno(f)});  // too short to map: private memory
  pc::SetRealVector(0xFF, 0x12345678);
  *pc::Linear(0xFFFFF) = 1;
  EXPECT_EQ(pc::GetRealVector(0xFF), 0x12345678u);
  pc::StopMachine();
  std::fclose(f);
  std::remove(path.c_str());
}

TEST(HeadlessTest, StickPositionsOutsideTheRangeAreHarmless) {
  pc::StartMachine({});
  pc::headless::SetStickPresent(true);
  pc::headless::StickAt(0, 0, std::nan(""), std::numeric_limits<double>::infinity());
  pc::headless::MouseAt(0, -5000, 99999);
  pc::headless::RunTicks(1);
  pc::Out(0x201, 0);
  int reads = 0;
  while ((pc::In(0x201) & 3) && reads < 5000) ++reads;
  EXPECT_LT(reads, 5000);
  pc::Regs r;
  r.set_ax(3);
  pc::Int86(0x33, r);
  EXPECT_EQ(r.cx(), 0);
  EXPECT_EQ(r.dx(), 199);
  pc::StopMachine();
}

TEST(HeadlessTest, RealTimeClockNeverRunsAheadOfTheHost) {
  pc::StartMachine({.realTime = true});
  pc::SetVect(8, Tick);
  g_ticks = 0;
  pc::Out(0x43, 0x36);
  pc::Out(0x40, 0x4A);
  pc::Out(0x40, 0x21);
  auto start = std::chrono::steady_clock::now();
  while (g_ticks < 14) pc::Idle();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 14 * 8522.0 / 1193182.0 - 0.001);
  pc::StopMachine();
}

TEST(HeadlessTest, RealTimeClockSkipsALongStall) {
  pc::StartMachine({.realTime = true});
  pc::SetVect(8, Tick);
  pc::Out(0x43, 0x36);
  pc::Out(0x40, 0x4A);
  pc::Out(0x40, 0x21);
  pc::Idle();
  g_ticks = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // no wait point meanwhile
  pc::Idle();
  // 1.2 s would be 168 ticks; the machine lags the host by half a second at most.
  EXPECT_LE(g_ticks, 72u);
  EXPECT_GE(g_ticks, 60u);
  pc::StopMachine();
}

// In real time the machine wakes for what is due: with only the timer
// running, once a tick; the refresh and its retrace wake it only while
// the program watches the status port, and then the port's edges come at
// their times.
TEST(HeadlessTest, RealTimeWakesForTheRetraceOnlyWhileItIsWatched) {
  pc::StartMachine({.realTime = true});
  pc::SetVect(8, Tick);
  pc::Out(0x43, 0x36);
  pc::Out(0x40, 0x4A);
  pc::Out(0x40, 0x21);
  g_ticks = 0;
  int idles = 0;
  while (g_ticks < 28) {
    pc::Idle();
    ++idles;
  }
  // 28 ticks take 0.2 s, in which 14 refreshes start and end their retrace.
  EXPECT_LE(idles, 34);
  // Waiting for the retrace to begin, then to end, as a program does.
  for (int frame = 0; frame < 5; ++frame) {
    while (pc::In(0x3DA) & 0x08) {
    }
    while (!(pc::In(0x3DA) & 0x08)) {
    }
    const uint64_t begun = pc::Now();
    const uint64_t refresh = begun * 70 / 1000000000ull;  // the refresh whose retrace it is
    EXPECT_LT(begun - refresh * 1000000000ull / 70, 1430000u) << frame;
    while (pc::In(0x3DA) & 0x08) {
    }
    EXPECT_GE(pc::Now(), refresh * 1000000000ull / 70 + 1430000u) << frame;
  }
  pc::StopMachine();
}

TEST(HeadlessTest, GreyKeysCarryTheirPrefix) {
  struct Case {
    const char* name;
    std::vector<uint8_t> codes;
  } cases[] = {{"up", {0xE0, 0x48}}, {"kp8", {0x48}}, {"enter", {0x1C}}, {"kpenter", {0xE0, 0x1C}},
               {"a", {0x1E}},        {"1", {0x02}},   {"0x39", {0x39}}, {"0x80", {}},
               // in hex: the make code, or E0 and the make code as one number
               {"0xe048", {0xE0, 0x48}}, {"0xE01C", {0xE0, 0x1C}}, {"0xe0", {}}, {"0xe080", {}}, {"0xe000", {}},
               {"0xe148", {}}, {"0x+39", {}}, {"0x 39", {}}, {"0x-39", {}}, {"0x0", {}}};
  for (const Case& c : cases) EXPECT_EQ(pc::headless::KeyCodes(c.name), c.codes) << c.name;
  // A grey key in hex is pressed and released as its name is.
  for (const char* line : {"5 press up\n", "5 press 0xe048\n"}) {
    pc::StartMachine({});
    std::vector<int> bytes;
    static std::vector<int>* g_seen = nullptr;
    g_seen = &bytes;
    pc::SetVect(9, [] {
      g_seen->push_back(pc::In(0x60));
      pc::Out(0x20, 0x20);
    });
    std::string error;
    EXPECT_TRUE(pc::headless::LoadScript(line, &error)) << line << error;
    pc::headless::RunTicks(10);
    EXPECT_EQ(bytes, (std::vector<int>{0xE0, 0x48, 0xE0, 0xC8})) << line;
    pc::StopMachine();
  }
  EXPECT_EQ(pc::SdlScancodeToSet1(82 /* SDL up arrow */), 0x148);
  EXPECT_EQ(pc::SdlScancodeToSet1(96 /* SDL keypad 8 */), 0x48);
}

}  // namespace
