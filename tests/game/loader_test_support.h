// Shared by the loader tests: recording element builders registered for the
// duration of a test, and game services whose fatal error ends the process
// with the message on stderr (for EXPECT_EXIT).
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "elements/characters/all_elements.h"
#include "engine/game_services.h"
#include "engine/weapon_class.h"
#include "game/element_reset_table.h"
#include "game/element_type_table.h"

namespace loader_test {

struct BuilderCall {
  int32_t typeId;
  int32_t slot;
  int32_t x;
  int32_t y;
  int8_t layer;
  std::vector<int32_t> params;
};

// Every call of a recording builder, in order.
inline std::vector<BuilderCall>& BuilderCalls() {
  static std::vector<BuilderCall> calls;
  return calls;
}

// One recording builder per type id (a builder does not learn its type).
template <int32_t TypeId>
void RecordingBuilder(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params) {
  const ElementTypeRow* row = FindElementType(TypeId);
  std::vector<int32_t> words(params, params + row->parameterWords);
  BuilderCalls().push_back({TypeId, slot, x, y, layer, words});
}

template <size_t... I>
constexpr auto MakeRecordingTable(std::index_sequence<I...>) {
  return std::array<ElementBuilder, sizeof...(I)>{&RecordingBuilder<int32_t(I) + 1>...};
}

// The creature pool's recording builder: type id 0, its one parameter word.
inline void RecordingPoolBuilder(int32_t slot, int32_t x, int32_t y, int8_t layer,
                                 const int32_t* params) {
  BuilderCalls().push_back({0, slot, x, y, layer, {params[0]}});
}

// Registers a recording builder for every type that builds something, and a
// recording creature pool, and puts the previous ones back afterwards.
class ScopedRecordingBuilders {
 public:
  ScopedRecordingBuilders() {
    static constexpr auto table = MakeRecordingTable(std::make_index_sequence<kElementTypeCount>{});
    BuilderCalls().clear();
    for (int32_t id = 1; id <= kElementTypeCount; ++id) {
      if (ElementTypeBuildsNothing(id)) continue;
      saved_.push_back({id, SetElementBuilder(id, table[size_t(id - 1)])});
    }
    savedPool_ = CreaturePool;
    CreaturePool.build = &RecordingPoolBuilder;
    CreaturePool.none = nullptr;
  }
  // Takes the builder of `typeId` away again, as if its module were missing.
  void Unregister(int32_t typeId) { SetElementBuilder(typeId, nullptr); }
  ~ScopedRecordingBuilders() {
    for (const auto& [id, builder] : saved_) SetElementBuilder(id, builder);
    CreaturePool = savedPool_;
    BuilderCalls().clear();
  }

 private:
  std::vector<std::pair<int32_t, ElementBuilder>> saved_;
  CreaturePoolHooks savedPool_;
};

// Fatal errors print their message to stderr and exit with 255.
class ExitingServices : public MinimalServices {
 public:
  [[noreturn]] void FatalError(const char* text, int32_t) override {
    std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
    std::fflush(stderr);
    std::exit(255);
  }
};

// The game's own element builders and resets, the weapons and the creature
// pool list, with `services` installed, for as long as the object lives;
// the previous builders and resets are put back afterwards.
class ScopedMainRoadWorld {
 public:
  explicit ScopedMainRoadWorld(GameServices* services) {
    for (int32_t id = 1; id <= kElementTypeCount; ++id) {
      savedBuilders_.push_back(FindElementType(id)->builder);
      savedResets_.push_back(FindElementReset(id));
    }
    InitHeroineSlotCount();
    RegisterAllElements();
    SetGameServices(services);
    EngineWeapons = new WeaponClass[kWeaponCount];
    GunkPoolList = new PoolList(10);
  }
  ~ScopedMainRoadWorld() {
    for (int32_t m = 0; m < kWeaponCount; ++m) ClearPoolList(&EngineWeapons[m].poolList);
    delete[] EngineWeapons;
    EngineWeapons = nullptr;
    ClearPoolList(GunkPoolList);
    delete GunkPoolList;
    GunkPoolList = nullptr;
    SetGameServices(nullptr);
    for (int32_t id = 1; id <= kElementTypeCount; ++id) {
      if (!ElementTypeBuildsNothing(id)) SetElementBuilder(id, savedBuilders_[size_t(id - 1)]);
      SetElementReset(id, savedResets_[size_t(id - 1)]);
    }
  }
  ScopedMainRoadWorld(const ScopedMainRoadWorld&) = delete;
  ScopedMainRoadWorld& operator=(const ScopedMainRoadWorld&) = delete;

 private:
  std::vector<ElementBuilder> savedBuilders_;
  std::vector<ElementReset> savedResets_;
};

}  // namespace loader_test
