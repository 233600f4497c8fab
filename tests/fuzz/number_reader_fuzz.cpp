// The number reader fed any text, and the number form of what it read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/number_form.h"

namespace {

// The form of a written number: a blank or minus, digits with at most one point, and
// perhaps "E", a sign and two or more digits.
bool wellFormed(const std::string& text) {
  if (text.size() < 2 || (text[0] != ' ' && text[0] != '-')) return false;
  std::size_t i = 1;
  auto digits = [&] {
    std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (digits() == 0) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (digits() == 0) return false;
  }
  if (i < text.size() && text[i] == 'E') {
    ++i;
    if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
    ++i;
    if (digits() < 2) return false;
  }
  return i == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const float value = qm::parseNumber(text);
  if (!std::isfinite(value)) __builtin_trap();
  const std::string written = qm::numberText(value);
  if (!wellFormed(written) || written.size() > 14) __builtin_trap();
  // Seven digits do not always name a single-precision number exactly (1.00000006E+28 is
  // written 1E+28, which reads as 9.99999944E+27), so a saved number may change once when
  // it is loaded and saved again; after that its text must stay as it is.
  const std::string again = qm::numberText(qm::parseNumber(written));
  if (qm::numberText(qm::parseNumber(again)) != again) __builtin_trap();
  const std::string whole = qm::wholeNumberText(static_cast<double>(value) * 100);
  if (whole.find_first_not_of("-0123456789") != std::string::npos) __builtin_trap();
  return 0;
}
