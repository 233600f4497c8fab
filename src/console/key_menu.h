// A menu as data: a table of the keys a screen answers and what each one does. The screen
// draws itself, reads a key and hands it to its table; a key the table does not hold is the
// screen's own business (most ignore it, the main menu says it is invalid).
#pragma once

#include <iterator>
#include <optional>
#include <string_view>

namespace qm {

// What a menu does after an action: shows itself again, or is left.
enum class MenuStep { kStay, kLeave };

template <class State>
struct KeyAction {
  std::string_view key;
  MenuStep (*run)(State&);
};

// Actions made of a routine over the state, for tables that call one routine per key.
template <auto routine, class State>
MenuStep thenStay(State& state) {
  routine(state);
  return MenuStep::kStay;
}
template <auto routine, class State>
MenuStep thenLeave(State& state) {
  routine(state);
  return MenuStep::kLeave;
}

// The entry of a table (of any entries with a `key`) for a key, or nullptr.
template <class Table>
auto findKey(const Table& table, std::string_view key) -> decltype(&*std::begin(table)) {
  for (const auto& entry : table) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

// Runs the action of a key; nothing when the table does not hold the key.
template <class Table, class State>
std::optional<MenuStep> runKey(const Table& table, State& state, std::string_view key) {
  const auto* entry = findKey(table, key);
  if (!entry) return std::nullopt;
  return entry->run(state);
}

}  // namespace qm
