// The folder the running program was started from.
#pragma once
#include <string>

namespace pc {

// The running program's folder ("/" for a program at the root), or "." when
// the system does not say.
std::string ProgramFolder();

}  // namespace pc
