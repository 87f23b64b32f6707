// Shifted text files: the hint file (line ends kept plain) and the scroll
// text (every byte shifted, line ends included).
#pragma once
#include <string>

#include "tools/byte_order.h"

namespace kdzdata {

enum class NewlineRule { Plain, Shifted };

Bytes ShiftText(const std::string& text, int shift, NewlineRule rule);
std::string UnshiftText(const Bytes& data, int shift, NewlineRule rule);

}  // namespace kdzdata
