#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "console/input.h"
#include "console/number_form.h"
#include "object/store/import.h"
#include "object/store/store.h"
#include "shell/recovery.h"
#include "shell/report.h"
#include "shell/work_files.h"

namespace qm {

namespace {

constexpr int kWorkFile = 1;

// Reads a work file line by line, counting, so that a file that ends early is named by where
// it ends, not left to the trap's "read past the end".
class WorkFileLines {
 public:
  explicit WorkFileLines(ObjectModule& m) : m_(m) {}

  // The next line; false when the file ended (said here) or could not be read (said by the
  // trap, which closed it).
  bool next(std::string& line, int item) {
    if (m_.files.atEnd(kWorkFile)) {
      if (m_.files.isOpen(kWorkFile)) endedEarly(item);
      return false;
    }
    if (!m_.files.readLine(kWorkFile, line)) return false;
    ++read_;
    return true;
  }

 private:
  void endedEarly(int item) {
    m_.files.close(kWorkFile);
    const std::string where =
        read_ == 0 ? "it is empty"
                   : "it ends after line " + std::to_string(read_) +
                         (item > 0 ? ", in the record of item " + std::to_string(item) : "");
    showReport(m_, {{"", m_.scratchText + " is not a whole work file: " + where +
                             "; a work file has 1,601 lines."},
                    {"", "Nothing was loaded."}});
  }

  ObjectModule& m_;
  int read_ = 0;
};

bool readRecord(WorkFileLines& in, ObjectRecord& record, int item) {
  std::string line;
  if (!in.next(line, item)) return false;
  record.inUse = parseNumber(line);
  for (auto text : kRecordTexts) {
    if (!in.next(record.*text, item)) return false;
  }
  return true;
}

// Another module's work file is that module's: taken for an object one, its lines would fill
// the table with nonsense.
void refuseOtherWorkFile(ObjectModule& m, const WorkFileOwner& owner) {
  m.files.close(kWorkFile);
  showReport(m, {{"", otherModulesWorkFile(m.scratchText, owner)}, {"", "Nothing was loaded."}});
}

// A line that is missing, or could not be read, has been reported and the file closed.
bool readWorkFile(ObjectModule& m, float& vnumBase, ObjectTable& table) {
  WorkFileLines in(m);
  std::string first;
  if (!in.next(first, 0)) return false;
  if (const WorkFileOwner* owner = workFileOwnerByHeader(first)) {
    refuseOtherWorkFile(m, *owner);
    return false;
  }
  vnumBase = parseNumber(first);
  for (int item = 1; item <= kItems; ++item) {
    if (!readRecord(in, table[item], item)) return false;
  }
  return true;
}

// A number alone on its line, blanks around it: " 30 ", "-1.5E+07 ".
bool isNumberLine(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  std::size_t end = line.find_last_not_of(' ') + 1;
  std::string_view number = line.substr(start, end - start);
  if (number.front() == '-' || number.front() == '+') number.remove_prefix(1);
  bool digit = false;
  std::size_t i = 0;
  for (; i < number.size() &&
         (std::isdigit(static_cast<unsigned char>(number[i])) || number[i] == '.');
       ++i) {
    digit = digit || number[i] != '.';
  }
  if (!digit) return false;
  if (i < number.size() && (number[i] == 'E' || number[i] == 'e')) {
    ++i;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    const std::size_t exponent = i;
    while (i < number.size() && std::isdigit(static_cast<unsigned char>(number[i]))) ++i;
    if (i == exponent) return false;
  }
  return i == number.size() && std::count(number.begin(), number.end(), '.') <= 1;
}

}  // namespace

bool startsAsWorkFile(const std::vector<std::string>& lines) {
  return lines.size() >= 2 && isNumberLine(lines[0]) && isNumberLine(lines[1]);
}

int lineOutOfShape(const std::vector<std::string>& lines) {
  constexpr std::size_t kRecordLines = 1 + kRecordTexts.size();
  if (lines.empty() || !isNumberLine(lines[0])) return 1;
  for (std::size_t item = 0; item < kItems; ++item) {
    const std::size_t at = 1 + item * kRecordLines;
    if (at >= lines.size()) return static_cast<int>(at) + 1;
    if (!isNumberLine(lines[at])) return static_cast<int>(at) + 1;
  }
  return 0;
}

bool parseWorkFile(const std::vector<std::string>& lines, float& vnumBase, ObjectTable& table) {
  constexpr std::size_t kRecordLines = 1 + kRecordTexts.size();
  if (lines.size() < 1 + kItems * kRecordLines) return false;
  auto line = lines.begin();
  vnumBase = parseNumber(*line++);
  for (int item = 1; item <= kItems; ++item) {
    table[item].inUse = parseNumber(*line++);
    for (auto text : kRecordTexts) table[item].*text = *line++;
  }
  return true;
}

void saveWorkFile(ObjectModule& m) {
  int present = 0;
  for (int item = 1; item <= kItems; ++item) present += m.table[item].inUse != 0 ? 1 : 0;
  saveWorkFileLines(m, workFileLines(m.settings.vnumBase, m.table), present, "object", "objects");
}

void loadWorkFile(ObjectModule& m) {
  std::string name = askWorkFileName(m, ": Load File");
  if (name.empty()) return;
  m.scratchText = workFileName(m, name);
  if (const std::optional<bool> imported = importIfObjectFile(m, name, m.scratchText)) {
    if (*imported) importedZoneInHand(m);
    return;
  }
  if (!m.opened(m.files.openRead(kWorkFile, m.scratchText))) return;
  // Read aside, so that a file that ends early leaves the zone in memory as it was.
  auto table = std::make_unique<ObjectTable>();
  float vnumBase = 0;
  if (!readWorkFile(m, vnumBase, *table)) return;
  m.files.close(kWorkFile);
  m.table = std::move(*table);
  m.settings.vnumBase = vnumBase;
  markZoneSaved(m);
  workFileTaken(m, name);
}

}  // namespace qm
