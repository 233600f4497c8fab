// A world directory as the server boots it: the `index` file that names the directory's
// files in the order they are loaded, and the order of vnums across those files, which the
// server assumes ascending (it finds an entry by bisection over all of them and never
// checks).
//
// Layer: the world-file base; over the standard library only.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::worldfile {

// One file an index names, and the index's line it stands on (from 1).
struct IndexEntry {
  std::string name;
  int line = 0;
};

// The file names an index holds, in its order, up to the word that starts with `$`. The
// server reads them a word at a time, as scanf's %s does: blank lines, blanks about a name
// and two names on a line are all the same to it. A Ctrl-Z byte ends the file, as in every
// text file the kit reads.
std::vector<IndexEntry> indexEntries(std::string_view bytes);
// The names alone.
std::vector<std::string> indexNames(std::string_view bytes);

// The vnums of a world directory's entries, met in the index's order: each entry's vnum is
// placed after the ones before it, and the answer says where it stands among them.
class VnumOrder {
 public:
  // Where an entry stands: its vnum, its file (as given to place) and its line.
  struct Place {
    long long vnum = 0;
    std::string_view file;
    int line = 0;
  };
  struct Verdict {
    std::optional<Place> previous;  // the entry placed just before it
    std::optional<Place> highest;   // the highest vnum before it
    std::optional<Place> same;      // an earlier entry of the same vnum, among the rising ones
    // Above every vnum before it: the order the server wants.
    bool rises() const { return !highest || here > highest->vnum; }
    long long here = 0;
  };

  // Places the entry and says where it stands among the entries placed before it. The
  // order keeps its own copy of each file's name.
  Verdict place(long long vnum, std::string_view file, int line);

 private:
  std::deque<std::string> files_;  // each file's name once, where the places' views point
  std::optional<Place> previous_;
  // The entries that rose above all before them, in rising order (so a vnum met again is
  // found by bisection).
  std::vector<Place> rising_;
};

}  // namespace qm::worldfile
