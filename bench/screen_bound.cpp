#include "screen_bound.h"

#include <algorithm>
#include <array>
#include <limits>

namespace bench {

namespace {

constexpr int kCells = kScreenRows * kScreenCols;

std::size_t digits(int n) { return std::to_string(n).size(); }

// ---- SGR ----------------------------------------------------------------------------------

// The characters of the SGR parameter that sets a colour ("39", "31", "94", "38;5;200"...).
std::size_t colourParam(uint32_t key, bool foreground) {
  if (key == kDefaultColour) return 2;
  if ((key & 0xFF000000u) == kIndexed) {
    const int n = static_cast<int>(key & 0xFF);
    if (n < 8) return 2;
    if (n < 16) return foreground ? 2 : 3;  // 90-97, 100-107
    return 5 + digits(n);
  }
  return 7 + digits(static_cast<int>(key >> 16 & 0xFF)) + digits(static_cast<int>(key >> 8 & 0xFF)) +
         digits(static_cast<int>(key & 0xFF));
}

struct Attribute {
  unsigned mask;
  std::size_t on, off;  // characters of the parameters that set and clear it
};
constexpr std::array<Attribute, 5> kAttributes{{
    {kBold, 1, 2},       // 1, 22
    {kUnderline, 1, 2},  // 4, 24
    {kItalic, 1, 2},     // 3, 23
    {kBlink, 1, 2},      // 5, 25
    {kReverse, 1, 2},    // 7, 27
}};

// ESC [ the parameters joined by ';' m.
std::size_t sgrOf(std::size_t count, std::size_t characters) {
  return 3 + characters + (count > 0 ? count - 1 : 0);
}

}  // namespace

std::size_t sgrBytes(const Pen& from, const Pen& to) {
  if (from == to) return 0;
  std::size_t changed = 0, changedChars = 0;  // the parameters that differ
  std::size_t set = 0, setChars = 0;          // those of the new look after a reset
  auto add = [](std::size_t& count, std::size_t& chars, std::size_t n) {
    ++count;
    chars += n;
  };
  if (from.fg != to.fg) add(changed, changedChars, colourParam(to.fg, true));
  if (from.bg != to.bg) add(changed, changedChars, colourParam(to.bg, false));
  if (to.fg != kDefaultColour) add(set, setChars, colourParam(to.fg, true));
  if (to.bg != kDefaultColour) add(set, setChars, colourParam(to.bg, false));
  for (const Attribute& a : kAttributes) {
    const bool had = (from.attrs & a.mask) != 0, has = (to.attrs & a.mask) != 0;
    if (had != has) add(changed, changedChars, has ? a.on : a.off);
    if (has) add(set, setChars, a.on);
  }
  // ESC [ m resets all; ESC [ ; 31 m resets and then sets (the empty parameter is a 0).
  const std::size_t reset = set == 0 ? 3 : 3 + set + setChars;
  return std::min(sgrOf(changed, changedChars), reset);
}

// ---- Moves --------------------------------------------------------------------------------

namespace {

std::size_t vertical(int from, int to) {
  if (from == to) return 0;
  const std::size_t address = 3 + digits(to);  // ESC [ r d
  if (to > from) {
    const int n = to - from;  // LF each, or ESC [ n B
    return std::min({static_cast<std::size_t>(n), n == 1 ? std::size_t{3} : 3 + digits(n), address});
  }
  const int n = from - to;  // ESC M each, or ESC [ n A
  return std::min({2 * static_cast<std::size_t>(n), n == 1 ? std::size_t{3} : 3 + digits(n), address});
}

std::size_t rightward(int from, int to) {
  const int n = to - from;
  std::size_t best = n == 1 ? 3 : 3 + digits(n);  // ESC [ n C
  // Tabs to the last stop at or before the column, then the rest.
  int at = from;
  std::size_t tabs = 0;
  for (int stop = (from - 1) / 8 * 8 + 9; stop <= to; stop += 8) {
    at = stop;
    ++tabs;
  }
  if (tabs > 0) {
    const int rest = to - at;
    best = std::min(best, tabs + (rest == 0 ? 0 : rest == 1 ? 3 : 3 + digits(rest)));
  }
  return best;
}

std::size_t horizontal(int from, int to) {
  from = std::min(from, kScreenCols);  // past the last column: any move clears the pending wrap
  if (from == to) return 0;
  if (to == 1) return 1;  // CR
  std::size_t best = 3 + digits(to);  // ESC [ c G
  if (to > from) {
    best = std::min(best, rightward(from, to));
  } else {
    const int n = from - to;  // BS each, or ESC [ n D
    best = std::min({best, static_cast<std::size_t>(n), n == 1 ? std::size_t{3} : 3 + digits(n)});
  }
  return std::min(best, 1 + rightward(1, to));  // CR, then right
}

}  // namespace

std::size_t moveBytes(Place from, Place to) {
  if (from.row == to.row && std::min(from.col, kScreenCols) == to.col) return 0;
  // ESC [ r ; c H, with a row or column of 1 left out.
  std::size_t best = 3 + (to.row == 1 ? 0 : digits(to.row)) + (to.col == 1 ? 0 : 1 + digits(to.col));
  return std::min(best, vertical(from.row, to.row) + horizontal(from.col, to.col));
}

// ---- The bound ----------------------------------------------------------------------------
//
// A search over the ways of writing the change in reading order. A state at cell k (every
// cell before k already looks as it should) holds where the cursor is (at k, or just past
// the end of the row above with the wrap pending, so that the next character lands on k),
// the pen, and what an erase has left ahead: nothing, the rest of k's row blank, or every
// cell from k on blank, in the background the pen had then. From a state: write cell k
// (an SGR first where the pen would not show it as it should), erase (EL or ED, after an
// SGR for the background wanted), move on to a later cell over cells that already look
// right, or, when no cell ahead differs, take the cursor to its place and end.

namespace {

enum Erased { kNothing = 0, kRowRest = 1, kBelow = 2 };

struct Search {
  const Snapshot& before;
  const Snapshot& after;
  std::vector<Pen> pens;
  std::vector<uint32_t> backgrounds;
  std::vector<int> differsFrom;  // the first cell at or after k that differs from before
  std::vector<std::vector<int>> notBlankFrom;  // by background: the first cell not blank in it

