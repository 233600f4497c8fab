#include "worldfile/world_index.h"

#include <algorithm>

namespace qm::worldfile {

std::vector<std::string> indexNames(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> names;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('$')) break;
    if (!line.empty()) names.emplace_back(line);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
  }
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
    if (at != rising_.end() && at->vnum == vnum) v.same = *at;
  }
  if (v.rises()) rising_.push_back(here);
  previous_ = here;
  return v;
}

}  // namespace qm::worldfile
