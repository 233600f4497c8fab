// The pictures and the page as a browser gets them: well-formed for an XML parser, every room
// and exit of the zone's file drawn, no two rooms' boxes on each other, the same bytes for the
// same world.
#include <expat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "wldfile/reader.h"
#include "worldcheck/check_command.h"
#include "worldcheck/html_report.h"
#include "worldcheck/world_pictures.h"
#include "worldmap/markup.h"
#include "worldmap/svg.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const fs::path kWorld = fs::path(QMW_FIXTURE_DIR) / "world/three_zones/lib/world";

struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::vector<std::string> classes;  // of the element and the groups around it
};

struct Parsed {
  bool wellFormed = false;
  std::string error;
  std::vector<Element> elements;
  std::string text;  // every text node, joined
};

Parsed parseXml(const std::string& bytes) {
  Parsed out;
  struct State {
    Parsed* out;
    std::vector<std::string> classStack;
  } state{&out, {}};
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** atts) {
        State& s = *static_cast<State*>(data);
        Element e;
        e.name = name;
        for (int i = 0; atts[i]; i += 2) e.attributes[atts[i]] = atts[i + 1];
        s.classStack.push_back(e.attributes.count("class") ? e.attributes["class"] : "");
        e.classes = s.classStack;
        s.out->elements.push_back(std::move(e));
      },
      [](void* data, const XML_Char*) { static_cast<State*>(data)->classStack.pop_back(); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int len) {
    static_cast<State*>(data)->out->text.append(s, static_cast<std::size_t>(len));
  });
  out.wellFormed = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) != XML_STATUS_ERROR;
  if (!out.wellFormed) {
    out.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  return out;
}

std::vector<const Element*> withClass(const Parsed& p, const std::string& name,
                                      const std::string& cls) {
  std::vector<const Element*> out;
  for (const Element& e : p.elements) {
    if (e.name == name && e.attributes.count("class") && e.attributes.at("class") == cls) {
      out.push_back(&e);
    }
  }
  return out;
}

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

worldcheck::WorldFiles fixtureFiles() { return worldcheck::hostWorldFiles(kWorld); }

struct Box {
  int x, y, w, h;
};

std::vector<Box> roomBoxes(const Parsed& p) {
  std::vector<Box> boxes;
  for (const Element& e : p.elements) {
    // The first rect of a room's group is its box; the small one is its sector's mark.
    if (e.name != "rect" || e.classes.size() < 2 || e.classes[e.classes.size() - 2] != "room") continue;
    const Box b{std::stoi(e.attributes.at("x")), std::stoi(e.attributes.at("y")),
                std::stoi(e.attributes.at("width")), std::stoi(e.attributes.at("height"))};
    if (b.w > 20) boxes.push_back(b);
  }
  return boxes;
}

TEST(ZoneMap, DrawsEveryRoomAndExitOfTheZonesFileWithNoBoxOnAnother) {
  const std::optional<std::string> svg = worldcheck::zoneMapOf(fixtureFiles(), 30);
  ASSERT_TRUE(svg);
  const Parsed p = parseXml(*svg);
  ASSERT_TRUE(p.wellFormed) << p.error;
  const wldfile::RoomFile file = wldfile::readRoomFile(fileBytes(kWorld / "wld/30.wld"), "30.wld");
  std::size_t exits = 0;
  for (const wldfile::RoomEntry& e : file.entries) exits += e.room.exits.size();
  ASSERT_EQ(file.entries.size(), 18u);
  EXPECT_EQ(withClass(p, "g", "room").size(), file.entries.size());
  EXPECT_EQ(withClass(p, "g", "exit").size(), exits);
  // A way both ways is one line, drawn once for its two exits.
  int lines = 0;
  for (const Element& e : p.elements) {
    lines += e.name == "line" && e.classes.size() >= 2 && e.classes[e.classes.size() - 2] == "exit";
  }
  std::size_t pairs = 0;
  const std::string both = ", both ways";
  for (std::size_t at = p.text.find(both); at != std::string::npos; at = p.text.find(both, at + 1)) {
    ++pairs;
  }
  EXPECT_EQ(pairs, 20u);  // 17 streets, the shop's door, the pit and the garden
  // Up and down are marks in the room, not lines: the cellar's steps.
  EXPECT_EQ(static_cast<std::size_t>(lines), exits - pairs - 2);
  const std::vector<Box> boxes = roomBoxes(p);
  ASSERT_EQ(boxes.size(), file.entries.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& a = boxes[i];
      const Box& b = boxes[j];
      const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << "boxes " << i << " and " << j << " overlap";
    }
  }
  // The same world gives the same bytes.
  EXPECT_EQ(*svg, *worldcheck::zoneMapOf(fixtureFiles(), 30));
}

