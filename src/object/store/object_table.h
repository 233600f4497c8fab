// The zone being built: 100 items, each a record of texts and the in-use flag.
#pragma once

#include <array>
#include <cmath>
#include <string>

#include "console/number_form.h"

namespace qm {

struct ObjectRecord {
  float inUse = 0;  // 0: the item is empty; anything else: present
  std::string aliasList;
  std::string shortDescription;
  std::string longDescription;
  std::string actionDescription;
  std::string typeFlag;
  std::string extraFlags;
  std::string wearFlags;
  std::string value0;
  std::string value1;
  std::string value2;
  std::string value3;
  std::string weight;
  std::string cost;
  std::string rentPerDay;
  std::string affectsFile;

  bool operator==(const ObjectRecord&) const = default;
};

// The fifteen texts of a record, in the order a work file holds them after `inUse`.
inline constexpr std::array<std::string ObjectRecord::*, 15> kRecordTexts = {
    &ObjectRecord::aliasList,
    &ObjectRecord::shortDescription,
    &ObjectRecord::longDescription,
    &ObjectRecord::actionDescription,
    &ObjectRecord::typeFlag,
    &ObjectRecord::extraFlags,
    &ObjectRecord::wearFlags,
    &ObjectRecord::value0,
    &ObjectRecord::value1,
    &ObjectRecord::value2,
    &ObjectRecord::value3,
    &ObjectRecord::weight,
    &ObjectRecord::cost,
    &ObjectRecord::rentPerDay,
    &ObjectRecord::affectsFile,
};

constexpr int kItems = 100;

// Items are numbered 1 to 100; they are positions and never move.
class ObjectTable {
 public:
  ObjectRecord& operator[](int item) { return items_.at(static_cast<std::size_t>(item)); }
  const ObjectRecord& operator[](int item) const {
    return items_.at(static_cast<std::size_t>(item));
  }
  bool operator==(const ObjectTable&) const = default;

 private:
  std::array<ObjectRecord, kItems + 1> items_{};  // slot 0 is never used
};

// The vnum of an item: the zone's base times 100, plus the item's place counted from 0.
// A whole number, worked out in double precision: the single precision of the number form
// would make neighbouring vnums of a large zone one and the same. A base with a fraction
// gives the nearest whole hundred-times value.
inline double vnumOf(float vnumBase, int item) {
  return std::round(static_cast<double>(vnumBase) * 100) + item - 1;
}

// The vnum's digits, as the object file and the affects file's name hold them.
inline std::string vnumText(float vnumBase, int item) {
  return wholeNumberText(vnumOf(vnumBase, item));
}

}  // namespace qm
