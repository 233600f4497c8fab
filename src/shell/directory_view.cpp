// The directory view of the Other Options screen: the names in the current directory,
// several to a row, a screen at a time. The directory is read here, not through a shell
// command, so no name can ever be run as one.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "console/input.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

constexpr int kColumnGap = 2;

struct Entry {
  std::string name;  // the bytes as the directory holds them
  bool directory = false;
};

// One row of the listing, in pieces: the directories' names stand out in the highlight
// colour.
struct Piece {
  std::string text;
  bool highlighted = false;
};
using ListingLine = std::vector<Piece>;

int failureNumber(const std::error_code& ec) {
  if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) {
    return failure::kPermissionDenied;
  }
  if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
    return failure::kPathNotFound;
  }
  if (ec == std::errc::too_many_files_open || ec == std::errc::too_many_files_open_in_system) {
    return failure::kTooManyFiles;
  }
  return failure::kDeviceIO;
}

std::string lowerCase(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool readEntries(const fs::path& dir, std::vector<Entry>& entries, std::error_code& ec) {
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;  // a name whose type cannot be told is listed as a file
    entries.push_back({it->path().filename().string(), it->is_directory(typeError)});
  }
  if (ec) return false;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    std::string la = lowerCase(a.name), lb = lowerCase(b.name);
    return la != lb ? la < lb : a.name < b.name;
  });
  return true;
}

// The current directory as the builder names it: on the drive whose root holds it, else
// as the host names it.
std::string dosName(const fs::path& dir) {
  std::string best;
  std::size_t bestDepth = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    auto root = driveRoot(letter);
    std::error_code ec;
    fs::path canonicalRoot = root ? fs::canonical(*root, ec) : fs::path();
    if (!root || ec) continue;
    auto [rootEnd, dirAt] =
        std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), dir.begin(), dir.end());
    auto depth = static_cast<std::size_t>(std::distance(canonicalRoot.begin(), rootEnd));
    if (rootEnd != canonicalRoot.end() || depth <= bestDepth) continue;
    bestDepth = depth;
    best = std::string(1, letter) + ":";
    for (auto part = dirAt; part != dir.end(); ++part) best += "\\" + part->string();
    if (dirAt == dir.end()) best += "\\";
  }
  return best.empty() ? dir.string() : best;
}

std::string shownName(const Entry& e) { return e.directory ? "[" + e.name + "]" : e.name; }

int screenWidth(const std::string& text) { return static_cast<int>(decodeForScreen(text).size()); }

// Names go across the rows, as many to a row as the longest of them allows.
std::vector<ListingLine> nameLines(const std::vector<Entry>& entries) {
  int widest = 0;
  for (const auto& e : entries) widest = std::max(widest, screenWidth(shownName(e)));
  int columnWidth = widest + kColumnGap;
  std::size_t perRow = static_cast<std::size_t>(std::max(1, kCols / columnWidth));
  std::vector<ListingLine> lines;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string shown = shownName(entries[i]);
    if (i % perRow == 0) {
      lines.emplace_back();
    } else {
      lines.back().push_back(
          {std::string(columnWidth - screenWidth(lines.back().back().text), ' ')});
    }
    lines.back().push_back({shown, entries[i].directory});
  }
  return lines;
}

std::string countLine(const std::vector<Entry>& entries) {
  auto dirs =
      std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.directory; });
  auto files = static_cast<long>(entries.size()) - dirs;
  return "     " + std::to_string(files) + " File(s)     " + std::to_string(dirs) + " Dir(s)";
}

// The rows a line takes: a name wider than the screen wraps.
int rowsTaken(const ListingLine& line) {
  int width = 0;
  for (const auto& piece : line) width += screenWidth(piece.text);
  return std::max(1, (width + kCols - 1) / kCols);
}

void printListingLine(Shell& m, const ListingLine& line) {
  for (const auto& piece : line) {
    if (piece.highlighted) useHighlightColor(m);
    m.con.print(piece.text);
    useDefaultColor(m);
  }
  m.con.printLine();
}

// A page starts on the first row the terminal shows (row 2 when it has only 24) and
// fills the rows down to the one above the last, which holds the line that waits for a key.
int startPage(Shell& m) {
  const int firstRow = kRows - m.con.rowsShown() + 1;
  m.con.locate(firstRow, 1);
  return kRows - firstRow;
}

int waitForNextPage(Shell& m) {
  m.con.print("Press any key to continue . . .   ENTER, ESC or any key goes on.");
  waitKey(m);
  m.con.cls();
  return startPage(m);
}

void showListing(Shell& m, const std::vector<ListingLine>& lines) {
  int rowsPerPage = startPage(m);
  int rowsUsed = 0;
  for (const auto& line : lines) {
    int rows = rowsTaken(line);
    if (rowsUsed > 0 && rowsUsed + rows > rowsPerPage) {
      rowsPerPage = waitForNextPage(m);
      rowsUsed = 0;
    }
    printListingLine(m, line);
    rowsUsed += rows;
  }
}

void listCurrentDirectory(Shell& m) {
  std::error_code ec;
  fs::path dir = fs::current_path(ec);
  std::vector<Entry> entries;
  if (ec || !readEntries(dir, entries, ec)) {
    errorTrap(m, failureNumber(ec));
    return;
  }
  std::vector<ListingLine> lines;
  std::vector<ListingLine> names = nameLines(entries);
  lines.push_back({{" Directory of " + dosName(dir)}});
  lines.emplace_back();
  lines.insert(lines.end(), names.begin(), names.end());
  lines.emplace_back();
  lines.push_back({{countLine(entries)}});
  showListing(m, lines);
}

}  // namespace

void viewCurrentDirectory(Shell& m) {
  m.con.cls();
  useDefaultColor(m);
  listCurrentDirectory(m);
  inputLine(m.con, "Press <ENTER> to continue...");
}

}  // namespace qm
