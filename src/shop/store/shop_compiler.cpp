// The main menu's C: the zone's present shops into the server's shop file, then what the server
// will make of that file.
#include "console/files.h"
#include "console/number_form.h"
#include "shell/work_files.h"
#include "shop/store/shop_files.h"
#include "shop/store/store.h"
#include "shpfile/checker.h"
#include "shpfile/reader.h"
#include "shpfile/writer.h"

namespace qm {

namespace {

constexpr int kShopFile = 1;

// Under the trap's report: the shop file could not be created, or a write to it failed and
// the file was given up, so nothing more can go into it.
void abortCompile(ShopModule& m) { m.con.printLine("Error! Aborting Compile"); }

}  // namespace

std::string shopFactorRefusal(std::string_view text) {
  if (text.empty()) return "is empty";
  if (!shpfile::plainDecimal(text)) return "is not a plain decimal such as 1.3";
  if (text.size() > 20) return "has more digits than a factor needs";
  return "";
}

std::string shopFileName(float vnumBase) { return bareNumberText(vnumBase) + ".shp"; }

std::vector<shpfile::Shop> presentShops(float vnumBase, const ShopTable& table) {
  std::vector<shpfile::Shop> shops;
  for (int n = 1; n <= kShops; ++n) {
    if (table[n].inUse) shops.push_back(fileShop(table[n], shopNumber(vnumBase, n)));
  }
  return shops;
}

std::string shopFileTextOf(float vnumBase, const ShopTable& table, std::string_view eol) {
  return shpfile::shopFileText(presentShops(vnumBase, table), eol);
}

std::vector<shpfile::Diagnostic> checkCompiledShops(const std::string& bytes,
                                                    const std::string& name) {
  return shpfile::checkShopFile(shpfile::readShopFile(bytes, name));
}

void compileShopFile(ShopModule& m) {
  m.screenTitle = ": CompileFile";
  drawTitleBar(m);
  const std::string_view eol = lineEndText(serverLineEnds(m.settings));
  const std::string text = shopFileTextOf(m.settings.vnumBase, m.table, eol);
  int shops = 0;
  for (int n = 1; n <= kShops; ++n) shops += m.table[n].inUse ? 1 : 0;
  const std::string fileName = shopFileName(m.settings.vnumBase);
  m.scratchText = fileName;
  if (!m.opened(m.files.openWrite(kShopFile, m.scratchText))) return abortCompile(m);
  m.files.setLineEnds(kShopFile, serverLineEnds(m.settings));
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find(eol, at);
    if (!m.files.writeLine(kShopFile, text.substr(at, end - at))) return abortCompile(m);
    at = end + eol.size();
  }
  if (!m.files.close(kShopFile)) return abortCompile(m);
  // What the server will make of the file, read as it reads it.
  const auto problems = checkCompiledShops(text, fileName);
  const ProblemCounts t = problemCountsOf(problems);
  if (t.errors > 0 || t.warnings > 0) showCheckReport(m, fileName, t, reportLinesOf(problems));
  m.menuMessage = "Compiled " + fullNameShown(fileName) + ": " + std::to_string(shops) +
                  (shops == 1 ? " shop, " : " shops, ") + std::to_string(t.errors) +
                  (t.errors == 1 ? " error, " : " errors, ") + std::to_string(t.warnings) +
                  (t.warnings == 1 ? " warning." : " warnings.");
}

}  // namespace qm
