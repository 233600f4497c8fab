// The container flags screen of the value editor: Closeable, PickProof, Closed and Locked,
// chosen by letter like the bitvectors, their sum stored in `value1`.
#pragma once

#include "object/store/object_module.h"

namespace qm {

// Sets the four flags' letter states to off; done when a container's screens begin.
void clearContainerFlags(ObjectModule& m);
// Runs the screen for item `item`; returns on SPACE with `value1` holding the sum.
void editContainerFlags(ObjectModule& m, int item);
// The same screen starting from the flags `value1` holds; SPACE alone keeps them.
void editContainerFlagsFrom(ObjectModule& m, int item);

}  // namespace qm
