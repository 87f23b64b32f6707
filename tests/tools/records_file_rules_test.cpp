// The soak run's check of the records file: a file the game wrote passes,
// a cut file or a slot holding what the game never writes is named.
#include "tools/records_file_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/player_records.h"

using namespace kdzdata;

namespace {

Bytes FileOf(const PlayerRecord& record, int32_t slot) {
  Bytes file(size_t(kPlayerSlots) * kPlayerRecordBytes);
  for (int32_t s = 0; s < kPlayerSlots; ++s) EncodePlayerRecord(FreshPlayerRecord(), file.data() + size_t(s) * kPlayerRecordBytes);
  EncodePlayerRecord(record, file.data() + size_t(slot) * kPlayerRecordBytes);
  return file;
}

std::string Verdict(const Bytes& file) {
  Problems problems;
  CheckRecordsFile(file, problems);
  return FormatProblems(problems);
}

}  // namespace

TEST(RecordsFileRules, WhatTheGameWritesPasses) {
  PlayerRecord played = ResetRecordFor("A NAME OF TWENTY-NINE LETTERS");
  played.lastPosition = 4;
  played.positionState[4] = kPositionCompleted;
  played.positionTries[4] = 99;
  played.masterLevel = 0;
  EXPECT_EQ(Verdict(FileOf(played, 8)), "");
  EXPECT_EQ(Verdict(FileOf(FreshPlayerRecord(), 0)), "");
  // Named with Esc at once (an empty name), every level turned down to 0.
  PlayerRecord silent = FreshPlayerRecord();
  silent.playerName[0] = 0;
  silent.lastPosition = 0;
  silent.musicLevel = silent.effectsLevel = silent.masterLevel = 0;
  EXPECT_EQ(Verdict(FileOf(silent, 5)), "");
}

TEST(RecordsFileRules, DamageIsNamed) {
  Bytes cut = FileOf(FreshPlayerRecord(), 0);
  cut.resize(cut.size() - 1);
  EXPECT_NE(Verdict(cut).find("4895 bytes, 4896 needed"), std::string::npos);

  struct Case {
    const char* what;
    void (*damage)(PlayerRecord&);
    const char* named;
  };
  const Case cases[] = {
      {"last position", [](PlayerRecord& r) { r.lastPosition = 5; }, "last position 5"},
      {"state", [](PlayerRecord& r) { r.positionState[7] = 3; }, "position 7 state 3"},
      {"tries", [](PlayerRecord& r) { r.positionTries[2] = 100; }, "position 2 tries 100"},
      {"negative tries", [](PlayerRecord& r) { r.positionTries[0] = -1; }, "position 0 tries -1"},
      {"level", [](PlayerRecord& r) { r.musicLevel = 256; }, "music level 256"},
  };
  for (const Case& c : cases) {
    PlayerRecord r = FreshPlayerRecord();
    c.damage(r);
    const std::string problem = Verdict(FileOf(r, 3));
    EXPECT_NE(problem.find("slot 3"), std::string::npos) << c.what << ": " << problem;
    EXPECT_NE(problem.find(c.named), std::string::npos) << c.what << ": " << problem;
  }
  Bytes unnamed = FileOf(FreshPlayerRecord(), 0);
  for (int32_t i = 0; i < kPlayerNameBytes; ++i) unnamed[size_t(kPlayerRecordBytes) + size_t(i)] = 'A';
  EXPECT_NE(Verdict(unnamed).find("slot 1: name not ended"), std::string::npos) << Verdict(unnamed);
  // A slot of zeros, as a write past the end of a file cut short left them.
  Bytes zeros = FileOf(FreshPlayerRecord(), 0);
  std::fill_n(zeros.begin() + 2 * kPlayerRecordBytes, kPlayerRecordBytes, 0);
  EXPECT_NE(Verdict(zeros).find("slot 2: position 0 not reached"), std::string::npos) << Verdict(zeros);
}
