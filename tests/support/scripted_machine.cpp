// The scripted machine.
#include "tests/support/scripted_machine.h"

#include <algorithm>

namespace platform {

// Plays the machine's side of a run from memory: keystrokes come off a queue, the screen is a copy
// of video memory, and bytes offered to ports are counted and recorded. The test queues keys with
// add_keys, then settle blocks until the program has drained them and waits again, or has ended.
// One mutex guards the queues and run flags, and one condition variable wakes both sides. The
// keyboard hook runs before the mutex is taken, since a hook that calls add_keys would otherwise
// deadlock.
Keystroke ScriptedMachine::read_keystroke() {
  if (keyboard_hook) keyboard_hook(true);
  shown_ = video;
  std::unique_lock lock(mutex_);
  decide_keys();  // waiting for a key lets the escape delay pass
  if (keys_.empty()) {
    if (!threaded_) throw ScriptOver{};
    waiting_ = true;
    changed_.notify_all();
    // The wait releases the mutex so that add_keys or stop can get in; a stop made earlier ends it
    // at once.
    changed_.wait(lock, [this] { return !keys_.empty() || stopping_; });
    waiting_ = false;
    // Stopping wins over keys that arrived during the wait; they stay queued.
    if (stopping_) throw ScriptOver{};
  }
  Keystroke key = keys_.front();
  keys_.pop_front();
  return key;
}

bool ScriptedMachine::keystroke_waiting() {
  if (keyboard_hook) keyboard_hook(false);
  shown_ = video;
  std::lock_guard lock(mutex_);
  return !keys_.empty();
}

void ScriptedMachine::show_screen() {
  shown_ = video;
}

void ScriptedMachine::decide_keys() {
  keys_.insert(keys_.end(), undecided_.begin(), undecided_.end());
  undecided_.clear();
}

void ScriptedMachine::settle_keys() {
  std::lock_guard lock(mutex_);
  decide_keys();
}

void ScriptedMachine::add_undecided_key(Keystroke key) {
  std::lock_guard lock(mutex_);
  undecided_.push_back(key);
}

void ScriptedMachine::tone() {
  ++tones_;
}

// A negative slot maps to nowhere_, so callers get a Port to work on either way.
ScriptedMachine::Port& ScriptedMachine::port_for(PortKind kind, int number) {
  int slot = port_slot(kind, number);
  return slot >= 0 ? ports_[slot] : nowhere_;
}

PortAnswer ScriptedMachine::offer_byte(PortKind kind, int number, std::uint8_t byte) {
  Port& port = port_for(kind, number);
  ++port.offers;
  if (&port == &nowhere_ || !port.ready || port.accept_limit == 0) return PortAnswer::Refused;
  if (refuse_hook && refuse_hook(kind, number, byte)) return PortAnswer::Refused;
  // A limit of 2 takes two bytes, reaches 0 and refuses the third; -1 is left alone and never runs
  // out.
  if (port.accept_limit > 0) --port.accept_limit;
  if (port.record) port.accepted.push_back(static_cast<char>(byte));
  return PortAnswer::Accepted;
}

// Cut short to the room given, as the real machine does.
bool ScriptedMachine::refusal_reason(PortKind kind, int number, char* text, int size) {
  const std::string& reason = port_for(kind, number).reason;
  if (reason.empty() || size < 1) return false;
  // One byte is kept for the terminator: size 5 cuts "offline" to "offl".
  const std::size_t length = std::min(reason.size(), static_cast<std::size_t>(size - 1));
  reason.copy(text, length);
  text[length] = 0;
  return true;
}

void ScriptedMachine::load_settings(KeptSettings& settings, bool (*sound)(const KeptSettings&)) {
  settings_.load(user_file.c_str(), settings, sound);
}

SettingsSaved ScriptedMachine::save_settings(const char* marker, int marker_bytes,
                                             KeptSettings settings) {
  return settings_.save({own_file.c_str(), user_file.c_str(), packaged}, marker, marker_bytes,
                        settings);
}

void ScriptedMachine::end_process(int exit_code) {
  throw ProcessEnded{exit_code};
}

void ScriptedMachine::add_keys(const Keystroke* keys, std::size_t count) {
  std::lock_guard lock(mutex_);
  keys_.insert(keys_.end(), keys, keys + count);
  changed_.notify_all();
}

void ScriptedMachine::settle() {
  std::unique_lock lock(mutex_);
  // waiting_ stays true after add_keys until the program wakes, so without the empty check this
  // could return before the new keys are read.
  changed_.wait(lock, [this] { return ended_ || (waiting_ && keys_.empty()); });
}

void ScriptedMachine::stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  changed_.notify_all();
}

// Wakes settle, which would otherwise wait on a program that reads no more keys.
void ScriptedMachine::mark_ended(int exit_code) {
  std::lock_guard lock(mutex_);
  ended_ = true;
  exit_code_ = exit_code;
  changed_.notify_all();
}

std::size_t ScriptedMachine::keys_left() {
  std::lock_guard lock(mutex_);
  return keys_.size();
}

}  // namespace platform
