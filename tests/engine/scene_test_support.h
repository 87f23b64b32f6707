// Helpers for the scene framework's tests: recording game services, small
// hand-made animations and scenes, and a raw picture archive writer.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation.h"
#include "engine/collision_grid.h"
#include "engine/emessage.h"
#include "engine/game_services.h"
#include "engine/multi_actor.h"
#include "engine/weapon_class.h"

namespace scene_test {

// Records every call the engine makes to the rest of the game.
class RecordingServices : public GameServices {
 public:
  [[noreturn]] void FatalError(const char* text, int32_t number) override {
    std::fprintf(stderr, "FATAL %d %s\n", static_cast<int>(number), text != nullptr ? text : "");
    std::fflush(stderr);
    std::_Exit(255);
  }
  [[noreturn]] void ExitProgram(int32_t code) override {
    std::fflush(stdout);
    std::_Exit(static_cast<int>(code));
  }
  int32_t LoseAttempt(int32_t kind) override {
    loseAttempts.push_back(kind);
    return loseAttemptResult;
  }
  void StepGoalCounter(int8_t step) override { goalSteps.push_back(step); }
  void ChallengeWon() override { ++challengeWon; }
  void SwitchFixtureOn(int32_t slot) override { fixtureCalls.emplace_back("on", slot); }
  void SwitchFixtureOff(int32_t slot) override { fixtureCalls.emplace_back("off", slot); }
  void StopClock(int32_t slot) override { fixtureCalls.emplace_back("stop clock", slot); }
  void DrawCounter(int32_t value, int32_t x) override { counters.emplace_back(value, x); }
  int32_t SoundHandle(int32_t effect) override {
    return effect >= 0 && effect < 53 ? soundTable[effect] : -1;
  }
  int32_t PlayEffect(int32_t handle) override {
    played.push_back(handle);
    return 1;
  }
  int32_t GraphicsMode() override { return graphicsMode; }
  void OpenAlert(int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                 const char* text, int32_t keepOpen) override {
    alerts.push_back({x, y, text, keepOpen});
  }

  struct AlertCall {
    int32_t x, y;
    std::string text;
    int32_t keepOpen;
  };

  std::vector<int32_t> loseAttempts;
  int32_t loseAttemptResult = MsgStop;
  std::vector<int8_t> goalSteps;
  int32_t challengeWon = 0;
  std::vector<std::pair<std::string, int32_t>> fixtureCalls;  // in call order
  std::vector<std::pair<int32_t, int32_t>> counters;
  // Effect e has handle 100 + e unless set otherwise.
  int32_t soundTable[53] = {};
  std::vector<int32_t> played;
  int32_t graphicsMode = 1;
  std::vector<AlertCall> alerts;

  RecordingServices() {
    for (int32_t e = 0; e < 53; ++e) soundTable[e] = 100 + e;
  }
};

// An animation outside the cache with `durations.size()` frames of w x h
// pixels filled with `colour`, each with its move.
inline Animation* MakeAnimation(int32_t w, int32_t h, std::vector<int32_t> durations,
                                std::vector<std::pair<int32_t, int32_t>> moves = {},
                                uint8_t colour = 1) {
  auto* a = new Animation;
  const int32_t n = static_cast<int32_t>(durations.size());
  a->MakeFrames(n);
  a->width = w;
  a->height = h;
  std::vector<uint8_t> pixels(static_cast<size_t>(w * h), colour);
  for (int32_t i = 0; i < n; ++i) {
    Animation::CopyPixels(a->frames[i], w, h, pixels.data());
    const auto move = i < static_cast<int32_t>(moves.size()) ? moves[i] : std::pair<int32_t, int32_t>{0, 0};
    a->DefineFrame(i, nullptr, move.first, move.second, durations[i]);
  }
  return a;
}

// A scene of n actors made current, with a message cell per actor.
class SceneFixture {
 public:
  explicit SceneFixture(int32_t n) {
    scene = new MultiActor;
    scene->CreateActors(n);
    scene->messageTables.Grow(n);
    previous = CurrentMultiActor;
    CurrentMultiActor = scene;
    HeroineSlot = kNoHeroine;
    HeroineIdleCounter = 0;
    SetGameServices(&services);
    CollisionGrid::Reset();
  }
  ~SceneFixture() {
    delete scene;
    CurrentMultiActor = previous;
    SetGameServices(nullptr);
    HeroineSlot = kNoHeroine;
  }
  SceneFixture(const SceneFixture&) = delete;
  SceneFixture& operator=(const SceneFixture&) = delete;

