// The mobile module's files apart from their screens: the work file's lines, the mobile file
// the compiler writes, and the zones a mobile file brings in. The main menu's L, S and C
// (store.h) and the command-line options both stand on these.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mobfile/diagnostic.h"
#include "mobfile/mobile.h"
#include "mobfile/reader.h"
#include "mobile/store/mobile_table.h"
#include "cli/work_file_lines.h"

namespace qm {

// The lines of the work file of a zone, as saving writes them (each then ended by CR LF).
std::vector<std::string> mobileWorkFileLines(float vnumBase, const MobileTable& table);

// "line 17, mobile 1: the level: \"33a\" is not a whole number"
std::string problemLine(const WorkFileProblem& problem);

// A work file's lines read into a table; nothing when they are no whole mobile work file,
// and then `problem` says where and why.
bool parseMobileWorkFile(const std::vector<std::string>& lines, float& vnumBase, MobileTable& table,
                         WorkFileProblem& problem);

// "30.mob": the file the compiler writes for the zone.
std::string mobileFileName(float vnumBase);
// The present mobiles of the table with their vnums, in vnum order, as the server's file
// holds them.
std::vector<mobfile::Mobile> presentMobiles(float vnumBase, const MobileTable& table);
// Those mobiles as the server's file spells them, each line ended by `eol`.
std::string mobileFileTextOf(float vnumBase, const MobileTable& table, std::string_view eol);

// The zones a mobile file brings in.
using MobileZone = ImportZone<MobileTable>;
using MobileImport = ImportPlan<MobileTable, mobfile::Diagnostic>;
MobileImport planMobileImport(const mobfile::MobileFile& file);
// The checker's word on the file and the import's own, in the order of their lines: any
// error keeps the file out.
std::vector<mobfile::Diagnostic> importProblems(const mobfile::MobileFile& file,
                                                const MobileImport& plan);

// "mob30": the name import gives a zone's work file.
std::string mobileZoneWorkFileName(long long zone);

}  // namespace qm
