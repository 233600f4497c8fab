// The mobile work file: the whole table and the zone's number, in lines a builder can read,
// every text and number kept exactly, so that saving what was loaded gives the same bytes.
#include <cctype>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "console/number_form.h"
#include "mobile/store/mobile_files.h"
#include "mobile/store/store.h"
#include "cli/command_line.h"
#include "shell/recovery.h"
#include "cli/work_file_lines.h"
#include "shell/table_work_file.h"
#include "shell/work_files.h"

namespace qm {

namespace {

// The fields of a record after its in-use line, in the order of the file, each with the
// words a problem names it by: the one list both saving and loading go through.
template <class Record, class Visit>
bool visitFields(Record& r, Visit&& v) {
  // The order here is the file's format: adding, moving or dropping a field changes saving and
  // loading together, and files saved earlier no longer line up. The chain stops at the first
  // visit that returns false. The record's type is a parameter so that saving can pass a const
  // record and loading one it may fill.
  return v(r.aliasList, "the alias list") && v(r.shortDescription, "the short description") &&
         v(r.longDescription, "the long description") &&
         v(r.detailedDescription, "the detailed description") &&
         v(r.actionFlags, "the action flags") && v(r.affectFlags, "the affect flags") &&
         v(r.alignment, "the alignment") && v(r.level, "the level") && v(r.thac0, "the THAC0") &&
         v(r.armourClass, "the armour class") && v(r.hitPoints.number, "the hit points' X") &&
         v(r.hitPoints.size, "the hit points' Y") && v(r.hitPoints.bonus, "the hit points' Z") &&
         v(r.bareHandDamage.number, "the bare-hand damage's X") &&
         v(r.bareHandDamage.size, "the bare-hand damage's Y") &&
         v(r.bareHandDamage.bonus, "the bare-hand damage's Z") && v(r.gold, "the gold") &&
         v(r.experience, "the experience") && v(r.loadPosition, "the load position") &&
         v(r.defaultPosition, "the default position") && v(r.sex, "the sex") &&
         v(r.bareHandAttack, "the bare-hand attack") && v(r.strength, "the strength") &&
         v(r.strengthAdd, "the strength add") && v(r.intelligence, "the intelligence") &&
         v(r.wisdom, "the wisdom") && v(r.dexterity, "the dexterity") &&
         v(r.constitution, "the constitution") && v(r.charisma, "the charisma");
}

// An empty place is written in full too, with 0 as its first line, so whatever its fields still
// hold is kept and each record has the same sequence of fields.
void addRecord(std::vector<std::string>& lines, const MobileRecord& r) {
  lines.push_back(wholeNumberLine(r.inUse ? 1 : 0));
  visitFields(r, [&](const auto& field, const char*) {
    using Field = std::decay_t<decltype(field)>;
    // The field's type alone chooses its form in the file. Decay has removed the const and the
    // reference that saving adds; without it no text or optional would be recognised here.
    if constexpr (std::is_same_v<Field, std::string>) {
      addTextLines(lines, field);
    } else if constexpr (std::is_same_v<Field, std::optional<int>>) {
      lines.push_back(optionalLine(field));
    } else {
      lines.push_back(wholeNumberLine(field));
    }
    // Writing has nothing to refuse, and a false would cut the record short.
    return true;
  });
}

}  // namespace

// Calls the two-argument overload, which takes the word for an entry, not itself.
std::string problemLine(const WorkFileProblem& problem) { return problemLine(problem, "mobile"); }

std::vector<std::string> mobileWorkFileLines(float vnumBase, const MobileTable& table) {
  return tableWorkFileLines(kMobileWorkFileHeader, vnumBase, table, kMobiles, addRecord);
}

namespace {

// Reads in the order addRecord writes. It fills the record as it goes, so after a failure the
// fields before the bad one have already been changed.
bool readRecord(WorkFileReader& in, MobileRecord& r) {
  long long inUse = 0;
  if (!in.number(inUse, "the in-use flag")) return false;
  // Any number but 0 counts as in use: a 2 typed into the file by hand loads as true and is saved
  // again as 1.
  r.inUse = inUse != 0;
  return visitFields(r, [&](auto& field, const char* what) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::string>) {
      return in.text(field, what);
    } else if constexpr (std::is_same_v<Field, std::optional<int>>) {
      return in.optional(field, what);
    } else {
      return in.number(field, what);
    }
  });
}

}  // namespace

// The header, the number of places and the field list are the ones saving uses, which is what lets
// a saved file load again.
bool parseMobileWorkFile(const std::vector<std::string>& lines, float& vnumBase, MobileTable& table,
                         WorkFileProblem& problem) {
  return parseTableWorkFile(lines, kMobileWorkFileHeader, kMobiles, readRecord, vnumBase, table, problem);
}

namespace {

bool loadWorkFileLines(MobileModule& m, const std::vector<std::string>& lines,
                       const std::string& fullName) {
  return takeTableWorkFile(m, m.table, lines, fullName, parseMobileWorkFile, problemLine);
}

}  // namespace

void saveMobileWorkFile(MobileModule& m) {
  int present = 0;
  // Counts the mobiles in use for the save's message only; the lines are made from the whole
  // table. With 3 places filled, the count is 3 and the file still covers all 100.
  for (int n = 1; n <= kMobiles; ++n) present += m.table[n].inUse ? 1 : 0;
  saveWorkFileLines(m, mobileWorkFileLines(m.settings.vnumBase, m.table), present, "mobile", "mobiles");
}

void loadMobileWorkFile(MobileModule& m) {
  // Two ways in: the first function takes the raw bytes of a mobile file and imports them, the
  // second takes the lines of a work file and parses them. Both end in this module's table.
  loadWorkFileWhole(
      m,
      [&](const std::string& name, const std::string& bytes) {
        return importMobileFile(m, name, bytes);
      },
      [&](const std::vector<std::string>& lines, const std::string& fullName) {
        return loadWorkFileLines(m, lines, fullName);
      });
}

}  // namespace qm
