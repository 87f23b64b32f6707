/*
 * Cuts a SoundFont 2 file down to what a set of songs play. PresetsPlayedBy replays each song's
 * bank selects, program changes and note-ons to find the presets and key spans used; CutSoundFont
 * keeps each wanted preset's zones narrowed to its span, the instruments those zones reach with
 * the keys they reach them on, and the samples the surviving instrument zones name plus their
 * stereo partners. Instruments and samples are renumbered in ascending original order, only kept
 * sample points are copied, and a new RIFF is written around the original INFO list.
 */
#include "tools/sound/sound_font_cut.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "platform/sound_kit_midi.h"

namespace kdzsound {

using kdzdata::Bytes;
using kdzdata::GetLe16;
using kdzdata::GetLe32;
using kdzdata::PutLe16;
using kdzdata::PutLe32;

// Bank 0 preset 0 and drum bank 128 preset 0 are always in the result; files that do not parse are
// skipped.
std::map<PresetKey, KeySpan> PresetsPlayedBy(const std::vector<Bytes>& songs) {
  std::map<PresetKey, KeySpan> presets = {{{0, 0}, {}}, {{128, 0}, {}}};
  for (const Bytes& file : songs) {
    pc::SoundKitSong song;
    if (!pc::ParseSoundKitSong(file.data(), file.size(), song)) continue;
    // Per channel: the last bank select value and the preset of the last program change.
    int bank[16] = {};
    PresetKey current[16];
    current[9] = {128, 0};
    for (const pc::SoundKitMidiEvent& e : song.events) {
      const int channel = e.status & 0x0F;
      switch (e.status & 0xF0) {
        case 0xB0:
          if (e.data1 == 0) bank[channel] = e.data2;
          break;
        case 0xC0:
          // Channel 9 always maps to bank 128, so program 25 there becomes {128, 25}; selecting a
          // preset enters it even when no note follows.
          current[channel] = {channel == 9 ? 128 : bank[channel], e.data1};
          presets[current[channel]];
          break;
        case 0x90:
          // Velocity 0 is a note-off and adds no key.
          if (e.data2 > 0) presets[current[channel]].Add(e.data1);
          break;
        default:
          break;
      }
    }
  }
  return presets;
}

namespace {

// Record sizes of the preset data's nine chunks, in their order.
constexpr size_t kPhdr = 38, kBag = 4, kMod = 10, kGen = 4, kInst = 22, kShdr = 46;
// SoundFont 2 generator numbers; a keyRange amount packs the low key in its low byte and the high
// key in its high byte, so 0x3C24 covers 36..60.
constexpr uint16_t kGenInstrument = 41, kGenSampleId = 53, kGenKeyRange = 43;
// Zero points after each sample, as the format asks for the interpolator.
constexpr uint32_t kSamplePad = 46;

using Chunk = pc::RiffChunk;

struct Font {
  Chunk info, smpl, sm24;
  Chunk phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};

bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// Requires the RIFF head with form type sfbk and clamps the declared end to the file's length, so
// only bytes present are read.
bool ReadFont(const Bytes& f, Font& font, std::string* why) {
  if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(&f[8], "sfbk", 4) != 0)
    return Fail(why, "no SoundFont 2 head");
  const uint64_t riffEnd = std::min<uint64_t>(uint64_t(GetLe32(&f[4])) + 8, f.size());
  if (riffEnd < 12) return Fail(why, "RIFF size shorter than its head");
  std::map<std::string, Chunk> top, sdta, pdta;
  // Lists are keyed by id and list type, e.g. LIST sdta; the + 4 below skips a list's type to
  // reach its sub-chunks.
  if (!pc::ReadRiffChunks(f.data() + 12, size_t(riffEnd - 12), top))
    return Fail(why, "a chunk passes the end of the file");
  if (!top.count("LIST INFO") || !top.count("LIST sdta") || !top.count("LIST pdta"))
    return Fail(why, "INFO, sdta or pdta list missing");
  font.info = top["LIST INFO"];
  const Chunk sdtaList = top["LIST sdta"], pdtaList = top["LIST pdta"];
  if (!pc::ReadRiffChunks(sdtaList.data + 4, sdtaList.size - 4, sdta))
    return Fail(why, "a sample chunk passes its list");
  if (!pc::ReadRiffChunks(pdtaList.data + 4, pdtaList.size - 4, pdta))
    return Fail(why, "a preset data chunk passes its list");
  if (!sdta.count("smpl")) return Fail(why, "no sample data");
  font.smpl = sdta["smpl"];
  if (sdta.count("sm24")) font.sm24 = sdta["sm24"];
  struct Need {
    const char* id;
    size_t record;
    Chunk* into;
  };
  const Need needs[] = {{"phdr", kPhdr, &font.phdr}, {"pbag", kBag, &font.pbag}, {"pmod", kMod, &font.pmod},
                        {"pgen", kGen, &font.pgen},  {"inst", kInst, &font.inst}, {"ibag", kBag, &font.ibag},
                        {"imod", kMod, &font.imod},  {"igen", kGen, &font.igen},  {"shdr", kShdr, &font.shdr}};
  // Each preset data chunk needs whole records and at least one, the terminal record every level
  // ends with.
  for (const Need& n : needs) {
    auto it = pdta.find(n.id);
    if (it == pdta.end() || it->second.size < n.record || it->second.size % n.record != 0)
      return Fail(why, std::string("preset data chunk ") + n.id + " missing or not whole records");
    *n.into = it->second;
  }
  return true;
}

size_t Count(const Chunk& c, size_t record) { return c.size / record; }

// An odd body gets a zero pad byte that the size does not count, keeping chunks at even offsets.
void PutChunk(Bytes& out, const char* id, const Bytes& body) {
  out.insert(out.end(), id, id + 4);
  PutLe32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
}

// A zero-filled 20-byte field; longer names are cut to 20 with no terminator.
void PutName(Bytes& out, const char* name) {
  char field[20] = {};
  std::memcpy(field, name, std::min(std::strlen(name), sizeof field));
  out.insert(out.end(), field, field + sizeof field);
}

// A zone as read: its generators, and its modulators' records.
struct Zone {
  std::vector<std::pair<uint16_t, uint16_t>> gens;
  const uint8_t* mods = nullptr;
  uint32_t modCount = 0;