TEST(ZoneMap, SaysWhereExitsLeadAndWhatTheResetsPutInARoom) {
  const Parsed p = parseXml(*worldcheck::zoneMapOf(fixtureFiles(), 30));
  ASSERT_TRUE(p.wellFormed) << p.error;
  // Into another zone of the world, into no room of it, and up or down.
  EXPECT_NE(p.text.find("3100 (z31)"), std::string::npos);
  EXPECT_NE(p.text.find("1250 (no room)"), std::string::npos);
  EXPECT_NE(p.text.find("down 3014"), std::string::npos);
  // The baker and her bread under the bakery, the guard's sword under the square.
  EXPECT_NE(p.text.find("M 3000 the baker"), std::string::npos);
  EXPECT_NE(p.text.find("carries 3002 a loaf of bread"), std::string::npos);
  EXPECT_NE(p.text.find("wears 3001 a long sword"), std::string::npos);
  // The shop's door, locked by the resets, drawn once between the two rooms with its key.
  int lockedOnExits = 0;
  for (const Element* e : withClass(p, "rect", "door locked")) {
    lockedOnExits += e->classes.size() >= 2 && e->classes[e->classes.size() - 2] == "exit";
  }
  EXPECT_EQ(lockedOnExits, 1);
  EXPECT_NE(p.text.find("key 3000"), std::string::npos);
  // The flags and sectors the zone uses are explained, and only those.
  EXPECT_NE(p.text.find("flag DEATH"), std::string::npos);
  EXPECT_NE(p.text.find("sector FIELD"), std::string::npos);
  EXPECT_EQ(p.text.find("sector WATER_SWIM"), std::string::npos);
}

// Every room file the tests keep, the stock-shaped ones among them, maps whole: each room
// drawn once, in a box of its own.
TEST(ZoneMap, EveryFixtureRoomFileMapsWithEveryRoomPlaced) {
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(QMW_FIXTURE_DIR)) {
    if (entry.path().extension() != ".wld") continue;
    SCOPED_TRACE(entry.path().string());
    const wldfile::RoomFile file = wldfile::readRoomFile(fileBytes(entry.path()), "x.wld");
    worldmap::ZoneMapInput in;
    for (const wldfile::RoomEntry& e : file.entries) in.rooms.push_back(e.room);
    const Parsed p = parseXml(worldmap::zoneMapSvg(in));
    ASSERT_TRUE(p.wellFormed) << p.error;
    EXPECT_EQ(withClass(p, "g", "room").size(), file.entries.size());
    const std::vector<Box> boxes = roomBoxes(p);
    std::set<std::pair<int, int>> corners;
    for (const Box& b : boxes) EXPECT_TRUE(corners.insert({b.x, b.y}).second);
    ++files;
  }
  EXPECT_GE(files, 4);
}

TEST(ZoneMap, AZoneTheWorldHoldsNoRoomOfHasNoMap) {
  EXPECT_FALSE(worldcheck::zoneMapOf(fixtureFiles(), 33));
  EXPECT_TRUE(worldcheck::zoneMapOf(fixtureFiles(), 32));
}

TEST(ZoneMap, AFilesBytesNeverBreakThePictureNorReachTheReaderRaw) {
  worldmap::ZoneMapInput in;
  in.zone = 7;
  in.zoneName = "A & B <zone> \"quoted\"";
  wldfile::Room r;
  r.vnum = 700;
  // Markup, a control byte, DEL, a C1 control in UTF-8, a raw 0x9B, broken UTF-8, a surrogate.
  r.name = std::string("<b>Hall</b> & \x1b[2J\x7f\xc2\x9b\x9b\xff\xed\xa0\x80 end");
  in.rooms.push_back(r);
  in.contents[700].push_back("M 1 the <script> & co");
  const std::string svg = worldmap::zoneMapSvg(in);
  const Parsed p = parseXml(svg);
  ASSERT_TRUE(p.wellFormed) << p.error;
  EXPECT_NE(p.text.find("<b>Hall</b> & "), std::string::npos);
  for (unsigned char c : svg) {
    EXPECT_FALSE(c < 0x20 && c != '\n') << "control byte " << static_cast<int>(c);
    EXPECT_NE(c, 0x7f);
  }
  EXPECT_EQ(svg.find("\xc2\x9b"), std::string::npos);
  EXPECT_EQ(svg.find("\xed\xa0\x80"), std::string::npos);
}

