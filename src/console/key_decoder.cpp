#include "console/key_decoder.h"

#include <algorithm>

#include "console/keys.h"

namespace qm {

namespace {

constexpr char kEsc = '\x1b';

unsigned char byteAt(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// The length of the UTF-8 sequence a lead byte starts, 0 when it starts none.
std::size_t utf8LengthOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether `byte` can follow in place `k` (from 1) of a sequence led by `lead`: the second
// byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
bool continues(unsigned char lead, std::size_t k, unsigned char byte) {
  unsigned char low = 0x80, high = 0xBF;
  if (k == 1) {
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  return byte >= low && byte <= high;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

KeySequences commonKeySequences() {
  KeySequences s;
  auto add = [&](std::string bytes, const std::string& key) {
    s.emplace_back(std::move(bytes), key);
  };
  const char* arrows = "ABCD";
  const std::string arrowKeys[4] = {keys::kUp, keys::kDown, keys::kRight, keys::kLeft};
  for (int i = 0; i < 4; ++i) {
    add(std::string("\x1b[") + arrows[i], arrowKeys[i]);
    add(std::string("\x1bO") + arrows[i], arrowKeys[i]);
  }
  for (const char* home : {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"}) add(home, keys::kHome);
  for (const char* end : {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"}) add(end, keys::kEnd);
  add("\x1b[2~", keys::kInsert);
  add("\x1b[3~", keys::kDelete);
  add("\x1b[5~", keys::kPgUp);
  add("\x1b[6~", keys::kPgDn);
  add("\x1bOM", keys::kEnter);  // ENTER of the keypad in its application mode
  const char* pf = "PQRS";
  for (int n = 1; n <= 4; ++n) {
    add(std::string("\x1bO") + pf[n - 1], keys::f(n));
    add("\x1b[" + std::to_string(10 + n) + "~", keys::f(n));
  }
  for (int n = 1; n <= 5; ++n)
    add(std::string("\x1b[[") + static_cast<char>('A' + n - 1), keys::f(n));
  const int vt220[] = {15, 17, 18, 19, 20, 21, 23, 24};  // F5 to F12
  for (int n = 5; n <= 12; ++n) add("\x1b[" + std::to_string(vt220[n - 5]) + "~", keys::f(n));
  return s;
}

KeyDecoder::KeyDecoder(KeySequences sequences) : sorted_(std::move(sequences)) {
  std::erase_if(sorted_, [](const auto& sequence) { return sequence.first.empty(); });
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  sorted_.erase(std::unique(sorted_.begin(), sorted_.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                sorted_.end());
  for (const auto& sequence : sorted_) longest_ = std::max(longest_, sequence.first.size());
}

KeySequences::const_iterator KeyDecoder::firstFrom(std::string_view bytes) const {
  return std::lower_bound(
      sorted_.begin(), sorted_.end(), bytes,
      [](const auto& sequence, std::string_view b) { return sequence.first < b; });
}

void KeyDecoder::feed(std::string_view bytes) {
  pending_.append(bytes);
  decode(false);
}

std::string KeyDecoder::takeKey() {
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyDecoder::flush() { decode(true); }

void KeyDecoder::decode(bool final) {
  std::size_t done = 0;
  while (done < pending_.size()) {
    std::string key;
    std::size_t n = keyLength(std::string_view(pending_).substr(done), final, key);
    if (n == 0) break;
    if (!key.empty()) keys_.push_back(std::move(key));
    done += n;
  }
  pending_.erase(0, done);
}

std::size_t KeyDecoder::keyLength(std::string_view s, bool final, std::string& key) const {
  const unsigned char c = byteAt(s, 0);
  if (c == static_cast<unsigned char>(kEsc)) return escapeLength(s, final, key);
  if (c == '\r' || c == '\n') {
    key = keys::kEnter;
    return 1;
  }
  if (c == 0x08 || c == 0x7F) {
    key = keys::kBackspace;
    return 1;
  }
  key = s.substr(0, 1);
  const std::size_t n = utf8LengthOf(c);
  if (n == 0) return 1;  // ASCII, or a byte that starts no UTF-8 sequence: the byte itself
  for (std::size_t k = 1; k < n; ++k) {
    if (k >= s.size()) return final ? 1 : 0;
    if (!continues(c, k, byteAt(s, k))) return 1;
  }
  key = s.substr(0, n);
  return n;
}

// ESC alone, a known sequence, or a sequence of no key this system has (dropped whole, so
// its bytes never arrive as typed characters).
std::size_t KeyDecoder::escapeLength(std::string_view s, bool final, std::string& key) const {
  // The longest known sequence the bytes begin with.
  std::size_t best = 0;
  for (std::size_t n = std::min(s.size(), longest_); n > 0 && best == 0; --n) {
    const std::string_view front = s.substr(0, n);
    const auto it = firstFrom(front);
    if (it != sorted_.end() && it->first == front) {
      best = n;
      key = it->second;
    }
  }
  // A known sequence longer than the bytes that begins with them sorts right after them.
  auto longer = firstFrom(s);
  if (longer != sorted_.end() && longer->first == s) ++longer;
  const bool couldGrow = longer != sorted_.end() && startsWith(longer->first, s);
  if (couldGrow && !final) return 0;
  if (best > 0) return best;

  key = keys::kEscape;
  if (s.size() == 1) return final ? 1 : 0;
  if (s[1] == '[') {  // a control sequence: parameters, intermediates, one final byte
    std::size_t i = 2;
    while (i < s.size() && byteAt(s, i) >= 0x30 && byteAt(s, i) <= 0x3F) ++i;
    while (i < s.size() && byteAt(s, i) >= 0x20 && byteAt(s, i) <= 0x2F) ++i;
    if (i == s.size()) return final ? 1 : 0;
    if (byteAt(s, i) < 0x40 || byteAt(s, i) > 0x7E) return 1;
    key.clear();
    return i + 1;
  }
  if (s[1] == 'O') {  // a single shift and one byte
    if (s.size() == 2) return final ? 1 : 0;
    if (byteAt(s, 2) < 0x40 || byteAt(s, 2) > 0x7E) return 1;
    key.clear();
    return 3;
  }
  return 1;
}

std::vector<std::string> decodeKeys(std::string_view bytes, const KeySequences& sequences) {
  KeyDecoder decoder(sequences);
  decoder.feed(bytes);
  decoder.flush();
  std::vector<std::string> keys;
  while (decoder.hasKey()) keys.push_back(decoder.takeKey());
  return keys;
}

}  // namespace qm
