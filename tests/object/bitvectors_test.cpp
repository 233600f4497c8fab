/*
 * Plays scripted key presses into the extra-flags and wear-flags editors on item 1 and checks the
 * stored text, the drawn screen and the letter states. An Editor value picks both the editor to
 * run and the field to read, so one table of cases serves the two. Keys have to be queued on the
 * fixture's console before the editor starts, since it reads them as it runs. Tests of a finished
 * result end the keys with SPACE; tests of a run in progress let the keys run out instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/keys.h"
#include "object/editor/editor.h"
#include "support/screen_text.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::ModuleFixture;
using test::rowColors;
using test::screenRows;

enum class Editor { kExtra, kWear };

void run(ObjectModule& m, Editor editor) {
  if (editor == Editor::kExtra) {
    editExtraFlags(m, 1);
  } else {
    editWearFlags(m, 1);
  }
}

// Must pair the editors with the fields as run() does, or a case would check the field its editor
// never touches.
const std::string& field(ObjectModule& m, Editor editor) {
  return editor == Editor::kExtra ? m.table[1].extraFlags : m.table[1].wearFlags;
}

// Runs the editor over the keys without a closing SPACE, to see it in the middle of a run.
void runUntilKeysRunOut(ModuleFixture& f, Editor editor, const std::vector<std::string>& keys) {
  for (const auto& k : keys) f.con.key(k);
  // The console throws when asked for a key it does not have. That leaves the module and screen as
  // they stood while waiting, which is what the callers inspect.
  EXPECT_THROW(run(f.m, editor), ScriptExhausted);
}

// A letter toggles the bit of its place in the alphabet, A being 1, B 2 and C 4, in either letter
// case. K and A store 1024 + 1 = 1025. Keys past the last flag are ignored: the wear editor stops
// at O, so A, P, N, q gives 1 + 8192 = 8193. A former value is no starting point: 131071 followed
// by B stores 2.
TEST(Bitvector, KeySequencesAndStoredResults) {
  std::vector<std::string> allExtra, allWear;
  // A to Q is 17 flags, so all of them on make 2^17 - 1 = 131071; the 15 wear flags make 32767.
  for (char c = 'A'; c <= 'Q'; ++c) allExtra.emplace_back(1, c);
  for (char c = 'a'; c <= 'o'; ++c) allWear.emplace_back(1, c);
  struct Case {
    Editor editor;
    std::string before;
    std::vector<std::string> keys;  // SPACE follows
    std::string stored;
  } cases[] = {
      {Editor::kExtra, "", {}, "0"},
      {Editor::kExtra, "", {"A", "A"}, "0"},
      {Editor::kExtra, "", {"c"}, "4"},
      {Editor::kExtra, "", {"C"}, "4"},
      {Editor::kExtra, "", {"P"}, "32768"},
      {Editor::kExtra, "", {"O", "P"}, "49152"},
      {Editor::kExtra, "", {"K", "A"}, "1025"},
      {Editor::kExtra, "", allExtra, "131071"},
      {Editor::kExtra, "", {"R", "Z", "1", "*", keys::f(1), keys::kEnter, keys::kUp}, "0"},
      {Editor::kExtra, "131071", {"B"}, "2"},
      {Editor::kWear, "", allWear, "32767"},
      {Editor::kWear, "", {"P", "Q"}, "0"},
      {Editor::kWear, "", {"A", "P", "N", "q"}, "8193"},
      {Editor::kWear, "16385", {}, "0"},
      {Editor::kWear, "", {"o", "b", "O"}, "2"},
  };
  for (const auto& c : cases) {
    ModuleFixture f;
    std::string& target =
        c.editor == Editor::kExtra ? f.m.table[1].extraFlags : f.m.table[1].wearFlags;
    target = c.before;
    for (const auto& k : c.keys) f.con.key(k);
    f.con.key(keys::kSpace);
    run(f.m, c.editor);
    EXPECT_EQ(field(f.m, c.editor), c.stored) << "case stored " << c.stored;
    // No key may be left over: the editor has to read up to the SPACE and leave on it.
    EXPECT_EQ(f.con.keysLeft(), 0u);
    // Only the editor's own field changes.
    ObjectRecord expected = ObjectRecord{};
    (c.editor == Editor::kExtra ? expected.extraFlags : expected.wearFlags) = c.stored;
    EXPECT_EQ(f.m.table[1], expected);
  }
}

// The expected text begins with the line break after the opening parenthesis, which stands for the
// empty row 6. The prompt is then row 7, the heading row 8 and the flags rows 9 to 18.
TEST(Bitvector, ScreenLayout) {
  struct Case {
    Editor editor;
    std::string rows;  // 6 to 18
  } cases[] = {
      {Editor::kExtra, R"(
Press the letters to activate/deactivate bitvector then <SPACE> when done.
Extra (Effects) Bitvector:
A)    GLOW               K)    ANTI_EVIL
B)    HUM                L)    ANTI_NEUTRAL
C)    NORENT             M)    ANTI_MAGIC_USER
D)    NODONATE           N)    ANTI_CLERIC
E)    NOINVIS            O)    ANTI_THIEF
F)    INVISIBLE          P)    ANTI_WARRIOR
G)    MAGIC              Q)    NOSELL
H)    NODROP
I)    BLESS
J)    ANTI_GOOD
)"},
      {Editor::kWear, R"(
Press the letters to activate/deactivate bitvector then <SPACE> when done.
Wear Bitvector:
A)    WEAR_TAKE          K)    WEAR_ABOUT
B)    WEAR_FINGER        L)    WEAR_WAIST
C)    WEAR_NECK          M)    WEAR_WRIST
D)    WEAR_BODY          N)    WEAR_WIELD
E)    WEAR_HEAD          O)    WEAR_HOLD
F)    WEAR_LEGS
G)    WEAR_FEET
H)    WEAR_HANDS
I)    WEAR_ARMS
J)    WEAR_SHIELD
)"},
  };
  for (const auto& c : cases) {
    ModuleFixture f;
    // A different title beforehand shows that the editor sets its own.
    f.m.screenTitle = ": Main Menu";
    f.con.key(keys::kSpace);
    run(f.m, c.editor);
    const Screen& s = f.con.screen();
    EXPECT_NE(s.rowText(3).find(": Edit Object"), std::string::npos);
    EXPECT_EQ(screenRows(s, 6, 18), c.rows);
    // Below the flags, only row 24's word on what SPACE, ENTER and ESC do.
    EXPECT_EQ(screenRows(s, 19, 25), std::string(5, '\n') +
                                         "SPACE leaves with the flags marked; ENTER and ESC "
                                         "switch nothing.\n\n");
    EXPECT_EQ(s.colorAt(9, 1), 3);
  }
}

TEST(Bitvector, MarkersShowTheLettersThatAreOn) {
  ModuleFixture f;
  f.m.letterState.fill(true);  // left over from an earlier run: cleared at the start
  runUntilKeysRunOut(f, Editor::kExtra, {"A", "k", "J", "J", "q"});
  const Screen& s = f.con.screen();
  // J on, then off again: its marker is blanked.
  EXPECT_EQ(screenRows(s, 9, 18), R"(A) *  GLOW               K) *  ANTI_EVIL
B)    HUM                L)    ANTI_NEUTRAL
C)    NORENT             M)    ANTI_MAGIC_USER
D)    NODONATE           N)    ANTI_CLERIC
E)    NOINVIS            O)    ANTI_THIEF
F)    INVISIBLE          P)    ANTI_WARRIOR
G)    MAGIC              Q) *  NOSELL
H)    NODROP
I)    BLESS
J)    ANTI_GOOD
)");
  // Column 4 holds the left column's markers and column 29 the right's. They are drawn in colour
  // 4, after which the current colour must be back at 3.
  EXPECT_EQ(rowColors(s, 9, 4, 4), "4");
  EXPECT_EQ(rowColors(s, 9, 29, 29), "4");
  EXPECT_EQ(s.color(), 3);
  // While the editor runs, the field holds the running total in the number-to-text form.
  EXPECT_EQ(f.m.table[1].extraFlags, " 66561");
  // letterState is indexed from 1, so A is 1, K is 11 and Q is 17.
  for (int k = 1; k <= 17; ++k) {
    bool on = k == 1 || k == 11 || k == 17;
    EXPECT_EQ(f.m.letterState[static_cast<std::size_t>(k)], on) << k;
  }
}

// The old value is gone before the first key is read, so a run broken off there leaves "0", not
// the former flags.
TEST(Bitvector, FieldIsZeroFromTheStartWhateverItHeld) {
  ModuleFixture f;
  f.m.table[1].wearFlags = "16385";
  runUntilKeysRunOut(f, Editor::kWear, {});
  EXPECT_EQ(f.m.table[1].wearFlags, "0");
  EXPECT_EQ(f.con.screen().rowText(9), "A)    WEAR_TAKE          K)    WEAR_ABOUT");
}

TEST(Bitvector, DebugTotal) {
  ModuleFixture f;
  f.m.chainShared.debugFlag = 1;
  runUntilKeysRunOut(f, Editor::kExtra, {});
  EXPECT_EQ(f.con.screen().rowText(19), std::string(59, ' ') + "Total = 0");

  ModuleFixture g;
  g.m.chainShared.debugFlag = 1;
  runUntilKeysRunOut(g, Editor::kExtra, {"A", "K"});
  EXPECT_EQ(g.con.screen().rowText(19), std::string(59, ' ') + "Total =  1025");
  // The label fills columns 60 to 67, so column 68 is the blank that leads the number; the zero
  // total above has no such blank.
  EXPECT_EQ(g.con.screen().at(19, 68).glyph, U' ');

  // A shorter total after a longer one leaves no digits behind.
  ModuleFixture h;
  h.m.chainShared.debugFlag = 1;
  // O gives 16384, A makes it 16385, and the second O takes it down to 1, so four old digits have
  // to be wiped.
  runUntilKeysRunOut(h, Editor::kWear, {"O", "A", "O"});
  EXPECT_EQ(h.con.screen().rowText(19), std::string(59, ' ') + "Total =  1");
}

}  // namespace
}  // namespace qm
