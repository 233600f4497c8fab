// The object module's state: the shell's, and the zone being built with the item in view.
#pragma once

#include "shell/shell.h"
#include "object/store/object_table.h"

namespace qm {

struct ObjectModule : Shell {
  // Its zone's blocks are work files named as import names them, compiled into ".obj" files.
  explicit ObjectModule(Console& console);

  ObjectTable table;
  int currentItem = 1;
};

}  // namespace qm
