// What every program of the kit prints for --version: its name and the kit's version, then the
// copyright and the licence, as GNU tools have it.
#pragma once

#include <string>
#include <string_view>

#ifndef QMW_VERSION
#define QMW_VERSION "unknown"
#endif

namespace qm {

inline std::string kitVersionText(std::string_view program) {
  return std::string(program) + " (Quillmere Workshop) " QMW_VERSION
         "\n"
         "Copyright (C) 2026 the Quillmere developers.\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace qm
