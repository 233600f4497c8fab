// Everyday building tasks on a real terminal, every character sent counted (ENTER included,
// the texts typed too), each from its module's main menu with the zone loaded and ending on
// the file compiled. Each task must take no more keys than the shortest commands of the
// server's own online editors take for it; the result is read back from the compiled file or
// the screen, so a task cannot pass by sending nothing. The counts are written to
// task_keys.txt in the build tree for the bench to print.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "kit_drive.h"

namespace e2e {
namespace {

// Every character sent is one key: an answer's text is as many keys as it has characters.
class Keys {
 public:
  explicit Keys(VtermSession& s) : s_(s) {}
  // Sends the characters one at a time, so an escape sequence counts as its bytes: the End key in
  // wieldTask ("\x1b[F") costs three keys. Whatever a test sends through the session itself, as
  // loadZone does, stays out of the count.
  void press(std::string_view keys) {
    for (char c : keys) s_.send(std::string(1, c));
    count_ += static_cast<int>(keys.size());
  }
  int count() const { return count_; }

 private:
  // Only borrowed: the session must outlive the counter, so the tests declare it first.
  VtermSession& s_;
  int count_ = 0;
};

// The counts measured, one line a task, for the bench to print.
void recordCount(const std::string& task, int keys, int inGame) {
  // Holds the read, the change and the rewrite together among threads of this process, so that no
  // caller's line is lost between another's read and its truncation.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  const std::filesystem::path file = std::filesystem::path(QMW_BUILD_DIR) / "task_keys.txt";
  // Keyed by task name, so running a test again replaces its line and keeps those of the others.
  // The map also sorts the file: names beginning "1 " to "7 " come in task order and "all seven"
  // after them. A file not there yet gives an empty map.
  std::map<std::string, std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) lines[line.substr(0, tab)] = line;
  }
  // The old lines are all in the map by now; opening the file for writing below empties it.
  in.close();
  lines[task] = task + "\t" + std::to_string(keys) + "\t" + std::to_string(inGame);
  std::ofstream out(file, std::ios::trunc);
  for (const auto& [name, line] : lines) out << line << "\n";
}

// A stock-like zone 30 of objects: 3000 to 3029, a key at 3005, a loaf at 3021, a sword at
// 3022, a wand at 3012; 3026 is free.
struct ObjectEntry {
  int vnum;
  std::string aliases;
  std::string shortDescription;
  std::string typeLine;  // type, extra flags, wear flags
  // The number line after typeLine, written as it stands; the values differ in meaning with the
  // type, so nothing here checks them.
  std::string values;
};

// One object as the module itself writes it, CRLF line ends and the double spaces of the last line
// included. The same text serves as input and as the expected compiled file, and those are
// compared byte for byte, so a change of spacing here must match what the module compiles.
std::string objectText(const ObjectEntry& e) {
  return "#" + std::to_string(e.vnum) + "\r\n" + e.aliases + "~\r\n" + e.shortDescription +
         "~\r\n" + "Something lies here.~\r\n" + "~\r\n" + e.typeLine + "\r\n" + e.values + "\r\n" +
         "5  100  10\r\n";
}

// Entries go out in the order given, with no sorting: the caller keeps them in ascending vnum
// order, as the compiled file is expected to have them.
std::string objectFile(const std::vector<ObjectEntry>& entries) {
  std::string bytes;
  for (const ObjectEntry& e : entries) bytes += objectText(e);
  return bytes + "$\r\n";
}

