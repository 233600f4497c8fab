/*
 * Finds which module a work file belongs to from its opening lines, and words the messages that
 * name that module. workFileOwner tries the header through workFileOwnerByHeader first, and falls
 * back on the two-number opening of an object file. Owners are returned as pointers to constants,
 * so callers free nothing. looksLikeWorldFile does not use the owner table and scans raw bytes.
 */
#include "cli/work_file_kinds.h"

#include <algorithm>

namespace qm {

namespace {

// A line of a number alone, blanks around it, as an object work file's first two lines are
// (" 30 ", then the first item's in-use " 1 ").
bool numberAlone(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  line = line.substr(start, line.find_last_not_of(' ') - start + 1);
  // Only the characters are checked, not their order: "1E+06" passes, while "-" fails for want of
  // a digit.
  return std::all_of(line.begin(), line.end(),
                     [](char c) {
                       return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' ||
                              c == 'E';
                     }) &&
         std::any_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr const WorkFileOwner* kOwners[] = {&kObjectWorkFiles, &kMobileWorkFiles, &kRoomWorkFiles,
                                            &kZoneWorkFiles, &kShopWorkFiles};

}  // namespace

std::span<const WorkFileOwner* const> workFileOwners() { return kOwners; }

const WorkFileOwner* workFileOwnerByHeader(std::string_view firstLine) {
  for (const WorkFileOwner* o : kOwners) {
    // The object entry's header is empty; without the first test, a file opening with an empty
    // line would match it.
    if (!o->header.empty() && firstLine == o->header) return o;
  }
  return nullptr;
}

const WorkFileOwner* workFileOwner(const std::vector<std::string>& firstLines) {
  if (firstLines.empty()) return nullptr;
  if (const WorkFileOwner* o = workFileOwnerByHeader(firstLines.front())) return o;
  const bool object =
      firstLines.size() >= 2 && numberAlone(firstLines[0]) && numberAlone(firstLines[1]);
  return object ? &kObjectWorkFiles : nullptr;
}

std::string workFileOfZone(const WorkFileOwner& owner, long long zone) {
  return std::string(owner.namePrefix) + std::to_string(zone);
}

std::string otherModulesWorkFile(std::string_view name, const WorkFileOwner& owner) {
  const std::string_view article = owner.kind.starts_with('o') ? "an " : "a ";
  return std::string(name) + " is " + std::string(article) + std::string(owner.kind) +
         " work file: the " + std::string(owner.module) + " loads it.";
}

std::string compiledByItsOwner(const WorkFileOwner& owner) {
  const std::string_view article = owner.kind.starts_with('o') ? "an " : "a ";
  return "it is " + std::string(article) + std::string(owner.kind) +
         " work file: " + std::string(owner.program) + " --compile compiles it";
}

bool looksLikeWorldFile(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    // A line that gets past the blank test has at least one character, so line[0] exists. With \r
    // among the blanks, an empty CRLF line is skipped too.
    if (line.find_first_not_of(" \t\r\f\v") != std::string_view::npos && line[0] != '*') {
      // A shop file may open with a text ended by ~ (its "CircleMUD v3.0 Shop File~"); no
      // work file's first line holds a ~.
      return line[0] == '#' || line[0] == '$' || line.find('~') != std::string_view::npos;
    }
    // npos + 1 wraps to 0 and would remove nothing, so the last line must leave the loop here.
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace qm
