#include "console/option_run.h"

#include <new>
#include <ostream>
#include <streambuf>

namespace qm {

namespace {

// The length of the UTF-8 sequence its lead byte starts, or 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead) {
  return lead >= 0xC2 && lead <= 0xDF   ? 2
         : lead >= 0xE0 && lead <= 0xEF ? 3
         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                        : 0;
}

// The length of the printable character at `i` (a UTF-8 sequence of U+00A0 or more), 0 when
// the bytes there are none; `whole` is false when they may yet become one with more bytes.
std::size_t printableAt(std::string_view s, std::size_t i, bool& whole) {
  whole = true;
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const std::size_t n = sequenceLength(b(i));
  if (n == 0) return 0;
  unsigned long code = b(i) & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) {
      whole = false;
      return 0;
    }
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (b(i + k) & 0x3F);
  }
  const unsigned long least[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// The safe form of `bytes` onto `out`; with `partial`, a character cut off at the end is left
// unconsumed for the next bytes: how many were consumed.
std::size_t appendSafe(std::string& out, std::string_view bytes, bool partial) {
  static const char kHex[] = "0123456789ABCDEF";
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t') {
      out += bytes[i++];
      continue;
    }
    bool whole = true;
    if (const std::size_t n = c >= 0x80 ? printableAt(bytes, i, whole) : 0; n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
      continue;
    }
    if (!whole && partial) break;
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
    ++i;
  }
  return i;
}

// A stream's bytes made terminal-safe on their way to the stream's own buffer.
class TerminalSafeBuffer : public std::streambuf {
 public:
  explicit TerminalSafeBuffer(std::streambuf* to) : to_(to) {}

 protected:
  int overflow(int c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    return pending_.size() < kChunk || pass(true) ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<std::size_t>(n));
    return pending_.size() < kChunk || pass(true) ? n : 0;
  }
  int sync() override { return pass(false) && to_->pubsync() == 0 ? 0 : -1; }

 private:
  static constexpr std::size_t kChunk = 4096;

  bool pass(bool partial) {
    std::string safe;
    const std::size_t used = appendSafe(safe, pending_, partial);
    pending_.erase(0, used);
    return to_->sputn(safe.data(), static_cast<std::streamsize>(safe.size())) ==
           static_cast<std::streamsize>(safe.size());
  }

  std::streambuf* to_;
  std::string pending_;
};

// The stream's own buffer again once the run is over, with everything passed on.
class SafeWhileRunning {
 public:
  explicit SafeWhileRunning(std::ostream& s) : stream_(s), safe_(s.rdbuf()) {
    own_ = stream_.rdbuf(&safe_);
  }
  ~SafeWhileRunning() {
    stream_.flush();
    stream_.rdbuf(own_);
  }
  SafeWhileRunning(const SafeWhileRunning&) = delete;
  SafeWhileRunning& operator=(const SafeWhileRunning&) = delete;

 private:
  std::ostream& stream_;
  TerminalSafeBuffer safe_;
  std::streambuf* own_ = nullptr;
};

}  // namespace

std::string terminalSafe(std::string_view bytes) {
  std::string out;
  appendSafe(out, bytes, false);
  return out;
}

std::optional<int> finishOptionRun(std::string_view program, std::ostream& out, std::ostream& err,
                                   const std::function<std::optional<int>()>& run) {
  SafeWhileRunning safeErr(err);
  SafeWhileRunning safeOut(out);
  std::optional<int> status;
  try {
    status = run();
  } catch (const std::bad_alloc&) {
    // Whatever was being written goes with its temporaries as the stack unwinds.
    out.flush();
    err << program << ": not enough memory\n";
    return kRunNotFinished;
  }
  if (!status) return status;
  out.flush();
  if (!out) {
    err << program << ": the report could not be written\n";
    return kRunNotFinished;
  }
  return status;
}

}  // namespace qm
