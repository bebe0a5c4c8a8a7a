/*
 * Queues key events as they are injected and replays them in order at the start of a frame into
 * per-key flags for held, pressed, released and claimed. FrameEnd wipes the last three, while the
 * held flags carry over to the next frame. Name lookup works in both directions through one table
 * whose positions match the Key values.
 */
#include "platform/input/Keyboard.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/engine/Engine.h"

namespace input {
namespace {

// The order must match Key entry for entry: NameOf indexes by key value and KeyFromName casts the
// position back. A name left out would shift the ones after it and leave an empty name at the end.
constexpr std::array<std::string_view, Keyboard::kKeyCount> kNames{
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Up", "Down", "Left", "Right",
    "Space", "Enter", "Escape", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

struct Alias {
  std::string_view name;
  Key key;
};
constexpr Alias kAliases[] = {{"Esc", Key::Escape},         {"Return", Key::Enter},
                              {"Shift", Key::LeftShift},    {"Ctrl", Key::LeftCtrl},
                              {"Alt", Key::LeftAlt},        {"UpArrow", Key::Up},
                              {"DownArrow", Key::Down},     {"LeftArrow", Key::Left},
                              {"RightArrow", Key::Right}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, so a plain char must
           // become unsigned first.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

} // namespace

Keyboard& Keyboard::Of(engine::Engine& engine) {
  if (Keyboard* k = engine.GetSystem<Keyboard>()) return *k;
  return *engine.AddSystem<Keyboard>();
}

Keyboard* Keyboard::Find(const engine::Engine& engine) { return engine.GetSystem<Keyboard>(); }

std::string_view Keyboard::NameOf(Key key) { return Valid(key) ? kNames[Index(key)] : std::string_view("?"); }

std::optional<Key> Keyboard::KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (SameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
  for (const Alias& a : kAliases)
    if (SameIgnoringCase(a.name, name)) return a.key;
  return std::nullopt;
}

void Keyboard::KeyDown(Key key) {
  if (Valid(key)) queue_.push_back({key, true});
}

void Keyboard::KeyUp(Key key) {
  if (Valid(key)) queue_.push_back({key, false});
}

void Keyboard::ReleaseAll() {
  // Releases are queued for keys not held too, since a KeyDown may still be waiting in the queue;
  // Apply skips the needless ones.
  for (std::size_t i = 0; i < kKeyCount; ++i) queue_.push_back({static_cast<Key>(i), false});
}

bool Keyboard::AnyDown() const { return std::find(down_.begin(), down_.end(), true) != down_.end(); }

void Keyboard::Apply() {
  std::vector<Queued> batch;
  batch.swap(queue_);
  for (const Queued& q : batch) {
    const std::size_t i = Index(q.key);
    // A press and release of an unheld key in one batch both pass this test, leaving down_ false
    // with both edges set.
    if (q.down == down_[i]) continue; // key repeat, or a release of a key that was not held
    down_[i] = q.down;
    (q.down ? pressed_ : released_)[i] = true;
  }
}

bool Keyboard::Claim(Key key) {
  if (!WasPressed(key) || claimed_[Index(key)]) return false;
  claimed_[Index(key)] = true;
  return true;
}

void Keyboard::FrameEnd(double) {
  pressed_.fill(false);
  released_.fill(false);
  claimed_.fill(false);
}

} // namespace input
