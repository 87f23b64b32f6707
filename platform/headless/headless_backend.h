// The backend without a window: scripted input, frame hashes, screenshots.
//
// Environment (read when the program lets the environment choose):
//   KDZ_SCRIPT   file of scripted input (format in platform/headless/script.h);
//                one that is not a readable regular file, or does not parse,
//                ends the program with headless::kBadScriptExit
//   KDZ_FRAMES   file that receives one line per presented picture:
//                "<tick> <hash>" (tick as in scripts, hash 16 hex digits);
//                one that cannot be opened ends the program with
//                kBadEnvironmentExit, a failed write with kOutputFailedExit
//   KDZ_MOUSE    0: no mouse driver (default 1)
//   KDZ_STICK    1: a stick on the game port (default 0)
#pragma once
#include <memory>
#include <string>

#include "platform/backend.h"

namespace pc {

struct HeadlessConfig {
  std::string scriptPath;
  std::string framesPath;
  bool pointer = true;
  bool stick = false;
  bool recordFrames = false;  // keep every picture's hash for headless::Frames()
};

HeadlessConfig HeadlessConfigFromEnvironment();
std::unique_ptr<Backend> MakeHeadlessBackend(const HeadlessConfig& config);

}  // namespace pc
