// Judges mobile files as the server would: what stops its boot (error), what it logs or loads
// other than written (warning), and what it loads but is probably not meant (note).
#pragma once

#include <string_view>
#include <vector>

#include "mobfile/diagnostic.h"
#include "mobfile/reader.h"
#include "worldfile/world_index.h"

namespace qm::mobfile {

// Files in the order of the server's index, so that vnums are judged across them too. Each
// file's diagnostics come in the order of its lines, the files in the order given.
std::vector<Diagnostic> checkMobileFiles(const std::vector<MobileFile>& files);
std::vector<Diagnostic> checkMobileFile(const MobileFile& file);

// One file of the index's order, its vnums judged after those of the files before it: what
// checkMobileFiles says of it, read and judged in one pass that holds one entry at a time.
// `also`, when given, sees each entry after it was judged (for what other checks need of it).
std::vector<Diagnostic> checkMobileBytes(std::string_view bytes, const std::string& name,
                                         worldfile::VnumOrder& order,
                                         const MobileSink* also = nullptr,
                                         int* endLine = nullptr);

// The rules of one entry's fields. A field without a line (0) did not come from a file, as
// for a mobile being edited: its texts are also judged as the writer would put them.
std::vector<Diagnostic> checkMobile(const MobileEntry& entry, std::string_view file);
std::vector<Diagnostic> checkMobile(const Mobile& mobile, std::string_view file = "");

bool hasErrors(const std::vector<Diagnostic>& diagnostics);

}  // namespace qm::mobfile
