// The zone being built: 100 mobiles, each a record of the server's fields and the in-use
// flag.
#pragma once

#include <array>
#include <string>

#include "mobfile/mobile.h"
#include "shell/places.h"

namespace qm {

// One mobile of the zone: its fields as the server's mobile file has them, numbers as whole
// numbers and the texts as the builder typed them. The record's own vnum is not used: a
// mobile's vnum is its place in the table (mobileVnum).
//
// Texts as typed: the long description is the one room line without a line break (the file
// puts one before its ~); the detailed description is its lines, each ended by "\n", so that
// its ~ stands alone on the line after them.
struct MobileRecord : mobfile::Mobile {
  bool inUse = false;  // false: the place is empty

  bool operator==(const MobileRecord&) const = default;
};

constexpr int kMobiles = 100;

// Mobiles are numbered 1 to 100; they are places and never move.
class MobileTable {
 public:
  MobileRecord& operator[](int n) { return mobiles_.at(static_cast<std::size_t>(n)); }
  const MobileRecord& operator[](int n) const { return mobiles_.at(static_cast<std::size_t>(n)); }
  bool operator==(const MobileTable&) const = default;

 private:
  std::array<MobileRecord, kMobiles + 1> mobiles_{};  // slot 0 is never used
};

// The vnum of mobile n: its place's (the zone's base times 100, plus the place from 0).
inline int mobileVnum(float vnumBase, int n) { return placeVnum(vnumBase, n); }

// The mobile as the server's file holds it, with its vnum; and back, for what a file brings
// in. The long description gains (or loses) its closing line break.
mobfile::Mobile fileMobile(const MobileRecord& record, int vnum);
MobileRecord recordOf(const mobfile::Mobile& mobile);

}  // namespace qm
