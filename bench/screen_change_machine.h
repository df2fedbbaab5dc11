// A machine that plays a list of keys to the program and notes, for every key, how much of the
// screen the key changed. It accepts every printed byte.
#pragma once

#include <cstddef>
#include <vector>

#include "bench/key_streams.h"
#include "bench/screen_cost.h"
#include "platform/machine.h"

namespace bench {

class ScreenChangeMachine final : public platform::Machine {
 public:
  struct Over {};  // thrown into the program when the keys are used up

  explicit ScreenChangeMachine(const KeyStream& keys);

  platform::Keystroke read_keystroke() override;
  bool keystroke_waiting() override { return false; }
  void tone() override {}
  platform::PortAnswer offer_byte(platform::PortKind, int, std::uint8_t) override {
    return platform::PortAnswer::Accepted;
  }
  // The streams never save.
  platform::SettingsSaved save_settings(const char*, int, platform::KeptSettings) override {
    return platform::SettingsSaved::NotSaved;
  }
  [[noreturn]] void end_process(int) override { throw Over{}; }

  // Entry 0 is the first screen; entry k the change made by key k - 1.
  const std::vector<ScreenChange>& changes() const { return changes_; }

 private:
  const KeyStream& keys_;
  std::size_t next_ = 0;
  platform::VideoMemory shown_{};  // the screen as it was at the last wait for a key
  std::vector<ScreenChange> changes_;
};

// Runs the program from its start through the keys (Line mode, letter-quality printer).
std::vector<ScreenChange> screen_changes_for(const KeyStream& keys);

}  // namespace bench