// 29 objects in ascending order. The gap at 3026 is the place copyTask fills, and it shifts the
// indexes after it: 3025 is at index 25, 3027 at index 26.
std::vector<ObjectEntry> objectZone() {
  std::vector<ObjectEntry> entries;
  for (int vnum = 3000; vnum < 3030; ++vnum) {
    if (vnum == 3026) continue;
    ObjectEntry e{vnum, "thing", "a thing", "12 0 1", "0 0 0 0"};
    if (vnum == 3005) e = {vnum, "key iron", "an iron key", "18 0 1", "0 0 0 0"};
    if (vnum == 3012) e = {vnum, "wand oak", "an oak wand", "3 0 16385", "10 3 3 32"};
    if (vnum == 3021) e = {vnum, "bread loaf", "a loaf of bread", "19 0 1", "24 0 0 0"};
    // wieldTask depends on these wear flags: from them the zone module offers the wielding
    // position as its default.
    if (vnum == 3022) e = {vnum, "sword long", "a long sword", "5 0 8193", "0 1 8 3"};
    entries.push_back(e);
  }
  return entries;
}

struct MobileEntry {
  int vnum;
  int level;
};

// Each text is made from the vnum, so a mobile can be recognised wherever it turns up: 3063 has
// the short description "guard 3063", which wieldTask looks for both on the screen and in the
// compiled zone. As with objectText, this is input and expected output at once.
std::string mobileText(const MobileEntry& e) {
  const std::string n = std::to_string(e.vnum);
  return "#" + n + "\r\n" + "guard g" + n + "~\r\n" + "guard " + n + "~\r\n" + "Guard " + n +
         " stands here.\r\n~\r\n" + "A guard, number " + n + ".\r\n~\r\n" + "2 0 0 S\r\n" +
         std::to_string(e.level) + " 20 10 1d10+50 1d4+0\r\n" + "10 500\r\n" + "8 8 1\r\n";
}

std::string mobileFile(const std::vector<MobileEntry>& entries) {
  std::string bytes;
  for (const MobileEntry& e : entries) bytes += mobileText(e);
  return bytes + "$\r\n";
}

// Levels run from 10 to 16, by the remainder of the vnum: 3064 % 7 is 5, so mobile 3064 has level
// 15, the value levelTask expects to find. None has 25, so that level in the compiled file can
// come only from the edit.
std::vector<MobileEntry> mobileZone() {
  std::vector<MobileEntry> entries;
  for (int vnum = 3060; vnum < 3070; ++vnum) entries.push_back({vnum, 10 + vnum % 7});
  return entries;
}

// Zone 30 of rooms 3000 to 3049, all plain; 3007 and 3008 joined east-west by an alley.
std::string roomFile() {
  // Written with LF alone, while the compiled file may have CRLF; the room tasks therefore pass
  // the result through withoutReturns before searching it.
  std::string bytes;
  for (int vnum = 3000; vnum < 3050; ++vnum) {
    const std::string n = std::to_string(vnum);
    bytes += "#" + n + "\nRoom " + n + "~\nA plain room numbered " + n + ".\n~\n30 0 1\n";
    if (vnum == 3007) bytes += "D1\nThe alley goes east.\n~\n~\n0 -1 3008\n";
    if (vnum == 3008) bytes += "D3\nThe alley goes west.\n~\n~\n0 -1 3007\n";
    bytes += "S\n";
  }
  return bytes + "$\n";
}

// The compiled rooms with their line ends made LF, to be read line by line.
std::string withoutReturns(std::string bytes) {
  // Removes every CR, not only those before an LF, which is enough for these texts as they hold no
  // other.
  std::erase(bytes, '\r');
  return bytes;
}

// A zone of two commands: a guard at 3001 with his bread.
constexpr const char* kZoneFile =
    "#30\nThe Plain Rooms~\n3000 3099 30 2\nM 0 3060 1 3001\nG 1 3021 100\nS\n$\n";

// The long limit covers a program's start as well as the return from an edit or a compile.
bool mainMenuShown(VtermSession& s) { return s.waitForText(11, "(Q)uit", 10s); }

// A module started on its zone file, loaded and compiled once, at its main menu.
void loadZone(VtermSession& s, const std::string& file) {
  // Sends through the session and not through Keys, so loading is no part of a single task's
  // count. openWithZone is the counted way, for the test that starts at the launcher.
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send(file + "\r");
  ASSERT_TRUE(s.waitForText(13, "VNum Base=  30")) << s.screenDump();
}

