#include "console/number_form.h"

#include <cctype>
#include <cfloat>
#include <cmath>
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

  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", a);  // d.dddddde+XX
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

float parseNumber(std::string_view text) {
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
  double v = std::strtod(std::string(text.substr(start, i - start)).c_str(), nullptr);
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

}  // namespace qm
