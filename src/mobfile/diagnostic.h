// What the reader and the checker say about a mobile file: the problems of every world file,
// as the object-file library has them.
#pragma once

#include <string>
#include <string_view>

#include "objfile/diagnostic.h"

namespace qm::mobfile {

using objfile::compilerLine;
using objfile::Diagnostic;
using objfile::Grade;
using objfile::gradeName;
using objfile::reportLine;
using objfile::Tally;
using objfile::tally;

// A mobile file's bytes inside a problem, between single quotes.
inline std::string quoteBytes(std::string_view bytes) { return objfile::quoteBytes(bytes, '\''); }

}  // namespace qm::mobfile