// The world module has no line of its own for a file loaded: its main menu comes back.
void loadRooms(VtermSession& s) {
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send("30.wld\r");
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(3).find("Main Menu") != std::string::npos; }))
      << s.screenDump();
}

// C, counted; ENTER too when a report stands until it. Then the compiled file as it stands.
std::string compileCounted(VtermSession& s, Keys& k, const std::filesystem::path& file,
                           const std::string& awaited) {
  // With the old file gone, its existence below means that this compile wrote it. That matters
  // when two tasks share a session: copyTask would otherwise find the file that
  // shortDescriptionTask left.
  std::filesystem::remove(file);
  k.press("c");
  // EXPECT and not ASSERT, because the fatal macros can only be used in a function returning void,
  // and this one returns the bytes.
  EXPECT_TRUE(s.waitFor([&] { return std::filesystem::exists(file); })) << s.screenDump();
  // A report may or may not come, so its absence within 800 ms is no failure. The count is
  // therefore one higher when there is one: levelTask takes 15 keys without a report and 16 with
  // it.
  if (s.waitFor([&] { return s.screenDump().find("Press <ENTER>") != std::string::npos; }, 800ms)) {
    k.press("\r");
  }
  EXPECT_TRUE(mainMenuShown(s)) << s.screenDump();
  // The file can exist before its contents are complete, so this waits for a text that only the
  // finished edit puts there. The result is not checked here: on a timeout the caller compares
  // whatever bytes there are, and its message shows them.
  s.waitFor([&] { return readBytes(file).find(awaited) != std::string::npos; }, 3s);
  return readBytes(file);
}

// Changes `objects` in place to what the compiled zone should now hold. The launcher test hands
// the same vector on to copyTask, whose comparison must include the loaf's new description. Takes
// 29 keys, or 30 with a report to dismiss.
void shortDescriptionTask(VtermSession& s, Keys& k, const std::filesystem::path& dir,
                          std::vector<ObjectEntry>& objects) {
  k.press("eg3021\r");
  ASSERT_TRUE(s.waitForText(6, "Item#  3021")) << s.screenDump();
  k.press("f");
  ASSERT_TRUE(s.waitForText(7, "2) Short Description: a loaf of bread")) << s.screenDump();
  k.press("2");
  ASSERT_TRUE(s.waitForText(6, "Short Description: a loaf of bread")) << s.screenDump();
  // The text typed takes the place of the value shown, so no key goes on erasing it; the field row
  // awaited next holds the new text alone.
  k.press("a stale old loaf\r");
  ASSERT_TRUE(s.waitForText(7, "2) Short Description: a stale old loaf")) << s.screenDump();
  // One q leaves the field menu, the other the browser, back to the main menu that compileCounted
  // needs for its C.
  k.press("qq");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  const std::string bytes = compileCounted(s, k, dir / "30.obj", "a stale old loaf");
  for (ObjectEntry& e : objects) {
    if (e.vnum == 3021) e.shortDescription = "a stale old loaf";
  }
  EXPECT_EQ(bytes, objectFile(objects));
}

void levelTask(VtermSession& s, Keys& k, const std::filesystem::path& dir) {
  k.press("eg3064\r");
  ASSERT_TRUE(s.waitForText(6, "Mobile#  3064")) << s.screenDump();
  k.press("f");
  ASSERT_TRUE(s.waitForText(12, "8) Level: 15")) << s.screenDump();
  k.press("8");
  ASSERT_TRUE(s.waitForText(6, "Level: ? 15")) << s.screenDump();
  k.press("25\r");
  ASSERT_TRUE(s.waitForText(12, "8) Level: 25")) << s.screenDump();
  k.press("qq");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  // The awaited text starts at a line end and runs on into the fields after the level, so a 25
  // elsewhere in the file cannot satisfy it.
  const std::string bytes = compileCounted(s, k, dir / "30.mob", "\r\n25 20 10");
  std::vector<MobileEntry> expected = mobileZone();
  // Index 4 is mobile 3064, as mobileZone starts at 3060 without gaps.
  expected[4].level = 25;
  EXPECT_EQ(bytes, mobileFile(expected));
}

