/*
 * Feeds queued keys in order to whatever polls the console and keeps whole copies of the screen,
 * which everShowed searches after the present one.
 */
#include "console/scripted_console.h"

namespace qm {

ScriptedConsole::ScriptedConsole() {
  // The hook holds this object's address, so the console must stay where it was built.
  screen_.beforeClear = [this] { frames.push_back(screen_); };
}

ScriptedConsole& ScriptedConsole::type(std::string_view text) {
  for (char c : text) keys_.emplace_back(1, c);
  return *this;
}

ScriptedConsole& ScriptedConsole::answer(std::string_view text) {
  type(text);
  keys_.emplace_back("\r");
  return *this;
}

ScriptedConsole& ScriptedConsole::key(std::string keyText) {
  keys_.push_back(std::move(keyText));
  return *this;
}

std::string ScriptedConsole::pollKey() {
  if (keys_.empty()) throw ScriptExhausted();
  // Runs before the key leaves the queue, so keysLeft still counts it here.
  if (beforeKey) beforeKey(screen_);
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

void ScriptedConsole::delay(int milliseconds) {
  delays.push_back(milliseconds);
  frames.push_back(screen_);
}

void ScriptedConsole::delayUntilKey(int milliseconds) { delay(keys_.empty() ? milliseconds : 0); }

bool ScriptedConsole::everShowed(int row, std::string_view text) const {
  // rowText drops trailing blanks, so "Name: " is not found on a row that ends with "Name:".
  auto has = [&](const Screen& s) { return s.rowText(row).find(text) != std::string::npos; };
  if (has(screen_)) return true;
  for (const auto& f : frames) {
    if (has(f)) return true;
  }
  return false;
}

}  // namespace qm
