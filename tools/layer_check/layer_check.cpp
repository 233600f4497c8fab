/*
 * Finds includes that cross the layers by turning the layer map around. The map is read as layers
 * with their files, then inverted into a table from file to owning layer. Each listed file is
 * scanned line by line, its quoted includes are resolved to real paths, and the owner of each path
 * is held against the including layer's links. Table keys and resolved headers must go through the
 * same path normalisation, or lookups would miss.
 */
#include "layer_check/layer_check.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>

namespace qm::layers {

namespace {

namespace fs = std::filesystem;

// Gives one spelling per file, with symbolic links and ".." resolved where the path exists. On an
// error weakly_canonical returns an empty path, and the purely textual form is used instead.
fs::path normal(const fs::path& path) {
  std::error_code ignored;
  fs::path canonical = fs::weakly_canonical(path, ignored);
  return canonical.empty() ? path.lexically_normal() : canonical;
}

// Which layer each file belongs to.
std::map<fs::path, std::string> ownersOf(const LayerMap& map) {
  std::map<fs::path, std::string> owners;
  for (const auto& [name, layer] : map.layers) {
    // emplace keeps the first entry, and layers are visited in name order: a file listed under
    // both "base" and "world" belongs to "base".
    for (const fs::path& file : layer.files) owners.emplace(normal(file), name);
  }
  return owners;
}

// Where a quoted include is found: beside the including file first, then in the roots.
// Empty when it is found nowhere (the compiler reports that).
fs::path resolve(const fs::path& includer, const std::string& header,
                 const std::vector<fs::path>& roots) {
  std::vector<fs::path> places{includer.parent_path()};
  places.insert(places.end(), roots.begin(), roots.end());
  for (const fs::path& place : places) {
    fs::path candidate = place / header;
    if (fs::is_regular_file(candidate)) return normal(candidate);
  }
  return {};
}

// An empty result means the include is allowed. Links are not followed from layer to layer here,
// so layer.links must already hold the indirect ones.
std::string verdict(const Layer& layer, const std::map<fs::path, std::string>& owners,
                    const fs::path& header) {
  auto owner = owners.find(header);
  if (owner == owners.end()) return "belongs to no layer";
  if (owner->second == layer.name || layer.links.contains(owner->second)) return "";
  return "is in " + owner->second + ", which " + layer.name + " does not link";
}

void checkFile(const Layer& layer, const fs::path& file,
               const std::map<fs::path, std::string>& owners, const std::vector<fs::path>& roots,
               std::vector<std::string>& found) {
  // Includes in angle brackets do not match. Lines are taken as plain text without preprocessing,
  // so an include under a false #if is checked too.
  static const std::regex kQuotedInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::ifstream in(file);
  if (!in) {
    // Reported like a broken include, so an unreadable file makes the result non-empty.
    found.push_back(file.string() + ": cannot be read");
    return;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch match;
    if (!std::regex_search(line, match, kQuotedInclude)) continue;
    fs::path header = resolve(file, match[1].str(), roots);
    if (header.empty()) continue;
    std::string why = verdict(layer, owners, header);
    if (!why.empty()) {
      found.push_back(file.string() + ":" + std::to_string(number) + ": \"" + match[1].str() +
                      "\" " + why);
    }
  }
}

}  // namespace

LayerMap readLayerMap(std::istream& in, const fs::path& base) {
  LayerMap map;
  Layer* current = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "layer") {
      std::string name;
      words >> name;
      // Adding to a std::map leaves its elements in place, so this pointer stays good as further
      // layers are added. A name seen again reopens its layer and adds to it.
      current = &map.layers[name];
      current->name = name;
      for (std::string linked; words >> linked;) current->links.insert(linked);
    } else if (kind == "file" && current) {
      std::string path;
      // Takes the rest of the line, so a path with spaces stays whole.
      std::getline(words >> std::ws, path);
      current->files.push_back(fs::path(path).is_absolute() ? fs::path(path) : base / path);
    }
  }
  return map;
}

std::vector<std::string> checkLayers(const LayerMap& map, const std::vector<fs::path>& roots) {
  const auto owners = ownersOf(map);
  std::vector<std::string> found;
  for (const auto& [name, layer] : map.layers) {
    for (const fs::path& file : layer.files) checkFile(layer, file, owners, roots, found);
  }
  return found;
}

}  // namespace qm::layers