// Expects the copy to carry everything of 3022 but its vnum and aliases, and to stand in vnum
// order between 3025 and 3027. Takes 30 keys, or 31 with a report, so there is hardly room for
// another under the limit of 32.
void copyTask(VtermSession& s, Keys& k, const std::filesystem::path& dir,
              std::vector<ObjectEntry>& objects) {
  k.press("eg3022\r");
  ASSERT_TRUE(s.waitForText(6, "Item#  3022")) << s.screenDump();
  k.press("c3026\r");
  ASSERT_TRUE(s.waitForText(6, "Item#  3026")) << s.screenDump();
  k.press("f");
  ASSERT_TRUE(s.waitForText(6, "1) Alias List: sword long")) << s.screenDump();
  k.press("1");
  // The alias list is one answer: its prompt ends in "? " before the value held (without it,
  // the field menu's own row would still match until the prompt is drawn).
  ASSERT_TRUE(s.waitForText(6, "Alias List: ? sword long")) << s.screenDump();
  k.press("sword short\r");
  ASSERT_TRUE(s.waitForText(6, "1) Alias List: sword short")) << s.screenDump();
  k.press("qq");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  const std::string bytes = compileCounted(s, k, dir / "30.obj", "sword short");
  // Finds the place by vnum: 3027 is at index 26, so its neighbour four back is index 22, object
  // 3022, and the copy goes in at 26.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].vnum != 3027) continue;
    ObjectEntry copy = objects[i - 4];  // 3022: 3026 is the one missing before 3027
    ASSERT_EQ(copy.vnum, 3022);
    copy.vnum = 3026;
    copy.aliases = "sword short";
    objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(i), copy);
    // Needed after the insertion: 3027 has moved to index 27, and another round would meet it
    // again and take 3023 for the original.
    break;
  }
  EXPECT_EQ(bytes, objectFile(objects));
}

// Ends with the list still open, unlike the other tasks, as nothing needs compiling. A caller that
// goes on in the same session must leave the list and the browser itself.
void wandTask(VtermSession& s, Keys& k, const std::filesystem::path& /*dir: nothing written*/) {
  // The list names every object's type: the wand's row says its vnum.
  k.press("el");
  ASSERT_TRUE(s.waitFor([&] {
    const std::string screen = s.screenDump();
    // The type and the name must both stand between the vnum and the end of its row, so a match on
    // another object's row does not count. A text not found gives npos, the largest value, which
    // is not below the position of the row's end.
    const auto at = screen.find("3012");
    return at != std::string::npos && screen.find("Wand", at) < screen.find('\n', at) &&
           screen.find("an oak wand", at) < screen.find('\n', at);
  })) << s.screenDump();
}

