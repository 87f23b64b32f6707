/*
 * Loads the window and synthesizer modules when first asked for, and passes each host request to a
 * C entry point looked up by name. LoadHostModule remembers each file's handle, even a null one
 * from a failed load, behind a mutex, so a file is searched for and opened at most once per
 * process. Entry joins that lookup with dlsym. The wrappers turn a missing module or symbol into a
 * null result or false, with a short reason when the caller asks for one.
 * LoadSoundKitSynthInBackground starts one asynchronous open per rate and gives every caller for
 * that rate the same shared future.
 */
#include "platform/host_modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <string>

#include "platform/audio_sink.h"
#include "platform/backend.h"
#include "platform/program_folder.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sound_kit_effects.h"
#include "platform/sound_kit_synth.h"

namespace pc {
namespace {

template <typename F>
F Entry(const char* file, const char* name) {
  void* module = LoadHostModule(file);
  // Null when the module cannot be loaded or does not export `name`.
  return module ? reinterpret_cast<F>(dlsym(module, name)) : nullptr;
}

}  // namespace

void* LoadHostModule(const char* file) {
  static std::mutex lock;
  static std::map<std::string, void*> loaded;
  std::lock_guard<std::mutex> hold(lock);
  auto it = loaded.find(file);
  // A failed load is remembered too, so a missing file is neither searched for nor reported again.
  if (it != loaded.end()) return it->second;
  const std::string here = ProgramFolder();
  // The parent folder: "/opt/kdz/bin" gives "/opt/kdz".
  const std::string above = here.substr(0, here.rfind('/'));
  void* module = nullptr;
  std::string error;
  for (const std::string& folder : {here, above, std::string(KDZ_MODULE_DIR)}) {
    const std::string path = folder + "/" + file;
    // Folders without the file are skipped, so only a file that exists but fails to open leaves a
    // reason.
    if (access(path.c_str(), F_OK) != 0) continue;
    // Kept for the life of the process: objects it made may outlive any user.
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module) break;
    // The last failing folder's reason is the one reported.
    if (const char* e = dlerror()) error = e;
  }
  if (!module) std::fprintf(stderr, "kdz: cannot load %s%s%s\n", file, error.empty() ? "" : ": ", error.c_str());
  loaded[file] = module;
  return module;
}

std::unique_ptr<Backend> MakeSdlBackend(const char* title, std::string* why) {
  auto make = Entry<Backend* (*)(const char*, std::string*)>(kWindowModule, "kdz_window_make_backend");
  if (!make) {
    if (why) *why = std::string("cannot load ") + kWindowModule;
    return nullptr;
  }
  // The unique_ptr owns whatever the module returns; on null, the module's entry point gives the
  // reason.
  return std::unique_ptr<Backend>(make(title, why));
}

std::unique_ptr<AudioSink> OpenSdlAudioSink(int rate, std::string* why) {
  auto open = Entry<AudioSink* (*)(int, std::string*)>(kWindowModule, "kdz_window_open_audio_sink");
  if (!open) {
    if (why) *why = std::string("cannot load ") + kWindowModule;
    return nullptr;
  }
  return std::unique_ptr<AudioSink>(open(rate, why));
}

std::shared_ptr<SoundKitSynth> OpenSoundKitSynth(int rate) {
  auto open = Entry<void (*)(int, std::shared_ptr<SoundKitSynth>*)>(kSynthModule, "kdz_synth_open");
  std::shared_ptr<SoundKitSynth> synth;
  // Without the module or its symbol, the result stays an empty pointer.
  if (open) open(rate, &synth);
  return synth;
}

bool ResampleSoundKitSamples(const std::vector<float>& in, uint32_t fromRate, int toRate, std::vector<float>& out) {
  auto resample = Entry<int (*)(const float*, size_t, double, float*, size_t)>(kSynthModule, "kdz_synth_resample");
  // `out` must already be sized by the caller; 22050 to 44100 passes a ratio of 2.0, and the entry
  // point's 0 means success.
  return resample && resample(in.data(), in.size(), double(toRate) / fromRate, out.data(), out.size()) == 0;
}

std::shared_future<std::shared_ptr<SoundKitSynth>> LoadSoundKitSynthInBackground(int rate) {
  static std::mutex lock;
  static std::map<int, std::shared_future<std::shared_ptr<SoundKitSynth>>> loads;
  std::lock_guard<std::mutex> hold(lock);
  auto it = loads.find(rate);
  if (it == loads.end()) {
    // The static map keeps every future, so later calls at the same rate wait on the first load
    // instead of starting another.
    it = loads.emplace(rate, std::async(std::launch::async, [rate] { return OpenSoundKitSynth(rate); }).share()).first;
  }
  return it->second;
}

}  // namespace pc