  std::pair<uint16_t, uint16_t>* Find(uint16_t oper) {
    for (auto& g : gens)
      if (g.first == oper) return &g;
    return nullptr;
  }
  // The keys its range covers (the whole keyboard without one).
  KeySpan Keys() {
    const auto* range = Find(kGenKeyRange);
    return range ? KeySpan{range->second & 0xFF, range->second >> 8} : KeySpan{0, 127};
  }
};

// The zones of header `i` (a preset or an instrument), or false when its
// indexes do not hold together.
bool ZonesOf(const Chunk& headers, size_t record, size_t bagAt, size_t i, const Chunk& bags, const Chunk& mods,
             const Chunk& gens, std::vector<Zone>& out) {
  // A header's bags run from its own bag index to the next header's, so the last real header ends
  // at the terminal record's index.
  out.clear();
  const uint32_t firstBag = GetLe16(headers.data + i * record + bagAt),
                 lastBag = GetLe16(headers.data + (i + 1) * record + bagAt);
  // Bag lastBag is read to bound the last zone: bags 3..5 give zones from bags 3 and 4, with bag 5
  // only ending them.
  if (firstBag > lastBag || lastBag >= Count(bags, kBag)) return false;
  for (uint32_t b = firstBag; b < lastBag; ++b) {
    const uint32_t g0 = GetLe16(bags.data + b * kBag), g1 = GetLe16(bags.data + (b + 1) * kBag);
    const uint32_t m0 = GetLe16(bags.data + b * kBag + 2), m1 = GetLe16(bags.data + (b + 1) * kBag + 2);
    // Each bag ends at the next bag's indexes, which must lie inside the generator and modulator
    // chunks.
    if (g0 > g1 || g1 >= Count(gens, kGen) || m0 > m1 || m1 >= Count(mods, kMod)) return false;
    Zone zone;
    for (uint32_t g = g0; g < g1; ++g)
      zone.gens.emplace_back(GetLe16(gens.data + g * kGen), GetLe16(gens.data + g * kGen + 2));
    // Modulators are not decoded; the zone points at their raw records.
    zone.mods = mods.data + m0 * kMod;
    zone.modCount = m1 - m0;
    out.push_back(std::move(zone));
  }
  return true;
}

KeySpan Overlap(const KeySpan& a, const KeySpan& b) { return {std::max(a.low, b.low), std::min(a.high, b.high)}; }

// One level of the preset data written out: bags, modulators, generators.
struct Level {
  Bytes bags, mods, gens;
  uint32_t bagCount = 0, modCount = 0, genCount = 0;

