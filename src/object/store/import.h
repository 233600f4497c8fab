// Import: an object file of the server turned into the kit's own files, one work file a
// zone and the affects files of its items, every field in the form the kit's editors
// store it, so that compiling gives back what the server read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "object/store/object_module.h"
#include "object/store/object_table.h"
#include "objfile/diagnostic.h"
#include "objfile/object_file.h"

namespace qm {

struct AffectsFileText {
  std::string name;  // the bare name, as the item's `affectsFile` holds it
  std::vector<std::string> lines;
};

struct ImportedZone {
  long long zone = 0;  // the work file's `vnumBase`
  std::unique_ptr<ObjectTable> table = std::make_unique<ObjectTable>();
  std::vector<AffectsFileText> affectsFiles;
  int objects = 0;
  std::vector<long long> vnums;  // of its entries, in file order
};

struct ImportPlan {
  std::vector<ImportedZone> zones;  // in the order of their first entries in the file
  // What the work file cannot hold as the object file has it (notes), and what keeps the
  // file from being imported at all (errors).
  std::vector<objfile::Diagnostic> problems;
};

// The zone a vnum belongs to, and its item there (1 to 100).
long long zoneOf(long long vnum);
int itemOf(long long vnum);

// Turns the entries of a file that the checker found free of errors into work files.
ImportPlan planImport(const objfile::ObjectFile& file);

// What a compile gives that the file it replaces broke into lines: each text the earlier file
// holds over several lines that the compiled file holds on one, joined by blanks as the import
// joins it, is a warning at the compiled entry's text. The server then shows the one line.
std::vector<objfile::Diagnostic> textsJoinedSince(std::string_view earlierBytes,
                                                  const objfile::ObjectFile& compiled);

// A number in the number-to-text form, with the form's blank when `withBlank`; a number
// the form cannot hold exactly keeps all its digits.
std::string importedNumber(long long value, bool withBlank);

// The lines of a work file of the zone, as saving it writes them.
std::vector<std::string> workFileLines(float vnumBase, const ObjectTable& table);

// "zone30": the name import gives a zone's work file.
std::string zoneWorkFileName(long long zone);

// Whether the bytes are an object file rather than a work file: the first line that is
// neither blank nor a "*" comment starts with "#" or "$".
bool looksLikeObjectFile(std::string_view bytes);

// The Load File screen's import: when the file of that full name is an object file, its
// entries of the zone of its first entry replace the table and `vnumBase`, and their affects
// files are written into the work directory; whether it was. Nothing when it is no object
// file: it is then loaded as a work file.
std::optional<bool> importIfObjectFile(ObjectModule& m, const std::string& name,
                                       const std::string& fullName);

}  // namespace qm
