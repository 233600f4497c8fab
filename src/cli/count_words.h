// A count and its word, as every line of the kit says one: "1 mobile", "2 mobiles".
//
// Layer: the command-line helpers; over the standard library only.
#pragma once

#include <string>
#include <string_view>

namespace qm {

inline std::string countOf(long long n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace qm
