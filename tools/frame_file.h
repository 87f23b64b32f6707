// Frame files of the introduction: byte 1 the frame count (bytes 0 and 2
// unused), then per frame x, y (one byte each), width and height (16 bits,
// most significant first) and width*height pixels.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/byte_order.h"

namespace kdzdata {

struct IntroFrame {
  int x = 0, y = 0, w = 0, h = 0;
  Bytes pixels;  // w*h, row by row
};

Bytes PackFrameFile(const std::vector<IntroFrame>& frames);
std::optional<std::vector<IntroFrame>> ReadFrameFile(const Bytes& data, std::string* why);

}  // namespace kdzdata
