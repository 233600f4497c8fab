// What the reader and the checker say about a room file: the problems of every world file,
// in the world-file base's one form.
#pragma once

#include <string>
#include <string_view>

#include "worldfile/diagnostic.h"

namespace qm::wldfile {

using worldfile::compilerLine;
using worldfile::Diagnostic;
using worldfile::Grade;
using worldfile::gradeName;
using worldfile::reportLine;
using worldfile::Tally;
using worldfile::tally;

// A room file's bytes inside a problem, between single quotes.
inline std::string quoteBytes(std::string_view bytes) { return worldfile::quoteBytes(bytes, '\''); }

}  // namespace qm::wldfile
