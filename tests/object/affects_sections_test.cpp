/*
 * Checks how the lines of an affects file are split into extra-description sections and the
 * remaining lines, and how both are joined again. A complete section goes to extras and other
 * lines go to others, both in their old order. Joining writes the extras first, so line order may
 * change on the way through a file, while the two parts must not.
 */
#include "object/store/affects_sections.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using Lines = std::vector<std::string>;

TEST(AffectsSections, SplitsExtraDescriptionsFromTheRest) {
  const struct {
    const char* name;
    Lines file;
    std::vector<Lines> extras;
    Lines others;
  } cases[] = {
      {"empty file", {}, {}, {}},
      {"affects only", {"A", "17 -2", "A", "18 1"}, {}, {"A", "17 -2", "A", "18 1"}},
      {"one text line",
       {"E", "sign~", "It reads: keep out.~"},
       {{"E", "sign~", "It reads: keep out.~"}},
       {}},
      {"text over lines, then affects",
       {"E", "sign wooden~", "Faded letters.", "", "Keep out.~", "A", "1 2"},
       {{"E", "sign wooden~", "Faded letters.", "", "Keep out.~"}},
       {"A", "1 2"}},
      {"E and A mixed, each kept in its order",
       {"A", "1 1", "E", "a~", "one~", "A", "2 2", "E", "b~", "~"},
       {{"E", "a~", "one~"}, {"E", "b~", "~"}},
       {"A", "1 1", "A", "2 2"}},
      {"keyword list over two lines",
       {"E", "big", "sign~", "x~"},
       {{"E", "big", "sign~", "x~"}},
       {}},
      {"text after the tilde on its line",
       {"E", "kw~ dropped", "text~ dropped"},
       {{"E", "kw~ dropped", "text~ dropped"}},
       {}},
      // The file ends inside the text: no section, and no line is lost.
      {"unfinished text",
       {"A", "1 1", "E", "kw~", "never ended"},
       {},
       {"A", "1 1", "E", "kw~", "never ended"}},
      {"unfinished keywords", {"E", "kw"}, {}, {"E", "kw"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A section needs a tilde to close its keywords and a later line with another to close its
    // text. {"E", "kw"} has neither, so both lines land in others.
    const AffectsSections s = splitAffectsLines(c.file);
    EXPECT_EQ(s.extras, c.extras);
    EXPECT_EQ(s.others, c.others);
  }
}

TEST(AffectsSections, WritesExtraDescriptionsBeforeTheAffects) {
  const AffectsSections s = splitAffectsLines({"A", "1 1", "E", "a~", "one~", "A", "2 2"});
  EXPECT_EQ(affectsLines(s), (Lines{"E", "a~", "one~", "A", "1 1", "A", "2 2"}));
  // Written so, the file splits into the same sections again.
  const AffectsSections again = splitAffectsLines(affectsLines(s));
  // The first pass already moved "A", "1 1" behind the section, so splitting again finds the same
  // two parts.
  EXPECT_EQ(again.extras, s.extras);
  EXPECT_EQ(again.others, s.others);
}

TEST(AffectsSections, NewSectionAndItsParts) {
  const struct {
    const char* name;
    std::string keywords;
    Lines text;
    ExtraSection section;
  } cases[] = {
      {"one line", "sign", {"Keep out."}, {"E", "sign~", "Keep out.", "~"}},
      {"two lines",
       "sign wooden",
       {"Faded.", "Keep out."},
       {"E", "sign wooden~", "Faded.", "Keep out.", "~"}},
      {"empty text", "sign", {}, {"E", "sign~", "~"}},
      {"ends on an empty line", "sign", {"Keep out.", ""}, {"E", "sign~", "Keep out.", "", "~"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ExtraSection s = extraSection(c.keywords, c.text);
    EXPECT_EQ(s, c.section);
    EXPECT_EQ(sectionKeywords(s), c.keywords);
    // The closing tilde on its own line adds no text line: {"Keep out.", ""} keeps its empty last
    // line, and {} stays empty.
    EXPECT_EQ(sectionText(s), c.text);
  }
  EXPECT_EQ(sectionKeywords({"E", "big", "sign~", "x~"}), "big sign");
  // Words in front of the tilde still count as a text line; what follows the tilde is cut off.
  EXPECT_EQ(sectionText({"E", "kw~ dropped", "text~ dropped"}), Lines{"text"});
}

// The name is the vnum's digits: in a large zone neighbouring items must not share a file.
TEST(AffectsSections, FileNameIsTheVnumInDigits) {
  // Items count from 1 and each zone number spans a hundred vnums: 30 * 100 + 1 - 1 = 3000.
  EXPECT_EQ(affectsFileName(30, 1), "3000.obe");
  EXPECT_EQ(affectsFileName(100000, 1), "10000000.obe");
  EXPECT_EQ(affectsFileName(100000, 2), "10000001.obe");
  EXPECT_EQ(affectsFileName(-1, 1), "-100.obe");
}

}  // namespace
}  // namespace qm
