// Turns the bytes a terminal sends into key texts (keys.h): the sequences of the keys
// without a character, ENTER, BACKSPACE and ESC, UTF-8 characters, and every other byte
// as itself. No terminal here: the backend feeds it what it read.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// The bytes a terminal sends for a key without a character, and the key's text.
using KeySequences = std::vector<std::pair<std::string, std::string>>;

// The sequences that terminals of the xterm, VT220 and Linux console kinds send, in both
// cursor-key modes. The backend adds the terminal's own from terminfo.
KeySequences commonKeySequences();

class KeyDecoder {
 public:
  explicit KeyDecoder(KeySequences sequences);

  void feed(std::string_view bytes);
  // True when whole keys are ready.
  bool hasKey() const { return !keys_.empty(); }
  std::string takeKey();
  // The bytes held back could still become a longer key (ESC and the start of a
  // sequence, the start of a UTF-8 character): the terminal is given a moment for the
  // rest before they are taken as they stand.
  bool waitingForMore() const { return !pending_.empty(); }
  // The moment is over: the bytes held back become keys as they are.
  void flush();

 private:
  // Decodes from the front of pending_ while whole keys are there; with `final`, a
  // beginning that could still grow is taken as it stands.
  void decode(bool final);
  // How many bytes from the front of `s` make one key (its text in `key`, empty for a
  // key dropped whole); 0 when more must come first.
  std::size_t keyLength(std::string_view s, bool final, std::string& key) const;
  std::size_t escapeLength(std::string_view s, bool final, std::string& key) const;
  // The first sequence whose bytes do not sort before `bytes`.
  KeySequences::const_iterator firstFrom(std::string_view bytes) const;

  // The sequences in the order of their bytes, the first given of the same bytes kept:
  // a key's bytes are looked up, not compared with every sequence the terminal has.
  KeySequences sorted_;
  std::size_t longest_ = 0;
  std::string pending_;
  std::deque<std::string> keys_;
};

// Every key the bytes make, as a terminal's bytes followed by a pause would.
std::vector<std::string> decodeKeys(std::string_view bytes,
                                    const KeySequences& sequences = commonKeySequences());

}  // namespace qm
