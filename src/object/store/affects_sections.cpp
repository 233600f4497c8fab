#include "object/store/affects_sections.h"

#include "console/number_form.h"
#include "object/store/object_table.h"

namespace qm {

namespace {

bool endsText(const std::string& line) { return line.find('~') != std::string::npos; }

// Index just past the text that starts at `from`, or 0 when the lines end inside it.
std::size_t pastText(const std::vector<std::string>& lines, std::size_t from) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (endsText(lines[i])) return i + 1;
  }
  return 0;
}

// The number of lines of the keyword list: up to the one that holds its "~".
std::size_t keywordLines(const ExtraSection& section) {
  for (std::size_t i = 1; i < section.size(); ++i) {
    if (endsText(section[i])) return i;
  }
  return section.size() - 1;
}

// A text ends at its first "~"; the server drops the rest of that line.
std::string beforeTilde(const std::string& line) { return line.substr(0, line.find('~')); }

}  // namespace

std::string affectsFileName(float vnumBase, int item) {
  // A negative vnum keeps its minus sign, so that it never names another item's file.
  return vnumText(vnumBase, item) + ".obe";
}

AffectsSections splitAffectsLines(const std::vector<std::string>& lines) {
  AffectsSections sections;
  std::size_t i = 0;
  while (i < lines.size()) {
    if (!lines[i].empty() && lines[i][0] == 'E') {
      const std::size_t keywordsEnd = pastText(lines, i + 1);
      const std::size_t textEnd = keywordsEnd ? pastText(lines, keywordsEnd) : 0;
      if (textEnd) {
        sections.extras.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                     lines.begin() + static_cast<std::ptrdiff_t>(textEnd));
        i = textEnd;
        continue;
      }
    }
    sections.others.push_back(lines[i]);
    ++i;
  }
  return sections;
}

std::vector<std::string> affectsLines(const AffectsSections& sections) {
  std::vector<std::string> lines;
  for (const ExtraSection& e : sections.extras) lines.insert(lines.end(), e.begin(), e.end());
  lines.insert(lines.end(), sections.others.begin(), sections.others.end());
  return lines;
}

ExtraSection extraSection(std::string_view keywords, const std::vector<std::string>& text) {
  // The text's last line ends with its line break, so that its "~" stands alone on the line
  // after it, as in the server's own files: the player's prompt then comes on a line of its
  // own after the text.
  ExtraSection section{"E", std::string(keywords) + "~"};
  section.insert(section.end(), text.begin(), text.end());
  section.push_back("~");
  return section;
}

std::string sectionKeywords(const ExtraSection& section) {
  const std::size_t n = keywordLines(section);
  std::string keywords;
  for (std::size_t i = 1; i <= n && i < section.size(); ++i) {
    if (i > 1) keywords += ' ';
    keywords += beforeTilde(section[i]);
  }
  return keywords;
}

std::vector<std::string> sectionText(const ExtraSection& section) {
  std::vector<std::string> text;
  for (std::size_t i = keywordLines(section) + 1; i < section.size(); ++i) {
    text.push_back(beforeTilde(section[i]));
  }
  // A "~" alone on the last line closes the text after its final line break: it adds no
  // line of its own (so a text that is only its "~" is empty).
  if (section.size() > keywordLines(section) + 1 && section.back() == "~") text.pop_back();
  return text;
}

std::size_t textBytes(const std::vector<std::string>& text) {
  std::size_t bytes = 0;
  for (const std::string& line : text) bytes += line.size() + 3;
  return bytes;
}

}  // namespace qm