TEST(Markup, KeepsUtf8AndCutsAtTheLimit) {
  const struct {
    std::string bytes;
    std::size_t limit;
    std::string shown;
  } cases[] = {
      {"caf\xc3\xa9", 4, "caf\xc3\xa9"},
      {"caf\xc3\xa9!", 4, "caf\xc3\xa9..."},
      {"a<b", 3, "a&lt;b"},
      {"a<b", 2, "a&lt;..."},
      {"\xe2\x82\xac", 1, "\xe2\x82\xac"},  // one character of three bytes
      {"\xc0\xaf", 5, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // an overlong form: two bytes refused
      {"\xf4\x90\x80\x80", 5, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(worldmap::markupText(c.bytes, c.limit), c.shown) << c.bytes;
  }
}

TEST(WorldMap, JoinsTheZonesThatExitsCrossBetweenWithTheirCount) {
  const Parsed p = parseXml(worldcheck::worldMapOf(fixtureFiles()));
  ASSERT_TRUE(p.wellFormed) << p.error;
  EXPECT_EQ(withClass(p, "g", "zone").size(), 3u);
  std::map<std::string, std::string> links;
  for (const Element* e : withClass(p, "g", "link")) {
    links[e->attributes.at("data-from") + "-" + e->attributes.at("data-to")] =
        e->attributes.at("data-exits");
  }
  // 3004 and 3100 lead to each other; 3101 up and 3200 down.
  EXPECT_EQ(links, (std::map<std::string, std::string>{{"30-31", "2"}, {"31-32", "2"}}));
  EXPECT_NE(p.text.find("18 rooms"), std::string::npos);
  EXPECT_NE(p.text.find("The Old Tower"), std::string::npos);
}

TEST(HtmlReport, GroupsTheProblemsByZoneAndFileWithTheirLinesAndBothEnds) {
  const worldcheck::WorldReport report = worldcheck::checkWorld(fixtureFiles(), "world/");
  ASSERT_FALSE(report.problems.empty());
  const std::string html = worldcheck::htmlReport(report, fixtureFiles(), "world/", "the <world>");
  const Parsed p = parseXml(html);
  ASSERT_TRUE(p.wellFormed) << p.error;
  EXPECT_NE(p.text.find("Check of the <world>"), std::string::npos);
  // One block a problem, each with its grade.
  std::size_t blocks = 0;
  for (const Element& e : p.elements) {
    if (e.name == "div" && e.attributes.count("id") && e.attributes.at("id").starts_with("at-")) {
      ++blocks;
    }
  }
  EXPECT_EQ(blocks, report.problems.size());
  // Zone by zone, with the zones' names.
  const std::size_t town = p.text.find("Zone 30: The Town of Quillmere");
  const std::size_t forest = p.text.find("Zone 31: The Northern Forest");
  ASSERT_NE(town, std::string::npos);
  ASSERT_NE(forest, std::string::npos);
  EXPECT_LT(town, forest);
  // The exit to the missing room with its file's lines about it, the line itself marked.
  bool marked = false;
  for (const Element& e : p.elements) marked |= e.name == "span" && e.attributes.count("class") &&
                                                e.attributes.at("class") == "here";
  EXPECT_TRUE(marked);
  EXPECT_NE(p.text.find("   241  D2"), std::string::npos);
  // The forest's guard wields the town's loaf: the problem links to the object, and the object
  // back to the problem.
  std::string toObject, back;
  for (const Element& e : p.elements) {
    if (e.name != "a") continue;
    const std::string href = e.attributes.at("href");
    if (href == "#entry-obj-3002") toObject = href;
    if (href.starts_with("#at-zon-31-zon-6")) back = href;
  }
  EXPECT_EQ(toObject, "#entry-obj-3002");
  EXPECT_FALSE(back.empty());
  // The summary holds every kind and the world's total.
  for (const char* kind : {"zones", "rooms", "mobiles", "objects", "shops", "the world"}) {
    EXPECT_NE(p.text.find(kind), std::string::npos) << kind;
  }
}

TEST(ReadmePictures, AreWhatTheKitDrawsOfTheTestWorldNow) {
  const fs::path pictures = fs::path(QMW_SOURCE_DIR) / "docs/maps";
  EXPECT_EQ(fileBytes(pictures / "zone-map.svg"), *worldcheck::zoneMapOf(fixtureFiles(), 30))
      << "make pictures draws it anew";
  EXPECT_EQ(fileBytes(pictures / "world-zones.svg"), worldcheck::worldMapOf(fixtureFiles()))
      << "make pictures draws it anew";
}

TEST(HtmlReport, ACleanWorldSaysSo) {
  const worldcheck::WorldReport clean;
  const std::string html = worldcheck::htmlReport(clean, fixtureFiles(), "", "w");
  const Parsed p = parseXml(html);
  ASSERT_TRUE(p.wellFormed) << p.error;
  EXPECT_NE(p.text.find("No problems"), std::string::npos);
}

}  // namespace
}  // namespace qm
