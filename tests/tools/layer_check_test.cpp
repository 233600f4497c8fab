#include "layer_check/layer_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::TestDrive;

// A small tree of three layers: base at the bottom, top over it, and side beside top.
// Each case adds one file to a layer and names what the check must say about it.
struct LayerTree {
  LayerTree() {
    write("base/base.h", "#pragma once\n");
    write("top/top.h", "#pragma once\n#include \"base/base.h\"\n");
    write("side/side.h", "#pragma once\n");
    write("stray/stray.h", "#pragma once\n");
  }
  ~LayerTree() { fs::remove_all(root); }

  void write(const std::string& name, const std::string& text) {
    TestDrive::writeFile(root / name, text);
  }

  std::vector<std::string> check(const std::string& extraLayer, const std::string& extraFile) {
    std::istringstream map(
        "layer base\nfile base/base.h\n"
        "layer top base\nfile top/top.h\n"
        "layer side\nfile side/side.h\n"
        "layer " +
        extraLayer + "\nfile " + extraFile + "\n");
    return layers::checkLayers(layers::readLayerMap(map, root), {root});
  }

  fs::path root = fs::temp_directory_path() / ("qmw-layers-" + std::to_string(::getpid()));
};

TEST(LayerCheck, RefusesIncludesOfLayersAboveOrBesideAndOfHeadersInNoLayer) {
  struct Case {
    std::string layer;  // the extra file's layer line: its name and what it links
    std::string file;
    std::string text;
    std::vector<std::string> found;  // after the file's path
  } cases[] = {
      {"base",
       "base/up.cpp",
       "#include \"top/top.h\"\n",
       {":1: \"top/top.h\" is in top, which base does not link"}},
      {"side",
       "side/over.cpp",
       "#include <vector>\n\n  #  include \"top/top.h\"  // why\n",
       {":3: \"top/top.h\" is in top, which side does not link"}},
      {"top base",
       "top/beside.cpp",
       "#include \"side/side.h\"\n#include \"base/base.h\"\n",
       {":1: \"side/side.h\" is in side, which top does not link"}},
      {"top base",
       "top/stray.cpp",
       "#include \"stray/stray.h\"\n",
       {":1: \"stray/stray.h\" belongs to no layer"}},
      // Found beside the including file before the roots.
      {"side",
       "side/near.cpp",
       "#include \"side.h\"\n#include \"../top/top.h\"\n",
       {":2: \"../top/top.h\" is in top, which side does not link"}},
      // Its own layer, a linked one, a system header, a header found nowhere: all fine.
      {"top base",
       "top/fine.cpp",
       "#include \"top/top.h\"\n#include \"base/base.h\"\n#include <map>\n#include \"gone.h\"\n",
       {}},
      // What a layer links reaches only as far as the map says: base's links are not top's.
      {"app top",
       "app/main.cpp",
       "#include \"top/top.h\"\n#include \"base/base.h\"\n",
       {":2: \"base/base.h\" is in base, which app does not link"}},
  };
  for (const auto& c : cases) {
    LayerTree tree;
    tree.write(c.file, c.text);
    std::vector<std::string> expected;
    for (const auto& tail : c.found) expected.push_back((tree.root / c.file).string() + tail);
    EXPECT_EQ(tree.check(c.layer, c.file), expected) << c.file;
  }
}

TEST(LayerCheck, AFileThatCannotBeReadIsReported) {
  LayerTree tree;
  EXPECT_EQ(
      tree.check("base", "base/missing.cpp"),
      std::vector<std::string>{(tree.root / "base/missing.cpp").string() + ": cannot be read"});
}

}  // namespace
}  // namespace qm
