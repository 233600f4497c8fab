// The check of a whole world directory before the server boots it: each kind's index read
// in the order the server boots them (zones, rooms, mobiles, objects, shops), every file
// through its own kind's checker, then every reference from one file to another. The only
// part of the kit that reads several kinds of file at once.
//
// Bytes in through a reader of the directory's files, problems out: the command line and
// the tests decide where the files come from and how the problems are shown.
//
// Layer: the whole-world check; over the file-kind libraries and the world-file base.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "worldfile/diagnostic.h"

namespace qm::worldcheck {

using worldfile::Diagnostic;
using worldfile::Grade;

enum class Kind { zones, rooms, mobiles, objects, shops };
// The order the server loads them in.
constexpr std::array<Kind, 5> kBootOrder = {Kind::zones, Kind::rooms, Kind::mobiles,
                                           Kind::objects, Kind::shops};
// "zon", "wld", "mob", "obj", "shp": the directory of each kind, and its files' extension.
std::string_view kindDirectory(Kind kind);
// "zones", "rooms", ...
std::string_view kindName(Kind kind);

// One file of the world, by its name under the world directory ("wld/index", "wld/30.wld").
struct FileRead {
  enum class Status { read, missing, unreadable };
  Status status = Status::read;
  std::string bytes;
  std::string why;  // for a file that could not be read
};
using WorldFiles = std::function<FileRead(const std::string& name)>;

struct KindSummary {
  Kind kind = Kind::zones;
  int files = 0;
  int entries = 0;  // zones, rooms, mobiles, objects or shops the server reads
  worldfile::Tally tally;
};

struct WorldReport {
  // Each problem once, at the file and line where the builder must change it: the files in
  // the order the server reads them (each kind's index before its files), then by line.
  std::vector<Diagnostic> problems;
  std::array<KindSummary, 5> kinds;  // in boot order
  // Files that exist but could not be read: "wld/30.wld: Permission denied".
  std::vector<std::string> unreadable;
  int files() const;
};

// `shownPrefix` is put before every file's name in the problems ("lib/world/").
WorldReport checkWorld(const WorldFiles& files, std::string_view shownPrefix = "");

// A file of one kind given to be checked within a world.
struct GivenFile {
  std::string shown;  // its name in the problems, as given
  std::string bytes;
};

// Files of one kind judged as the boot judges them within the world: each takes the place of
// the index's file of the same name, or joins the index where the server needs it (a zone by
// its rooms, other kinds at the end), and the report keeps what concerns them alone: their
// own problems and, for a zone, what the loader says of the rooms its range holds or reaches
// (between the zones before and after it). The kinds' summaries are of the whole world.
WorldReport checkWithinWorld(const WorldFiles& files, std::string_view shownPrefix, Kind kind,
                             const std::vector<GivenFile>& given);

}  // namespace qm::worldcheck
