// The console of the tests: keys come from a list, beeps are counted, delays recorded
// instead of slept, and every screen is kept just before it is cleared or paused on.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"

namespace qm {

// Thrown when a routine waits for a key the test did not give: the test fails at once
// instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the scripted console ran out of keys") {}
};

class ScriptedConsole : public Console {
 public:
  ScriptedConsole();

  // Each byte of the text becomes one key.
  ScriptedConsole& type(std::string_view text);
  // The text followed by ENTER.
  ScriptedConsole& answer(std::string_view text);
  // One key given as its text (for ENTER, ESC, scan keys).
  ScriptedConsole& key(std::string keyText);

  std::string pollKey() override;
  void beep() override { ++beeps; }
  void delay(int milliseconds) override;
  // Recorded as a delay of 0 when a key of the script is waiting.
  void delayUntilKey(int milliseconds) override;
  int rowsShown() const override { return shownRows; }

  std::size_t keysLeft() const { return keys_.size(); }

  int beeps = 0;
  int shownRows = kRows;  // what a terminal of that height would show
  std::vector<int> delays;
  // The screen as it was just before each clear and at each delay.
  std::vector<Screen> frames;
  // Called with the screen as it stands each time a key of the script is handed over (a test
  // that looks at every screen a key is asked on).
  std::function<void(const Screen&)> beforeKey;
  // True when any kept frame or the present screen shows `text` on row `row`.
  bool everShowed(int row, std::string_view text) const;

 private:
  std::deque<std::string> keys_;
};

}  // namespace qm