  Search(const Snapshot& b, const Snapshot& a, const Pen& start) : before(b), after(a) {
    addPen(start);
    for (const Shown& s : after) addPen(s.text == " " ? Pen{kDefaultColour, s.bg, s.attrs}
                                                       : Pen{s.fg, s.bg, s.attrs});
    for (const Pen& p : pens)
      if (std::find(backgrounds.begin(), backgrounds.end(), p.bg) == backgrounds.end())
        backgrounds.push_back(p.bg);
    differsFrom.assign(kCells + 1, kCells);
    for (int k = kCells - 1; k >= 0; --k)
      differsFrom[k] = after[k] == before[k] ? differsFrom[k + 1] : k;
    notBlankFrom.assign(backgrounds.size(), std::vector<int>(kCells + 1, kCells));
    for (std::size_t b = 0; b < backgrounds.size(); ++b) {
      const Shown blank = blankIn(backgrounds[b]);
      for (int k = kCells - 1; k >= 0; --k)
        notBlankFrom[b][k] = after[k] == blank ? notBlankFrom[b][k + 1] : k;
    }
  }

  void addPen(const Pen& p) {
    if (std::find(pens.begin(), pens.end(), p) == pens.end()) pens.push_back(p);
  }

  static Shown blankIn(uint32_t bg) { return Shown{" ", 0, bg, 0}; }

  static Shown drawn(const std::string& text, const Pen& p) {
    if (text == " ") return Shown{" ", 0, p.bg, p.attrs & kBlankShows};
    return Shown{text, p.fg, p.bg, p.attrs};
  }

  static int rowEnd(int k) { return (k / kScreenCols + 1) * kScreenCols; }

  // The first cell at or after k that does not look as it should.
  int nextToWrite(int k, Erased erased, std::size_t bg) const {
    if (k >= kCells) return kCells;
    if (erased == kBelow) return notBlankFrom[bg][k];
    if (erased == kRowRest) {
      const int n = notBlankFrom[bg][k];
      return n < rowEnd(k) ? n : differsFrom[rowEnd(k)];
    }
    return differsFrom[k];
  }

  // ---- states ----
  std::size_t states() const { return 2 * pens.size() * 3 * backgrounds.size(); }
  std::size_t index(int k, bool wrapped, std::size_t pen, Erased erased, std::size_t bg) const {
    return (((static_cast<std::size_t>(k) * 2 + wrapped) * pens.size() + pen) * 3 + erased) *
               backgrounds.size() + bg;
  }