// E leads through the fields in a fixed order: name, description, flags, sector, then the exits.
// Each prompt is awaited before its answer is sent, so a key cannot land in the wrong field. Takes
// 69 keys, or 70 with a report.
void newRoomTask(VtermSession& s, Keys& k, const std::filesystem::path& dir) {
  // The new room first, its way south to 3007; the way back north is offered.
  k.press("eg3050\r");
  ASSERT_TRUE(s.waitForText(6, "Room#  3050")) << s.screenDump();
  k.press("E");
  ASSERT_TRUE(s.waitForText(6, "Name:")) << s.screenDump();
  k.press("A Quiet Yard\r");
  ASSERT_TRUE(s.waitForText(6, "Description:")) << s.screenDump();
  // The @ on a line of its own ends the description; it is counted but does not reach the compiled
  // text.
  k.press("Moss grows between old stones.\r@\r");
  ASSERT_TRUE(s.waitForText(8, "Room Flags:")) << s.screenDump();
  // Leaves the flags with none set, which is the 0 in the "30 0 1" expected below.
  k.press(" ");
  ASSERT_TRUE(s.waitForText(6, "Sector:")) << s.screenDump();
  k.press("1\r");
  ASSERT_TRUE(s.waitForText(15, "Direction to edit")) << s.screenDump();
  k.press("S");
  ASSERT_TRUE(s.waitForText(6, "Exit south leads to room:")) << s.screenDump();
  k.press("3007\r");
  ASSERT_TRUE(s.waitForText(6, "Exit description")) << s.screenDump();
  // An empty exit description, compiled as a lone ~ after the D line.
  k.press("\r");
  ASSERT_TRUE(s.waitForText(6, "Door kind (P, D or K):")) << s.screenDump();
  k.press("P");
  ASSERT_TRUE(s.waitForText(6, "Make the reverse exit of #3007 (north) lead back here too? (Y/n)"))
      << s.screenDump();
  // This answer alone changes room 3007: it gains the D0 looked for below, without being opened.
  k.press("y");
  ASSERT_TRUE(s.waitForText(15, "Direction to edit")) << s.screenDump();
  // ENTER leaves the choice of directions, q the browser.
  k.press("\rq");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  const std::string bytes = withoutReturns(compileCounted(s, k, dir / "30.wld", "A Quiet Yard"));
  EXPECT_NE(bytes.find(
                "#3007\nRoom 3007~\nA plain room numbered 3007.\n~\n30 0 1\nD0\n~\n~\n0 -1 3050\n"),
            std::string::npos)
      << bytes;
  // The S directly after the exit shows that the new room has this one exit and no other.
  EXPECT_NE(bytes.find("#3050\nA Quiet Yard~\nMoss grows between old stones.\n~\n30 0 "
                       "1\nD2\n~\n~\n0 -1 3007\nS\n"),
            std::string::npos)
      << bytes;
}

// Keeps the exit's target and description with ENTER and changes only its door. The checks look
// for the two exits and not for whole rooms, so the task also holds in the launcher test, where
// newRoomTask has already given 3007 a north exit. Takes 26 keys, or 27 with a report.
void doorTask(VtermSession& s, Keys& k, const std::filesystem::path& dir) {
  k.press("eg3007\r");
  ASSERT_TRUE(s.waitForText(6, "Room#  3007")) << s.screenDump();
  k.press("f");
  ASSERT_TRUE(s.waitForText(10, "6) Exit East: #3008 passage")) << s.screenDump();
  k.press("6");
  ASSERT_TRUE(s.waitForText(6, "Exit east leads to room: 3008")) << s.screenDump();
  // ENTER on the value shown keeps it, here room 3008 and next the description; typing either
  // again would only cost keys.
  k.press("\r");
  ASSERT_TRUE(s.waitForText(7, "1 The alley goes east.")) << s.screenDump();
  k.press("\r");
  ASSERT_TRUE(s.waitForText(6, "Door kind (P, D or K; ENTER keeps P)")) << s.screenDump();
  k.press("D");
  ASSERT_TRUE(s.waitForText(6, "Door keywords:")) << s.screenDump();
  k.press("door\r");
  ASSERT_TRUE(s.waitForText(6, "Key object vnum:")) << s.screenDump();
  k.press("3005\r");
  ASSERT_TRUE(s.waitForText(6, "Make the reverse exit of #3008 (west) lead back here too? (Y/n)"))
      << s.screenDump();
  // Gives 3008's west exit the same keyword and key, but not the east side's description: the
  // check below wants "The alley goes west." still there.
  k.press("y");
  ASSERT_TRUE(s.waitForText(10, "6) Exit East: #3008 door")) << s.screenDump();
  k.press("qq");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  const std::string bytes = withoutReturns(compileCounted(s, k, dir / "30.wld", "3005 3008"));
  // A door (1) with its key, both ways, each side's description kept.
  EXPECT_NE(bytes.find("D1\nThe alley goes east.\n~\ndoor~\n1 3005 3008\n"), std::string::npos)
      << bytes;
  // The numbers are door kind, key and target: 0 -1 3007 before the task, 1 3005 3007 after it.
  EXPECT_NE(bytes.find("D3\nThe alley goes west.\n~\ndoor~\n1 3005 3007\n"), std::string::npos)
      << bytes;
}

