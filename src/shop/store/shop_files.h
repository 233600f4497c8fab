// The shop module's files apart from their screens: the work file's lines, the shop file the
// compiler writes, and the zones a shop file brings in. The main menu's L, S and C (store.h)
// and the command-line options both stand on these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/work_file_lines.h"
#include "shop/store/shop_table.h"
#include "shpfile/diagnostic.h"
#include "shpfile/shop_file.h"

namespace qm {

// The lines of the work file of a zone, as saving writes them (each then ended by CR LF).
std::vector<std::string> shopWorkFileLines(float vnumBase, const ShopTable& table);

// "line 17, shop 1: the keeper: \"x\" is not a whole number"
std::string shopProblemLine(const WorkFileProblem& problem);

// A work file's lines read into a table; nothing when they are no whole shop work file, and
// then `problem` says where and why.
bool parseShopWorkFile(const std::vector<std::string>& lines, float& vnumBase, ShopTable& table,
                       WorkFileProblem& problem);

// Why digits are no factor a shop file should hold ("" when they are one): a plain decimal,
// such as 1.3, that the server reads whole.
std::string shopFactorRefusal(std::string_view text);

// "30.shp": the file the compiler writes for the zone.
std::string shopFileName(float vnumBase);
// The present shops of the table with their numbers, in number order.
std::vector<shpfile::Shop> presentShops(float vnumBase, const ShopTable& table);
// The compiled file's bytes and what the checker finds in them.
std::string shopFileTextOf(float vnumBase, const ShopTable& table, std::string_view eol);
std::vector<shpfile::Diagnostic> checkCompiledShops(const std::string& bytes,
                                                    const std::string& name);

// The zones a shop file brings in, by shop number.
using ShopZone = ImportZone<ShopTable>;
using ShopImport = ImportPlan<ShopTable, shpfile::Diagnostic>;
ShopImport planShopImport(const shpfile::ShopFile& file);
// The checker's word on the file and the import's own, in the order of their lines: any error
// keeps the file out.
std::vector<shpfile::Diagnostic> shopImportProblems(const shpfile::ShopFile& file,
                                                    const ShopImport& plan);
// The file read as the server reads it, under the name messages give it.
shpfile::ShopFile readShopFileNamed(std::string_view bytes, std::string name);

// "shp30": the name import gives a zone's work file.
std::string shopZoneWorkFileName(long long zone);
// "Left out: 2 shops of zone 31 (#3100 to #3105); a work file holds one zone."
std::string shopsLeftOutLine(const ShopZone& zone);

}  // namespace qm