  // The bag records where its zone's generators and modulators start, so it is written before they
  // are appended.
  bool Add(const Zone& zone) {
    PutLe16(bags, uint16_t(genCount));
    PutLe16(bags, uint16_t(modCount));
    for (const auto& g : zone.gens) {
      PutLe16(gens, g.first);
      PutLe16(gens, g.second);
    }
    mods.insert(mods.end(), zone.mods, zone.mods + size_t(zone.modCount) * kMod);
    ++bagCount;
    genCount += uint32_t(zone.gens.size());
    modCount += zone.modCount;
    // The indexes are 16-bit, and the terminal records need one more.
    return bagCount < 0xFFFF && genCount < 0xFFFF && modCount < 0xFFFF;
  }
  // The terminal bag points one past the last zone, followed by a zero terminal modulator and
  // generator.
  void Close() {
    PutLe16(bags, uint16_t(genCount));
    PutLe16(bags, uint16_t(modCount));
    mods.insert(mods.end(), kMod, 0);
    gens.insert(gens.end(), kGen, 0);
  }
};

}  // namespace

std::optional<Bytes> CutSoundFont(const Bytes& f, const std::map<PresetKey, KeySpan>& keep, std::string* why) {
  Font font;
  if (!ReadFont(f, font, why)) return std::nullopt;
  auto broken = [why](const char* what) -> std::optional<Bytes> {
    Fail(why, what);
    return std::nullopt;
  };
  // Counts leave out each terminal record; smpl holds 16-bit points.
  const size_t presets = Count(font.phdr, kPhdr) - 1, instruments = Count(font.inst, kInst) - 1,
               samples = Count(font.shdr, kShdr) - 1, points = font.smpl.size / 2;

  // Presets: the zones that sound a key of the preset's span, narrowed to
  // it. A first zone naming no instrument is the preset's global zone and
  // stays as it is. Each instrument collects the keys it is reached with.
  struct KeptPreset {
    uint32_t index;
    std::vector<Zone> zones;
  };
  std::vector<KeptPreset> keptPresets;
  std::map<uint32_t, std::vector<bool>> instrumentKeys;
  std::vector<Zone> zones;
  for (uint32_t i = 0; i < presets; ++i) {
    const uint8_t* p = font.phdr.data + i * kPhdr;
    // Byte 20 holds the preset number and 22 the bank; keep is keyed {bank, preset}, as
    // PresetsPlayedBy builds it.
    auto wanted = keep.find({GetLe16(p + 22), GetLe16(p + 20)});
    if (wanted == keep.end()) continue;
    if (!ZonesOf(font.phdr, kPhdr, 24, i, font.pbag, font.pmod, font.pgen, zones))
      return broken("a preset's zones are out of range");
    KeptPreset kept{i, {}};
    for (size_t z = 0; z < zones.size(); ++z) {
      Zone& zone = zones[z];
      const auto* instrument = zone.Find(kGenInstrument);
      if (instrument == nullptr) {
        // Later zones without an instrument are dropped.
        if (z == 0) kept.zones.push_back(zone);
        continue;
      }
      if (instrument->second >= instruments) return broken("a preset names an instrument the font lacks");
      // E.g. a zone over 0..127 in a preset played on keys 40..72 is kept as 40..72; one over
      // 80..100 is dropped.
      const KeySpan keys = Overlap(zone.Keys(), wanted->second);
      if (keys.Empty()) continue;
      const uint16_t range = uint16_t(keys.low | keys.high << 8);
      if (auto* at = zone.Find(kGenKeyRange))
        at->second = range;
      else
        zone.gens.insert(zone.gens.begin(), {kGenKeyRange, range});  // a key range comes first
      // Found again, not through instrument, since the insert above can move the generators.
      auto& reached = instrumentKeys[zone.Find(kGenInstrument)->second];
      reached.resize(128);
      for (int k = keys.low; k <= keys.high; ++k) reached[size_t(k)] = true;
      kept.zones.push_back(std::move(zone));
    }
    keptPresets.push_back(std::move(kept));
  }

  // Instruments: their zones that sound a key they are reached with.
  std::map<uint32_t, std::vector<Zone>> keptInstruments;
  std::set<uint32_t> keptSamples;
  // Instruments are walked in ascending index order, the order they are renumbered in.
  for (const auto& [i, reached] : instrumentKeys) {
    if (!ZonesOf(font.inst, kInst, 20, i, font.ibag, font.imod, font.igen, zones))
      return broken("an instrument's zones are out of range");
    std::vector<Zone>& kept = keptInstruments[i];
    for (size_t z = 0; z < zones.size(); ++z) {
      const auto* sample = zones[z].Find(kGenSampleId);
      if (sample == nullptr) {
        if (z == 0) kept.push_back(zones[z]);
        continue;
      }
      if (sample->second >= samples) return broken("an instrument names a sample the font lacks");
      // Clamped to 0..127 so the loop stays inside reached's 128 entries.
      const KeySpan keys = Overlap(zones[z].Keys(), {0, 127});
      bool sounds = false;
      for (int k = keys.low; k <= keys.high && !sounds; ++k) sounds = reached[size_t(k)];
      if (!sounds) continue;
      keptSamples.insert(sample->second);
      kept.push_back(zones[z]);
    }
  }
  // The other half of a stereo pair comes along, so that links stay whole.
  for (std::vector<uint32_t> open(keptSamples.begin(), keptSamples.end()); !open.empty();) {
    const uint32_t s = open.back();
    open.pop_back();
    const uint8_t* p = font.shdr.data + s * kShdr;
    const uint16_t type = GetLe16(p + 44), link = GetLe16(p + 42);
    // Bit 0x8000 marks a ROM sample, whose link is not followed; bits 0x0E mark right, left and
    // linked samples, whose partners are queued until none is new.
    if ((type & 0x8000) == 0 && (type & 0x0E) != 0 && link < samples && keptSamples.insert(link).second)
      open.push_back(link);
  }
  std::map<uint32_t, uint16_t> instrumentIndex, sampleIndex;
  if (keptSamples.size() >= 0xFFFF) return broken("the cut is too large");
  // New indexes follow ascending original order: kept instruments 4, 9 and 17 become 0, 1 and 2.
  for (const auto& kept : keptInstruments) instrumentIndex.emplace(kept.first, uint16_t(instrumentIndex.size()));
  for (uint32_t s : keptSamples) sampleIndex.emplace(s, uint16_t(sampleIndex.size()));

  // Samples, each with its loop, then the zero points after it.
  Bytes smpl, sm24, shdr;
  for (uint32_t s : keptSamples) {
    const uint8_t* p = font.shdr.data + s * kShdr;
    const uint32_t start = GetLe32(p + 20), end = GetLe32(p + 24), loopStart = GetLe32(p + 28),
                   loopEnd = GetLe32(p + 32);
    // The copy spans the lowest to highest of the four points, so a loop outside start..end
    // survives.
    const uint32_t from = std::min({start, end, loopStart, loopEnd}), to = std::max({start, end, loopStart, loopEnd});
    if (to > points) return broken("a sample passes the end of the sample data");
    // at is this sample's start in the new smpl; from 1000 with at 500 turns start 1000 and loop
    // end 2900 into 500 and 2400.
    const uint32_t at = uint32_t(smpl.size() / 2);
    smpl.insert(smpl.end(), font.smpl.data + size_t(from) * 2, font.smpl.data + size_t(to) * 2);
    smpl.insert(smpl.end(), size_t(kSamplePad) * 2, 0);
    // sm24 holds one byte per point, so it is cut at the same positions and padded with as many
    // zero bytes.
    if (font.sm24.data != nullptr) {
      if (to > font.sm24.size) return broken("a sample passes the end of the 24-bit sample data");
      sm24.insert(sm24.end(), font.sm24.data + from, font.sm24.data + to);
      sm24.insert(sm24.end(), kSamplePad, 0);
    }
    shdr.insert(shdr.end(), p, p + 20);
    for (uint32_t point : {start, end, loopStart, loopEnd}) PutLe32(shdr, point - from + at);
    shdr.insert(shdr.end(), p + 36, p + 42);  // rate, original key, correction
    const uint16_t type = GetLe16(p + 44), link = GetLe16(p + 42);
    auto linked = sampleIndex.find(link);
    // The link is renumbered only for linked types whose partner was kept, else 0.
    PutLe16(shdr, (type & 0x0E) != 0 && linked != sampleIndex.end() ? linked->second : 0);
    PutLe16(shdr, type);
  }
  // The terminal EOS record: a name and 26 zero bytes.
  PutName(shdr, "EOS");
  shdr.insert(shdr.end(), kShdr - 20, 0);

  // Instruments over the kept samples, presets over the kept instruments.
  Level instLevel, presetLevel;
  Bytes inst, phdr;
  for (auto& [i, kept] : keptInstruments) {
    // Name, then the first bag in the new ibag, taken before the zones are added.
    inst.insert(inst.end(), font.inst.data + i * kInst, font.inst.data + i * kInst + 20);
    PutLe16(inst, uint16_t(instLevel.bagCount));
    for (Zone& zone : kept) {
      if (auto* sample = zone.Find(kGenSampleId)) sample->second = sampleIndex.at(sample->second);
      if (!instLevel.Add(zone)) return broken("the cut is too large");
    }
  }
  for (KeptPreset& kept : keptPresets) {
    const uint8_t* p = font.phdr.data + kept.index * kPhdr;
    // Name, preset and bank are copied, the bag index at 24 replaced, library, genre and
    // morphology kept.
    phdr.insert(phdr.end(), p, p + 24);
    PutLe16(phdr, uint16_t(presetLevel.bagCount));
    phdr.insert(phdr.end(), p + 26, p + kPhdr);
    for (Zone& zone : kept.zones) {
      if (auto* instrument = zone.Find(kGenInstrument)) instrument->second = instrumentIndex.at(instrument->second);
      if (!presetLevel.Add(zone)) return broken("the cut is too large");
    }
  }
  // Terminal headers carry the bag count, the index of the terminal bag Close writes.
  PutName(inst, "EOI");
  PutLe16(inst, uint16_t(instLevel.bagCount));
  PutName(phdr, "EOP");
  phdr.insert(phdr.end(), 4, 0);
  PutLe16(phdr, uint16_t(presetLevel.bagCount));
  phdr.insert(phdr.end(), kPhdr - 26, 0);
  instLevel.Close();
  presetLevel.Close();

  Bytes sdta = {'s', 'd', 't', 'a'}, pdta = {'p', 'd', 't', 'a'};
  PutChunk(sdta, "smpl", smpl);
  if (font.sm24.data != nullptr) PutChunk(sdta, "sm24", sm24);
  PutChunk(pdta, "phdr", phdr);
  PutChunk(pdta, "pbag", presetLevel.bags);
  PutChunk(pdta, "pmod", presetLevel.mods);
  PutChunk(pdta, "pgen", presetLevel.gens);
  PutChunk(pdta, "inst", inst);
  PutChunk(pdta, "ibag", instLevel.bags);
  PutChunk(pdta, "imod", instLevel.mods);
  PutChunk(pdta, "igen", instLevel.gens);
  PutChunk(pdta, "shdr", shdr);

  Bytes body = {'s', 'f', 'b', 'k'};
  // The INFO list is copied byte for byte; the other lists are rebuilt, their sub-chunks in the
  // format's order.
  PutChunk(body, "LIST", Bytes(font.info.data, font.info.data + font.info.size));
  PutChunk(body, "LIST", sdta);
  PutChunk(body, "LIST", pdta);
  Bytes out;
  PutChunk(out, "RIFF", body);
  return out;
}

}  // namespace kdzsound
