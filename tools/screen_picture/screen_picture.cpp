// screen_picture: the README's pictures of the kit's screens. Each picture is a screen
// routine run over the scripted console with scripted keys, on a drive of its own that the
// kit prepared; when the keys run out, the routine is waiting for the next one, and the
// screen as it stands then is the picture.
//
//   screen_picture DIR          writes every picture into DIR as NAME.svg
//   screen_picture --check DIR  says which pictures in DIR differ from the screens now
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/chain.h"
#include "console/kit_data.h"
#include "console/scripted_console.h"
#include "launcher/launcher.h"
#include "object/editor/editor.h"
#include "object/object.h"
#include "object/store/store.h"
#include "screen_svg.h"
#include "shop/editor/editor.h"
#include "shop/shop.h"
#include "world/editor/editor.h"
#include "world/world.h"
#include "zone/editor/editor.h"
#include "zone/store/store.h"
#include "zone/store/zone_files.h"
#include "zone/zone.h"

namespace fs = std::filesystem;

namespace qm {
namespace {

// A drive C: prepared as the kit prepares a new one, the current directory C:\QMW while
// it lives, so every picture starts as a builder's first run does.
class PictureDrive {
 public:
  PictureDrive() {
    std::string templ = (fs::temp_directory_path() / "qmw-picture-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("no temporary directory");
    root_ = templ;
    ::setenv("QMW_DRIVES", root_.c_str(), 1);
    ::unsetenv("QMW_DRIVE_C");
    prepareDriveC(kitDataDir(runningProgramDir()));
    if (!fs::exists(root_ / "C" / "QMW" / "QMW.CFG"))
      throw std::runtime_error("the kit's files are not in " +
                               kitDataDir(runningProgramDir()).string());
    oldCwd_ = fs::current_path();
    fs::current_path(root_ / "C" / "QMW");
  }
  ~PictureDrive() {
    std::error_code ec;
    fs::current_path(oldCwd_, ec);
    fs::remove_all(root_, ec);
  }
  PictureDrive(const PictureDrive&) = delete;
  PictureDrive& operator=(const PictureDrive&) = delete;

 private:
  fs::path root_;
  fs::path oldCwd_;
};

// Runs a routine until it waits for a key the script does not have.
void runUntilWaiting(const std::function<void()>& routine) {
  try {
    routine();
  } catch (const ScriptExhausted&) {
    return;
  }
  throw std::runtime_error("the screen routine ended before it waited for a key");
}

// The object module as it is after start-up: the configuration file of the new drive read.
struct PictureModule {
  PictureModule() {
    m.programTitle = "Quillmere Workshop: Object Module";
    m.programVersion = "v3.1 (BETA)";
    runUntilWaiting([&] { runModule(m); });
  }
  PictureDrive drive;
  ScriptedConsole con;
  ObjectModule m{con};
};

// A weapon typed on the kit's own screens from the alias list to the affects: every field
// in the form its editor stores it.
void typeLongSword(ObjectModule& m, ScriptedConsole& con) {
  con.answer("sword long steel")
      .answer("a long steel sword")
      .answer("A long steel sword lies here, its edge gleaming.")
      .type("E")      // Weapon
      .type("AG ")    // glow, magic
      .type("AN ")    // take, wield
      .answer("2")    // damage dice
      .answer("6")    // dice size
      .answer("3")    // slash
      .answer("12")   // weight
      .answer("450")  // cost
      .answer("45")   // rent per day
      .answer("18")   // hitroll
      .answer("2")
      .answer("19")  // damroll
      .answer("1")
      .answer("0");
  editItem(m, 1);
}

// Two more items typed with faults the server does not forgive: no aliases, a weight with a
// fraction, a modifier typed as a word, a location past the server's list.
void typeFaultyItems(ObjectModule& m, ScriptedConsole& con) {
  con.answer("")  // no aliases
      .answer("a broken bottle")
      .answer("A broken bottle lies in the dust.")
      .type("M")  // Trash
      .type(" ")
      .type("A ")
      .answer("2.5")
      .answer("0")
      .answer("0")
      .answer("0");
  editItem(m, 2);
  con.answer("gem ruby")
      .answer("a ruby")
      .answer("A small ruby sparkles here.")
      .type("H")  // Treasure
      .type("A ")
      .type("A ")
      .answer("1")
      .answer("900")
      .answer("90")
      .answer("30")  // past the locations the server knows
      .answer("2")
      .answer("18")
      .answer("lots")  // a word for a number
      .answer("0");
  editItem(m, 3);
}

struct Picture {
  std::string name;
  std::string title;
  std::function<Screen()> render;
  // A row and a text it holds on the screen meant: when the screens change so that the
  // keys lead elsewhere, the picture is not made of the wrong screen.
  int row;
  std::string mark;
};

Screen screenOf(const Picture& p) {
  Screen screen = p.render();
  if (screen.rowText(p.row).find(p.mark) == std::string::npos)
    throw std::runtime_error(p.name + ": the keys did not lead to the screen meant (row " +
                             std::to_string(p.row) + " holds \"" + screen.rowText(p.row) + "\")");
  return screen;
}

Screen launcherScreen() {
  ScriptedConsole con;
  Launcher launcher(con, LauncherBuild::kSite,
                    [](std::string_view, std::string_view, const std::optional<ChainShared>&) {
                      return ChainFailure{};
                    });
  // The kit as shipped, whatever credit line this build was given.
  launcher.creditLine = "Quillmere Workshop, a building kit for CircleMUD world files.";
  runUntilWaiting([&] { runLauncher(launcher, ""); });
  return con.screen();
}

Screen mainMenuScreen() {
  PictureModule p;
  return p.con.screen();
}

Screen browserScreen() {
  PictureModule p;
  p.m.settings.vnumBase = 30;
  typeLongSword(p.m, p.con);
  runUntilWaiting([&] { browseObjects(p.m); });
  return p.con.screen();
}

Screen fieldMenuScreen() {
  PictureModule p;
  p.m.settings.vnumBase = 30;
  typeLongSword(p.m, p.con);
  runUntilWaiting([&] { objectFieldMenu(p.m, 1); });
  return p.con.screen();
}

Screen flagEditorScreen() {
  PictureModule p;
  p.con.type("ABGI");  // glow, hum, magic, bless
  runUntilWaiting([&] { editExtraFlags(p.m, 1); });
  return p.con.screen();
}

Screen typeValuesScreen() {
  PictureModule p;
  p.m.table[1].typeFlag = "5";  // a weapon
  p.con.answer("2").answer("6");
  runUntilWaiting([&] { editTypeValues(p.m, 1); });
  return p.con.screen();
}

Screen compileReportScreen() {
  PictureModule p;
  p.m.settings.vnumBase = 30;
  typeLongSword(p.m, p.con);
  typeFaultyItems(p.m, p.con);
  runUntilWaiting([&] { compileObjectFile(p.m); });
  return p.con.screen();
}

// The world module after start-up, with a small zone of rooms: a landing over a cellar by a
// locked trapdoor, a passage east, a grove beyond a pickproof grate, and a one-way drop.
struct WorldPicture {
  WorldPicture() {
    m.programTitle = "Quillmere Workshop: World Module";
    m.programVersion = "v1.0";
    runUntilWaiting([&] { runWorldModule(m); });
    m.settings.vnumBase = 42;
    const auto room = [&](int n, const char* name, const char* description, std::uint64_t flags,
                          int sector) {
      RoomRecord& r = m.table[n];
      r.inUse = true;
      r.name = name;
      r.description = description;
      r.flags = flags;
      r.sector = sector;
    };
    const auto way = [&](int from, int direction, int to, int doorFlag, int key,
                         const char* keywords, bool both = true) {
      wldfile::Exit x{direction, "", keywords, doorFlag, key, roomVnum(42, to)};
      wldfile::setExit(m.table[from], x);
      if (both) setReverseExit(m, from, x);
    };
    room(1, "The Mossy Landing", "You stand on a landing of worn stone.  Steps lead down\n"
                                 "into the dark, and a passage runs east.\n", 9, 0);
    room(2, "The Cellar", "A damp cellar.\n", 9, 0);
    room(3, "A Narrow Passage", "The walls press close.\n", 8, 0);
    room(4, "The Old Grove", "Trees older than the tower.\n", 0, 3);
    room(5, "The Well", "A dry well.\n", 0, 3);
    room(6, "The Tower Gate", "A gate of black iron.\n", 0, 1);
    way(1, 5, 2, 1, 4299, "trapdoor hatch");
    way(1, 1, 3, 0, -1, "");
    way(3, 1, 4, 2, -1, "grate iron");
    way(4, 2, 5, 0, -1, "", false);
    way(1, 3, 6, 0, -1, "");
    wldfile::setExit(m.table[6], {0, "", "", 0, -1, 3001});
    m.table[1].extras = {{"steps stair", "The steps are slick with moss.\n"}};
  }
  PictureDrive drive;
  ScriptedConsole con;
  WorldModule m{con};
};

Screen worldBrowserScreen() {
  WorldPicture p;
  runUntilWaiting([&] { browseRooms(p.m); });
  return p.con.screen();
}

Screen worldMapScreen() {
  WorldPicture p;
  p.m.currentRoom = 1;
  runUntilWaiting([&] { showMap(p.m); });
  return p.con.screen();
}

// The zone module after start-up on a small zone: a keeper by a gate, given his bread and
// wielding his sword, a chest in the store with a coin in it, the yard door locked from both
// sides, and the names of the world files known.
Screen zoneCommandsScreen() {
  PictureDrive drive;
  ScriptedConsole con;
  ZoneModule m{con};
  m.programTitle = "Quillmere Workshop: Zone Module";
  m.programVersion = "v1.0";
  runUntilWaiting([&] { runZoneModule(m); });
  m.settings.vnumBase = 30;
  m.zone = freshZone(30);
  m.zone.name = "The Test Grounds";
  const auto add = [&](char letter, int ifFlag, int a1, int a2, int a3) {
    zonfile::Command c;
    c.letter = letter;
    c.ifFlag = ifFlag;
    c.args = {a1, a2, a3};
    m.zone.commands.push_back(c);
  };
  add('M', 0, 3000, 1, 3001);
  add('G', 1, 3010, 10, 0);
  add('E', 1, 3020, 10, 16);
  add('E', 1, 3021, 5, 6);
  add('O', 0, 3030, 1, 3005);
  add('P', 1, 3031, 5, 3030);
  add('R', 0, 3005, 3032, 0);
  add('O', 0, 3032, 1, 3005);
  add('D', 0, 3001, 0, 2);
  add('D', 0, 3002, 2, 2);
  add('M', 0, 3001, 3, 3002);
  add('G', 1, 3011, 1, 0);
  zonfile::addRoom(m.known, 3001, {"The Gate", {}});
  zonfile::addRoom(m.known, 3002, {"The Yard", {}});
  zonfile::addRoom(m.known, 3005, {"The Store", {}});
  m.known.mobiles.emplace();
  (*m.known.mobiles)[3000] = {"the keeper"};
  (*m.known.mobiles)[3001] = {"a yard dog"};
  m.known.objects.emplace();
  for (const auto& [vnum, name] : std::vector<std::pair<int, const char*>>{
           {3010, "a loaf"}, {3020, "a long sword"}, {3021, "an iron helmet"},
           {3030, "a chest"}, {3031, "a coin"}, {3032, "a bone"}, {3011, "a juicy bone"}}) {
    (*m.known.objects)[vnum] = {name, 0, 0};
  }
  m.knownRead = true;
  m.currentCommand = 2;
  runUntilWaiting([&] { browseCommands(m); });
  return con.screen();
}

// The shop module's browser on the baker's shop of zone 30: two loaves for sale, bread and food
// bought, open from morning to evening.
Screen shopBrowserScreen() {
  PictureDrive drive;
  ScriptedConsole con;
  ShopModule m{con};
  m.programTitle = "Quillmere Workshop: Shop Module";
  m.programVersion = "v1.0";
  runUntilWaiting([&] { runShopModule(m); });
  m.settings.vnumBase = 30;
  ShopRecord& r = m.table[1];
  r.inUse = true;
  r.keeper = 3001;
  r.rooms = {3009};
  r.hours = {6, 20, 0, 0};
  r.buyFactor = "1.15";
  r.sellFactor = "0.5";
  r.products = {3010, 3011};
  r.buyTypes = {{19, "", true}, {15, "basket | sack", true}};
  r.messages = defaultShopMessages();
  r.messages[5] = "%s That will be %d coins, fresh from the oven.";
  r.temper = 1;
  r.bitvector = 2;
  r.withWho = 2 | 32;
  runUntilWaiting([&] { browseShops(m); });
  return con.screen();
}

const std::vector<Picture>& pictures() {
  static const std::vector<Picture> all = {
      {"launcher", "qmw: the start menu", launcherScreen, 3, "Welcome to the Quillmere Workshop!"},
      {"main-menu", "oqmw: the main menu", mainMenuScreen, 3, ": Main Menu"},
      {"browser", "oqmw: the browser on a long sword", browserScreen, 8,
       "Short Description: a long steel sword"},
      {"field-menu", "oqmw: the field menu of a long sword", fieldMenuScreen, 7,
       "2) Short Description: a long steel sword"},
      {"flag-editor", "oqmw: the extra flags with four marked", flagEditorScreen, 7,
       "Press the letters to activate/deactivate bitvector"},
      {"type-values", "oqmw: a weapon's type value with the weapon table", typeValuesScreen, 7,
       "Weapon Type Value"},
      {"compile-report", "oqmw: the compile report on a zone the server would refuse",
       compileReportScreen, 3, ": CompileFile"},
      {"world-browser", "wqmw: the browser on a room with its exits", worldBrowserScreen, 7,
       "Name: The Mossy Landing"},
      {"world-map", "wqmw: the map around the room in view", worldMapScreen, 3, ": Map"},
      {"zone-commands", "zqmw: the command list of a zone", zoneCommandsScreen, 3,
       ": Zone Commands"},
      {"shop-browser", "sqmw: the browser on a baker's shop", shopBrowserScreen, 7,
       "Keeper: #3001"},
  };
  return all;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int writeAll(const fs::path& dir) {
  fs::create_directories(dir);
  for (const Picture& p : pictures()) {
    std::ofstream(dir / (p.name + ".svg"), std::ios::binary) << screenSvg(screenOf(p), p.title);
    std::cout << (dir / (p.name + ".svg")).string() << '\n';
  }
  return 0;
}

int checkAll(const fs::path& dir) {
  int differing = 0;
  std::set<std::string> made;
  for (const Picture& p : pictures()) {
    const fs::path file = dir / (p.name + ".svg");
    made.insert(file.filename());
    if (!fs::exists(file)) {
      std::cout << file.string() << ": missing\n";
      ++differing;
    } else if (readFile(file) != screenSvg(screenOf(p), p.title)) {
      std::cout << file.string() << ": differs from the screen it shows\n";
      ++differing;
    }
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".svg" && !made.count(entry.path().filename())) {
      std::cout << entry.path().string() << ": no screen makes it\n";
      ++differing;
    }
  }
  if (differing) std::cout << "make pictures writes them anew\n";
  return differing ? 1 : 0;
}

}  // namespace
}  // namespace qm

int main(int argc, char* argv[]) {
  try {
    if (argc == 2) return qm::writeAll(argv[1]);
    if (argc == 3 && std::string_view(argv[1]) == "--check") return qm::checkAll(argv[2]);
    std::cerr << "usage: screen_picture DIR | screen_picture --check DIR\n";
    return 2;
  } catch (const std::exception& failure) {
    std::cerr << "screen_picture: " << failure.what() << '\n';
    return 1;
  }
}
