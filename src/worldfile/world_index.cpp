/*
 * Reads the names listed in an index file with their lines, and judges whether each vnum comes in
 * rising order against those placed before it. VnumOrder carries its state from call to call, so
 * the order of the calls decides the verdicts.
 */
#include "worldfile/world_index.h"

#include <algorithm>
#include <utility>

#include "worldfile/scan.h"

namespace qm::worldfile {

std::vector<IndexEntry> indexEntries(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<IndexEntry> entries;
  std::size_t at = 0;
  int line = 1;
  while (true) {
    for (; at < bytes.size() && isBlank(bytes[at]); ++at) {
      if (bytes[at] == '\n') ++line;
    }
    // A `$` ends the list only at the start of a word; "a$b" is an ordinary name.
    if (at == bytes.size() || bytes[at] == '$') break;
    const std::size_t start = at;
    while (at < bytes.size() && !isBlank(bytes[at])) ++at;
    entries.push_back({std::string(bytes.substr(start, at - start)), line});
  }
  return entries;
}

std::vector<std::string> indexNames(std::string_view bytes) {
  std::vector<std::string> names;
  for (IndexEntry& e : indexEntries(bytes)) names.push_back(std::move(e.name));
  return names;
}

VnumOrder::Verdict VnumOrder::place(long long vnum, std::string_view file, int line) {
  if (files_.empty() || files_.back() != file) files_.emplace_back(file);
  const Place here{vnum, files_.back(), line};
  Verdict v;
  v.here = vnum;
  v.previous = previous_;
  if (!rising_.empty()) {
    v.highest = rising_.back();
    const auto at = std::lower_bound(rising_.begin(), rising_.end(), vnum,
                                     [](const Place& p, long long n) { return p.vnum < n; });
    // lower_bound gives the first vnum not below the one sought: for 150 among 100 and 200 it
    // lands on 200, hence the equality test.
    if (at != rising_.end() && at->vnum == vnum) v.same = *at;
  }
  // `here` joins rising_ only now, so that v.highest and v.same describe earlier places.
  if (v.rises()) rising_.push_back(here);
  previous_ = here;
  return v;
}

}  // namespace qm::worldfile
