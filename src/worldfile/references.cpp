/*
 * Words the messages about entries referred to by kind and vnum; both build the name through
 * entryName, so changing its form there changes it in each.
 */
#include "worldfile/references.h"

namespace qm::worldfile {

std::string entryName(std::string_view kind, long long vnum) {
  return std::string(kind) + " " + std::to_string(vnum);
}

std::string worldLacks(std::string_view kind, long long vnum) {
  return "the world holds no " + entryName(kind, vnum);
}

std::string notCheckable(std::string_view kind, long long vnum) {
  return entryName(kind, vnum) +
         " is in none of the files given and no world is set to look it up in, so it could "
         "not be checked";
}

}  // namespace qm::worldfile
