/*
 * Converts between the table's records and the mobiles of the server's file; recordOf undoes
 * fileMobile's line break but zeroes the vnum.
 */
#include "mobile/store/mobile_table.h"

namespace qm {

mobfile::Mobile fileMobile(const MobileRecord& record, int vnum) {
  mobfile::Mobile out = record;
  out.vnum = vnum;
  out.longDescription += '\n';
  return out;
}

MobileRecord recordOf(const mobfile::Mobile& mobile) {
  MobileRecord out;
  static_cast<mobfile::Mobile&>(out) = mobile;
  out.vnum = 0;
  if (out.longDescription.ends_with('\n')) out.longDescription.pop_back();
  out.inUse = true;
  return out;
}

}  // namespace qm
