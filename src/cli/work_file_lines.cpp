/*
 * Turns numbers and texts into work file lines and reads them back. Reads must follow the order of
 * writing, since each one moves at_ past the lines it takes. A failed read returns false and
 * leaves its place and reason in problem_.
 */
#include "cli/work_file_lines.h"

namespace qm {

namespace {

std::vector<std::string> splitAtLineBreaks(std::string_view text) {
  std::vector<std::string> pieces;
  for (;;) {
    const std::size_t end = text.find('\n');
    pieces.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::string optionalLine(const std::optional<int>& value) {
  return value ? wholeNumberLine(*value) : std::string();
}

void addTextLines(std::vector<std::string>& lines, const std::string& text) {
  std::vector<std::string> pieces;
  // Splitting an empty text would give one empty piece and a count of 1; skipping it writes 0,
  // which text() reads back as empty.
  if (!text.empty()) pieces = splitAtLineBreaks(text);
  lines.push_back(wholeNumberLine(pieces.size()));
  lines.insert(lines.end(), pieces.begin(), pieces.end());
}

std::string problemLine(const WorkFileProblem& problem, std::string_view record) {
  return "line " + std::to_string(problem.line) +
         (problem.record ? ", " + std::string(record) + " " + std::to_string(problem.record)
                         : "") +
         ": " + problem.text;
}

std::string belowZeroLine(long long vnum) {
  return "Left out: #" + std::to_string(vnum) + ", a vnum below 0, which no zone holds.";
}

std::string leftOutLine(std::string_view one, std::string_view many, long long zone,
                        const std::vector<long long>& vnums) {
  // vnums must hold at least one entry, as front() is read whatever the count.
  const std::size_t n = vnums.size();
  return "Left out: " + std::to_string(n) + " " + std::string(n == 1 ? one : many) +
         " of zone " + std::to_string(zone) + " (#" + std::to_string(vnums.front()) +
         (n > 1 ? " to #" + std::to_string(vnums.back()) : "") + "); a work file holds one zone.";
}

bool WorkFileReader::line(std::string& out, const char* what) {
  if (at_ >= lines_.size()) return fail(std::string("the file ends before ") + what);
  out = lines_[at_++];
  return true;
}

bool WorkFileReader::optional(std::optional<int>& out, const char* what) {
  int value = 0;
  bool present = false;
  if (!number(value, what, true, &present)) return false;
  out = present ? std::optional<int>(value) : std::nullopt;
  return true;
}

bool WorkFileReader::text(std::string& out, const char* what) {
  std::size_t count = 0;
  if (!number(count, what)) return false;
  // at_ does not pass lines_.size(), so the subtraction cannot wrap, whereas at_ + count could for
  // a huge count.
  if (count > lines_.size() - at_) return fail(std::string("the file ends inside ") + what);
  out.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += '\n';
    out += lines_[at_++];
  }
  return true;
}

bool WorkFileReader::fail(const char* what, const std::string& text, const char* why) {
  return fail(std::string(what) + ": \"" + text + "\" " + why);
}

bool WorkFileReader::fail(std::string why) {
  // at_ counts the lines taken, so it is the number, from 1, of the line just read. With all 17
  // lines taken, "the file ends before" gives 18. The message's opening words choose the case, so
  // rewording them changes the line reported.
  problem_.line = static_cast<int>(at_) + (why.starts_with("the file ends") ? 1 : 0);
  problem_.text = std::move(why);
  return false;
}

}  // namespace qm