  static Place placeOf(int k) { return {k / kScreenCols + 1, k % kScreenCols + 1}; }
  static Place cursorOf(int k, bool wrapped) {
    return wrapped ? Place{k / kScreenCols, kScreenCols + 1} : placeOf(k);
  }

  std::size_t backgroundIndex(uint32_t bg) const {
    return static_cast<std::size_t>(
        std::find(backgrounds.begin(), backgrounds.end(), bg) - backgrounds.begin());
  }
};

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

}  // namespace

std::size_t boundBytes(const Snapshot& before, Place cursorBefore, const Pen& penBefore,
                       const Snapshot& after, Place cursorAfter) {
  const Search s(before, after, penBefore);
  const std::size_t nPens = s.pens.size(), nBgs = s.backgrounds.size();
  std::vector<std::size_t> cost((kCells + 1) * s.states(), kNone);
  std::size_t best = kNone;
  auto relax = [&](int k, bool wrapped, std::size_t pen, Erased erased, std::size_t bg,
                   std::size_t c) {
    std::size_t& at = cost[s.index(k, wrapped, pen, erased, bg)];
    at = std::min(at, c);
  };

  // Moves from a place to the cells worth arriving at between k and the next cell to write:
  // that cell, the cells of its row and of the place's row before it, and the starts of rows.
  auto moveOn = [&](Place from, int k, int next, std::size_t pen, Erased erased, std::size_t bg,
                    std::size_t c, bool includeK) {
    const int fromCell = std::min(from.row - 1, kScreenRows - 1) * kScreenCols;
    auto consider = [&](int j) {
      if (j < k || j > next || j >= kCells || (j == k && !includeK)) return;
      const Erased e = erased == kRowRest && j >= Search::rowEnd(k) ? kNothing : erased;
      relax(j, false, pen, e, bg, c + moveBytes(from, Search::placeOf(j)));
    };
    consider(next);
    for (int j = std::max(k, next / kScreenCols * kScreenCols); j < next; ++j) consider(j);
    for (int j = std::max(k, fromCell); j < std::min(next, fromCell + kScreenCols); ++j)
      consider(j);
    for (int j = (k + kScreenCols - 1) / kScreenCols * kScreenCols; j < next; j += kScreenCols)
      consider(j);
  };

  const std::size_t startPen = 0;  // the first pen added
  const int first = s.nextToWrite(0, kNothing, 0);
  if (first == kCells) return moveBytes(cursorBefore, cursorAfter);
  moveOn(cursorBefore, 0, first, startPen, kNothing, 0, 0, true);

  for (int k = 0; k <= kCells; ++k) {
    for (int wrapped = 1; wrapped >= 0; --wrapped) {
      for (int e = kNothing; e <= kBelow; ++e) {
        for (std::size_t p = 0; p < nPens; ++p) {
          for (std::size_t b = 0; b < nBgs; ++b) {
            const auto erased = static_cast<Erased>(e);
            const std::size_t c = cost[s.index(k, wrapped != 0, p, erased, b)];
            if (c == kNone) continue;
            const Place cursor = Search::cursorOf(k, wrapped != 0);
            const int next = s.nextToWrite(k, erased, b);
            if (next == kCells) {
              best = std::min(best, c + moveBytes(cursor, cursorAfter));
              continue;
            }
            if (c >= best) continue;
            // Write cell k.
            const Shown& want = after[static_cast<std::size_t>(k)];
            const bool lastColumn = k % kScreenCols == kScreenCols - 1;
            const Erased onward = erased == kRowRest && lastColumn ? kNothing : erased;
            for (std::size_t q = 0; q < nPens; ++q) {
              if (Search::drawn(want.text, s.pens[q]) != want) continue;
              relax(k + 1, lastColumn, q, onward, b,
                    c + sgrBytes(s.pens[p], s.pens[q]) + want.text.size());
            }
            // Move on over cells that look right already.
            moveOn(cursor, k, next, p, erased, b, c, wrapped != 0);
            if (wrapped) continue;
            // Erase, in the background of a pen.
            for (std::size_t q = 0; q < nPens; ++q) {
              const std::size_t sgr = sgrBytes(s.pens[p], s.pens[q]);
              const std::size_t qb = s.backgroundIndex(s.pens[q].bg);
              if (erased == kNothing) relax(k, false, q, kRowRest, qb, c + sgr + 3);
              if (erased != kBelow) relax(k, false, q, kBelow, qb, c + sgr + 3);
            }
          }
        }
      }
    }
  }
  return best;
}

}  // namespace bench
