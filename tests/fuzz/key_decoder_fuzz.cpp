// Fuzz target for the key decoder: any bytes a terminal could send.
//
// Besides not crashing, the decoder must keep every byte that is not part of a key
// sequence, ENTER or BACKSPACE (a paste arrives whole), give only texts a screen can act
// on, and decode the same keys however the bytes are split across reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace {

bool isSequenceKey(const std::string& key, const qm::KeySequences& sequences) {
  for (const auto& [bytes, text] : sequences)
    if (text == key) return true;
  return false;
}

bool needsSequenceRules(std::string_view bytes) {
  for (char c : bytes)
    if (c == '\x1b' || c == '\r' || c == '\n' || c == '\x08' || c == '\x7f') return true;
  return false;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qm::KeySequences sequences = qm::commonKeySequences();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> keys = qm::decodeKeys(bytes, sequences);

  std::string joined;
  for (const std::string& key : keys) {
    check(!key.empty());
    check(key.size() == 1 || isSequenceKey(key, sequences) ||
          static_cast<unsigned char>(key[0]) >= 0xC2);
    joined += key;
  }
  check(joined.size() <= size);
  if (!needsSequenceRules(bytes)) check(joined == bytes);

  // The same bytes in two reads, split where the first byte says.
  if (size > 0) {
    const std::size_t split = data[0] % (size + 1);
    qm::KeyDecoder decoder(sequences);
    decoder.feed(bytes.substr(0, split));
    decoder.feed(bytes.substr(split));
    decoder.flush();
    std::vector<std::string> again;
    while (decoder.hasKey()) again.push_back(decoder.takeKey());
    check(again == keys);
  }
  return 0;
}
