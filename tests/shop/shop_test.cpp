// The shop module: its work file, the import of a server's shop file and the compile back, its
// command line, its field screens and the words its browser shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/scripted_console.h"
#include "shop/command_line.h"
#include "shop/editor/editor.h"
#include "shop/store/shop_files.h"
#include "shop/store/shop_module.h"
#include "shop/store/store.h"
#include "shpfile/reader.h"
#include "shpfile/writer.h"
#include "support/command_run.h"
#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

fs::path fixture(const std::string& name) {
  return fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "shops" / name;
}

std::string fixtureBytes(const std::string& name) {
  return test::TestDrive::readFile(fixture(name));
}

// The file without its builder's `*` lines, which a work file does not hold.
std::string withoutComments(const std::string& bytes) {
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    end = end == std::string::npos ? bytes.size() : end + 1;
    if (bytes[at] != '*') out += bytes.substr(at, end - at);
    at = end;
  }
  return out;
}

struct ShopFixture {
  ShopFixture() {
    m.programTitle = "Quillmere Workshop: Shop Module";
    m.programVersion = "v1.0";
    test::useTestSettings(m);
    m.settings.vnumBase = 30;
  }
  test::TestDrive drive;
  ScriptedConsole con;
  ShopModule m{con};
};

ShopTable sampleTable() {
  ShopTable t;
  ShopRecord& a = t[1];
  a.inUse = true;
  a.keeper = 3000;
  a.rooms = {3033, 3034};
  a.hours = {6, 20, 21, 23};
  a.buyFactor = "1.30";
  a.sellFactor = "0.4";
  a.products = {3050, 3051};
  a.buyTypes = {{5, "(sword | axe) & ^rusty", true}, {9, "", false}};
  a.messages = defaultShopMessages();
  a.messages[5] = "%s That is %d coins,\nall steel.";
  a.messages[6] = "";
  a.temper = 1;
  a.bitvector = 2;
  a.withWho = 34;
  t[100].inUse = true;  // a shop of defaults, at the last place
  return t;
}

TEST(ShopWorkFile, ATableComesBackAsItWasSaved) {
  const ShopTable t = sampleTable();
  const std::vector<std::string> lines = shopWorkFileLines(30, t);
  EXPECT_EQ(lines[0], "Quillmere shop work file");
  ShopTable back;
  float base = 0;
  WorkFileProblem problem;
  ASSERT_TRUE(parseShopWorkFile(lines, base, back, problem)) << shopProblemLine(problem);
  EXPECT_EQ(base, 30);
  EXPECT_EQ(back, t);
  EXPECT_EQ(shopWorkFileLines(30, back), lines);
}

