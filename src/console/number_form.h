// Numbers as the system writes and reads them. Every number on the screen and in the
// files goes through these two functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// A blank (or the minus sign) and the digits of a single-precision number.
std::string numberText(float value);
// numberText without the blank a number that is not negative carries.
std::string bareNumberText(float value);
// The form a number is printed in: numberText followed by one blank.
std::string printedNumber(float value);

// The digits of a whole number (a minus sign before a negative one), however large: never
// an exponent, never a blank before it.
std::string wholeNumberText(double value);
// wholeNumberText in the printed form: a blank (or the minus sign) before, one blank after.
std::string printedWholeNumber(double value);

// Reads a number the way an answer or a number line is read: leading blanks skipped, an
// optional sign, digits, a decimal point and an exponent, stopping at the first character
// that cannot continue the number. Text that does not begin with a number is 0.
float parseNumber(std::string_view text);
// parseNumber without the rounding to single precision (and without its bounds).
double parseNumberExactly(std::string_view text);

// The number form of a typed answer, read as parseNumber reads it: a whole number within
// the server's 32-bit integers with every digit (" 123456789", "-5"), any other number as
// numberText writes it (" 2.5", " 1E+10").
std::string typedNumberText(std::string_view answer);

// The number an answer is when it is a whole number (blanks around it allowed), else none.
std::optional<long long> wholeNumberOf(std::string_view answer);

}  // namespace qm
