// The main menu's C of every module: the zone in memory (with, for a zone of several blocks,
// the work files of the blocks beside it) into the server's file in the program directory
// (with a world set, into the file asked for, the world's own file of the zone offered),
// written whole, never over another zone's entries unless the builder says so; that file
// read back as the server reads it and checked; the report when the check found what the
// server refuses or logs; and one line for the main menu.
//
// Layer: the shell. A module hands over its entries and its checker; nothing here knows a
// module's records.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "console/number_form.h"
#include "shell/report.h"
#include "shell/work_files.h"
#include "shell/zone_blocks.h"
#include "worldfile/diagnostic.h"

namespace qm {

// "Compiled C:\QMW\30.mob: 2 mobiles, no problems." (or the counts of what the check found):
// the main menu's line after every module's C.
std::string compiledLine(std::string_view fileName, int entries, std::string_view one,
                         std::string_view many, const ProblemCounts& counts);

// A compile once its parts are known.
struct CompileSteps {
  std::string_view extension;  // ".mob"
  std::string_view endLine;    // "$": what ends the file after the last entry; empty when
                               // the one part ends it
  std::string_view one;        // "mobile"
  std::string_view many;       // "mobiles"
  // The parts of the file, the zone in memory first, each entry's lines ended by `eol`, and
  // the number of entries; false when it reported why nothing is to be compiled. The output
  // is open (held) meanwhile, so that a failure of the trap keeps it open.
  std::function<bool(std::string_view eol, std::vector<BlockPart>& parts, int& entries)> parts;
  // Once the parts are made: false when it reported why the file is not to be written.
  std::function<bool(const std::string& fileName)> ready;
  // What the server will make of the file's text, read as it reads it.
  std::function<std::vector<worldfile::Diagnostic>(const std::string& text,
                                                   const std::string& fileName)>
      check;
  // The file's one "#N" is its zone (a zone file), not an entry of zone N / 100.
  bool zoneFile = false;
};
// The world's own file of a zone of that kind (".wld"), as the files name it: the file its
// index names that holds the zone's entries, else "N.wld" in the kind's directory; none when
// no world is set.
std::optional<std::string> worldFileOfZone(const Shell& m, std::string_view extension,
                                           long long zone, bool zoneFile = false);
// A file of the world set, in a kind's directory ("wld"), as the files name it: after the
// setting's drive when it has one, else on the drive whose directory holds it, else relative
// to the current directory.
std::string worldFileName(const Shell& m, std::string_view kind, std::string_view file);
// C of the zone alone (no `others`), or with the work files of the blocks beside it.
void compileOnScreen(Shell& m, const CompileSteps& c, const std::vector<NeighbourBlock>& others);

// How a module whose zone is a table of places makes its parts: the words a place's progress
// and a block's refusal use, its neighbouring blocks' work files read into tables, and the
// server's lines of the entry at a place.
template <class Table>
struct TableCompile {
  std::string_view progress;  // "Mobile": "Compiling Mobile 7 of 100."; empty: none shown
  std::string_view workFile;  // "mobile work file": "mob41 is not a whole mobile work file"
  int places = 100;
  // The lines of a block's work file into a table: false with why not.
  std::function<bool(const std::vector<std::string>& lines, float& vnumBase, Table& table,
                     std::string& why)>
      readBlock;
  // The server's lines of the entry at place n, when the place holds one.
  std::function<bool(const Table& table, float vnumBase, int n, std::vector<std::string>& lines)>
      entry;
};

// The parts of a table compile: the table in memory and the work files of the other blocks,
// each checked to hold its block; a block that is not is refused with "Nothing was compiled."
bool blockWorkFileRefused(Shell& m, const std::string& name, const std::string& why);
template <class Table>
std::function<bool(std::string_view, std::vector<BlockPart>&, int&)> tableParts(
    Shell& m, const TableCompile<Table>& c, const Table& inMemory,
    const std::vector<NeighbourBlock>& others) {
  return [&m, &c, &inMemory, others](std::string_view eol, std::vector<BlockPart>& parts,
                                     int& entries) {
    const auto partOf = [&](const Table& table, float vnumBase, int block,
                            const std::string& name) {
      std::string text;
      for (int n = 1; n <= c.places; ++n) {
        if (!c.progress.empty()) showCompileProgress(m, c.progress, n);
        std::vector<std::string> lines;
        if (!c.entry(table, vnumBase, n, lines)) continue;
        ++entries;
        for (const std::string& line : lines) (text += line) += eol;
      }
      parts.push_back({block, name, std::move(text)});
    };
    std::vector<std::unique_ptr<Table>> read;
    std::vector<float> bases;
    for (const NeighbourBlock& other : others) {
      const std::optional<std::string> bytes = hostFileBytes(workFileName(m, other.name));
      read.push_back(std::make_unique<Table>());
      float vnumBase = 0;
      std::string why;
      if (!bytes) return blockWorkFileRefused(m, other.name, "cannot be read");
      if (!c.readBlock(cli::textLines(*bytes, false), vnumBase, *read.back(), why)) {
        return blockWorkFileRefused(m, other.name,
                                    "is not a whole " + std::string(c.workFile) + ": " + why);
      }
      if (blockOf(vnumBase) != other.block) {
        return blockWorkFileRefused(m, other.name,
                                    "holds zone " + bareNumberText(vnumBase) + ", not block " +
                                        std::to_string(other.block));
      }
      bases.push_back(vnumBase);
    }
    partOf(inMemory, m.settings.vnumBase, blockOf(m.settings.vnumBase).value_or(0),
           "the zone in memory");
    for (std::size_t i = 0; i < others.size(); ++i) {
      partOf(*read[i], bases[i], others[i].block, others[i].name);
    }
    return true;
  };
}

}  // namespace qm
