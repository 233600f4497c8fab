#include "worldfile/text_lines.h"

namespace qm::worldfile {

void addServerText(std::vector<std::string>& out, std::string_view text) {
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      out.emplace_back(std::string(text.substr(start)) + "~");
      return;
    }
    out.emplace_back(text.substr(start, lf - start));
    start = lf + 1;
  }
}

}  // namespace qm::worldfile
