// Reads a mobile file as the server's loader does: the same lines, the same numbers, the same
// places where it stops. It never stops itself: after a problem that would stop the server it
// picks up at the next entry, so one pass shows every problem.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mobfile/diagnostic.h"
#include "mobfile/mobile.h"

namespace qm::mobfile {

// One `Keyword: value` line of an E section, as it stands.
struct ESectionLine {
  int line = 0;
  std::string keyword;  // before the ':' (the whole line when there is none)
  std::string value;    // after the ':' and the blanks that follow it
  bool hasColon = false;
};

struct MobileEntry {
  Mobile mobile;
  // The line each field was read from; 0 for a field not read (or not in the file).
  std::array<int, kFieldCount> lines{};
  char type = 'S';  // the type letter as written
  std::vector<ESectionLine> eSection;
  // The action and affect flag fields as written.
  std::string actionFlagsText;
  std::string affectFlagsText;
  // Every line of the entry was read; false when the server would have stopped inside it.
  bool complete = false;

  int lineOf(Field f) const { return lines[static_cast<std::size_t>(f)]; }
  void setLine(Field f, int line) { lines[static_cast<std::size_t>(f)] = line; }
};

// An entry the server never reads, because it comes after a vnum of 99999 or more.
struct IgnoredEntry {
  int line = 0;
  std::string vnumText;
};

struct MobileFile {
  std::string name;
  std::vector<MobileEntry> entries;
  // What the reading itself found: the form of the lines, with their grades.
  std::vector<Diagnostic> diagnostics;
  int endLine = 0;   // the `$` line, or the line of the vnum that ended the file
  int stopVnum = 0;  // that vnum when it was 99999 or more, else 0
  std::vector<IgnoredEntry> ignored;
};

// name is how diagnostics call the file ("30.mob").
MobileFile readMobileFile(std::string_view bytes, std::string name);

// The same reading, each entry handed to `sink` as soon as it is read instead of kept: the
// file returned holds everything else but no entries, so a file of any length is read in the
// room of one entry. The entry handed over lives until the sink returns.
using MobileSink = std::function<void(const MobileEntry&)>;
MobileFile readMobileFile(std::string_view bytes, std::string name, const MobileSink& sink);

}  // namespace qm::mobfile
