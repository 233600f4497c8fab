// What the work files of every module share: the screen that asks for a name, the full name
// it gives, and how a file tells which module's work file it is.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/input.h"
#include "shell/shell.h"

namespace qm {

std::string askWorkFileName(Shell& m, std::string_view title) {
  m.screenTitle = std::string(title);
  drawTitleBar(m);
  m.con.locate(7, 1);
  m.con.print("Current Path: ");
  useHighlightColor(m);
  m.con.print(m.settings.workDrive);
  m.con.printLine(m.settings.workPath);
  useDefaultColor(m);
  m.con.locate(6, 1);
  return inputLine(m.con, "Filename (or blank to cancel): ");
}

std::string workFileName(const Shell& m, std::string_view name) {
  return m.settings.workDrive + m.settings.workPath + std::string(name);
}

bool isMobileWorkFileHeader(std::string_view firstLine) {
  return firstLine == kMobileWorkFileHeader;
}

bool looksLikeWorldFile(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    if (line.find_first_not_of(" \t\r\f\v") != std::string_view::npos && line[0] != '*') {
      return line[0] == '#' || line[0] == '$';
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return false;
}

std::optional<std::string> hostFileBytes(std::string_view fullName) {
  const ResolvedName resolved = resolveName(fullName);
  if (resolved.failure) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(resolved.path, ec)) return std::nullopt;
  std::ifstream in(resolved.path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace qm