// Adds two commands, a mobile into a room and a sword for it to wield, and takes the offered
// answer wherever it is the one wanted. Takes 30 keys, or 31 with a report.
void wieldTask(VtermSession& s, Keys& k, const std::filesystem::path& dir) {
  // A adds after the command marked: End marks the last, so the guard keeps his bread.
  k.press("e");
  ASSERT_TRUE(s.waitForText(6, ">   1 Load mobile 3060")) << s.screenDump();
  // The End key as the terminal sends it, three characters and so three keys.
  k.press("\x1b[F");
  ASSERT_TRUE(s.waitForText(7, ">   2   give it 3021")) << s.screenDump();
  k.press("a");
  ASSERT_TRUE(s.waitForText(6, "Which kind of command?")) << s.screenDump();
  k.press("M");
  ASSERT_TRUE(s.waitForText(6, "Only if the command before it succeeded?")) << s.screenDump();
  // The offered answer makes the command unconditional, the 0 in "M 0 3063". For the E command
  // further down the offer is Y, compiled as 1, so the sword depends on the guard having loaded.
  k.press("\r");
  ASSERT_TRUE(s.waitForText(6, "Mobile vnum?")) << s.screenDump();
  k.press("3063\r");
  ASSERT_TRUE(s.waitForText(6, "At most how many in the whole game? 1")) << s.screenDump();
  k.press("\r");
  ASSERT_TRUE(s.waitForText(6, "Into room vnum?")) << s.screenDump();
  k.press("3044\r");
  ASSERT_TRUE(s.waitForText(8, "3 Load mobile 3063 (guard 3063), at most 1, in room 3044"))
      << s.screenDump();
  // The command just added is now the marked one, so a second A puts the E straight after it. The
  // order matters, since the E arms the mobile loaded last.
  k.press("aE");
  ASSERT_TRUE(s.waitForText(7, "ENTER keeps Y")) << s.screenDump();
  k.press("\r");
  ASSERT_TRUE(s.waitForText(6, "Object vnum?")) << s.screenDump();
  k.press("3022\r");
  ASSERT_TRUE(s.waitForText(6, "At most how many in the whole game? 100")) << s.screenDump();
  k.press("\r");
  // The sword's wear flags say where it goes: wielded is offered.
  ASSERT_TRUE(s.waitForText(7, "ENTER keeps G")) << s.screenDump();
  k.press("\r");
  // The list's own key line is back, so the q after it leaves the list and is not taken as an
  // answer to a prompt.
  ASSERT_TRUE(s.waitForText(24, "Up Down PgUp PgDn")) << s.screenDump();
  k.press("q");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  const std::string bytes = withoutReturns(compileCounted(s, k, dir / "30.zon", "E 1 3022"));
  // The text after each tab is the name the module looked up, which is why the mobile and object
  // files must be there beside the zone. The loaf is expected under its first name in the launcher
  // test too, although shortDescriptionTask has renamed it by then.
  EXPECT_NE(bytes.find("G 1 3021 100\ta loaf of bread\nM 0 3063 1 3044\tguard 3063\n"
                       "E 1 3022 100 16\ta long sword: wielded\nS\n"),
            std::string::npos)
      << bytes;
}

TEST(TaskKeysJourney, AnObjectsShortDescriptionWithinTheOnlineEditorsKeys) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("keys-short");
  // Loaded under another name than the compiled 30.obj, and from WORK while the result is read
  // from the program directory, so the input cannot pass for the output.
  writeBytes(drive.programDir() / "WORK" / "old.obj", objectFile(objectZone()));
  VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
  loadZone(s, "old.obj");
  // Made after the load, so the count starts at the main menu.
  Keys k(s);
  std::vector<ObjectEntry> objects = objectZone();
  shortDescriptionTask(s, k, drive.programDir(), objects);
  // Recorded before the check, so a count over the limit is written too.
  recordCount("1 short description of object 3021", k.count(), 34);
  EXPECT_LE(k.count(), 34);
}

