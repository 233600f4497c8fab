/*
 * Moves a builder through one zone's table of entries by step, number, list or word, and copies
 * entries within the zone or into it from the world set. It works on a BrowsedTable, whose
 * callbacks supply the vnums, texts and copying, and on the shared place *t.current, which runs
 * from 1 to t.size. A key comes in through runCommonBrowserKey. G and C go on through askEntry,
 * which tries an answer as an entry of the table first and hands only the rest to its caller's
 * hook. World callbacks are called unchecked, so worldSet must have said yes before.
 */
#include "shell/entry_browser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "cli/command_line.h"
#include "console/input.h"
#include "console/keys.h"
#include "console/keys_row.h"
#include "console/number_form.h"
#include "console/screen.h"
#include "shell/field_menu.h"
#include "shell/pick_list.h"
#include "shell/report.h"

namespace qm {

namespace {

constexpr int kListFirstRow = 6;
constexpr int kListRows = 16;  // rows 6 to 21; row 22 says which page, row 23 the keys
constexpr std::size_t kVnumWidth = 7;
// The mark, vnum, use and text columns with their gaps take 2 + 7 + 2 + 6 + 2 + 46 + 2 = 67
// columns; the kind gets what is left of the row.
constexpr std::size_t kTextWidth = 46;

std::string lowerNoun(const BrowsedTable& t) {
  std::string noun(t.noun);
  for (char& c : noun) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return noun;
}

std::string vnumDigits(const BrowsedTable& t, int n) { return wholeNumberText(t.vnum(n)); }

// The entry as its browser's row 6 names it ("Item#  3021": the number in its printed form,
// a blank or the minus sign before the digits), so that a question about it reads the same.
std::string shownEntry(const BrowsedTable& t, int n) {
  // The printed form brings its own leading blank, so "# " and " 3021" give the two blanks of
  // "Item#  3021". Its last character is dropped, so that the text can go on right after the
  // digits.
  std::string number = printedWholeNumber(t.vnum(n));
  number.pop_back();
  return std::string(t.noun) + "# " + number;
}

// A whole number, blanks around it allowed; nothing for anything else.
std::optional<long long> wholeNumber(std::string_view answer) {
  const auto first = answer.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  answer = answer.substr(first, answer.find_last_not_of(' ') - first + 1);
  long long value = 0;
  const char* end = answer.data() + answer.size();
  // from_chars takes a minus sign but no plus. A number too large for long long sets the error,
  // and "30x" stops short of the end; both count as no number, so G searches for them as words.
  const auto [stop, error] = std::from_chars(answer.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// Stops at the first and last entry instead of wrapping round. The table must hold at least one
// entry: std::clamp is undefined when its upper bound is below its lower one.
void step(const BrowsedTable& t, int by) { *t.current = std::clamp(*t.current + by, 1, t.size); }

// What an answer that names no entry of the table does: true when it was taken (the ask
// ends with no entry), false with the refusal to ask again with.
using OtherAnswer = std::function<bool(const std::string& answer, std::string& refusal)>;

// A screen of its own asking for an entry, with the range (or `hint`) below the prompt; a
// refused answer is asked again with the reason. Nothing when the answer is empty, or when
// `other` took it.
std::optional<int> askEntry(Shell& m, std::string_view title, const std::string& prompt,
                            const BrowsedTable& t, int refusedEntry = 0,
                            std::string_view refusedWhy = {}, const OtherAnswer& other = {},
                            const std::string& hint = {}) {
  std::string refusal;
  // Each round draws the whole screen again, with the last refusal on it, and puts the cursor on
  // row 6 last, because the input is typed there.
  for (;;) {
    drawScreenHeader(m, title);
    m.con.locate(7, 1);
    m.con.printLine(hint.empty() ? "Type " + entryRange(t) + "." : hint);
    showKeysRow(m.con, "ENTER alone returns; ESC erases what is typed.");
    showRefusal(m, 8, refusal);
    m.con.locate(6, 1);
    const std::string answer = inputLine(m.con, prompt);
    if (answer.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    const std::optional<int> n = entryOfAnswer(t, answer);
    // Entries count from 1, so the default refusedEntry of 0 refuses none.
    if (n && *n != refusedEntry) return n;
    // The hook sees only answers that name no entry of the table. When it returns false it has put
    // its own reason in refusal, and the loop goes on past the general message below.
    if (!n && other) {
      if (other(answer, refusal)) return std::nullopt;
      continue;
    }
    // An entry found but still here can only be the refused one, so the caller's reason is given;
    // otherwise the answer lies outside the table.
    refusal = n ? std::string(refusedWhy)
                : fittedText(answer, 20) + " is not in this table: type " + vnumDigits(t, 1) +
                      " to " + vnumDigits(t, t.size) + ", or 1 to " + std::to_string(t.size) + ".";
  }
}

// Both world callbacks are required as well as the setting, since whatever is found in the world
// is then offered for copying.
bool worldSet(Shell& m, const BrowsedTable& t) {
  return !worldSetting(m.settings).empty() && t.worldEntries && t.copyFromWorld;
}

std::string trimmedAnswer(std::string_view answer) {
  const auto first = answer.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(answer.substr(first, answer.find_last_not_of(' ') - first + 1));
}

std::string zoneText(const worldfile::FoundEntry& e) {
  return e.zone ? "zone " + std::to_string(*e.zone) : std::string("no zone");
}

// "Item 3105, a wand, of zone 31 (31.obj of the world)"
std::string worldEntryName(const BrowsedTable& t, const worldfile::FoundEntry& e) {
  std::string name = std::string(t.noun) + " " + std::to_string(e.vnum);
  if (!e.text.empty()) name += ", " + fittedText(worldfile::oneLineOf(e.text), 30) + ",";
  return name + " of " + zoneText(e) + " (" + e.file + " of the world)";
}

// The world's entry of that vnum outside the zone in hand; nothing, with the refusal, when
// the world cannot be read or holds none.
std::optional<worldfile::FoundEntry> worldEntryOf(const BrowsedTable& t, long long vnum,
                                                  std::string& refusal) {
  std::string why;
  const auto entries = t.worldEntries(why);
  if (!entries) {
    refusal = "The world set cannot be read: " + why + ".";
    return std::nullopt;
  }
  // The first entry of that vnum wins when the world holds several. The zone's range is not
  // checked here: the callers come from askEntry's hook, which a vnum of the zone never reaches.
  for (const worldfile::FoundEntry& e : *entries) {
    if (e.vnum == vnum) return e;
  }
  refusal = "The world holds no " + lowerNoun(t) + " " + std::to_string(vnum) + ".";
  return std::nullopt;
}

// The world's entry copied onto an entry of the zone in hand that the builder types.
void copyWorldEntry(Shell& m, const BrowsedTable& t, const worldfile::FoundEntry& e) {
  const std::string source = std::string(t.noun) + " " + std::to_string(e.vnum);
  const std::optional<int> to =
      askEntry(m, ": Copy", "Copy " + source + " of " + zoneText(e) + " onto? ", t);
  if (!to) return;
  // Only a place in use needs the question; an empty one is written at once.
  if (t.inUse(*to) && !confirmed(m, ": Copy",
                                 shownEntry(t, *to) + " is in use: replace it with a copy of " +
                                     source + "? (y/n)")) {
    return;
  }
  std::string why;
  // The browser moves to the copy only when it was made. A failure with an empty reason returns
  // without a report.
  if (t.copyFromWorld(e.vnum, *to, why)) {
    *t.current = *to;
  } else if (!why.empty()) {
    showReport(m, {{"", "Nothing was copied: " + why + "."}});
  }
}

// Where a world's entry stands, with the offer to copy it into the zone in hand.
void showWorldEntry(Shell& m, const BrowsedTable& t, const worldfile::FoundEntry& e) {
  drawScreenHeader(m, ": Find");
  m.con.locate(6, 1);
  m.con.printLine(fittedText(worldEntryName(t, e) + ".", kCols));
  m.con.locate(7, 1);
  m.con.printLine("It is not in this zone: C copies it into this zone; any other key returns.");
  if (waitKey(m) == "C") copyWorldEntry(m, t, e);
}

// "  3105  zone 31   31.obj        a wand"
std::string foundLine(const worldfile::FoundEntry& e) {
  // Vnum and zone are padded to their widths but never cut, so a longer one pushes the rest of its
  // line to the right. The file name is both cut and padded to 12.
  std::string vnum = std::to_string(e.vnum);
  if (vnum.size() < 6) vnum.insert(0, 6 - vnum.size(), ' ');
  std::string zone = zoneText(e);
  zone.resize(std::max<std::size_t>(zone.size(), 9), ' ');
  std::string where = e.file.empty() ? std::string("in hand") : fittedText(e.file, 12);
  where.resize(12, ' ');
  return vnum + "  " + zone + "  " + where + "  " + worldfile::oneLineOf(e.text);
}

// G's word: the entries found listed; the one picked shown, or said where it stands.
bool findByWords(Shell& m, const BrowsedTable& t, const std::string& words, std::string& refusal) {
  std::string why;
  const std::vector<worldfile::FoundEntry> found = entriesFoundBy(m, t, words, why);
  // With nothing found, an unreadable world set is named in the same refusal, so the builder can
  // tell that only the zone in hand was searched.
  if (found.empty()) {
    refusal = "Nothing " + std::string(worldSet(m, t) ? "in the world" : "in this zone") +
              " holds the word " + fittedText(words, 30) + "." +
              (why.empty() ? "" : " The world set cannot be read: " + why + ".");
    return false;
  }
  std::vector<std::string> lines;
  for (const auto& e : found) lines.push_back(foundLine(e));
  // Those of the zone in hand are listed even when the world set cannot be read; the row
  // under the list says so.
  const std::string count =
      std::to_string(found.size()) + (found.size() == 1 ? " entry holds " : " entries hold ") +
      fittedText(words, 30) + "." + (why.empty() ? "" : " The world set cannot be read.");
  const std::optional<std::size_t> picked = pickFromList(
      m, ": Find", "    Vnum  Zone       Where         Short Description", lines, count);
  // Leaving the list without a pick still counts as an answer taken; false would make askEntry ask
  // again.
  if (!picked) return true;
  const worldfile::FoundEntry& e = found[*picked];
  // An empty file name marks an entry of the zone in hand, as entriesFoundBy leaves it. Its vnum
  // is turned back into a place in the table, while a world's entry is only shown, with the offer
  // to copy.
  if (e.file.empty()) {
    if (const std::optional<int> n = entryOfAnswer(t, std::to_string(e.vnum))) *t.current = *n;
  } else {
    showWorldEntry(m, t, e);
  }
  return true;
}

void drawListLine(Shell& m, const BrowsedTable& t, int n, bool marked) {
  std::string vnum = vnumDigits(t, n);
  if (vnum.size() < kVnumWidth) vnum.insert(0, kVnumWidth - vnum.size(), ' ');
  std::string line = (marked ? "> " : "  ") + vnum + "  " + (t.inUse(n) ? "in use" : "  -   ") +
                     "  ";
  std::string text = fittedText(t.listText ? t.listText(n) : "", kTextWidth);
  // resize counts bytes but the columns are counted on the screen, so the difference is added. A
  // text of 12 bytes shown in 10 columns grows to 12 + 46 - 10 = 48 bytes, which fill 46 columns.
  text.resize(text.size() + kTextWidth - decodeForScreen(text).size(), ' ');
  line += text + "  " + (t.listKind ? t.listKind(n) : "");
  // The place within the page picks the row: entry 16 stands on row 21, and entry 17 starts the
  // next page on row 6.
  const int row = kListFirstRow + (n - 1) % kListRows;
  m.con.screen().blankRow(row);
  m.con.locate(row, 1);
  if (marked) useHighlightColor(m);
  m.con.print(fittedText(line, kCols));
  useDefaultColor(m);
}

void drawListPage(Shell& m, const BrowsedTable& t, int marked) {
  drawScreenHeader(m, ": Zone List");
  // Pages count from 0 here and from 1 on the screen. With 100 entries there are (100 + 15) / 16 =
  // 7 pages, and the last one lists 97 to 100.
  const int page = (marked - 1) / kListRows;
  const int pages = (t.size + kListRows - 1) / kListRows;
  std::string head = "  " + std::string(kVnumWidth - 4, ' ') + "Vnum  In use  ";
  std::string text = "Short Description";
  text.resize(kTextWidth, ' ');
  m.con.locate(5, 1);
  m.con.print(head + text + "  " + std::string(t.kindHeading));
  for (int n = page * kListRows + 1; n <= std::min(t.size, (page + 1) * kListRows); ++n) {
    drawListLine(m, t, n, n == marked);
  }
  m.con.locate(22, 1);
  m.con.print("Page " + std::to_string(page + 1) + " of " + std::to_string(pages));
  m.con.locate(23, 1);
  m.con.print("Up/Down, PgUp/PgDn, Home/End move; ENTER shows the marked one; Q returns.");
  showKeysRow(m.con, "ENTER shows the marked entry in the browser; ESC returns as Q does.");
}

}  // namespace

// F and C are named under the same conditions as runCommonBrowserKey takes them; the two must
// change together. Two blanks end each entry and single blanks stay inside one, because
// showBrowserKeyRow splits the line at double blanks.
std::string browserKeyLine(const BrowsedTable& t) {
  std::string line(t.moreKeys);
  if (!line.empty()) line += "  ";
  if (t.fieldMenu) line += "F Fields  ";
  line += "G Go to  L List  ";
  if (t.copy) line += "C Copy  ";
  return line + "PgUp PgDn Home End";
}

void showBrowserKeyRow(Shell& m, const BrowsedTable& t) {
  showKeysRow(m.con, "ENTER and ESC do nothing here; Q returns.", kKeysRow + 1);
  // The entries stand two blanks apart. An entry's key is its first word when that is one
  // character ("G Go to"); an entry of key names alone ("PgUp PgDn") is keys throughout.
  // Keys stand in the highlight colour, their names in the default one.
  const std::string line = browserKeyLine(t);
  m.con.screen().blankRow(24);
  m.con.locate(24, 1);
  for (std::size_t start = 0; start < line.size();) {
    std::size_t end = line.find("  ", start);
    if (end == std::string::npos) end = line.size();
    const std::string entry = line.substr(start, end - start);
    // "G Go to" has a blank as its second character, so one character is highlighted; "PgUp PgDn
    // Home End" has none there and is highlighted whole.
    const std::size_t keyLength = entry.size() > 1 && entry[1] == ' ' ? 1 : entry.size();
    useHighlightColor(m);
    m.con.print(entry.substr(0, keyLength));
    useDefaultColor(m);
    // The two blanks after the entry are printed with its name. At the end of the line, substr at
    // the line's size gives an empty text, and the next start lies beyond the size and ends the
    // loop.
    m.con.print(entry.substr(keyLength) + line.substr(end, 2));
    start = end + 2;
  }
}

// A vnum is tried before an entry number. With vnums 3000 to 3099, both 3021 and 22 give entry 22,
// and 150 gives none. Where the two ranges overlap the vnum wins: in a table starting at vnum 0,
// an answer of 5 is entry 6. The vnums must run on by one from vnum(1).
std::optional<int> entryOfAnswer(const BrowsedTable& t, std::string_view answer) {
  const std::optional<long long> n = wholeNumber(answer);
  if (!n) return std::nullopt;
  const double first = t.vnum(1);
  if (static_cast<double>(*n) >= first && static_cast<double>(*n) <= t.vnum(t.size)) {
    return static_cast<int>(static_cast<double>(*n) - first) + 1;
  }
  if (*n >= 1 && *n <= t.size) return static_cast<int>(*n);
  return std::nullopt;
}

std::string entryRange(const BrowsedTable& t) {
  const std::string noun = lowerNoun(t);
  // The test for an empty noun comes first, since its first letter is looked at next.
  const bool vowel = !noun.empty() && std::string_view("aeiou").find(noun[0]) != std::string::npos;
  return "a vnum from " + vnumDigits(t, 1) + " to " + vnumDigits(t, t.size) + ", or " +
         (vowel ? "an " : "a ") + noun + " number from 1 to " + std::to_string(t.size);
}

// Returns false for a key it does not take, including F or C when the table lacks that callback,
// so the caller can try its own keys. A step at either end of the table changes nothing but still
// counts as taken.
bool runCommonBrowserKey(Shell& m, const BrowsedTable& t, const std::string& key) {
  if (key == keys::kPgDn || key == keys::kDown) {
    step(t, 1);
  } else if (key == keys::kPgUp || key == keys::kUp) {
    step(t, -1);
  } else if (key == keys::kHome) {
    *t.current = 1;
  } else if (key == keys::kEnd) {
    *t.current = t.size;
  } else if (key == "F" && t.fieldMenu) {
    t.fieldMenu();
  } else if (key == "G") {
    goToEntry(m, t);
  } else if (key == "L") {
    listEntries(m, t);
  } else if (key == "C" && t.copy) {
    copyShownEntry(m, t);
  } else {
    return false;
  }
  return true;
}

// Looks through the places in use first, then the world. When the world set cannot be read, why
// says so and the zone's own finds are still returned, so a caller must look at why even when the
// result is not empty.
std::vector<worldfile::FoundEntry> entriesFoundBy(Shell& m, const BrowsedTable& t,
                                                  std::string_view words, std::string& why) {
  std::vector<worldfile::FoundEntry> found;
  for (int n = 1; n <= t.size; ++n) {
    if (!t.inUse(n)) continue;
    // The file name stays empty, which is how foundLine and findByWords know an entry of the zone
    // in hand.
    worldfile::FoundEntry e;
    e.vnum = static_cast<long long>(t.vnum(n));
    e.zone = static_cast<int>(m.settings.vnumBase);
    e.names = t.names ? t.names(n) : "";
    e.text = t.listText ? t.listText(n) : "";
    if (worldfile::foundBy(e, words)) found.push_back(std::move(e));
  }
  if (!worldSet(m, t)) return found;
  const auto world = t.worldEntries(why);
  if (!world) return found;
  // The zone in hand stands for the world's entries of its vnums.
  const double low = t.vnum(1);
  const double high = t.vnum(t.size);
  for (const worldfile::FoundEntry& e : *world) {
    const auto v = static_cast<double>(e.vnum);
    // The whole range is passed over, not just the places in use: an entry removed in memory but
    // still in the world's file is not listed.
    if (v >= low && v <= high) continue;
    if (worldfile::foundBy(e, words)) found.push_back(e);
  }
  return found;
}

// A number that is no entry of the table is looked up as a vnum of the world, and anything else is
// a word to find. When the hook takes the answer, askEntry returns nothing, so a place that
// findByWords has set is not overwritten here.
void goToEntry(Shell& m, const BrowsedTable& t) {
  const OtherAnswer other = [&](const std::string& answer, std::string& refusal) {
    const std::string typed = trimmedAnswer(answer);
    if (const std::optional<long long> v = wholeNumber(typed)) {
      if (!worldSet(m, t)) {
        refusal = fittedText(answer, 20) + " is not in this table: type " + vnumDigits(t, 1) +
                  " to " + vnumDigits(t, t.size) + ", or 1 to " + std::to_string(t.size) + ".";
        return false;
      }
      const std::optional<worldfile::FoundEntry> e = worldEntryOf(t, *v, refusal);
      if (!e) return false;
      showWorldEntry(m, t, *e);
      return true;
    }
    return findByWords(m, t, typed, refusal);
  };
  const std::string hint = "Type a vnum from " + vnumDigits(t, 1) + " to " + vnumDigits(t, t.size) +
                           ", a number from 1 to " + std::to_string(t.size) +
                           ", or a word to find.";
  if (std::optional<int> n = askEntry(m, ": Go To", "Go to? ", t, 0, {}, other, hint)) {
    *t.current = *n;
  }
}

// The mark is a copy of the current place, so moving it leaves the browser where it was; only
// ENTER writes it back.
void listEntries(Shell& m, const BrowsedTable& t) {
  int marked = *t.current;
  for (;;) {
    drawListPage(m, t, marked);
    const std::string key = waitKey(m);
    const int page = (marked - 1) / kListRows;
    if (key == keys::kDown) {
      marked = std::min(marked + 1, t.size);
    } else if (key == keys::kUp) {
      marked = std::max(marked - 1, 1);
    } else if (key == keys::kPgDn) {
      // Goes to the first entry of the next page: from 20, on page 1 counted from 0, to 2 * 16 + 1
      // = 33. On the last page that lies past the table, and the mark goes to the last entry
      // instead.
      marked = std::min((page + 1) * kListRows + 1, t.size);
    } else if (key == keys::kPgUp) {
      // On the first page the sum gives -15, which is raised to 1.
      marked = std::max((page - 1) * kListRows + 1, 1);
    } else if (key == keys::kHome) {
      marked = 1;
    } else if (key == keys::kEnd) {
      marked = t.size;
    } else if (key == keys::kEnter) {
      *t.current = marked;
      return;
    } else if (key == "Q" || key == keys::kEscape) {
      return;
    }
  }
}

// With a world set, the builder first says what to copy; without one, the entry shown is the
// source. The rest asks for the place to copy onto, and asks again before replacing an entry in
// use.
void copyShownEntry(Shell& m, const BrowsedTable& t) {
  int from = *t.current;
  if (worldSet(m, t)) {
    // What to copy: the entry shown, another of the zone, or one of the world.
    bool fromWorld = false;
    const OtherAnswer other = [&](const std::string& answer, std::string& refusal) {
      const std::optional<long long> v = wholeNumber(trimmedAnswer(answer));
      if (!v) {
        refusal = fittedText(answer, 20) + " is no vnum: type a vnum of the world, or ENTER " +
                  "alone for the one shown.";
        return false;
      }
      const std::optional<worldfile::FoundEntry> e = worldEntryOf(t, *v, refusal);
      if (!e) return false;
      // askEntry returns nothing both for ENTER alone and when this hook took the answer. The flag
      // tells them apart: ENTER alone goes on with the entry shown, while a world's entry has had
      // its whole copy dialogue by then, even if the builder gave it up.
      fromWorld = true;
      copyWorldEntry(m, t, *e);
      return true;
    };
    const std::optional<int> n = askEntry(
        m, ": Copy", "Copy from? ", t, 0, {}, other,
        "Type a vnum of the world, or ENTER alone for " + shownEntry(t, from) + ", the one shown.");
    if (fromWorld) return;
    if (n) from = *n;
  }
  const std::string source = shownEntry(t, from);
  // The source is passed as the refused entry, so a copy onto itself is asked again with the
  // reason.
  const std::optional<int> to =
      askEntry(m, ": Copy", "Copy " + source + " onto? ", t, from,
               "That is the " + lowerNoun(t) + " shown: type the one to copy it onto.");
  if (!to) return;
  if (t.inUse(*to) &&
      !confirmed(m, ": Copy",
                 shownEntry(t, *to) + " is in use: replace it with a copy of " + source + "? (y/n)")) {
    return;
  }
  // The browser follows the copy only when it was made; otherwise the same entry stays shown.
  if (t.copy(from, *to)) *t.current = *to;
}

// Between the title and the entry, where every browser leaves the row blank.
constexpr int kCodeNameRow = 5;

// Writes nothing unless the table has a code kind, the entry shown is in use, the names can be had
// from the settings and the server's code has a procedure for this vnum.
void showCodeNameRow(Shell& m, const BrowsedTable& t) {
  // The callbacks are tested before the last condition calls them, so the order matters.
  if (!t.codeKind || !t.current || !t.vnum || !t.inUse || !t.inUse(*t.current)) return;
  auto names = cli::codeNamesOfSettings(worldSetting(m.settings), serverSourceSetting(m.settings));
  if (!names) return;
  // With a world set, the table's own callback replaces the castle's bottom found with the names.
  // This must come before codeProcedure, which reads the names.
  if (t.castleBottom && !worldSetting(m.settings).empty()) {
    names->castleBottom = t.castleBottom(names->castleZone);
  }
  const auto vnum = static_cast<long long>(t.vnum(*t.current));
  const auto procedure = worldfile::codeProcedure(*t.codeKind, vnum, std::nullopt, &*names);
  if (!procedure) return;
  // The name is shown twice, first with blanks for its underscores to read as words, then as it
  // stands in the code.
  std::string becomes(*procedure);
  for (char& c : becomes) c = c == '_' ? ' ' : c;
  m.con.locate(kCodeNameRow, 1);
  const std::string line = std::string(worldfile::codeKindName(*t.codeKind)) + " " +
                           std::to_string(vnum) + ": the " + becomes +
                           " (the server's own code gives it " + *procedure + ")";
  m.con.print(line.substr(0, 79));
}

}  // namespace qm
