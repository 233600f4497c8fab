/*
 * Draws one page of a list and loops on keys until a line is picked or the list is left. The
 * marked line's index is the only state kept between keys: the page is worked out from it at each
 * draw and each key, so the two always agree. A key with no meaning here just draws the same page
 * again.
 */
#include "shell/pick_list.h"

#include <algorithm>

#include "console/keys.h"
#include "console/keys_row.h"
#include "console/screen.h"
#include "shell/field_menu.h"

namespace qm {

namespace {

constexpr int kFirstRow = 6;

void drawPage(Shell& m, std::string_view title, std::string_view heading,
              const std::vector<std::string>& lines, std::string_view count, std::size_t marked) {
  drawScreenHeader(m, title);
  m.con.locate(5, 1);
  m.con.print(fittedText(heading, kCols));
  const std::size_t page = marked / kPickRows;
  // Rounded up, so that a short last page counts: 17 lines make 2 pages, and a mark at 16 shows
  // "Page 2 of 2".
  const std::size_t pages = (lines.size() + kPickRows - 1) / kPickRows;
  for (std::size_t i = page * kPickRows; i < std::min(lines.size(), (page + 1) * kPickRows); ++i) {
    m.con.locate(kFirstRow + static_cast<int>(i % kPickRows), 1);
    const bool on = i == marked;
    if (on) useHighlightColor(m);
    m.con.print(fittedText((on ? "> " : "  ") + lines[i], kCols));
    if (on) useDefaultColor(m);
  }
  m.con.locate(22, 1);
  const std::string pageText = "Page " + std::to_string(page + 1) + " of " + std::to_string(pages);
  m.con.print(fittedText(count.empty() ? pageText : std::string(count) + "  " + pageText, kCols));
  m.con.locate(23, 1);
  m.con.print("Up/Down PgUp/PgDn Home/End move; ENTER picks the marked one; Q or ESC returns.");
  showKeysRow(m.con, "ENTER picks the marked line; ESC returns as Q does, picking none.");
}

}  // namespace

std::optional<std::size_t> pickFromList(Shell& m, std::string_view title, std::string_view heading,
                                        const std::vector<std::string>& lines,
                                        std::string_view count, std::size_t marked) {
  // Needed before the next line: the size is unsigned, and 0 - 1 would wrap to a huge index.
  if (lines.empty()) return std::nullopt;
  const std::size_t last = lines.size() - 1;
  marked = std::min(marked, last);
  for (;;) {
    drawPage(m, title, heading, lines, count, marked);
    const std::string key = waitKey(m);
    const std::size_t page = marked / kPickRows;
    if (key == keys::kDown) {
      marked = std::min(marked + 1, last);
    } else if (key == keys::kUp) {
      marked = marked == 0 ? 0 : marked - 1;
    } else if (key == keys::kPgDn) {
      // Goes to the next page's first line, or to the last line when there is no such page: of 20
      // lines, 3 goes to 16, then to 19.
      marked = std::min((page + 1) * kPickRows, last);
    } else if (key == keys::kPgUp) {
      marked = page == 0 ? 0 : (page - 1) * kPickRows;
    } else if (key == keys::kHome) {
      marked = 0;
    } else if (key == keys::kEnd) {
      marked = last;
    } else if (key == keys::kEnter) {
      return marked;
    } else if (key == "Q" || key == keys::kEscape) {
      return std::nullopt;
    }
  }
}

}  // namespace qm
