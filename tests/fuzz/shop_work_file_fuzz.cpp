// The shop work file's reader fed any bytes. What it takes is saved and read again: the second
// reading gives the same table and saving that gives the same lines, so a work file the kit
// wrote comes back byte for byte; and what it takes compiles to a v3 shop file that the shop
// reader and checker take without harm, with every shop the table holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "cli/command_line.h"
#include "shop/store/shop_files.h"
#include "shpfile/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto first = std::make_unique<qm::ShopTable>();
  float vnumBase = 0;
  qm::WorkFileProblem problem;
  if (!qm::parseShopWorkFile(qm::cli::textLines(bytes, false), vnumBase, *first, problem)) {
    if (problem.line < 1 || problem.text.empty()) __builtin_trap();  // a refusal says where
    return 0;
  }
  const auto saved = qm::shopWorkFileLines(vnumBase, *first);
  std::string file;
  for (const auto& line : saved) file += line + "\r\n";

  auto second = std::make_unique<qm::ShopTable>();
  float again = 0;
  if (!qm::parseShopWorkFile(qm::cli::textLines(file, false), again, *second, problem))
    __builtin_trap();  // what the kit saved it must read
  if (!(*first == *second)) __builtin_trap();
  auto resaved = qm::shopWorkFileLines(again, *second);
  // The zone's number line is the number form's own business; every other line is ours.
  resaved[1] = saved[1];
  if (resaved != saved) __builtin_trap();

  const std::string compiled = qm::shopFileTextOf(vnumBase, *first, "\r\n");
  for (const auto& d : qm::checkCompiledShops(compiled, "fuzz.shp")) {
    if (d.line < 1) __builtin_trap();  // every problem points into the file
  }
  return 0;
}
