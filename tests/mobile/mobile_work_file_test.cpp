/*
 * Checks the mobile work file as a format and as a pair of commands: the exact bytes a save
 * writes, a load that restores them, and the refusals that leave table and file untouched. A file
 * is a header line, the zone number and then 100 records in place order, each value on its own
 * line and each text preceded by its line count. Tests save through the scripted console, alter or
 * cut the bytes on disk, and load again. Two tests add an object module on the same console and
 * directory to check that neither kind of file is taken for the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "mobile/store/mobile_files.h"
#include "mobile/store/store.h"
#include "object/store/store.h"
#include "shell/work_files.h"
#include "support/file_size_limit.h"
#include "support/mobile_store_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class MobileWorkFile : public ::testing::Test, public test::MobileStoreFixture {
 protected:
  fs::path workPath(const std::string& name) const { return drive.workDir() / name; }
  std::string workBytes(const std::string& name) const {
    return test::TestDrive::readFile(workPath(name));
  }

  // Queues a single answer, the name, which fits a save that ends without a waiting report. A
  // refused save also needs an ENTER, so those tests script the console themselves.
  void save(const std::string& name) {
    con.answer(name);
    saveMobileWorkFile(m);
  }
  // A load that shows a report waits for ENTER at its end.
  void load(const std::string& name, bool reported = false) {
    con.answer(name);
    if (reported) con.answer("");
    loadMobileWorkFile(m);
  }

  // Mobiles whose texts and numbers a careless reader or writer would damage.
  void fillTable() {
    m.table[1] = test::baker();
    m.table[2] = test::guard();
    MobileRecord& odd = m.table[3];
    odd.inUse = true;
    // Blanks at both ends, a comma and quotation marks would be lost or split by input that trims
    // or parses fields. The lone CR must not end a line, and Ctrl-Z must not end the file as it
    // does for old DOS text readers.
    odd.aliasList = " two  blanks, a comma ";
    odd.shortDescription = "\"quoted\" caf\xc3\xa9 \x82\t";
    odd.longDescription = "a CR\r inside and a Ctrl-Z \x1a too";
    odd.detailedDescription = "\n\nafter two empty lines\n\n";
    // Bit 40 and the full 64-bit mask fail if flags pass through a 32-bit number on the way out or
    // in.
    odd.actionFlags = 1ull << 40;
    odd.affectFlags = ~0ull;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    odd.alignment = -2147483647 - 1;
    odd.experience = 2147483647;
    odd.hitPoints = {0, -1, -30000};
    // A zero that is set. It must come back as 0 and not as unset, which the file writes as an
    // empty line.
    odd.strengthAdd = 0;
    odd.charisma = -5;
    // The place stays out of use but still holds a text; a save that skipped absent mobiles would
    // lose it.
    m.table[99].longDescription = "kept, though not present";
    m.table[100] = test::baker();
    m.table[100].detailedDescription = "no line break at the end";
    m.table[100].longDescription = "two lines\nin the room";
  }
};

// An empty record: the in-use flag, four empty texts, seventeen numbers, eight unset.
std::string emptyRecord() {
  std::string r;
  for (int i = 0; i < 22; ++i) r += " 0 \r\n";
  for (int i = 0; i < 8; ++i) r += "\r\n";
  return r;
}

TEST_F(MobileWorkFile, SaveWritesTheHeaderTheZoneAndEveryRecordInOrder) {
  // Place 2 rather than 1, so that an empty record must come before it and a writer that skips
  // unused places would show.
  m.table[2] = test::baker();
  save("zone30");
  // The detailed description counts 3 lines because its final line break leaves an empty last one;
  // without that break the count would be 2. The action flags are the letters a, b, l, n and o as
  // bits: 1 + 2 + 2048 + 8192 + 16384 = 26627. A minus sign takes the place of the leading blank,
  // hence "-10 ".
  const std::string baker = test::crlfLines({
      " 1 ",  // in use
      " 1 ",
      "baker",  // one line each
      " 1 ",
      "the baker",  //
      " 1 ",
      "The baker looks at you calmly.",  //
      " 3 ",
      "A fat, nice looking baker.",
      "But you can see scars.",
      "",
      " 26627 ",
      " 8 ",  // abln o, d
      " 900 ",
      " 33 ",
      " 0 ",
      "-10 ",  // alignment, level, THAC0, armour class
      " 1 ",
      " 1 ",
      " 30000 ",
      " 2 ",
      " 8 ",
      " 18 ",
      " 100 ",
      " 160000 ",
      " 8 ",
      " 8 ",
      " 1 ",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",  // no attack, no abilities
  });
  std::string expected = "Quillmere mobile work file\r\n 30 \r\n" + emptyRecord() + baker;
  for (int n = 3; n <= 100; ++n) expected += emptyRecord();
  EXPECT_EQ(workBytes("zone30"), expected);
  EXPECT_TRUE(con.delays.empty());  // no message
}

TEST_F(MobileWorkFile, AnEnhancedMobileKeepsWhatIsSetAndWhatIsNot) {
  m.table[1] = test::guard();
  save("guard");
  const std::string bytes = workBytes("guard");
  // After the sex: the attack, Str, StrAdd, Int, Wis, Dex, Con, Cha.
  const std::string tail = test::crlfLines({" 1 ", " 3 ", " 18 ", " 50 ", "", "", "", "", " 3 "});
  // Experience and the two positions come before the tail in the search, which pins it to the
  // right spot in the record. The four empty lines are Int, Wis, Dex and Con: dropping any of them
  // would shift Cha onto another ability.
  EXPECT_NE(bytes.find(" 9000 \r\n 8 \r\n 8 \r\n" + tail), std::string::npos);
}

TEST_F(MobileWorkFile, SaveThenLoadGivesBackTheTableAndTheSameBytes) {
  fillTable();
  m.settings.vnumBase = 31;
  save("zone31");
  const MobileTable saved = m.table;

  // Zone, table and place 7 are all changed first, so nothing that matches after the load can be
  // left over from before the save.
  m.settings.vnumBase = 5;
  m.table = MobileTable{};
  m.table[7] = test::guard();  // nothing of the table before the load remains
  load("zone31");
  EXPECT_TRUE(con.delays.empty());
  EXPECT_EQ(m.settings.vnumBase, 31);
  for (int n = 1; n <= kMobiles; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(m.table[n].inUse, saved[n].inUse);
    EXPECT_EQ(mobfile::differences(m.table[n], saved[n]), std::vector<std::string_view>{});
  }
  // Saving what was loaded must give the same file byte for byte, which also covers details that a
  // comparison of fields could miss.
  save("again");
  EXPECT_EQ(workBytes("again"), workBytes("zone31"));
}

TEST_F(MobileWorkFile, LoadTakesLfLinesAndIgnoresWhatFollowsTheLastRecord) {
  fillTable();
  save("crlf");
  const MobileTable saved = m.table;
  std::string lf;
  // The lines come without their ends, so the same content can be joined with LF alone. The odd
  // mobile's CR sits inside a line and must survive even though CR LF is accepted as a line end
  // elsewhere.
  for (const std::string& line : mobileWorkFileLines(30, saved)) lf += line + "\n";
  test::TestDrive::writeFile(workPath("lf"), lf + "more\n");
  m.table = MobileTable{};
  load("lf");
  EXPECT_EQ(m.table, saved);
}

TEST_F(MobileWorkFile, EmptyAnswerCancelsAndAMissingFileIsReported) {
  fillTable();
  const MobileTable before = m.table;
  save("");
  load("");
  // A cancelled save must not leave even an empty file behind.
  EXPECT_TRUE(fs::is_empty(drive.workDir()));
  EXPECT_EQ(con.screen().rowText(6), "Filename (or blank to cancel):");
  EXPECT_EQ(con.screen().rowText(7), "Current Path: C:\\QMW\\WORK\\");
  EXPECT_NE(con.screen().rowText(3).find(": Load File"), std::string::npos);

  load("nosuch");
  EXPECT_EQ(con.screen().rowText(5), "File Not Found!");
  EXPECT_EQ(m.table, before);
  EXPECT_EQ(m.settings.vnumBase, 30);
  // File number 1 has to be free again after a failed load, or a later save or load would find it
  // in use.
  EXPECT_FALSE(m.files.isOpen(1));
}

// A file that is no whole mobile work file is refused with where and why; nothing changes.
TEST_F(MobileWorkFile, LoadRefusesWhatIsNoWholeMobileWorkFile) {
  fillTable();
  save("full");
  const std::string full = workBytes("full");
  const std::size_t lines = static_cast<std::size_t>(std::count(full.begin(), full.end(), '\n'));
  // Returns the first lines of the file, each with its CR LF; its parameter hides the total
  // counted above. Do not ask for more lines than there are: find would return npos, and adding 2
  // would wrap the position round to 1.
  const auto cut = [&](std::size_t lines) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < lines; ++i) end = full.find("\r\n", end) + 2;
    return full.substr(0, end);
  };
  // Lines count from 1. The new text gets its own CR LF, and the rest resumes right after the old
  // line, so later line numbers stay the same.
  const auto replaceLine = [&](int line, const std::string& text) {
    const std::string before = cut(static_cast<std::size_t>(line - 1));
    return before + text + "\r\n" + full.substr(cut(static_cast<std::size_t>(line)).size());
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string problem;  // the line under the name
  };
  const std::string notOne = "C:\\QMW\\WORK\\bad is not a mobile work file:";
  const std::string notWhole = "C:\\QMW\\WORK\\bad is not a whole mobile work file:";
  const Case cases[] = {
      {"empty", "", "line 1: its first line is not \"Quillmere mobile work file\"."},
      {"other text", "Dear builder,\r\n",
       "line 1: its first line is not \"Quillmere mobile work file\"."},
      {"header alone", cut(1), "line 2: the file ends before the zone's number."},
      {"ends inside a text", cut(8),
       "line 9, mobile 1: the file ends inside the long description."},
      {"ends in the last record", cut(lines - 1),
       "line " + std::to_string(lines) + ", mobile 100: the file ends before the charisma."},
      {"a word for a number", replaceLine(17, " 33a "),
       "line 17, mobile 1: the level: \" 33a \" is not a whole number."},
      {"a number too large", replaceLine(16, " 2147483648 "),
       "line 16, mobile 1: the alignment: \" 2147483648 \" is out of range."},
      {"a sign for flags", replaceLine(14, "-1"),
       "line 14, mobile 1: the action flags: \"-1\" is not a whole number of 0 or more."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestDrive::writeFile(workPath("bad"), c.bytes);
    // The file holds level 33 here. With 12 in the table, a load that filled in some fields before
    // it met the fault would be seen.
    m.table[1].level = 12;
    const MobileTable before = m.table;
    load("bad", true);
    // A wrong first line means another kind of file altogether; a fault further down means a
    // mobile work file that is damaged or cut short.
    EXPECT_EQ(con.screen().rowText(5), c.problem.starts_with("line 1:") ? notOne : notWhole);
    EXPECT_EQ(con.screen().rowText(6), c.problem);
    EXPECT_EQ(con.screen().rowText(7), "Nothing was loaded.");
    EXPECT_EQ(con.screen().rowText(8), "Press <ENTER> to continue.");
    EXPECT_EQ(m.table, before);
    EXPECT_EQ(m.settings.vnumBase, 30);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_FALSE(m.files.isOpen(1));
  }
}

TEST_F(MobileWorkFile, EachModuleRefusesTheOthersWorkFile) {
  ObjectModule objects(con);
  // Copying the settings gives the object module the same zone number, 30, so the two files differ
  // in kind and not in zone.
  objects.settings = m.settings;
  objects.table[1].inUse = 1;
  objects.table[1].aliasList = "sword";
  con.answer("objects");
  saveWorkFile(objects);

  m.table[1] = test::baker();
  save("mobiles");
  const MobileTable mobilesBefore = m.table;
  const ObjectTable objectsBefore = objects.table;

  // Both files were saved with zone 30. Moving each module to another number before its load shows
  // that a refused file does not hand over even its zone.
  m.settings.vnumBase = 44;
  load("objects", true);
  EXPECT_TRUE(con.everShowed(
      5, "C:\\QMW\\WORK\\objects is an object work file: the Object Module loads it."));
  EXPECT_EQ(con.screen().rowText(6), "Nothing was loaded.");
  EXPECT_EQ(con.screen().rowText(7), "Press <ENTER> to continue.");
  EXPECT_EQ(m.table, mobilesBefore);
  EXPECT_EQ(m.settings.vnumBase, 44);

  objects.settings.vnumBase = 45;
  con.answer("mobiles").answer("");
  loadWorkFile(objects);
  EXPECT_EQ(con.screen().rowText(5),
            "C:\\QMW\\WORK\\mobiles is a mobile work file: the Mobile Module loads it.");
  EXPECT_EQ(con.screen().rowText(6), "Nothing was loaded.");
  EXPECT_NE(con.screen().rowText(3).find(": Load File"), std::string::npos);
  EXPECT_EQ(objects.table, objectsBefore);
  EXPECT_EQ(objects.settings.vnumBase, 45);
  EXPECT_FALSE(objects.files.isOpen(1));
  EXPECT_EQ(con.keysLeft(), 0u);
}

// S under the name of the other module's work file would replace a zone's work with
// another kind's: each module refuses, and the file stays as it was. Its own work file, and a
// file that is no work file, are replaced as before.
TEST_F(MobileWorkFile, EachModuleRefusesToSaveOverTheOthersWorkFile) {
  ObjectModule objects(con);
  objects.settings = m.settings;
  objects.table[1].inUse = 1;
  objects.table[1].aliasList = "sword";
  con.answer("zone30");
  saveWorkFile(objects);
  m.table[1] = test::baker();
  save("mob30");
  const std::string objectBytes = workBytes("zone30");
  const std::string mobileBytes = workBytes("mob30");

  // The name is matched as the kit matches names, whatever its letter case.
  con.answer("ZONE30").answer("");
  saveMobileWorkFile(m);
  EXPECT_TRUE(con.everShowed(
      5, "C:\\QMW\\WORK\\ZONE30 is an object work file: the Object Module loads it."));
  EXPECT_TRUE(con.everShowed(6, "Saving here would replace it."));
  EXPECT_TRUE(con.everShowed(7, "Nothing was saved."));
  EXPECT_EQ(workBytes("zone30"), objectBytes);

  con.answer("mob30").answer("");
  saveWorkFile(objects);
  EXPECT_TRUE(
      con.everShowed(5, "C:\\QMW\\WORK\\mob30 is a mobile work file: the Mobile Module loads it."));
  EXPECT_EQ(workBytes("mob30"), mobileBytes);
  // A refused save leaves the menu's message alone, so it still reports the earlier success.
  EXPECT_EQ(objects.menuMessage, "Saved C:\\QMW\\WORK\\zone30: 1 object.");  // the first save's
  EXPECT_EQ(con.keysLeft(), 0u);

  // Its own kind, and a file of neither kind, are replaced.
  m.table[2] = test::guard();
  save("mob30");
  EXPECT_NE(workBytes("mob30"), mobileBytes);
  // The first line is not a work file header, so this counts as neither kind and may be
  // overwritten.
  test::TestDrive::writeFile(workPath("notes"), "30\r\nnot a work file\r\n");
  save("notes");
  EXPECT_TRUE(workBytes("notes").starts_with(std::string(kMobileWorkFileHeader)));
  // The objects have not changed, so the file comes out with the same bytes as before. Clearing
  // the message first makes its return the proof that this save really ran.
  objects.menuMessage.clear();
  con.answer("zone30");
  saveWorkFile(objects);
  EXPECT_EQ(workBytes("zone30"), objectBytes);
  EXPECT_EQ(objects.menuMessage, "Saved C:\\QMW\\WORK\\zone30: 1 object.");
  EXPECT_FALSE(m.files.isOpen(1));
  EXPECT_FALSE(objects.files.isOpen(1));
}

TEST_F(MobileWorkFile, SaveThatFailsHalfWayKeepsTheEarlierFile) {
  // An empty table takes about 12,600 bytes, 126 for each of the 100 records, and so fits under
  // the limit used below.
  save("zone30");
  const std::string earlier = workBytes("zone30");
  for (int n = 1; n <= kMobiles; ++n) {
    m.table[n] = test::baker();
    // 400 characters for each of 100 mobiles is at least 40,000 bytes, well past 16 * 1024 =
    // 16,384, so the write has to fail part of the way through.
    m.table[n].detailedDescription = std::string(400, 'x');
  }
  {
    // The inner block confines the limit to this one save.
    test::FileSizeLimit limit(16 * 1024);
    save("zone30");
  }
  EXPECT_TRUE(con.everShowed(5, "Disk Full"));
  EXPECT_EQ(con.delays.size(), 1u);  // reported once: the save stopped there
  // The old file must still be whole, which a save writing straight over it could not ensure: it
  // would have cut the file before running out of room.
  EXPECT_EQ(workBytes("zone30"), earlier);
  EXPECT_FALSE(m.files.isOpen(1));
}

}  // namespace
}  // namespace qm