  SingleActor* Actor(int32_t i) { return scene->GetActor(i); }

  // Gives actor i state s with one part of w x h, class and collision-off word.
  SingleActor* Give(int32_t i, int8_t s, int32_t w, int32_t h, int32_t collisionClass = 0,
                    int32_t collisionOff = 1, std::vector<int32_t> durations = {1}) {
    SingleActor* actor = Actor(i);
    actor->AddStatePart(MakeAnimation(w, h, std::move(durations)), s, 0, 0, collisionClass, 0,
                        collisionOff);
    return actor;
  }

  EachMessage* Entry(int32_t actor, int32_t slot) {
    return scene->MakeMessages(actor)->GetOrCreateEntry(slot);
  }

  MultiActor* scene = nullptr;
  MultiActor* previous = nullptr;
  RecordingServices services;
};

// Writes a picture archive byte by byte: items at the offsets given, the
// directory big-endian at the start.
class RawArchive {
 public:
  void Put(int32_t n, uint32_t offset, std::vector<uint8_t> bytes, uint32_t length = UINT32_MAX) {
    if (entries_.size() <= static_cast<size_t>(n)) entries_.resize(static_cast<size_t>(n) + 1);
    entries_[static_cast<size_t>(n)] = {offset, length == UINT32_MAX ? static_cast<uint32_t>(bytes.size()) : length};
    if (data_.size() < offset + bytes.size()) data_.resize(offset + bytes.size());
    std::memcpy(data_.data() + offset, bytes.data(), bytes.size());
  }
  // A directory entry only.
  void Entry(int32_t n, uint32_t offset, uint32_t length) {
    if (entries_.size() <= static_cast<size_t>(n)) entries_.resize(static_cast<size_t>(n) + 1);
    entries_[static_cast<size_t>(n)] = {offset, length};
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out = data_;
    const size_t dir = entries_.size() * 8;
    if (out.size() < dir) out.resize(dir);
    for (size_t n = 0; n < entries_.size(); ++n) {
      const uint32_t values[2] = {entries_[n].first, entries_[n].second};
      for (int v = 0; v < 2; ++v) {
        for (int b = 0; b < 4; ++b) out[n * 8 + static_cast<size_t>(v * 4 + b)] = static_cast<uint8_t>(values[v] >> (24 - 8 * b));
      }
    }
    return out;
  }
  FILE* Open() const {
    FILE* file = std::tmpfile();
    const std::vector<uint8_t> bytes = Bytes();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
    std::rewind(file);
    return file;
  }

 private:
  std::vector<std::pair<uint32_t, uint32_t>> entries_;
  std::vector<uint8_t> data_;
};

// An animation item: 7 header bytes, then `frames` blocks of w x h, frame k
// filled with colour k + 1.
inline std::vector<uint8_t> AnimationItem(int32_t frames, int32_t w, int32_t h) {
  const size_t block = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint8_t> item(7 + block * static_cast<size_t>(frames), 0xEE);
  for (int32_t k = 0; k < frames; ++k) {
    std::fill_n(item.begin() + 7 + static_cast<std::ptrdiff_t>(block) * k, block, static_cast<uint8_t>(k + 1));
  }
  return item;
}

}  // namespace scene_test
