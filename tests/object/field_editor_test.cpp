/*
 * The tests drive the item editor without a user: keys are queued on a scripted console, then
 * editItem, chooseItemType or browseObjects runs on a module and reads them. Afterwards the stored
 * ObjectRecord, the captured screen frames and the count of unread keys are compared with what was
 * expected. EditAnswers holds one set of answers, and the small script functions turn it into keys
 * in the order in which the editor asks for them. The whole script has to be queued before the
 * call, since a read past its end throws ScriptExhausted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "console/keys.h"
#include "object/editor/editor.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::ModuleFixture;
using test::TestDrive;

// What a builder types through the whole editor, one field after the other.
struct EditAnswers {
  // The three texts default to empty, which answer() turns into ENTER alone.
  std::string alias;
  std::string shortDescription;
  std::string longDescription;
  std::string typeKeys = "A";  // refused keys, then the accepted one
  std::string extraKeys;       // letters before the SPACE
  std::string wearKeys;
  // The count has to match the chosen type: "A" asks for one value, "E" for three. One too few and
  // the weight answer would be taken as a value, shifting all that follows.
  std::vector<std::string> values = {"0"};  // one answer per value screen of the type
  std::string weight;
  std::string cost;
  std::string rent;
  // Answers go in pairs until a location of "0": {"18", "2", "0"} is one affect, location 18 with
  // modifier 2, and then the end.
  std::vector<std::string> affects = {"0"};  // location and modifier answers, "0" to end
};

// The key script of each step.
void textAnswers(ScriptedConsole& con, const EditAnswers& a) {
  con.answer(a.alias).answer(a.shortDescription).answer(a.longDescription);
}
void typeAndBitvectors(ScriptedConsole& con, const EditAnswers& a) {
  // A type letter acts at once, so no ENTER is queued; an extra one would be read by the next
  // screen.
  con.type(a.typeKeys);
  // The bitvector screens stay open for more letters until SPACE, so SPACE is sent even when no
  // letter is.
  con.type(a.extraKeys).key(keys::kSpace);
  con.type(a.wearKeys).key(keys::kSpace);
}
void typeValues(ScriptedConsole& con, const EditAnswers& a) {
  for (const auto& v : a.values) con.answer(v);
}
void weightCostRent(ScriptedConsole& con, const EditAnswers& a) {
  con.answer(a.weight).answer(a.cost).answer(a.rent);
}
void affects(ScriptedConsole& con, const EditAnswers& a) {
  for (const auto& answer : a.affects) con.answer(answer);
}

// The type goes first because it decides which value screens follow.
void typeBitvectorsWeight(ScriptedConsole& con, const EditAnswers& a) {
  typeAndBitvectors(con, a);
  typeValues(con, a);
  weightCostRent(con, a);
}

void scriptWholeEdit(ScriptedConsole& con, const EditAnswers& a) {
  textAnswers(con, a);
  typeBitvectorsWeight(con, a);
  affects(con, a);
}

void installTypeList(const TestDrive& drive, const std::string& bytes) {
  TestDrive::writeFile(drive.programDir() / "TypeFlag.txt", bytes);
}

// The kit's own type list, as the drive setup installs it.
std::string kitTypeList() {
  // The list is read from the source tree, so the tests check the very file the kit ships.
  // QMW_SOURCE_DIR has to be defined when this is compiled.
  auto path = std::filesystem::path(QMW_SOURCE_DIR) / "data" / "TypeFlag.txt";
  return TestDrive::readFile(path);
}

// ModuleFixture is a base class, so its drive exists by the time this constructor writes the list
// to it. A plain ModuleFixture made inside a test does not pass through here and needs its own
// installTypeList call.
struct FieldEditorTest : ::testing::Test, ModuleFixture {
  FieldEditorTest() { installTypeList(drive, kitTypeList()); }
};

TEST_F(FieldEditorTest, EmptyAnswersLeaveEmptyTextsAndMakeTheItemPresent) {
  EditAnswers a;
  scriptWholeEdit(con, a);
  editItem(m, 1);
  const ObjectRecord& r = m.table[1];
  EXPECT_EQ(r.inUse, 1);
  EXPECT_EQ(r.aliasList, "");
  EXPECT_EQ(r.shortDescription, "");
  EXPECT_EQ(r.longDescription, "");
  EXPECT_EQ(r.actionDescription, "");
  EXPECT_EQ(r.typeFlag, "1");
  EXPECT_EQ(r.value2, "0");
  EXPECT_EQ(r.extraFlags, "0");
  EXPECT_EQ(r.wearFlags, "0");
  // Weight, cost and rent are stored with a leading blank, so an empty answer becomes " 0"; values
  // and flags are stored without one.
  EXPECT_EQ(r.weight, " 0");
  EXPECT_EQ(r.cost, " 0");
  EXPECT_EQ(r.rentPerDay, " 0");
  // No keys left means that the editor asked for as many answers as were queued. Without this
  // check a skipped screen could go unnoticed.
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(FieldEditorTest, EveryAnswerLandsInItsField) {
  EditAnswers a{.alias = "sword long shiny",
                .shortDescription = "a long, green stick",
                .longDescription = "A sword is lying here.",
                .typeKeys = "e",
                .extraKeys = "AK",
                .wearKeys = "AN",
                .values = {"3", "8", "11"},
                .weight = "15",
                .cost = "5000",
                .rent = "100",
                .affects = {"18", "2", "0"}};
  m.table[3].actionDescription = "The blade hums.";  // loaded from a work file
  // A name that does not belong to item 3 under this fixture's settings, so the check below shows
  // that the edit gives the item its own file name, 10002.obe.
  m.table[3].affectsFile = "3002.obe";
  scriptWholeEdit(con, a);
  editItem(m, 3);
  const ObjectRecord& r = m.table[3];
  EXPECT_EQ(r.inUse, 1);
  EXPECT_EQ(r.aliasList, "sword long shiny");
  EXPECT_EQ(r.shortDescription, "a long, green stick");
  EXPECT_EQ(r.longDescription, "A sword is lying here.");
  EXPECT_EQ(r.actionDescription, "The blade hums.");
  EXPECT_EQ(r.typeFlag, "5");
  // Each letter is one bit, counted from A as bit 0: A is 1 and K is 1024, which makes 1025. For
  // the wear flags A is 1 and N is 8192, which makes 8193.
  EXPECT_EQ(r.extraFlags, "1025");
  EXPECT_EQ(r.wearFlags, "8193");
  // The three answers fill values 1 to 3; a weapon has no screen for value 0, which ends as "0".
  EXPECT_EQ(r.value0 + "," + r.value1 + "," + r.value2 + "," + r.value3, "0,3,8,11");
  EXPECT_EQ(r.affectsFile, "10002.obe");
  // Each affect is an "A" line followed by its location and modifier. The closing "0" answer only
  // ends the list and is not written.
  EXPECT_EQ(TestDrive::readFile(drive.workDir() / "10002.obe"), "A\r\n18 2\r\n");
  EXPECT_EQ(r.weight, " 15");
  EXPECT_EQ(r.cost, " 5000");
  EXPECT_EQ(r.rentPerDay, " 100");
  // The neighbours on both sides must stay empty, which would catch an index that is off by one.
  EXPECT_EQ(m.table[2], ObjectRecord{});
  EXPECT_EQ(m.table[4], ObjectRecord{});
  EXPECT_EQ(con.keysLeft(), 0u);
}

// E over an item already present: each field offered, ENTER keeping it and a typed answer
// replacing it; its flags start marked; its values are offered while its type stays, and typed
// anew (from 0) when the type changes, since a value of one type means nothing in another.
TEST_F(FieldEditorTest, EOverAPresentItemOffersWhatItHolds) {
  // Both the starting record and the expected one come from this function, so they differ only by
  // what the case's change does.
  auto sword = [] {
    ObjectRecord r;
    r.inUse = 1;
    r.aliasList = "sword long";
    r.shortDescription = "a long sword";
    r.longDescription = "A long sword lies here.";
    r.typeFlag = "5";
    r.extraFlags = "1";
    r.wearFlags = "8193";
    r.value0 = "0";
    r.value1 = "3";
    r.value2 = "8";
    r.value3 = "11";
    r.weight = " 15";
    r.cost = " 5000";
    r.rentPerDay = " 100";
    return r;
  };
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // "\r" ENTER, " " SPACE, else typed
    std::function<void(ObjectRecord&)> change;
  };
  // The key strings follow the field order: texts, type, extra flags, wear flags, values, then
  // weight, cost and rent, then affects. In the first case "B " adds bit 1 to the flag already
  // marked, so 1 becomes 3.
  const std::vector<Case> cases = {
      {"all kept", {"\r\r\r", "\r", "B ", " ", "\r\r\r", "\r\r\r", "\r"},
       [](ObjectRecord& r) { r.extraFlags = "3"; }},
      {"a text and a value typed",
       {"\r", "a short sword\r", "\r", "\r", " ", " ", "\r4\r\r", "\r\r\r", "Q"},
       [](ObjectRecord& r) {
         r.shortDescription = "a short sword";
         // "\r4\r\r" keeps value 1, replaces value 2 with 4 and keeps value 3. The typed 4 takes
         // the place of the offered 8 without erasing it first.
         r.value2 = "4";
       }},
      {"the type changed: its value typed anew",
       {"\r\r\r", "R", " ", " ", "\r\r\r", "\r"},
       [](ObjectRecord& r) {
         // R is the 18th letter. The weapon's 3, 8 and 11 must not survive under the new type.
         r.typeFlag = "18";
         r.value1 = r.value2 = r.value3 = "0";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh module and console, so no record, frame or unread key carries over
    // from the case before.
    ModuleFixture f;
    installTypeList(f.drive, kitTypeList());
    f.m.table[3] = sword();
    for (const std::string& k : c.keys) f.con.type(k);
    editItem(f.m, 3);
    ObjectRecord expected = sword();
    c.change(expected);
    EXPECT_EQ(f.m.table[3], expected);
    EXPECT_EQ(f.con.keysLeft(), 0u);
  }
}

// The alias answer ends at a comma unless it is quoted, loses its enclosing quotes and drops
// leading blanks. A description keeps commas, quotes and leading blanks exactly as typed.
TEST_F(FieldEditorTest, AliasIsOneAnswerAndDescriptionsWholeLines) {
  struct Case {
    std::string alias, aliasStored;
    std::string description;  // typed as the short and the long description
  } cases[] = {
      {"sword, long shiny", "sword", "a long, green stick"},
      {"\"sword, long shiny\"", "sword, long shiny", "\"quoted\", and more"},
      {"   sword long", "sword long", "  leading blanks, kept"},
  };
  for (const auto& c : cases) {
    ModuleFixture f;
    installTypeList(f.drive, kitTypeList());
    EditAnswers a;
    a.alias = c.alias;
    a.shortDescription = a.longDescription = c.description;
    scriptWholeEdit(f.con, a);
    editItem(f.m, 1);
    EXPECT_EQ(f.m.table[1].aliasList, c.aliasStored) << c.alias;
    EXPECT_EQ(f.m.table[1].shortDescription, c.description);
    EXPECT_EQ(f.m.table[1].longDescription, c.description);
  }
}

TEST_F(FieldEditorTest, TextScreensInTheirOrder) {
  EditAnswers a;
  a.alias = "sword";
  a.shortDescription = "a stick";
  a.longDescription = "A stick lies here.";
  scriptWholeEdit(con, a);
  editItem(m, 1);
  // Frame 0 is the screen before the first clear; then each screen as it was left.
  ASSERT_GE(con.frames.size(), 5u);
  struct Expected {
    // The alias prompt shows a "?" that the description prompts lack. The action description
    // screen takes no answer: the script queues three texts for these four screens.
    std::string row6, row7;
  } screens[] = {
      {"Alias List: ? sword", "Example: sword long shiny"},
      {"Short Description: a stick", "Example: a long, green stick"},
      {"Long Description: A stick lies here.", "Example: A furled umbrella is lying here."},
      {"Action Description:", "Not Yet Implemented. Defaults Used."},
  };
  for (int i = 0; i < 4; ++i) {
    const Screen& s = con.frames[static_cast<std::size_t>(i + 1)];
    EXPECT_NE(s.rowText(3).find(": Edit Object"), std::string::npos) << i;
    EXPECT_EQ(s.rowText(6), screens[i].row6);
    EXPECT_EQ(s.rowText(7), screens[i].row7);
    EXPECT_EQ(s.colorAt(6, 1), 3);
  }
  EXPECT_NE(con.frames[5].rowText(7).find("Choose a Letter"), std::string::npos);
}

// The stored number is the letter's place in the alphabet, in either case: "j" gives 10, "w" gives
// 23. In the last case every key before the final "w" is refused and must leave no trace.
TEST_F(FieldEditorTest, TypeLetters) {
  struct Case {
    std::string keys;
    std::string stored;
  } cases[] = {
      {"w", "23"}, {"j", "10"}, {"A", "1"},  {"e", "5"},  {"h", "8"},
      {"L", "12"}, {"m", "13"}, {"o", "15"}, {"q", "17"}, {"fGKnXyz1 *w", "23"},
  };
  for (const auto& c : cases) {
    ModuleFixture f;
    // Set so that the count of zero beeps below says something about refused keys even with this
    // option on.
    f.m.settings.beepOption = 1;
    installTypeList(f.drive, kitTypeList());
    f.con.type(c.keys);
    chooseItemType(f.m, 1);
    EXPECT_EQ(f.m.table[1].typeFlag, c.stored) << c.keys;
    EXPECT_EQ(f.con.keysLeft(), 0u) << c.keys;
    EXPECT_EQ(f.con.beeps, 0);
  }
}

TEST_F(FieldEditorTest, RefusedKeysShowTheTypeScreenAgainWithoutClearing) {
  // ENTER is refused here because the item holds no type yet that it could keep.
  con.type("f").key(keys::f(1)).key(keys::kEnter).type("G");
  // With no accepted letter the script runs dry inside the type screen. The exception ends the
  // call there and leaves the screen as a builder would see it while it waits.
  EXPECT_THROW(chooseItemType(m, 1), ScriptExhausted);
  EXPECT_EQ(m.table[1].typeFlag, "");
  EXPECT_EQ(con.frames.size(), 1u);  // only the clear of the header itself

  const Screen& s = con.screen();
  EXPECT_EQ(s.rowText(6), "Type Flag:");
  EXPECT_EQ(s.rowText(7), "Choose a Letter A - W (corresponds w/ table.)");
  EXPECT_EQ(s.rowText(8), "");
  std::istringstream list(kitTypeList());
  std::string line;
  int row = 9;
  while (std::getline(list, line)) {
    // getline splits at LF and leaves the CR in place. Trailing blanks go too, because rowText
    // gives a blank row as an empty string.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    EXPECT_EQ(s.rowText(row), line) << "row " << row;
    ++row;
  }
  // row ends one past the last list line: 16 lines fill rows 9 to 24 and leave it at 25.
  EXPECT_LE(row, 25);  // the list never pushes the prompt lines off the screen
}

TEST_F(FieldEditorTest, MissingTypeListIsReportedAndTheLetterStillChooses) {
  std::filesystem::remove(drive.programDir() / "TypeFlag.txt");
  // "f" is refused and "w" accepted, which makes two attempts at the screen.
  con.type("fw");
  chooseItemType(m, 1);
  EXPECT_EQ(m.table[1].typeFlag, "23");
  EXPECT_EQ(con.delays.size(), 2u);  // each attempt opens the list again, with its report

  const Screen& s = con.screen();
  EXPECT_NE(s.rowText(3).find(": Edit Object"), std::string::npos);
  EXPECT_EQ(s.rowText(5), "File Not Found!");
  EXPECT_EQ(s.rowText(6), "Type Flag:");
  EXPECT_EQ(s.rowText(7), "Error Loading table!");
  EXPECT_EQ(s.colorAt(7, 1), 31);
  EXPECT_EQ(s.colorAt(6, 1), 3);
  EXPECT_EQ(s.color(), 3);
}

TEST_F(FieldEditorTest, TypeListIsTheProgramDirectorysOwn) {
  // This two-line list differs from the kit's, so rows 9 and 10, with row 11 empty, show that the
  // text comes from the installed file.
  installTypeList(drive, test::crlfLines({"A  a lantern", "W  a fountain"}));
  m.settings.programPath = "\\QMW\\";
  con.type("a");
  chooseItemType(m, 1);
  EXPECT_EQ(con.screen().rowText(9), "A  a lantern");
  EXPECT_EQ(con.screen().rowText(10), "W  a fountain");
  EXPECT_EQ(con.screen().rowText(11), "");
}

// The kit's list: the builder's key to the letters, short enough to stand below the prompt.
TEST(FieldEditor, KitTypeListNamesEveryLetter) {
  std::string bytes = kitTypeList();
  ASSERT_FALSE(bytes.empty());
  std::vector<std::string> lines;
  std::size_t start = 0;
  // start moves past each CR LF found, so it equals the size of the file only if the last line is
  // ended as well.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
  // The list starts on row 9 of the type screen, so 16 lines reach row 24.
  EXPECT_LE(lines.size(), 16u);
  for (const auto& l : lines) {
    EXPECT_LE(l.size(), 79u) << l;
    // An LF still inside a line would be one without its CR, which the split above does not see.
    EXPECT_EQ(l.find('\n'), std::string::npos) << l;
  }
  // These 19 entries and the four unused letters checked below make up the 23 letters A to W that
  // the prompt offers.
  const char* selectable[] = {"A  Light",     "B  Scroll", "C  Wand",     "D  Staff",   "E  Weapon",
                              "H  Treasure",  "I  Armor",  "J  Potion",   "L  Other",   "M  Trash",
                              "O  Container", "P  Note",   "Q  DrinkCon", "R  Key",     "S  Food",
                              "T  Money",     "U  Pen",    "V  Boat",     "W  Fountain"};
  for (const char* entry : selectable) EXPECT_NE(bytes.find(entry), std::string::npos) << entry;
  EXPECT_NE(bytes.find("F, G, K and N are not used"), std::string::npos);
}

TEST_F(FieldEditorTest, BrowserShowsTheEditedItem) {
  // With a base of 30 item 1 is number 3000, so item 2 shows as 3001.
  m.settings.vnumBase = 30;
  EditAnswers a{.alias = "lamp brass",
                .shortDescription = "a brass lamp",
                .longDescription = "A brass lamp stands here.",
                .typeKeys = "ka",
                .extraKeys = "ba",
                .wearKeys = "a",
                .values = {"-1"},
                .weight = "3",
                .cost = "10",
                .rent = "1"};
  // "+" steps from item 1 to item 2 and "e" opens the editor on it. The edit's keys come next, and
  // the final "q" is left for the browser to read.
  con.type("+e");
  scriptWholeEdit(con, a);
  con.type("q");
  browseObjects(m);
  const Screen& s = con.screen();
  EXPECT_EQ(s.rowText(6), "Item#  3001");
  EXPECT_EQ(s.rowText(7), "Alias List: lamp brass");
  EXPECT_EQ(s.rowText(8), "Short Description: a brass lamp");
  EXPECT_EQ(s.rowText(9), "Long Description: A brass lamp stands here.");
  EXPECT_EQ(s.rowText(11), "Type Flag: Light");
  EXPECT_EQ(s.rowText(12), "Extra Effects Bitvector: 3  GLOW HUM");  // flags by name
  EXPECT_EQ(s.rowText(13), "Wear BitVector: 1  TAKE");
  EXPECT_EQ(s.rowText(16), "Value 2: -1");
  // The second blank is the one stored in front of the number.
  EXPECT_EQ(s.rowText(18), "Weight:  3");
  EXPECT_EQ(s.rowText(19), "Cost:  10");
  EXPECT_EQ(s.rowText(20), "Rent Per Day:  1");
  EXPECT_EQ(m.table[2].inUse, 1);
}

}  // namespace
}  // namespace qm