TEST(TaskKeysJourney, AMobilesLevelWithinTheOnlineEditorsKeys) {
  if (!std::filesystem::exists(kBinDir / "mqmw")) GTEST_SKIP() << "mqmw is not built";
  KitDrive drive("keys-level");
  writeBytes(drive.programDir() / "WORK" / "old.mob", mobileFile(mobileZone()));
  VtermSession s(drive.launch(drive.aloneCopyOf("mqmw")));
  loadZone(s, "old.mob");
  Keys k(s);
  levelTask(s, k, drive.programDir());
  recordCount("2 level of mobile 3064", k.count(), 21);
  EXPECT_LE(k.count(), 21);
}

TEST(TaskKeysJourney, AnObjectCopiedWithNewAliasesWithinTheOnlineEditorsKeys) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("keys-copy");
  writeBytes(drive.programDir() / "WORK" / "old.obj", objectFile(objectZone()));
  VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
  loadZone(s, "old.obj");
  Keys k(s);
  std::vector<ObjectEntry> objects = objectZone();
  copyTask(s, k, drive.programDir(), objects);
  recordCount("6 copy object 3022 to 3026 with new aliases", k.count(), 32);
  EXPECT_LE(k.count(), 32);
}

TEST(TaskKeysJourney, TheZonesWandFoundWithinTheOnlineEditorsKeys) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("keys-wand");
  writeBytes(drive.programDir() / "WORK" / "old.obj", objectFile(objectZone()));
  VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
  loadZone(s, "old.obj");
  Keys k(s);
  wandTask(s, k, drive.programDir());
  recordCount("7 find the wand of the zone", k.count(), 12);
  EXPECT_LE(k.count(), 12);
}

TEST(TaskKeysJourney, ANewRoomNorthJoinedBothWaysWithinTheOnlineEditorsKeys) {
  if (!std::filesystem::exists(kBinDir / "wqmw")) GTEST_SKIP() << "wqmw is not built";
  KitDrive drive("keys-room");
  writeBytes(drive.programDir() / "WORK" / "30.wld", roomFile());
  VtermSession s(drive.launch(drive.aloneCopyOf("wqmw")));
  loadRooms(s);
  Keys k(s);
  newRoomTask(s, k, drive.programDir());
  // North as seen from 3007: the new room 3050 has its exit south to it.
  recordCount("3 new room north of 3007, both ways, name, description", k.count(), 125);
  EXPECT_LE(k.count(), 125);
}

TEST(TaskKeysJourney, ALockedDoorWithItsKeyOnBothSidesWithinTheOnlineEditorsKeys) {
  if (!std::filesystem::exists(kBinDir / "wqmw")) GTEST_SKIP() << "wqmw is not built";
  KitDrive drive("keys-door");
  writeBytes(drive.programDir() / "WORK" / "30.wld", roomFile());
  VtermSession s(drive.launch(drive.aloneCopyOf("wqmw")));
  loadRooms(s);
  Keys k(s);
  doorTask(s, k, drive.programDir());
  recordCount("4 door with key 3005 on an existing exit, both sides", k.count(), 118);
  EXPECT_LE(k.count(), 118);
}

TEST(TaskKeysJourney, AMobileLoadedAndWieldingWithinTheOnlineEditorsKeys) {
  if (!std::filesystem::exists(kBinDir / "zqmw")) GTEST_SKIP() << "zqmw is not built";
  KitDrive drive("keys-zone");
  const auto work = drive.programDir() / "WORK";
  // The zone names rooms, mobiles and objects of the other three files, so all four are written
  // before the module starts.
  writeBytes(work / "30.wld", roomFile());
  writeBytes(work / "30.mob", mobileFile(mobileZone()));
  writeBytes(work / "30.obj", objectFile(objectZone()));
  writeBytes(work / "30.zon", kZoneFile);
  VtermSession s(drive.launch(drive.aloneCopyOf("zqmw")));
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send("30.zon\r");
  ASSERT_TRUE(s.waitFor([&] {
    return s.screenDump().find("Imported zone 30") != std::string::npos;
  })) << s.screenDump();
  Keys k(s);
  wieldTask(s, k, drive.programDir());
  recordCount("5 load mobile 3063 in room 3044 and wield 3022", k.count(), 46);
  EXPECT_LE(k.count(), 46);
}

