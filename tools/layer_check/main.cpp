// layer_check MAP ROOT...: reads the layer map the build wrote and checks every file in it;
// lists what breaks the layers and fails when anything does.
#include <fstream>
#include <iostream>

#include "layer_check/layer_check.h"

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::cerr << "usage: layer_check MAP [INCLUDE-ROOT...]\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "layer_check: cannot read " << argv[1] << '\n';
    return 2;
  }
  const std::filesystem::path mapPath(argv[1]);
  auto map = qm::layers::readLayerMap(in, mapPath.parent_path());
  std::vector<std::filesystem::path> roots(argv + 2, argv + argc);
  auto found = qm::layers::checkLayers(map, roots);
  for (const auto& line : found) std::cerr << line << '\n';
  if (map.layers.empty()) {
    std::cerr << "layer_check: no layers in " << argv[1] << '\n';
    return 1;
  }
  return found.empty() ? 0 : 1;
}
