/*
 * Waits by repeating pollKey; an EndingSignal thrown there passes through.
 */
#include "console/console.h"

namespace qm {

std::string Console::nextKey() {
  for (;;) {
    std::string key = pollKey();
    if (!key.empty()) return key;
  }
}

}  // namespace qm
