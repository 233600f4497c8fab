// L's import of a server file into a module whose zone is a table of places: the file's
// entries planned into zones (cli/work_file_lines.h), the zone of its first entry taken into
// the table and the vnum base, and the one report of what the server would say and what was
// left out. A file the server would not load, or one that holds no entries, changes nothing.
//
// Layer: the shell.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/work_file_lines.h"
#include "shell/report.h"
#include "worldfile/diagnostic.h"

namespace qm {

// Whether the import is refused, after the report of why: the server's errors, or no entries.
bool importRefused(Shell& m, const std::vector<worldfile::Diagnostic>& problems, bool empty,
                   std::string_view many);
// After the zone was taken: the problems of its entries (and of none), the other zones and
// the vnums below zero left out; nothing when there is nothing to say.
void reportImport(Shell& m, long long zone, const std::vector<worldfile::Diagnostic>& problems,
                  const std::vector<std::string>& leftOut, const std::vector<long long>& belowZero);

// The import as a whole; whether the table took the zone.
template <class Table>
bool takeImportPlan(Shell& m, Table& table, ImportPlan<Table, worldfile::Diagnostic>& plan,
                    const std::vector<worldfile::Diagnostic>& problems, std::string_view one,
                    std::string_view many) {
  if (importRefused(m, problems, plan.zones.empty(), many)) return false;
  ImportZone<Table>& zone = plan.zones.front();
  table = std::move(*zone.table);
  m.settings.vnumBase = static_cast<float>(zone.zone);
  std::vector<std::string> leftOut;
  for (std::size_t i = 1; i < plan.zones.size(); ++i) {
    leftOut.push_back(leftOutLine(one, many, plan.zones[i].zone, plan.zones[i].vnums));
  }
  reportImport(m, zone.zone, problems, leftOut, plan.belowZero);
  return true;
}

// The record a plan puts at the place of a vnum (a copy from the world plans the world's
// file cut to that one entry): false, with why, when the plan put none there (the server's
// reading of the entry stopped short of it).
template <class Table, class Diagnostic, class Record>
bool takePlannedRecord(const ImportPlan<Table, Diagnostic>& plan, long long vnum, Record& into,
                       std::string& why) {
  for (const ImportZone<Table>& zone : plan.zones) {
    if (zone.zone != zoneOfVnum(vnum)) continue;
    into = (*zone.table)[placeInZone(vnum)];
    return true;
  }
  why = "the world's entry " + std::to_string(vnum) + " is not whole as the server reads it";
  return false;
}

}  // namespace qm
