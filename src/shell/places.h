// A zone's table is 100 places, and a place's vnum is its zone's base times 100 plus the place
// counted from 0, in every module.
//
// Layer: the shell; over the standard library only.
#pragma once

#include <climits>

namespace qm {

constexpr int kZonePlaces = 100;

// A base from the configuration file may be anything; a vnum beyond a whole number's range
// stands at its end (the checkers say the server would not take it).
inline int placeVnum(float vnumBase, int n) {
  const double vnum = static_cast<double>(vnumBase) * 100 + n - 1;
  if (!(vnum > INT_MIN)) return INT_MIN;
  if (!(vnum < INT_MAX)) return INT_MAX;
  return static_cast<int>(vnum);
}

}  // namespace qm
