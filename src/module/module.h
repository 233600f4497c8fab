// The object module's whole state. Every screen routine is a free function over it.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "console/chain.h"
#include "console/console.h"
#include "console/files.h"
#include "module/store/object_table.h"

namespace qm {

struct Settings {
  std::string programDrive;
  std::string programPath;
  std::string workDrive;
  std::string workPath;
  float beepOption = 0;
  float spareNumber1 = 0;
  float spareNumber2 = 0;
  std::string spareText1;
  std::string spareText2;
  float spareNumber3 = 0;
  float defaultColor = 0;
  float highlightColor = 0;
  float vnumBase = 0;

  bool operator==(const Settings&) const = default;
};

// Ends the module at once (the builder typed END at the trap's prompt, or a chain failed).
struct ModuleEnded {
  int exitStatus = 0;
};

inline const std::string kFailureSentinel = "err.dat";

struct Module {
  explicit Module(Console& console);
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  Console& con;
  Files files;
  Settings settings;
  ObjectTable table;
  ChainShared chainShared;

  std::string programTitle;
  std::string programVersion;
  std::string screenTitle;
  std::string scratchText;
  std::string maintainerContact;
  int currentItem = 1;
  // On/off state of the letters of the flag editors, entries 1 to 17.
  std::array<bool, 18> letterState{};

  // Chains to a program file with a command tail; returns only when the chain failed.
  std::function<ChainFailure(std::string_view target, std::string_view tail)> chainer;

  // True when the last open left the failure sentinel in scratchText.
  bool openFailed() const { return scratchText == kFailureSentinel; }
  // Whether an open succeeded, given its result: an open that the trap reported without
  // the sentinel (no such drive, too many files) failed all the same.
  bool opened(bool result) const { return result && !openFailed(); }
};

}  // namespace qm
