// The mobile module's files on a real terminal: a mobile file of the server taken in with L,
// saved as a work file, compiled back; an object work file refused with a word of whose it is.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kit_drive.h"

namespace e2e {
namespace {

// Runs import, save, compile, refusal and reload in one session of the mobile module, each step
// starting from what the last one left. The base in row 13 shows which zone is held: 100 at the
// start, 31 after the import and still 31 after the refusal. loadFile returns once the name is
// sent, because a report, a refusal or the menu may follow, and the caller waits for the one it
// expects.
bool mainMenuShown(VtermSession& s, const std::string& base) {
  return s.waitFor([&] {
    return s.rowText(3).find("Mobile Module v1.0: Main Menu") != std::string::npos &&
           s.rowText(13) == "VNum Base=  " + base;
  });
}

void loadFile(VtermSession& s, const std::string& name) {
  s.send("L");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send(name + "\r");
}

TEST(MobileFilesJourney, ImportSaveCompileAndTheOtherModulesWorkFileRefused) {
  KitDrive drive("mobfiles");
  const std::filesystem::path work = drive.programDir() / "WORK";
  std::filesystem::copy_file(
      std::filesystem::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "mobiles" / "two_zones_lf.mob",
      work / "zones.mob");
  // No heading line stands before the numbers, unlike the mobile work file checked below; the
  // module is expected to take this for an object work file.
  std::ofstream(work / "zone30", std::ios::binary) << " 30 \r\n 0 \r\n";

  VtermSession s(drive.launch(drive.aloneCopyOf("mqmw")));
  ASSERT_TRUE(mainMenuShown(s, "100")) << s.screenDump();

  loadFile(s, "zones.mob");
  // The zone is the number without its last two digits: 3201 falls in zone 32, while 3100 and 3150
  // stay in zone 31.
  ASSERT_TRUE(
      s.waitForText(5, "Left out: 1 mobile of zone 32 (#3201); a work file holds one zone."))
      << s.screenDump();
  EXPECT_TRUE(s.waitForText(6, "Press <ENTER> to continue.")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(mainMenuShown(s, "31")) << s.screenDump();

  s.send("S");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send("mob31\r");
  ASSERT_TRUE(mainMenuShown(s, "31")) << s.screenDump();
  // rfind from position 0 can match at the start alone, so this tests how the file begins.
  EXPECT_EQ(readBytes(work / "mob31").rfind("Quillmere mobile work file\r\n 31 \r\n", 0), 0u);

  s.send("C");
  const std::filesystem::path compiled = drive.programDir() / "31.mob";
  // A missing file reads as empty and a half-written one lacks the closing $, so both keep the
  // wait going.
  ASSERT_TRUE(s.waitFor([&] { return readBytes(compiled).ends_with("$\r\n"); }));
  ASSERT_TRUE(mainMenuShown(s, "31")) << s.screenDump();  // a clean file: no report
  EXPECT_EQ(readBytes(compiled),
            "#3100\r\ncook~\r\nthe cook~\r\nThe cook is busy at the stove.\r\n~\r\n"
            "A short man in a white apron.\r\n~\r\n2 0 350 S\r\n5 18 7 2d6+20 1d6+1\r\n"
            "30 500\r\n8 8 1\r\n"
            "#3150\r\ndog stray~\r\na stray dog~\r\nA stray dog sniffs around for food.\r\n~\r\n"
            "Thin and hungry.\r\nIt wags its tail at you.\r\n~\r\n132 2 0 E\r\n"
            "2 19 8 1d10+10 1d4+0\r\n0 100\r\n8 8 0\r\nBareHandAttack: 4\r\nE\r\n$\r\n");

  loadFile(s, "zone30");
  ASSERT_TRUE(
      s.waitForText(5, "C:\\QMW\\WORK\\zone30 is an object work file: the Object Module loads it."))
      << s.screenDump();
  EXPECT_TRUE(s.waitForText(6, "Nothing was loaded.")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(mainMenuShown(s, "31")) << s.screenDump();

  loadFile(s, "mob31");  // the work file saved above comes back as it was
  ASSERT_TRUE(mainMenuShown(s, "31")) << s.screenDump();
  s.send("S");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send("again\r");
  ASSERT_TRUE(s.waitFor([&] { return std::filesystem::exists(work / "again"); }));
  ASSERT_TRUE(mainMenuShown(s, "31")) << s.screenDump();
  // The menu is awaited before this comparison, since the file may exist before its bytes are
  // complete.
  EXPECT_EQ(readBytes(work / "again"), readBytes(work / "mob31"));
}

}  // namespace
}  // namespace e2e