bool launcherShown(VtermSession& s) {
  // The row alone could be drawn while the screen is still being painted; the cursor at its
  // resting place says the launcher waits for a key.
  return s.waitFor([&] { return s.rowText(12) == "Q)uit" && s.cursor() == std::pair{22, 1}; }, 10s);
}

// A module opened from the launcher, its zone loaded: every key counted.
void openWithZone(VtermSession& s, Keys& k, const std::string& module, const std::string& file,
                  const std::string& loaded) {
  k.press(module);
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  k.press("l");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  k.press(file + "\r");
  // Asks for the menu and the sign of the loaded file together, as the prompt's screen or an empty
  // menu could show one of them without the other.
  ASSERT_TRUE(s.waitFor([&] {
    return s.rowText(3).find("Main Menu") != std::string::npos &&
           s.screenDump().find(loaded) != std::string::npos;
  })) << s.screenDump();
}

// Back to the launcher from a module's main menu.
void backToLauncher(VtermSession& s, Keys& k) {
  k.press("q");
  ASSERT_TRUE(launcherShown(s)) << s.screenDump();
}

// One session and one counter for all the tasks, with opening, loading and leaving each module
// counted too: 9 keys in and 1 out, 40 for the four modules. The limit of 300 is tighter than the
// separate limits, which add up to 388; the tasks as written come to 249 at most.
TEST(TaskKeysJourney, AllSevenFromTheLauncherWithinThreeHundredKeys) {
  for (const char* program : {"qmw", "oqmw", "mqmw", "wqmw", "zqmw"}) {
    if (!std::filesystem::exists(kBinDir / program)) GTEST_SKIP() << program << " is not built";
  }
  KitDrive drive("keys-launcher");
  const auto work = drive.programDir() / "WORK";
  writeBytes(work / "30.wld", roomFile());
  writeBytes(work / "30.mob", mobileFile(mobileZone()));
  writeBytes(work / "30.obj", objectFile(objectZone()));
  writeBytes(work / "30.zon", kZoneFile);
  VtermSession s(drive.launch(kBinDir / "qmw"));
  ASSERT_TRUE(launcherShown(s)) << s.screenDump();
  Keys k(s);
  const std::filesystem::path dir = drive.programDir();
  // Shared by the two editing tasks on objects and changed by each, so their order here must stay
  // the order in which the edits are made.
  std::vector<ObjectEntry> objects = objectZone();

  openWithZone(s, k, "O", "30.obj", "VNum Base=  30");
  shortDescriptionTask(s, k, dir, objects);
  copyTask(s, k, dir, objects);
  wandTask(s, k, dir);
  k.press("qq");  // the list, then the browser
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  backToLauncher(s, k);

  openWithZone(s, k, "M", "30.mob", "VNum Base=  30");
  levelTask(s, k, dir);
  backToLauncher(s, k);

  openWithZone(s, k, "W", "30.wld", "VNum Base=  30");
  newRoomTask(s, k, dir);
  doorTask(s, k, dir);
  backToLauncher(s, k);

  openWithZone(s, k, "Z", "30.zon", "Imported zone 30");
  wieldTask(s, k, dir);
  backToLauncher(s, k);

  recordCount("all seven, from the launcher", k.count(), 300);
  EXPECT_LE(k.count(), 300);
  // Sent past the counter, as the count is already recorded; it only ends the launcher.
  s.send("q");
  EXPECT_TRUE(s.waitForExit(5s).has_value());
}

}  // namespace
}  // namespace e2e