// A work file holds what the server holds of a shop: lists of 100 entries at most, the 24 item
// types, factors as plain decimals.
TEST(ShopWorkFile, TakesWhatTheServerHoldsAndNoMore) {
  struct Case {
    const char* what;
    void (*change)(ShopRecord&);
    bool taken;
  };
  const Case cases[] = {
      {"100 products", [](ShopRecord& r) { r.products.assign(100, 3050); }, true},
      {"101 products", [](ShopRecord& r) { r.products.assign(101, 3050); }, false},
      {"100 rooms", [](ShopRecord& r) { r.rooms.assign(100, 3001); }, true},
      {"101 rooms", [](ShopRecord& r) { r.rooms.assign(101, 3001); }, false},
      {"100 types", [](ShopRecord& r) { r.buyTypes.assign(100, {5, "", true}); }, true},
      {"101 types", [](ShopRecord& r) { r.buyTypes.assign(101, {5, "", true}); }, false},
      {"type 23", [](ShopRecord& r) { r.buyTypes = {{23, "", true}}; }, true},
      {"type 24", [](ShopRecord& r) { r.buyTypes = {{24, "", true}}; }, false},
      {"type -1", [](ShopRecord& r) { r.buyTypes = {{-1, "", false}}; }, false},
      {"factor 2.5", [](ShopRecord& r) { r.buyFactor = "2.5"; }, true},
      {"factor 1e1", [](ShopRecord& r) { r.buyFactor = "1e1"; }, false},
      {"factor empty", [](ShopRecord& r) { r.sellFactor = ""; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopTable t;
    t[1].inUse = true;
    c.change(t[1]);
    ShopTable back;
    float base = 0;
    WorkFileProblem problem;
    EXPECT_EQ(parseShopWorkFile(shopWorkFileLines(30, t), base, back, problem), c.taken)
        << shopProblemLine(problem);
    if (!c.taken) {
      EXPECT_EQ(problem.record, 1);
    }
  }
}

// A server's shop file brought in and compiled back is read by the server as it read the
// original: the same bytes in the v3 layout (the builder's * lines aside, which no work file
// keeps), and the older format as the v3 file of the same shops.
TEST(ShopImport, CompilesBackToWhatTheServerRead) {
  struct Case {
    const char* file;
    long long zone;
    const char* want;
  };
  for (const Case& c : {Case{"v3.shp", 30, "v3.shp"}, Case{"old.shp", 31, "old_as_v3.shp"}}) {
    SCOPED_TRACE(c.file);
    const shpfile::ShopFile file = shpfile::readShopFile(fixtureBytes(c.file), c.file);
    ShopImport plan = planShopImport(file);
    ASSERT_EQ(plan.zones.size(), 1u);
    EXPECT_EQ(plan.zones[0].zone, c.zone);
    EXPECT_TRUE(plan.problems.empty());
    // Through the work file, as L and S take it.
    ShopTable back;
    float base = 0;
    WorkFileProblem problem;
    ASSERT_TRUE(parseShopWorkFile(shopWorkFileLines(static_cast<float>(c.zone), *plan.zones[0].table),
                                  base, back, problem));
    EXPECT_EQ(shopFileTextOf(base, back, "\n"), withoutComments(fixtureBytes(c.want)));
  }
}

TEST(ShopImport, KeepsOneZoneAndNamesTheRest) {
  const std::string two =
      "CircleMUD v3.0 Shop File~\n#3000~\n-1\n1.0\n1.0\n-1\n%s a~\n%s b~\n%s c~\n%s d~\n%s e~\n"
      "%s f~\n%s g~\n0\n0\n3000\n0\n3001\n-1\n0\n28\n0\n0\n#3100~\n-1\n1.0\n1.0\n-1\n%s a~\n"
      "%s b~\n%s c~\n%s d~\n%s e~\n%s f~\n%s g~\n0\n0\n3100\n0\n3101\n-1\n0\n28\n0\n0\n#3000~\n"
      "-1\n1.0\n1.0\n-1\n%s a~\n%s b~\n%s c~\n%s d~\n%s e~\n%s f~\n%s g~\n0\n0\n3002\n0\n3001\n"
      "-1\n0\n28\n0\n0\n$~\n";
  const ShopImport plan = planShopImport(shpfile::readShopFile(two, "two.shp"));
  ASSERT_EQ(plan.zones.size(), 2u);
  EXPECT_EQ(shopsLeftOutLine(plan.zones[1]),
            "Left out: 1 shop of zone 31 (#3100); a work file holds one zone.");
  ASSERT_EQ(plan.problems.size(), 1u);
  EXPECT_EQ(plan.problems[0].line, 46);
  EXPECT_NE(plan.problems[0].text.find("the same number as the shop on line 2"),
            std::string::npos);
}

TEST(ShopCommandLine, ImportsAndCompilesBackAsTheServerReadIt) {
  ShopFixture f;
  const fs::path dir = f.drive.workDir();
  const ::test::Ran imported =
      ::test::runCommand(runShopCommandLine, {"--import", fixture("old.shp").string(), dir.string()});
  ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
  ASSERT_TRUE(fs::exists(dir / "shp31")) << imported.out;
  const fs::path out = dir / "31.shp";
  const ::test::Ran compiled = ::test::runCommand(
      runShopCommandLine, {"--compile", (dir / "shp31").string(), "-o", out.string(), "--lf"});
  ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  EXPECT_EQ(test::TestDrive::readFile(out), fixtureBytes("old_as_v3.shp"));
  const ::test::Ran checked = ::test::runCommand(runShopCommandLine, {"--check", out.string()});
  EXPECT_EQ(checked.status, 0) << checked.out;
}

// With a world, a shop's keeper, products and rooms are looked up in it: what the world holds
// says nothing, what it lacks is said as the whole-world check says it; without a world the
// shop's own rules alone.
TEST(ShopCommandLine, CheckWithAWorldLooksUpTheKeeperProductsAndRooms) {
  ShopFixture f;
  const fs::path world = fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "world" /
                         "across_zones" / "lib" / "world";
  // The baker (3000) in her bakery (3002), selling the key her reset gives her (3000) and a
  // product the world lacks (3099).
  const fs::path shop = f.drive.workDir() / "30.shp";
  test::TestDrive::writeFile(
      shop,
      "CircleMUD v3.0 Shop File~\n#3000~\n3000\n3099\n-1\n1.3\n0.4\n-1\n"
      "%s Sorry, I have none of that.~\n%s You have no such thing.~\n%s I do not buy those.~\n"
      "%s I cannot afford that.~\n%s You cannot afford that.~\n%s That will be %d coins.~\n"
      "%s Here are %d coins.~\n0\n2\n3000\n0\n3002\n-1\n0\n28\n0\n0\n$~\n");
  const ::test::Ran alone = ::test::runCommand(runShopCommandLine, {"--check", shop.string()});
  EXPECT_EQ(alone.out.find("3099"), std::string::npos) << alone.out;
  const ::test::Ran within = ::test::runCommand(
      runShopCommandLine, {"--check", shop.string(), "--world", world.string()});
  EXPECT_EQ(within.status, 0) << within.err;
  EXPECT_NE(within.out.find("products: object #3099 does not exist: the server drops it"),
            std::string::npos)
      << within.out;
  for (const char* held : {"object #3000", "mobile #3000", "room #3002"}) {
    EXPECT_EQ(within.out.find(held), std::string::npos) << held << "\n" << within.out;
  }
}

// A zone of two blocks: their work files make one file for the server, read in the v3 format
// whole (the second block's marker is a text the server passes over), its shops in number
// order.
TEST(ShopCommandLine, TheWorkFilesOfTwoBlocksMakeOneFile) {
  ShopFixture f;
  const fs::path dir = f.drive.workDir();
  for (int block : {41, 40}) {
    ShopTable t;
    t[2].inUse = true;
    t[2].keeper = block * 100;
    t[2].messages = defaultShopMessages();
    std::string lines;
    for (const std::string& line : shopWorkFileLines(static_cast<float>(block), t)) {
      lines += line + "\r\n";
    }
    test::TestDrive::writeFile(dir / ("shp" + std::to_string(block)), lines);
  }
  const fs::path out = dir / "40.shp";
  const ::test::Ran r = ::test::runCommand(
      runShopCommandLine,
      {"--compile", (dir / "shp41").string(), (dir / "shp40").string(), "-o", out.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string bytes = test::TestDrive::readFile(out);
  EXPECT_TRUE(bytes.starts_with("CircleMUD v3.0 Shop File~\r\n#4001~\r\n")) << bytes;
  EXPECT_TRUE(bytes.ends_with("\r\n$~\r\n")) << bytes;
  const shpfile::ShopFile file = shpfile::readShopFile(bytes, "40.shp");
  ASSERT_EQ(file.shops.size(), 2u);
  EXPECT_EQ(file.shops[0].number, 4001);
  EXPECT_EQ(file.shops[1].number, 4101);
  for (const shpfile::Shop& s : file.shops) {
    EXPECT_TRUE(s.v3 && s.complete);
  }
  EXPECT_TRUE(file.problems.empty());
}

// C writes the zone's file with the settings' line ends and says what it holds.
TEST(ShopCompile, WritesTheZonesFileAndSaysWhatItHolds) {
  ShopFixture f;
  f.m.table = sampleTable();
  f.m.table[100] = ShopRecord{};
  f.con.key("\r");  // the report of message 6, which is empty
  compileShopFile(f.m);
  const std::string bytes = test::TestDrive::readFile(f.drive.programDir() / "30.shp");
  EXPECT_TRUE(bytes.starts_with("CircleMUD v3.0 Shop File~\r\n#3000~\r\n3050\r\n3051\r\n-1\r\n"))
      << bytes;
  EXPECT_NE(bytes.find("%s That is %d coins,\r\nall steel.~\r\n~\r\n1\r\n2\r\n3000\r\n34\r\n"),
            std::string::npos)
      << bytes;
  EXPECT_TRUE(bytes.ends_with("6\r\n20\r\n21\r\n23\r\n$~\r\n")) << bytes;
  // Message 6 is empty: the checker's warning comes up first.
  EXPECT_EQ(f.m.menuMessage, "Compiled C:\\QMW\\30.shp: 1 shop, 0 errors, 1 warning, 0 notes.");
}

// Each message prompt refuses what the server would print wrong, with what it would do, and
// keeps what it prints as meant.
TEST(ShopMessages, ThePromptRefusesWhatTheServerPrintsWrong) {
  struct Case {
    std::size_t index;
    const char* typed;
    const char* refusal;  // "" for kept
  };
  const Case cases[] = {
      {5, "%s That is %d coins.", ""},
      {6, "%s Here, %d coins, all fair.", ""},
      // The server looks at the second % of a %% too: there is no percent sign.
      {6, "%s Here, %d coins, 100%% fair.", "has invalid format '% '"},
      {0, "%s We have none, 100%% sure.", "has invalid format '% '"},
      {5, "%d coins for you, %s", "has %d before %s"},
      {5, "%s That is %x coins.", "has invalid format '%x'"},
      {0, "%s That costs %d.", "invalid format '%d'"},
      {5, "%s %s coins", "too many specifiers"},
      {1, "Sorry %s, you lack it.", "must begin with %s"},
      {2, "%s I buy no ~ here", "A ~ would end the message there."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ShopFixture f;
    f.m.table[1].inUse = true;
    f.con.answer(c.typed);
    if (*c.refusal) f.con.answer("%s Fine.");
    editShopMessage(f.m, 1, c.index);
    EXPECT_EQ(f.con.keysLeft(), 0u);
    if (*c.refusal) {
      EXPECT_TRUE(f.con.everShowed(8, c.refusal) || f.con.everShowed(9, c.refusal))
          << f.con.screen().rowText(8);
      EXPECT_EQ(f.m.table[1].messages[c.index], "%s Fine.");
    } else {
      EXPECT_EQ(f.m.table[1].messages[c.index], c.typed);
    }
  }
}

// A type bought and its keywords, held, are offered: ENTER alone keeps each (row 24 says so),
// so the prompts say that an empty answer ends the list and buys any item, not ENTER alone.
TEST(ShopBuyTypes, HeldTypesAreKeptByEnterAndTheListEndsOnAnEmptyAnswer) {
  ShopFixture f;
  f.m.table[1].inUse = true;
  f.m.table[1].buyTypes = {{19, "bread", true}, {5, "", true}};
  f.con.key("\r").key("\r")    // FOOD and its keywords as offered
      .key("\x1b").key("\r");  // the second type erased: the list ends
  editShopBuyTypes(f.m, 1);
  EXPECT_EQ(f.con.keysLeft(), 0u);
  EXPECT_EQ(f.m.table[1].buyTypes, (std::vector<ShopBuyType>{{19, "bread", true}}));
  EXPECT_TRUE(f.con.everShowed(6, "Type bought (name or number, an empty answer ends): FOOD"));
  EXPECT_TRUE(f.con.everShowed(6, "Keyword expression (an empty answer: any): bread"));
  EXPECT_TRUE(f.con.everShowed(
      24, "ENTER alone keeps the value shown; ESC erases it; typing replaces it."));
}

// The zone list counts each shop's products in words that fit the count.
TEST(ShopList, CountsTheProductsOfEachShop) {
  ShopFixture f;
  const std::size_t counts[] = {0, 1, 2};
  for (int n = 1; n <= 3; ++n) {
    f.m.table[n].inUse = true;
    f.m.table[n].keeper = 3000;
    f.m.table[n].products.assign(counts[n - 1], 3050);
  }
  f.con.type("L");
  EXPECT_THROW(browseShops(f.m), ScriptExhausted);
  const char* const stock[] = {"0 products", "1 product", "2 products"};
  for (int n = 0; n < 3; ++n) {
    const std::string row = f.con.screen().rowText(6 + n);
    EXPECT_TRUE(row.ends_with(stock[n])) << row;
  }
}

TEST(ShopWords, AMessageReadsAsThePlayerSeesIt) {
  ShopRecord r;
  r.buyFactor = "1.3";
  r.sellFactor = "0.4";
  struct Case {
    std::size_t index;
    const char* message;
    const char* read;
  };
  const Case cases[] = {
      {5, "%s That will be %d coins.", "The keeper tells you, 'That will be 1300 coins.'"},
      {6, "%s Here are %d coins.", "The keeper tells you, 'Here are 400 coins.'"},
      {0, "%s   Two\nlines, all.", "The keeper tells you, 'Two lines, all.'"},
      {0, "%s   Two\nlines, 100%%.", "dropped: has invalid format '%.' in message #0"},
      {1, "Sorry %s.", "(told to nobody: the player sees nothing)"},
      {2, "", "(the keeper says nothing)"},
      {5, "%d %s", "dropped: has %d before %s, message #5"},
  };
  for (const Case& c : cases) {
    r.messages[c.index] = c.message;
    EXPECT_EQ(shopMessageAsRead(r, c.index), c.read) << c.message;
  }
  // The keeper by his name, as the world compiled so far has it.
  r.messages[6] = "%s Here are %d coins.";
  EXPECT_EQ(shopMessageAsRead(r, 6, "the baker"), "The baker tells you, 'Here are 400 coins.'");
}

TEST(ShopWords, HoursReadAsTheServerKeepsThem) {
  struct Case {
    std::array<long long, 4> hours;
    const char* text;
  };
  const Case cases[] = {
      {{0, 28, 0, 0}, "always open"},
      {{0, 23, 0, 0}, "always open"},
      {{0, 22, 0, 0}, "open 00:00 to 22:59"},
      {{6, 20, 0, 0}, "open 06:00 to 20:59"},
      {{6, 11, 13, 20}, "open 06:00 to 11:59 and 13:00 to 20:59"},
      {{20, 2, 11, 18}, "never open"},
  };
  for (const Case& c : cases) {
    ShopRecord r;
    r.hours = c.hours;
    EXPECT_EQ(shopHoursText(r), c.text);
  }
}

TEST(ShopWords, RatesSayWhatAThousandCoinItemCosts) {
  EXPECT_EQ(shopRateText("1.3", true), "1.3: a 1,000-coin item costs the player 1,300");
  EXPECT_EQ(shopRateText("0.15", false), "0.15: the keeper pays 150 for it");
  EXPECT_EQ(shopRateText("12.5", true), "12.5: a 1,000-coin item costs the player 12,500");
  EXPECT_EQ(shopWithWhoText(2 | 32), "evil, thieves");
  EXPECT_EQ(shopWithWhoText(0), "nobody");
}

// E asks every field in turn; what it typed compiles into the file the server reads as meant.
TEST(ShopEditor, EAsksEveryFieldAndTheShopCompiles) {
  ShopFixture f;
  f.con.answer("3001")            // keeper
      .answer("3009 3010")        // rooms
      .answer("20 2 11 18")       // hours: never open, said once
      .answer("6 20 0 0")         // typed again otherwise
      .answer("1.15")             // selling factor
      .answer("0.5")              // buying factor
      .answer("3010 3011")        // products
      .answer("food")             // a type by name, any case
      .answer("")                 // no keywords
      .answer("15")               // a type by number
      .answer("basket | sack")    // keywords
      .answer("")                 // the list ends
      .key("\r").key("\r").key("\r").key("\r").key("\r")  // messages 0 to 4 as offered
      .answer("%s That will be %d coins, fresh from the oven.")
      .key("\r")  // message 6
      .answer("1")  // temper
      .type("B ")   // shop flags: bank money
      .type("BF "); // no trade with evil and thieves
  try {
    editShop(f.m, 1);
  } catch (const ScriptExhausted&) {
    std::string rows;
    for (const Screen& s : f.con.frames) rows += s.rowText(6) + " / " + s.rowText(8) + "\n";
    FAIL() << rows << f.con.screen().rowText(6);
  }
  EXPECT_EQ(f.con.keysLeft(), 0u);
  EXPECT_TRUE(f.con.everShowed(8, "The server: 20 2 11 18: the first window crosses midnight"));
  compileShopFile(f.m);
  EXPECT_EQ(f.m.menuMessage, "Compiled C:\\QMW\\30.shp: 1 shop, no problems.");
  EXPECT_EQ(test::TestDrive::readFile(f.drive.programDir() / "30.shp"),
            "CircleMUD v3.0 Shop File~\r\n#3000~\r\n3010\r\n3011\r\n-1\r\n1.15\r\n0.5\r\n"
            "FOOD\r\n15 basket | sack\r\n-1\r\n%s Sorry, I have none of that.~\r\n"
            "%s You do not have that.~\r\n%s I do not buy those.~\r\n%s I cannot afford that.~\r\n"
            "%s You cannot afford that.~\r\n%s That will be %d coins, fresh from the oven.~\r\n"
            "%s Here are %d coins.~\r\n1\r\n2\r\n3001\r\n34\r\n3009\r\n3010\r\n-1\r\n6\r\n20\r\n"
            "0\r\n0\r\n$~\r\n");
}

// The world compiled so far (here the fixture world's files in the current directory) names the
// keeper, rooms and products, and what the checks against it say is said as they are typed and
// in the compile's report.
TEST(ShopWorld, NamesAndChecksAsTypedAgainstTheWorldCompiledSoFar) {
  ShopFixture f;
  const fs::path world = fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "world" / "clean" /
                         "lib" / "world";
  for (const char* file : {"mob/30.mob", "wld/30.wld", "obj/30.obj", "zon/30.zon"}) {
    fs::copy_file(world / file, f.drive.programDir() / fs::path(file).filename());
  }
  ShopRecord& r = f.m.table[1];
  r.inUse = true;
  r.rooms = {3010};
  r.products = {3001, 3002};
  r.messages = defaultShopMessages();
  struct Case {
    const char* typed;
    const char* said;  // "" for none
  };
  const Case cases[] = {
      {"3009", "mobile #3009 does not exist: the shop has no keeper"},
      {"3001", "is loaded into room #3001 (30.zon:9)"},
      {"3000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScriptedConsole& con = f.con;
    con.frames.clear();
    con.answer(c.typed);
    if (*c.said) con.key("\r");  // the same answer again keeps it
    editShopKeeper(f.m, 1);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(r.keeper, std::stoll(c.typed));
    bool said = false;
    for (int row = 8; row <= 10; ++row) said = said || (*c.said && con.everShowed(row, c.said));
    EXPECT_EQ(said, *c.said != '\0');
    EXPECT_TRUE(con.everShowed(12, "3000 the baker")) << "the known mobiles listed";
  }
  const auto& names = knownShopWorld(f.m);
  EXPECT_EQ(names.roomNames.at(3010), "The Bakery");
  EXPECT_EQ(names.objectNames.at(3002), "a loaf of bread");

  r.products = {3001, 3003};
  f.con.key("\r");  // the report
  compileShopFile(f.m);
  // 3003 is no object; the report is shown, then the main menu's line counts it.
  EXPECT_NE(f.m.menuMessage.find("1 warning"), std::string::npos) << f.m.menuMessage;
  // A room the room files compiled so far lack is said, as an object they lack is.
  r.products = {3001};
  r.rooms = {3010, 3099};
  std::string said;
  for (const auto& d : shopReferenceProblems(f.m, r, 1)) said += d.text + "\n";
  EXPECT_EQ(said, "room #3099 does not exist: the shop never answers there\n");
}

}  // namespace
}  // namespace qm
