// What the reader and the checker say about a zone file: the problems of every world file,
// in the world-file base's one form.
#pragma once

#include "worldfile/diagnostic.h"

namespace qm::zonfile {

using worldfile::compilerLine;
using worldfile::Diagnostic;
using worldfile::Grade;
using worldfile::gradeName;
using worldfile::message;
using worldfile::quoteBytes;
using worldfile::reportLine;
using worldfile::Tally;
using worldfile::tally;

}  // namespace qm::zonfile
