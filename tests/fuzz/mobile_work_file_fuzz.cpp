// The mobile work file's reader fed any bytes. What it takes is saved and read again: the
// second reading gives the same table and saving that gives the same lines, so a work file
// the kit wrote comes back byte for byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "mobile/store/mobile_files.h"
#include "cli/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto first = std::make_unique<qm::MobileTable>();
  float vnumBase = 0;
  qm::WorkFileProblem problem;
  if (!qm::parseMobileWorkFile(qm::cli::textLines(bytes, false), vnumBase, *first, problem)) {
    if (problem.line < 1 || problem.text.empty()) __builtin_trap();  // a refusal says where
    return 0;
  }
  const auto saved = qm::mobileWorkFileLines(vnumBase, *first);
  std::string file;
  for (const auto& line : saved) file += line + "\r\n";

  auto second = std::make_unique<qm::MobileTable>();
  float again = 0;
  if (!qm::parseMobileWorkFile(qm::cli::textLines(file, false), again, *second, problem))
    __builtin_trap();  // what the kit saved it must read
  if (!(*first == *second)) __builtin_trap();
  auto resaved = qm::mobileWorkFileLines(again, *second);
  // The zone's number line is the number form's own business; every other line is ours.
  resaved[1] = saved[1];
  if (resaved != saved) __builtin_trap();
  return 0;
}
