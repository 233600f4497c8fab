// The zone module's state. Its screens share what every module has (the shell) and, of their
// own, the zone being built: its header and its reset commands, and the command the list marks.
// The zone's number is the shell's vnum base, as in every module.
#pragma once

#include "shell/recovery.h"
#include "shell/shell.h"
#include "cli/work_file_kinds.h"
#include "zone/store/zone_files.h"
#include "zonfile/world_facts.h"
#include "zonfile/zone.h"

namespace qm {

struct ZoneModule : Shell {
  // What no work file holds when the module is told to end goes into its recovery file.
  explicit ZoneModule(Console& console) : Shell(console) {
    workFileLines = [this] { return zoneWorkFileLines(zone); };
    firstEntryLine = 2;
    recoveryName = "zon.recovered";
    ownWorkFiles = &kZoneWorkFiles;
    markZoneSaved(*this);
  }

  zonfile::Zone zone;
  // The command the list marks, from 0; the list keeps it within the commands.
  int currentCommand = 0;
  // The rooms, mobiles and objects of the world set in the Other Options, else of the
  // compiled files in the work directory and the current directory; read when a screen first
  // needs them and again after a compile. Why the world set could not be read, if it could not.
  zonfile::WorldFacts known;
  bool knownRead = false;
  std::string knownWhy;
};

}  // namespace qm
