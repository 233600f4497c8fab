// The layer check: every quoted include of a file must name a header of the file's own
// target or of a target that it links. A header of a layer above or beside it, or one that
// belongs to no target at all, is reported.
//
// Layer: a tool of the build's own. It uses the standard library only.
#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qm::layers {

struct Layer {
  std::string name;
  std::set<std::string> links;  // every target of ours it may include, directly or through others
  std::vector<std::filesystem::path> files;
};

struct LayerMap {
  std::map<std::string, Layer> layers;
};

// The map the build writes: a line "layer NAME LINKED..." opens a layer and lines "file PATH"
// list its files. A relative path is taken from `base`.
LayerMap readLayerMap(std::istream& in, const std::filesystem::path& base);

// Every include that breaks the layers, one line each: the file, the line number, the header
// and why it may not be included there. `roots` are the directories a quoted include is looked
// for in after the including file's own.
std::vector<std::string> checkLayers(const LayerMap& map,
                                     const std::vector<std::filesystem::path>& roots);

}  // namespace qm::layers
