/*
 * Checks the number conversions in both directions: single-precision values to text, typed answers
 * back to values, and typed text straight to its display form. Tables of cases drive the larger
 * tests, and each loop adds the failing value or text to its message. The last test repeats a
 * selection under a comma locale, ending with a scripted prompt.
 */
#include "console/number_form.h"

#include <gtest/gtest.h>

#include "console/input.h"
#include "console/scripted_console.h"
#include "support/comma_locale.h"

namespace qm {
namespace {

// Zero and positive values carry a blank where the minus would stand. Seven digits are the limit
// of the plain form: 9999999 stays plain, while 12345678 is rounded to 1.234568E+07.
TEST(NumberForm, TextOfNumbers) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {15, " 15"},
      {-10, "-10"},
      {2.5f, " 2.5"},
      {7, " 7"},
      {1234567, " 1234567"},
      {12345678, " 1.234568E+07"},
      {1e7f, " 1E+07"},
      {1e-5f, " 1E-05"},
      {0.5f, " 0.5"},
      {-0.25f, "-0.25"},
      {0.0001f, " 0.0001"},
      {9999999, " 9999999"},
      {3100, " 3100"},
      {-1, "-1"},
      {1.1f, " 1.1"},
      {65535, " 65535"},
      {1e20f, " 1E+20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(NumberForm, BareAndPrintedForms) {
  EXPECT_EQ(bareNumberText(30), "30");
  EXPECT_EQ(bareNumberText(-1), "-1");
  EXPECT_EQ(printedNumber(30), " 30 ");
  EXPECT_EQ(printedNumber(-62), "-62 ");
}

// The longest leading part that forms a number counts and the rest is ignored, so "3e" gives 3 and
// "1,5" gives 1. No number gives 0, and 1e99 stops at the largest float.
TEST(NumberForm, ReadingAnswers) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {
      {"", 0},        {"abc", 0},    {"-1x", -1},    {" 12", 12},   {"1,5", 1},
      {"2.5e2", 250}, {"007", 7},    {" 100 ", 100}, {"-", 0},      {".5", 0.5f},
      {"3e", 3},      {"1e+1x", 10}, {"+4", 4},      {"12 34", 12}, {"1e99", 3.4028235e38f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseNumber(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

// A builder's desktop may use a comma for the decimal mark; the kit's numbers keep their
// point, on the screen, in answers and in every file.
// A whole number typed within the server's 32-bit integers keeps every digit; anything else
// is the number form of a single-precision number, as before.
TEST(NumberForm, TypedWholeNumbersKeepTheirDigits) {
  // 16777217 is 2^24 + 1, which a float cannot hold, so its last digit survives only on the
  // integer path.
  struct Case {
    const char* typed;
    const char* text;
  } cases[] = {
      {"123456789", " 123456789"},   {"2147483647", " 2147483647"},
      {"2147483648", " 2.147484E+09"}, {"-2147483648", "-2147483648"},
      {"-2147483649", "-2.147484E+09"}, {"16777217", " 16777217"},
      {"15", " 15"},                 {"007", " 7"},
      {"2.5", " 2.5"},               {"1e9", " 1000000000"},
      {"1e10", " 1E+10"},            {"", " 0"},
      {"abc", " 0"},                 {"-0", " 0"},
      {"  42 pounds", " 42"},        {"123456789.5", " 1.234568E+08"},
  };
  for (const Case& c : cases) EXPECT_EQ(typedNumberText(c.typed), c.text) << c.typed;
}

TEST(NumberForm, KeepsTheDecimalPointInACommaLocale) {
  test::CommaDecimalLocale locale;
  // Without a comma locale in force the cases below would pass without testing anything.
  ASSERT_TRUE(locale.active()) << "no locale with a decimal comma could be made";
  const struct {
    const char* text;
    float value;
  } readings[] = {{"2.5", 2.5f}, {" 2.5 ", 2.5f}, {"-0.25", -0.25f}, {"1.5E+03", 1500},
                  {".5", 0.5f},  {"2,5", 2},      {"1e-05", 1e-5f}};
  for (const auto& c : readings) {
    EXPECT_EQ(parseNumber(c.text), c.value) << "text \"" << c.text << "\"";
  }
  const struct {
    float value;
    const char* text;
  } writings[] = {
      {2.5f, " 2.5"}, {-0.25f, "-0.25"}, {12345678, " 1.234568E+07"}, {1e-5f, " 1E-05"}};
  for (const auto& c : writings) {
    EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
  }
  ScriptedConsole con;
  con.cls();
  con.answer("2.5");
  // A comma-minded reading would stop at the point and give 2.
  EXPECT_EQ(inputNumber(con, "Weight"), 2.5f);
}

}  // namespace
}  // namespace qm
