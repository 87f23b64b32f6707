// The records file ".\hahork!.zup" as the game leaves it: nine 544-byte
// player slots, each one readable with values the game itself writes. The
// soak run checks it after every run.
#pragma once
#include "tools/byte_order.h"
#include "tools/data_set_rules.h"

namespace kdzdata {

void CheckRecordsFile(const Bytes& file, Problems& out);

}  // namespace kdzdata
