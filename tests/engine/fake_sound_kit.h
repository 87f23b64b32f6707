// A recording stand-in for the sound kit's resident part, installed behind a
// real-mode vector of the test machine: it answers the probe like the kit
// and records every other call with its arguments.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "platform/real_mode_services.h"
#include "platform/sound_kit_abi.h"

namespace device_test {

struct KitCall {
  uint16_t op = 0;
  uint16_t guard = 0;
  uint16_t cx = 0;
  std::vector<uint8_t> first;   // the block at DS:SI (as sized by the op)
  std::vector<uint8_t> image;   // the image named by a play request
};

class FakeSoundKit {
 public:
  // Puts the kit's entry (short jump over "STK") in conventional memory and
  // points `vector` at it.
  explicit FakeSoundKit(int vector) : vector_(vector) {
    segment_ = pc::AllocConventional(pc::kSoundKitEntrySize);
    std::memcpy(pc::Linear(pc::SegOff(segment_, 0)), pc::kSoundKitEntryCode, sizeof pc::kSoundKitEntryCode);
    entry_ = pc::FarPointer(segment_, 0);
    pc::SetRealVector(vector_, entry_);
    pc::RegisterRealModeService(entry_, [this](pc::Regs& regs) { Serve(regs); });
  }
  ~FakeSoundKit() {
    pc::UnregisterRealModeService(entry_);
    pc::SetRealVector(vector_, 0);
    pc::FreeConventional(segment_);
  }

  std::vector<KitCall> calls;
  int probes = 0;
  uint16_t detectResult = 1;
  uint16_t initResult = 1;
  uint16_t nextSound = 10;

  std::vector<uint16_t> Ops() const {
    std::vector<uint16_t> ops;
    for (const KitCall& c : calls) ops.push_back(c.op);
    return ops;
  }

  // The port, DMA channel and IRQ of the hardware request that call i saw.
  std::vector<uint32_t> SeenHardware(size_t i) const {
    const auto request = Seen<pc::SoundKitHardwareRequest>(i);
    return {uint32_t(request.port), uint32_t(request.dma), uint32_t(request.irq)};
  }

  // The record that call i found in conventional memory.
  template <typename Record>
  Record Seen(size_t i) const {
    Record record{};
    const std::vector<uint8_t>& bytes = calls.at(i).first;
    std::memcpy(&record, bytes.data(), bytes.size() < sizeof record ? bytes.size() : sizeof record);
    return record;
  }

 private:
  static std::vector<uint8_t> Block(uint16_t seg, uint32_t off, size_t n) {
    const uint8_t* p = pc::Linear(pc::SegOff(seg, uint16_t(off)));
    return std::vector<uint8_t>(p, p + n);
  }

  // A play request at DS:SI and the image it names.
  template <typename Request>
  static Request TakeRequest(const pc::Regs& regs, KitCall& call) {
    call.first = Block(regs.ds, regs.esi, sizeof(Request));
    Request request;
    std::memcpy(&request, call.first.data(), sizeof request);
    call.image = Block(uint16_t(request.image >> 16), request.image & 0xFFFF, request.imageLength);
    return request;
  }

  void Serve(pc::Regs& regs) {
    using Op = pc::SoundKitFunctionTable;
    const auto op = Op(regs.ax());
    if (regs.bx() != pc::kSoundKitGuard) {
      regs.cflag = 1;
      regs.set_ax(0);
      return;
    }
    if (op == Op::SetMasterLevel && regs.cx() == pc::kSoundKitProbeLevel) {
      ++probes;
      regs.set_ax(pc::kSoundKitProbeReply);
      return;
    }
    KitCall call;
    call.op = regs.ax();
    call.guard = regs.bx();
    call.cx = regs.cx();
    uint16_t result = 1;
    switch (op) {
      case Op::Detect: {
        call.first = Block(regs.ds, regs.esi, sizeof(pc::SoundKitHardwareRequest));
        pc::SoundKitHardwareDescription d{};
        d.magic = pc::kSoundKitDescriptionMagic;
        std::memcpy(pc::Linear(pc::SegOff(regs.es, uint16_t(regs.edi))), &d, sizeof d);
        result = detectResult;
        break;
      }
      case Op::Init:
        call.first = Block(regs.es, regs.edi, sizeof(pc::SoundKitSettings));
        result = initResult;
        break;
      case Op::PlaySound: {
        pc::SoundKitPlayRequest r = TakeRequest<pc::SoundKitPlayRequest>(regs, call);
        r.soundNumber = nextSound++;
        std::memcpy(pc::Linear(pc::SegOff(regs.ds, uint16_t(regs.esi))), &r, sizeof r);
        result = r.soundNumber;
        break;
      }
      case Op::PlayMusic:
        TakeRequest<pc::SoundKitMusicRequest>(regs, call);
        break;
      default:
        break;
    }
    calls.push_back(call);
    regs.set_ax(result);
    regs.cflag = 0;
  }

  int vector_;
  uint16_t segment_ = 0;
  uint32_t entry_ = 0;
};

}  // namespace device_test
