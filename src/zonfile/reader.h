// Reads a zone file as the server's loader does: first its count of the command lines, then
// the header and the commands, line by line as its get_line and sscanf take them. It never
// stops itself: after a problem that would stop the server it goes on, so one pass shows
// every problem, each with its line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zonfile/diagnostic.h"
#include "zonfile/zone.h"

namespace qm::zonfile {

struct ZoneFile {
  std::string name;  // how diagnostics call the file ("30.zon")
  Zone zone;
  std::vector<Diagnostic> diagnostics;  // what the reading found, in line order
  // The three header lines were read (number, name, room range and reset rules).
  bool headerRead = false;
  int numberLine = 0;
  int nameLine = 0;
  int rangeLine = 0;
  int endLine = 0;  // the line of the S (or $) that ended the commands; 0 when none did
  // The numbers as written, before the server keeps them in 16 bits.
  long long writtenNumber = 0;
  long long writtenBottom = 0;
  long long writtenTop = 0;
  bool nameHasTilde = false;
  std::string afterTilde;  // what followed the ~ on the name line
  // The command count the server makes before reading, and the commands it reads with the
  // end of the table (its "Estimated" and "Actual").
  int counted = 0;
  int actual = 0;
};

ZoneFile readZoneFile(std::string_view bytes, std::string name);

// The values the server keeps for a number it read with %hd and with %d.
int heldShort(long long value);
int heldInt(long long value);

}  // namespace qm::zonfile
