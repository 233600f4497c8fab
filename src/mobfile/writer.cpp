/*
 * Turns mobiles into the text of a mobile file. mobileLines builds one entry as a list of lines in
 * the order the format fixes, and mobileFileText runs it over the mobiles, adds eol to each line
 * and closes with the $ line.
 */
#include "mobfile/writer.h"

#include "worldfile/text_lines.h"

namespace qm::mobfile {

namespace {

void addText(std::vector<std::string>& out, std::string_view text) {
  worldfile::addServerText(out, text);
}

// The room line ends with its line break, so that the next line of the room starts on a
// line of its own.
std::string withLineBreak(const std::string& text) {
  // A text that already ends in a break is returned as it is, so it never gets two; an empty one
  // becomes a lone break. The empty test comes first because back() needs a character.
  return !text.empty() && text.back() == '\n' ? text : text + "\n";
}

std::string dice(const Dice& d) {
  return std::to_string(d.number) + "d" + std::to_string(d.size) + "+" + std::to_string(d.bonus);
}

std::string joined(std::initializer_list<long long> numbers) {
  std::string line;
  for (long long n : numbers) {
    if (!line.empty()) line += ' ';
    line += std::to_string(n);
  }
  return line;
}

}  // namespace

std::vector<std::string> mobileLines(const Mobile& m) {
  std::vector<std::string> out{"#" + std::to_string(m.vnum)};
  addText(out, m.aliasList);
  addText(out, m.shortDescription);
  addText(out, withLineBreak(m.longDescription));
  addText(out, m.detailedDescription);
  const bool enhanced = m.enhanced();
  out.push_back(std::to_string(m.actionFlags) + " " + std::to_string(m.affectFlags) + " " +
                std::to_string(m.alignment) + (enhanced ? " E" : " S"));
  out.push_back(joined({m.level, m.thac0, m.armourClass}) + " " + dice(m.hitPoints) + " " +
                dice(m.bareHandDamage));
  out.push_back(joined({m.gold, m.experience}));
  out.push_back(joined({m.loadPosition, m.defaultPosition, m.sex}));
  // The letter written above hangs on the same flag: an S entry ends here, an E entry runs on to
  // its closing E line.
  if (!enhanced) return out;
  for (const Ability& a : kAbilities) {
    // The test is on presence, not value, so an ability set to 0 still gets its line.
    if (const auto& v = m.*a.member)
      out.push_back(std::string(a.keyword) + ": " + std::to_string(*v));
  }
  out.emplace_back("E");
  return out;
}

std::string mobileFileText(const std::vector<Mobile>& mobiles, std::string_view eol) {
  std::string text;
  for (const Mobile& m : mobiles) {
    for (const std::string& line : mobileLines(m)) text.append(line).append(eol);
  }
  return text.append("$").append(eol);
}

}  // namespace qm::mobfile
