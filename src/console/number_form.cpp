#include "console/number_form.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qm {

// The form of a number: a blank (or "-"), then at most seven significant digits. The
// plain decimal form is used from 0.0001 up to below 10,000,000 (after rounding to seven
// digits), a fraction below 1 with its leading zero ("0.5"); outside that range, a decimal
// exponent: the digits, "E", its sign and at least two digits ("1.234568E+07", "1E-05").
std::string numberText(float value) {
  if (value == 0 || std::isnan(value)) return " 0";
  std::string sign = value < 0 ? "-" : " ";
  double a = std::fabs(static_cast<double>(value));
  if (std::isinf(a)) a = FLT_MAX;

  // to_chars, unlike printf, writes a point whatever the locale's decimal mark.
  char buf[32];
  const auto written = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 6);
  *written.ptr = '\0';  // d.dddddde+XX
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 6);
  int exponent = std::atoi(buf + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string body;
  if (exponent >= -4 && exponent < 7) {
    if (exponent >= 0) {
      std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        body = digits + std::string(whole - digits.size(), '0');
      } else {
        body = digits.substr(0, whole) + "." + digits.substr(whole);
      }
    } else {
      body = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    body = digits.substr(0, 1);
    if (digits.size() > 1) body += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    body += e;
  }
  return sign + body;
}

std::string bareNumberText(float value) {
  std::string s = numberText(value);
  return s[0] == ' ' ? s.substr(1) : s;
}

std::string printedNumber(float value) { return numberText(value) + " "; }

std::string wholeNumberText(double value) {
  if (std::isnan(value) || value == 0) return "0";
  char buf[400];
  const auto written =
      std::to_chars(buf, buf + sizeof buf, std::round(value), std::chars_format::fixed, 0);
  if (written.ec != std::errc{}) return "0";
  return std::string(buf, written.ptr);
}

std::string printedWholeNumber(double value) {
  const std::string digits = wholeNumberText(value);
  return (digits[0] == '-' ? "" : " ") + digits + " ";
}

double parseNumberExactly(std::string_view text) {
  std::size_t i = 0;
  auto digitAt = [&](std::size_t k) {
    return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
  };
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool any = false;
  while (digitAt(i)) {
    ++i;
    any = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (digitAt(i)) {
      ++i;
      any = true;
    }
  }
  if (!any) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (digitAt(k)) {
      while (digitAt(k)) ++k;
      i = k;
    }
  }
  // from_chars, unlike strtod, reads a point whatever the locale's decimal mark; it takes
  // no plus sign and no number that starts at its point.
  std::string number(text.substr(start, i - start));
  bool negative = false;
  if (number[0] == '+' || number[0] == '-') {
    negative = number[0] == '-';
    number.erase(0, 1);
  }
  if (number[0] == '.') number.insert(0, "0");
  double v = 0;
  const auto read = std::from_chars(number.data(), number.data() + number.size(), v);
  if (read.ec == std::errc::result_out_of_range) {
    v = number.find_first_of("Ee") != std::string::npos &&
                std::atoi(number.c_str() + number.find_first_of("Ee") + 1) < 0
            ? 0
            : HUGE_VAL;
  }
  return negative ? -v : v;
}

float parseNumber(std::string_view text) {
  const double v = parseNumberExactly(text);
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

std::string typedNumberText(std::string_view answer) {
  const double v = parseNumberExactly(answer);
  // The server keeps its numbers in 32-bit integers: any of them typed is kept digit for
  // digit, where single precision would round 123456789 to 123456800.
  if (v == std::trunc(v) && v >= INT32_MIN && v <= INT32_MAX && v != 0) {
    return (v < 0 ? "" : " ") + wholeNumberText(v);
  }
  return numberText(parseNumber(answer));
}

std::optional<long long> wholeNumberOf(std::string_view answer) {
  const auto first = answer.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  answer = answer.substr(first, answer.find_last_not_of(' ') - first + 1);
  if (answer.starts_with('+')) {
    answer.remove_prefix(1);
    if (answer.starts_with('-')) return std::nullopt;
  }
  long long value = 0;
  const char* end = answer.data() + answer.size();
  auto [stop, error] = std::from_chars(answer.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace qm
